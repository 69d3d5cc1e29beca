/*
 * Implements the page manager and its drawing back end. The back end (drawing manager, drawer,
 * parameters) is created lazily on first request, through an optional hook or a default. Paint,
 * Print and ExportMetafile each lock renderLock_ and then go through TGCustomManagerForEx::Render,
 * which draws the manager's visible visual children in child order. Two nested suspension counters
 * hold back data notifications and repaint requests until the outermost End call. The selection
 * list keeps each visual object's selected flag in step with its membership. Hit tests walk the
 * tree in reverse child order, deepest object first.
 */
#include "growthchart/engine/chart/GExMan.h"

#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/patient/GExCustDat.h"
#include "growthchart/engine/chart/GExVisu.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <cmath>

TGCustomManager::TGCustomManager(QObject* owner) : QObject(owner) {}

TGCustomManager::~TGCustomManager() = default;

// The drawer is adopted only if it has no parent, and it is pointed at this manager's pixConv_. A
// previous drawer is not deleted here; nullptr just clears the pointer.
void TGCustomManager::SetDrawer(TGCustomDrawer* drawer) {
    drawer_ = drawer;
    if (drawer_) {
        if (!drawer_->parent())
            drawer_->setParent(this);
        drawer_->setPixConv(&pixConv_);
    }
}

// Adopts the parameters only when they are unowned. A replaced object stays wherever it was
// parented.
void TGCustomManager::SetParameters(TGCustomParameters* parameters) {
    parameters_ = parameters;
    if (parameters_ && !parameters_->parent())
        parameters_->setParent(this);
}

TGCustomManagerForEx::TGCustomManagerForEx(TGExManager* owner)
    : TGCustomManager(owner), manager_(owner) {}

// The order matters: the pixel conversion is set up from mode, rect size and device DPI and
// announced to the manager, and the drawer is configured from the parameters, all before any
// object draws. Later children paint over earlier ones. painter_ is set only for the duration of
// this call, which TGExManagerCanvas::Handle relies on.
void TGCustomManagerForEx::Render(QPainter& painter, TGRenderMode mode, const QRect& rect,
                                  const QRegion& clip, qreal deviceDpiX, qreal deviceDpiY) {
    TGCustomDrawer* drawer = manager_->GDrawer();
    TGCustomParameters* parameters = manager_->GParameters();
    painter_ = &painter;
    rect_ = rect;
    mode_ = mode;
    pixConv_.Setup(mode, rect.height(), rect.width(), deviceDpiX, deviceDpiY);
    manager_->PixConvChanged(&pixConv_);
    drawer->setCanvas(&painter, mode);
    drawer->setPixConv(&pixConv_);
    drawer->setColorMode(parameters->colorMode);
    drawer->setLineMode(TLineMode(parameters->lineMode));
    drawer->setGamma(parameters->penGamma, parameters->brushGamma);

    painter.save();
    // An empty clip means the whole target rect. IntersectClip also keeps any clip the caller
    // already set on the painter.
    painter.setClipRegion(clip.isEmpty() ? QRegion(rect) : clip, Qt::IntersectClip);
    // Objects draw relative to rect's top-left corner.
    painter.translate(rect.topLeft());
    try {
        for (QObject* child : manager_->children())
            if (auto* visual = qobject_cast<TGExGenericVisualObject*>(child))
                if (visual->Visible())
                    visual->Draw(*drawer);
    } catch (...) {
        painter.restore();
        drawer->setCanvas(nullptr, rmNone);
        painter_ = nullptr;
        throw;
    }
    painter.restore();
    drawer->setCanvas(nullptr, rmNone);
    painter_ = nullptr;
}

// Only works inside Render. It throws when there is no manager, when the render mode is rmNone or
// beyond rmMetafile, or when no painter is set.
QPainter* TGExManagerCanvas::Handle() const {
    if (!manager_)
        throw EExtentedGraphObject("TGExManagerCanvas need an GExManager");
    TGCustomManagerForEx* gm = manager_->GManager();
    if (gm->RenderMode() == rmNone || gm->RenderMode() > rmMetafile || !gm->Painter())
        throw EExtentedGraphObject("Undeterminated error");
    return gm->Painter();
}

// With requireVisual, a null or non-visual object throws. Adding an object already in the list
// does nothing and sends no notification. OnNotify fires after the object is appended.
void TGExGenericObjectList::Add(TGExGenericObject* object) {
    if (requireVisual && !qobject_cast<TGExGenericVisualObject*>(object))
        throw EExtentedGraphObject(
            QString::fromLatin1(object ? object->metaObject()->className() : "nil") +
            "is not TGExGenericVisualObject object");
    if (items_.contains(object))
        return;
    items_.append(object);
    if (OnNotify)
        OnNotify(object, true);
}

// Returns false and sends no notification when the object is not in the list.
bool TGExGenericObjectList::Remove(TGExGenericObject* object) {
    if (!items_.removeOne(object))
        return false;
    if (OnNotify)
        OnNotify(object, false);
    return true;
}

// Removes from the end one at a time, so every object gets its own removal notification.
void TGExGenericObjectList::Clear() {
    while (!items_.isEmpty())
        Remove(items_.last());
}

bool TGExGenericObjectList::Contains(const TGExGenericObject* object) const {
    return items_.contains(const_cast<TGExGenericObject*>(object));
}

// The selection accepts only visual objects, and mirrors insertion and removal into each object's
// selected flag.
TGExManager::TGExManager(QObject* owner) : TGExGenericObject(owner) {
    selection_.requireVisual = true;
    selection_.OnNotify = [](TGExGenericObject* object, bool inserted) {
        if (auto* visual = qobject_cast<TGExGenericVisualObject*>(object))
            visual->SetSelected(inserted);
    };
}

// OnNotify is cleared first, so removals from the selection during child teardown no longer call
// SetSelected. Only TGExGenericObject children are deleted here; other children are left to the
// QObject destructor.
TGExManager::~TGExManager() {
    selection_.OnNotify = nullptr;
    // Children go first, while the drawing manager they may ask for still exists. A child may
    // take others with it (a graph its linked scales), so each is checked before it goes.
    QList<QPointer<QObject>> kids;
    for (QObject* child : children())
        kids.append(child);
    for (const QPointer<QObject>& child : kids)
        if (child && qobject_cast<TGExGenericObject*>(child.data()))
            delete child.data();
}

// A manager is either top-level or placed under a widget.
bool TGExManager::CanBeParent(QObject* parent) const {
    return parent == nullptr || parent->isWidgetType();
}

TGExManager::TGraphOrientation TGExManager::Orientation() {
    return TGraphOrientation(PixConv().orientation());
}

void TGExManager::setOrientation(TGraphOrientation o) {
    if (o == Orientation())
        return;
    PixConv().SetOrientation(o);
    afterPageChange();
}

TGExManager::TGraphPageType TGExManager::PageType() {
    return TGraphPageType(PixConv().pageType());
}

void TGExManager::setPageType(TGraphPageType t) {
    if (t == PageType())
        return;
    PixConv().SetPageType(t);
    afterPageChange();
}

TGPointValue TGExManager::PageSizeX() {
    return PixConv().pageWidth();
}
TGPointValue TGExManager::PageSizeY() {
    return PixConv().pageHeight();
}

// The value is rounded first. Non-finite, non-positive, above 100000 mm or unchanged values are
// ignored without notice. Only the width changes; the height is kept.
void TGExManager::setPageSizeX(TGPointValue x) {
    x = roundMM(x);
    if (!std::isfinite(x) || x <= 0 || x > 100000 || x == PageSizeX())
        return;
    PixConv().SetPageSize(x, PageSizeY());
    afterPageChange();
}

// Same rules as setPageSizeX, applied to the height.
void TGExManager::setPageSizeY(TGPointValue y) {
    y = roundMM(y);
    if (!std::isfinite(y) || y <= 0 || y > 100000 || y == PageSizeY())
        return;
    PixConv().SetPageSize(PageSizeX(), y);
    afterPageChange();
}

// Skipped while loading; Loaded calls this once loading is done. Otherwise the main visual object
// is sized to the page in millimetres and pageChanged is emitted.
void TGExManager::afterPageChange() {
    if (isLoading())
        return;
    if (TGExGenericVisualObject* main = GetMainVisualObject()) {
        main->setMMWidth(PageSizeX());
        main->setMMHeight(PageSizeY());
    }
    emit pageChanged();
}

// The old source's connection is dropped. A new source notifies at once unless it is still
// loading. Setting nullptr only disconnects.
void TGExManager::setData(TGExCustomData* data) {
    if (data == data_)
        return;
    if (dataConnection_)
        disconnect(dataConnection_);
    data_ = data;
    if (data_) {
        dataConnection_ = connect(data_, &TGExCustomData::changed, this,
                                  [this](TGExCustomData* d) { onDataChanged(d); });
        if (!data_->isLoading())
            onDataChanged(data_);
    }
}

// While data updates are suspended, the change is only remembered as pending.
void TGExManager::onDataChanged(TGExCustomData* data) {
    if (dataSuspend_ > 0) {
        dataPending_ = true;
        return;
    }
    dataPending_ = false;
    DataChanged(data);
}

void TGExManager::BeginDataUpdate() {
    ++dataSuspend_;
}

// An End without a matching Begin is ignored, and only the outermost End acts. Example: Begin,
// Begin, a change (pending), End leaves the count at 1 and does nothing; End(2) brings it to 0 and
// calls DataChanged. Any mode other than 1 or 2 does not notify.
void TGExManager::EndDataUpdate(int mode) {
    if (dataSuspend_ == 0 || --dataSuspend_ > 0)
        return;
    if (mode == 1 || (mode == 2 && dataPending_)) {
        dataPending_ = false;
        DataChanged(data_);
    }
}

void TGExManager::BeginPaint() {
    ++paintSuspend_;
}

// The collected region is taken and cleared before InvalidateRegion runs; the counter is already
// 0, so the region is passed on rather than collected again. Mode 1 with nothing collected
// invalidates the whole view. Erasing is asked for when there is no main object or its background
// is clNone.
void TGExManager::EndPaint(int mode) {
    if (paintSuspend_ == 0 || --paintSuspend_ > 0)
        return;
    QRegion region = invalidRegion_;
    invalidRegion_ = QRegion();
    if (mode == 1 && region.isEmpty())
        if (view_)
            region = view_->ViewRect();
    if (region.isEmpty())
        return;
    TGExGenericVisualObject* main = GetMainVisualObject();
    InvalidateRegion(region, !main || main->BackGroundColor() == clNone);
}

// While painting is suspended, regions are collected. Otherwise both the view and the invalidated
// signal receive them.
void TGExManager::InvalidateRegion(const QRegion& region, bool erase) {
    if (paintSuspend_ > 0) {
        invalidRegion_ += region;
        return;
    }
    if (view_)
        view_->UpdateView(region);
    emit invalidated(region, erase);
}

// The lock is recursive, so a nested render on the same thread does not block. If painting is
// already suspended, nothing is drawn and the region waits for EndPaint. BeginPaint collects
// invalidations raised while drawing, and EndPaint(2) re-issues only those.
void TGExManager::Paint(QPainter& painter, int flags, const QRegion& region, const QRect& rect) {
    QMutexLocker lock(&renderLock_);
    if (paintSuspend_ > 0) {
        invalidRegion_ += region;
        return;
    }
    BeginPaint();
    try {
        QRect r = rect;
        if (r.isEmpty())
            r = view_ ? view_->ViewRect()
                      : QRect(0, 0, painter.device()->width(), painter.device()->height());
        if (flags & 1) {
            // Fits the page's aspect into r. Example: page 210×297 gives a ratio of about 0.707.
            // For an 800×600 rect, 800/600 > 0.707, so the width becomes int(600×0.707) = 424.
            // With flag 2 the left edge is (800−424)/2 = 188.
            const qreal pageRatio = qreal(PageSizeX() / PageSizeY());
            const QRect full = r;
            if (r.height() > 0 && qreal(r.width()) / r.height() > pageRatio)
                r.setWidth(int(r.height() * pageRatio));
            else if (pageRatio > 0)
                r.setHeight(int(r.width() / pageRatio));
            if (flags & 2)
                r.moveLeft(full.left() + (full.width() - r.width()) / 2);
            if (flags & 4)
                r.moveTop(full.top() + (full.height() - r.height()) / 2);
        }
        const qreal dpi = TGPixConv::screenDpi();
        GManager()->Render(painter, rmScreen, r, region, dpi, dpi);
        ModeChanged();
    } catch (...) {
        EndPaint(2);
        throw;
    }
    EndPaint(2);
}

// Printing and export leave the page at its screen scale, so that hit tests and mouse
// positions stay right until the next paint.
TGExManager::ScreenState::ScreenState(TGExManager& manager)
    : manager_(manager), conv_(manager.PixConv()), mode_(manager.GManager()->RenderMode()) {}

// Runs on exceptions too. The saved conversion is copied back before PixConvChanged, so listeners
// see the screen values.
TGExManager::ScreenState::~ScreenState() {
    manager_.PixConv() = conv_;
    manager_.GManager()->SetRenderMode(mode_);
    manager_.PixConvChanged(&manager_.PixConv());
}

// gpsFitToPage uses the whole device; otherwise rect is used, and an empty rect skips the
// proportion step. Proportions use integer tenths of a millimetre. Example: page 210×297 gives pw
// 2100 and ph 2970. On a 4960×7016 device, 4960×2970 is not greater than 7016×2100, so the height
// becomes 4960×2970/2100 = 7014.
void TGExManager::Print(QPainter& painter, int scaling, const QRect& rect) {
    QMutexLocker lock(&renderLock_);
    QPaintDevice* device = painter.device();
    QRect r = (scaling & gpsFitToPage) ? QRect(0, 0, device->width(), device->height()) : rect;
    if ((scaling & gpsKeepProportion) && !r.isEmpty()) {
        const QRect full = r;
        const qint64 pw = std::llround(double(PageSizeX()) * 10);
        const qint64 ph = std::llround(double(PageSizeY()) * 10);
        if (qint64(r.width()) * ph > qint64(r.height()) * pw)
            r.setWidth(int(qint64(r.height()) * pw / ph));
        else
            r.setHeight(int(qint64(r.width()) * ph / pw));
        if (scaling & gpsCenterH)
            r.moveLeft(full.left() + (full.width() - r.width()) / 2);
        if (scaling & gpsCenterV)
            r.moveTop(full.top() + (full.height() - r.height()) / 2);
    }
    bool color = true;
    // Only a QPrinter can switch to non-colour output; every other device prints in colour.
    if (auto* printer = dynamic_cast<QPrinter*>(device))
        color = printer->colorMode() == QPrinter::Color;
    PixConv().SetPrinter(device->logicalDpiX(), device->logicalDpiY(), color);
    const ScreenState screen(*this);
    GManager()->Render(painter, rmPrinter, r, QRegion(r), device->logicalDpiX(),
                       device->logicalDpiY());
    ModeChanged();
}

// The page is rendered at 720 dpi: millimetres × 7200 / 254 gives pixels, so 210 mm becomes 5952
// px. A case-insensitive ".svg" ending writes SVG; every other name writes PDF. The result is
// false when the painter cannot begin, otherwise the result of painter.end().
bool TGExManager::ExportMetafile(const QString& fileName) {
    QMutexLocker lock(&renderLock_);
    constexpr int dpi = 720;
    const QSizeF pageMM{double(PageSizeX()), double(PageSizeY())};
    const QSize pagePx(int(pageMM.width() * dpi * 10 / 254), int(pageMM.height() * dpi * 10 / 254));
    const ScreenState screen(*this);
    auto render = [&](QPaintDevice& device) {
        QPainter painter;
        if (!painter.begin(&device))
            return false;
        GManager()->Render(painter, rmMetafile, QRect(QPoint(), pagePx), QRegion(), dpi, dpi);
        return painter.end();
    };
    if (fileName.endsWith(".svg", Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(fileName);
        svg.setResolution(dpi);
        svg.setSize(pagePx);
        svg.setViewBox(QRect(QPoint(), pagePx));
        svg.setTitle(Description());
        return render(svg);
    }
    QPdfWriter pdf(fileName);
    pdf.setResolution(dpi);
    pdf.setPageSize(QPageSize(pageMM, QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    pdf.setTitle(Description());
    return render(pdf);
}

QObject* TGExManager::FindByName(const QString& name) const {
    return FindComponentByName(this, name);
}

// Returns the first match in child order.
TGExGenericVisualObject* TGExManager::GetMainVisualObject(const QString& name) const {
    for (QObject* child : children()) {
        auto* visual = qobject_cast<TGExGenericVisualObject*>(child);
        if (visual &&
            (name.isEmpty() || visual->objectName().compare(name, Qt::CaseInsensitive) == 0))
            return visual;
    }
    return nullptr;
}

// An invisible object hides its whole subtree. Children are tried last to first, so the one drawn
// on top wins, and the object itself is tested only when none of its children hit. A HitTest
// result above 0 counts as a hit. With selectable set, a non-selectable object outside design mode
// is passed over, though its children can still be returned.
static TGExGenericVisualObject* hitDeepest(TGExGenericVisualObject* object, QPoint px,
                                           bool selectable) {
    if (!object->Visible())
        return nullptr;
    const auto kids = object->visualChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (TGExGenericVisualObject* hit = hitDeepest(*it, px, selectable))
            return hit;
    if (object->HitTest(px) <= 0)
        return nullptr;
    if (selectable && !object->Selectable() && !object->designMode())
        return nullptr;
    return object;
}

TGExGenericVisualObject* TGExManager::HitTestPixel(int x, int y, bool selectable) {
    QList<TGExGenericVisualObject*> top;
    for (QObject* child : children())
        if (auto* v = qobject_cast<TGExGenericVisualObject*>(child))
            top.append(v);
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        if (TGExGenericVisualObject* hit = hitDeepest(*it, QPoint(x, y), selectable))
            return hit;
    return nullptr;
}

// Millimetres are scaled by the conversion's factors and truncated to whole pixels.
TGExGenericVisualObject* TGExManager::HitTestMM(bool selectable, QPointF point) {
    TGPixConv& conv = PixConv();
    return HitTestPixel(int(point.x() * conv.sx()), int(point.y() * conv.sy()), selectable);
}

// Created on first use. A hook-supplied manager is adopted only if it has no parent.
TGCustomManagerForEx* TGExManager::GManager() {
    if (!gManager_) {
        gManager_ = CreateGManager();
        if (!gManager_->parent())
            gManager_->setParent(this);
    }
    return gManager_;
}

TGCustomDrawer* TGExManager::GDrawer() {
    TGCustomManagerForEx* gm = GManager();
    if (!gm->Drawer())
        gm->SetDrawer(CreateGDrawer());
    return gm->Drawer();
}

TGCustomParameters* TGExManager::GParameters() {
    TGCustomManagerForEx* gm = GManager();
    if (!gm->Parameters())
        gm->SetParameters(CreateGParameters());
    return gm->Parameters();
}

// The hook may set the out pointer; if it leaves it null, the default class is created.
TGCustomManagerForEx* TGExManager::CreateGManager() {
    TGCustomManagerForEx* gm = nullptr;
    if (OnCreateGManager)
        OnCreateGManager(this, gm);
    return gm ? gm : new TGCustomManagerForEx(this);
}

TGCustomDrawer* TGExManager::CreateGDrawer() {
    TGCustomDrawer* drawer = nullptr;
    if (OnCreateGDrawer)
        OnCreateGDrawer(this, drawer);
    return drawer ? drawer : new TGCustomDrawer();
}

TGCustomParameters* TGExManager::CreateGParameters() {
    TGCustomParameters* parameters = nullptr;
    if (OnCreateGParameters)
        OnCreateGParameters(this, parameters);
    return parameters ? parameters : new TGCustomParameters();
}

// afterPageChange runs last and pushes the page size to the main visual object, unless loading is
// still flagged.
void TGExManager::Loaded() {
    TGExGenericObject::Loaded();
    AllLoaded();
    afterPageChange();
}

QStringList TGExManager::eventNames() const {
    return TGExGenericObject::eventNames() +
           QStringList{"OnCreateGManager", "OnCreateGDrawer", "OnCreateGParameters"};
}

// Event names must match exactly; any other name goes to the base class.
bool TGExManager::assignEvent(const QString& event, const std::any& handler) {
    if (event == "OnCreateGManager")
        return assignIf(OnCreateGManager, handler);
    if (event == "OnCreateGDrawer")
        return assignIf(OnCreateGDrawer, handler);
    if (event == "OnCreateGParameters")
        return assignIf(OnCreateGParameters, handler);
    return TGExGenericObject::assignEvent(event, handler);
}

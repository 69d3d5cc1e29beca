/*
 * Lays several chart forms side by side on one sheet and routes the sheet's drawing, data and
 * pointer events to them. The constructor creates each page by class name through the form
 * catalogue, forwards the pages' point notifications to the sheet, loads the stored sheet and
 * hands its data to the pages. sheetDataChanged gives each page's manager the sheet's data object
 * when it differs from the last one passed on. sheetDraw splits the main object's pixel rectangle
 * into equal strips and paints or prints one page in each, and pageAt maps a millimetre position
 * to the strip under it. The destructor detaches the data from every page manager before the pages
 * are freed.
 */
#include "growthchart/pages/BvcPage1Page2.h"

#include "growthchart/app/GraphCatalogue.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/patient/GExData.h"

#include <QPainter>

QV_REGISTER_CHART_FORM(TFormBvcPage1Page2);

namespace {
// The sheet's main object, of the sheet's full size.
const QString mainObjectName = QStringLiteral("MainVisualObject");
// Flags of a page's screen painting.
constexpr int pagePaintKeepProportion = 1;
constexpr int pagePaintCenterH = 2;
} // namespace

TFormMultiGraph::TFormMultiGraph(QWidget* owner, const QString& name,
                                 const QStringList& pageClasses)
    : TCustomGraphForm(owner) {
    handlers().add("SheetDraw", TGExDrawEvent([this](QObject* sender, TGExManager* manager,
                                                     TGExDrawEventType type) {
                       sheetDraw(sender, manager, type);
                   }));
    handlers().add("SheetDataChanged",
                   TGExSomethingChangedEvent(
                       [this](QObject*, TGExCustomData*, TGExDataChangedEventType type, bool) {
                           // Only the before-notify-children stage of a change is acted on, so
                           // each change reaches the pages once.
                           if (type == dceBeforeNotifyChildren)
                               sheetDataChanged();
                       }));
    for (const QString& pageClass : pageClasses) {
        const QMetaObject* form = TGraphFormClasses::find(pageClass);
        TCustomGraphForm* page = form ? TGraphFormClasses::create(form) : nullptr;
        // A class the catalogue lacks, or one that fails to build, stops construction with the
        // class named; pages_ still frees the pages made so far, because member destructors run
        // when a constructor throws.
        if (!page)
            throw EGraphCatalogue("Sidan " + pageClass + " saknas i programmet.");
        page->OnPointHint = [this](const TGExNearestVisit& point, QString& hint) {
            DoPointHint(point, hint);
        };
        page->OnPointClick = [this](const TGExNearestVisit& point) { DoPointClick(point); };
        pages_.emplace_back(page);
    }
    // The pages exist before LoadPage, so the sheetDataChanged call right after it can hand the
    // loaded data to all of them.
    LoadPage(name);
    sheetDataChanged();
}

TFormMultiGraph::~TFormMultiGraph() {
    // No page may free the sheet's data: every manager lets go of it before the pages go.
    for (const auto& page : pages_)
        if (TGExManager* manager = page->GraphManager())
            manager->setData(nullptr);
    // Cleared explicitly, after the managers were detached above, rather than left to member
    // destruction.
    pages_.clear();
}

TGExData* TFormMultiGraph::Data() const {
    TGExManager* manager = GraphManager();
    return manager ? qobject_cast<TGExData*>(manager->Data()) : nullptr;
}

std::optional<TFormMultiGraph::PagePosition>
TFormMultiGraph::pageAt(const TGExGenericVisualObject* object, TGPointValue x,
                        TGPointValue y) const {
    TGExManager* sheet = GraphManager();
    const auto* main = sheet ? qobject_cast<const TGExGenericVisualObject*>(
                                   sheet->FindByName(mainObjectName))
                             : nullptr;
    // A zero width is rejected because it would make share zero and the division below undefined.
    if (!main || pages_.empty() || main->MMWidth() <= 0)
        return std::nullopt;
    // From the object's position to one relative to the main object.
    const QPointF shift =
        (object ? object->pageOriginMM() : QPointF()) - main->pageOriginMM();
    x += shift.x();
    y += shift.y();
    // Each page gets an equal share of the main object's width. For example, a 420 mm wide sheet
    // with two pages gives a share of 210; x = 300 gives index 1 and a page x of 90, with y
    // unchanged.
    const TGPointValue share = main->MMWidth() / pages_.size();
    const int index = int(x / share);
    // x < 0 is checked on its own because int() truncates toward zero, so any x between -210 and 0
    // would otherwise give index 0.
    if (x < 0 || index >= int(pages_.size()))
        return std::nullopt;
    return PagePosition{pages_[size_t(index)].get(), x - index * share, y};
}

void TFormMultiGraph::GraphShowHint(QObject* sender, TGExGenericVisualObject* object,
                                    TGPointValue x, TGPointValue y, QString& hint,
                                    bool& showHint) {
    if (auto at = pageAt(object, x, y))
        at->page->GraphShowHint(sender, nullptr, at->x, at->y, hint, showHint);
}

void TFormMultiGraph::GraphMouseUp(QObject* sender, Qt::MouseButton button,
                                   Qt::KeyboardModifiers shift, TGPointValue x, TGPointValue y) {
    // The sender is taken as the object the position is relative to, and the page receives a null
    // sender.
    if (auto at = pageAt(qobject_cast<TGExGenericVisualObject*>(sender), x, y))
        at->page->GraphMouseUp(nullptr, button, shift, at->x, at->y);
}

void TFormMultiGraph::sheetDataChanged() {
    TGExManager* sheet = GraphManager();
    TGExCustomData* data = sheet ? sheet->Data() : nullptr;
    // Repeated notifications for the same data object are ignored. Because seen_ is a QPointer, it
    // reads null once that data is destroyed, so a later data object is always passed on.
    if (!data || data == seen_)
        return;
    seen_ = data;
    // Each page's manager announces the new data to its own page, which does its data work.
    for (const auto& page : pages_)
        if (TGExManager* manager = page->GraphManager())
            manager->setData(data);
}

void TFormMultiGraph::sheetDraw(QObject* sender, TGExManager* manager, TGExDrawEventType type) {
    auto* object = qobject_cast<TGExGenericVisualObject*>(sender);
    TGCustomDrawer* drawer = manager ? manager->GDrawer() : nullptr;
    if (type != deBeforeDraw || !object || !drawer || !drawer->hasCanvas() || pages_.empty())
        return;
    QPainter& painter = drawer->Canvas();
    const QRect whole = object->GetPixelRect();
    const int count = int(pages_.size());
    for (int i = 0; i < count; ++i) {
        TGExManager* page = pages_[size_t(i)]->GraphManager();
        if (!page)
            continue;
        // Strip edges come from integer division of the whole width, so the strips meet without
        // gaps. A width of 1001 pixels with two pages gives strips of 500 and 501 pixels.
        const int left = whole.left() + whole.width() * i / count;
        const int right = whole.left() + whole.width() * (i + 1) / count;
        const QRect half(left, whole.top(), right - left, whole.height());
        // Each page's painter changes are undone by the restore below before the next strip is
        // drawn.
        painter.save();
        if (drawer->RenderMode() == rmScreen) {
            page->Paint(painter, pagePaintKeepProportion | pagePaintCenterH, QRegion(half), half);
        } else {
            // The sheet's painter already carries the printer's origin (the sheet's rendering
            // translates it), so the half is used as it stands. The pages draw their lines as
            // the sheet does on this printer.
            pages_[size_t(i)]->setLineDrawingEmulation(drawer->LineMode());
            page->Print(painter,
                        TGExManager::gpsKeepProportion | TGExManager::gpsCenterH |
                            TGExManager::gpsCenterV,
                        half);
        }
        painter.restore();
    }
}

TFormBvcPage1Page2::TFormBvcPage1Page2(QWidget* owner)
    : TFormMultiGraph(owner, "BvcPage1Page2", {"TFormBvcPage1", "TFormBvcPage2"}) {}

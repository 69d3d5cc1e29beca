/*
 * Builds the base chart form: its constructor creates the scroll box, the context menu and the
 * print dialog and publishes the form's handlers by name in a handler table. Loading a page
 * definition yields the graph control, and wireGraph then points each event the definition left
 * empty at the same handlers. Hints and left-button mouse-ups arrive in coordinates of a visual
 * object, are turned into page millimetres, matched to a visit by CurvePointAt and passed on
 * through DoPointHint and DoPointClick. A double click switches the control to selecting and
 * moving objects, and a selection action with nothing selected switches it back to rubber-band
 * zoom. Printing and the clipboard copy go through the manager and throw Exception when they fail.
 */
#include "growthchart/app/CustomGraphForm.h"

#include "growthchart/app/PageDefinition.h"
#include "growthchart/app/YCurveReadouts.h"
#include "growthchart/engine/chart/GExText.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {
// One function-local string shared by all forms; each form copies it when constructed, so a later
// change reaches only forms created afterwards.
QString& versionLine() {
    static QString line;
    return line;
}
} // namespace

QString GraphVersionLine() {
    return versionLine();
}

void SetGraphVersionLine(const QString& line) {
    versionLine() = line;
}

TCustomGraphForm::TCustomGraphForm(QWidget* owner)
    : QWidget(owner), versionLine_(GraphVersionLine()) {
    setWindowState(Qt::WindowMaximized);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    graphBox_ = new TGExGraphScrollBox(this);
    graphBox_->setObjectName("GraphBox");
    graphBox_->setZoomState(TGExGraphScrollBox::gzsPageHeight);
    graphBox_->setTransparent(false);
    layout->addWidget(graphBox_);

    // The menu actions call the handlers with the action itself as sender.
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName("GraphPopupMenu");
    zoomWidth_ = popupMenu_->addAction("Zoom to page width");
    zoomWidth_->setObjectName("CtxZoomToPageWidth");
    zoomHeight_ = popupMenu_->addAction("Zoom to page height");
    zoomHeight_->setObjectName("CtxZoomToPageHeight");
    popupMenu_->addSeparator()->setObjectName("Sep1");
    copy_ = popupMenu_->addAction("Copy to clipboard");
    copy_->setObjectName("CtxCopyToClipboard");
    connect(zoomWidth_, &QAction::triggered, this, [this] { CtxZoomToPageWidthClick(zoomWidth_); });
    connect(zoomHeight_, &QAction::triggered, this,
            [this] { CtxZoomToPageHeightClick(zoomHeight_); });
    connect(copy_, &QAction::triggered, this, [this] { CtxCopyToClipboardClick(copy_); });

    printDialog_ = new TGExPrintDialog(this);
    printDialog_->setObjectName("PrintDialog");
    printDialog_->setLineDrawingEmulation(lmDithered);
    printDialog_->setScaling(TGExManager::gpsFitToPage | TGExManager::gpsKeepProportion |
                             TGExManager::gpsCenterH | TGExManager::gpsCenterV);

    // Names a page definition can refer to; each entry's function type must match the event it is
    // bound to, and a derived form adds its own entries before loading a page.
    handlers_.add("CtxZoomToPageWidthClick",
                  TNotifyEvent([this](QObject* s) { CtxZoomToPageWidthClick(s); }));
    handlers_.add("CtxZoomToPageHeightClick",
                  TNotifyEvent([this](QObject* s) { CtxZoomToPageHeightClick(s); }));
    handlers_.add("CtxCopyToClipboardClick",
                  TNotifyEvent([this](QObject* s) { CtxCopyToClipboardClick(s); }));
    handlers_.add(
        "GraphGraphMouseAction",
        TGExGraphMouseActionEvent([this](QObject* s, TGraphMouseAction a, const QRect& r) {
            GraphGraphMouseAction(s, a, r);
        }));
    handlers_.add("GraphShowHint",
                  TGExShowHintEvent([this](QObject* s, TGExGenericVisualObject* o, TGPointValue x,
                                           TGPointValue y, QString& hint,
                                           bool& show) { GraphShowHint(s, o, x, y, hint, show); }));
    handlers_.add(
        "GraphMouseUp",
        TGExMouseEvent([this](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers k,
                              TGPointValue x, TGPointValue y) { GraphMouseUp(s, b, k, x, y); }));
    handlers_.add("GraphDblClick", TNotifyEvent([this](QObject* s) { GraphDblClick(s); }));
    handlers_.add("PrintGraph", std::function<void(bool)>([this](bool d) { PrintGraph(d); }));
}

// graphBox_ is a QPointer, so if the box was already destroyed data() is null and the delete does
// nothing.
TCustomGraphForm::~TCustomGraphForm() {
    // The chart host may have moved the box into itself; it still belongs to this form.
    delete graphBox_.data();
}

TGExManager* TCustomGraphForm::GraphManager() const {
    return graph_ ? graph_->GraphManager() : nullptr;
}

TLineMode TCustomGraphForm::LineDrawingEmulation() const {
    TGExManager* manager = GraphManager();
    // Without a page the default mode is reported and the setter below does nothing.
    return manager ? TLineMode(manager->GParameters()->lineMode) : lmDefault;
}

void TCustomGraphForm::setLineDrawingEmulation(TLineMode mode) {
    if (TGExManager* manager = GraphManager())
        manager->GParameters()->lineMode = mode;
}

void TCustomGraphForm::LoadPage(const QString& name) {
    LoadPageDefinition(TPageDefinition::read(name));
}

void TCustomGraphForm::LoadPageDefinition(const QByteArray& json) {
    // Wiring comes after loading so that events the definition bound by name are kept and only
    // empty ones get the form's handlers.
    graph_ = TPageDefinition::load(json, this, graphBox_);
    wireGraph();
}

void TCustomGraphForm::wireGraph() {
    if (!graph_)
        return;
    if (!graph_->PopupMenu())
        graph_->setPopupMenu(popupMenu_);
    if (!graph_->OnDblClick)
        graph_->OnDblClick = [this](QObject* s) {
            GraphDblClick(s);
        };
    if (!graph_->OnGraphMouseAction)
        graph_->OnGraphMouseAction = [this](QObject* s, TGraphMouseAction a, const QRect& r) {
            GraphGraphMouseAction(s, a, r);
        };
    if (!graph_->OnShowHint)
        graph_->OnShowHint = [this](QObject* s, TGExGenericVisualObject* o, TGPointValue x,
                                    TGPointValue y, QString& hint, bool& show) {
            GraphShowHint(s, o, x, y, hint, show);
        };
    graph_->setAttribute(Qt::WA_AlwaysShowToolTips);
    // Only the manager's direct children are listed here; wireMouseUp descends into their visual
    // children.
    for (QObject* child : GraphManager()->children())
        if (auto* visual = qobject_cast<TGExGenericVisualObject*>(child))
            wireMouseUp(visual);
    // A definition that sets no options gets rubber-band drawing, so the page starts in zoom mode.
    if (graph_->Options() == TGraphControl::TGraphControlOptions())
        graph_->setOptions(TGraphControl::gcoDrawSelection);
    showVersionLine();
}

void TCustomGraphForm::wireMouseUp(TGExGenericVisualObject* object) {
    if (!object->OnMouseUp)
        object->OnMouseUp = [this](QObject* s, Qt::MouseButton b, Qt::KeyboardModifiers k,
                                   TGPointValue x, TGPointValue y) {
            GraphMouseUp(s, b, k, x, y);
        };
    for (TGExGenericVisualObject* child : object->visualChildren())
        wireMouseUp(child);
}

void TCustomGraphForm::showVersionLine() {
    if (versionLine_.isEmpty())
        return;
    TGExManager* manager = GraphManager();
    // TextVemra takes precedence; TextVersionNo is used only when the page has no TextVemra, and a
    // page with neither shows no version line.
    auto* text = qobject_cast<TGExGenericTextObject*>(manager->FindByName("TextVemra"));
    if (!text)
        text = qobject_cast<TGExGenericTextObject*>(manager->FindByName("TextVersionNo"));
    if (text)
        text->setText({versionLine_});
}

// Depth-first over the manager's children in child order: hidden objects are skipped together with
// their subtree, and a graph is asked in its own coordinates but not descended into. For example,
// page point (50, 80) over a graph with origin (20, 30) is asked as (30, 50). The first visit
// found wins.
std::optional<TGExNearestVisit> TCustomGraphForm::CurvePointAt(QPointF pageMM) const {
    TGExManager* manager = GraphManager();
    if (!manager)
        return std::nullopt;
    // Each top graph searches its child graphs itself.
    std::function<std::optional<TGExNearestVisit>(QObject*)> search =
        [&](QObject* owner) -> std::optional<TGExNearestVisit> {
        for (QObject* child : owner->children()) {
            auto* visual = qobject_cast<TGExGenericVisualObject*>(child);
            if (!visual || !visual->Visible())
                continue;
            if (auto* graph = qobject_cast<TGExGenericGraphObject*>(visual)) {
                const QPointF origin = graph->pageOriginMM();
                if (auto found =
                        graph->NearestVisit(pageMM.x() - origin.x(), pageMM.y() - origin.y()))
                    return found;
                continue;
            }
            if (auto found = search(visual))
                return found;
        }
        return std::nullopt;
    };
    return search(manager);
}

void TCustomGraphForm::CtxZoomToPageWidthClick(QObject*) {
    graphBox_->setZoomState(TGExGraphScrollBox::gzsPageWidth);
}

void TCustomGraphForm::CtxZoomToPageHeightClick(QObject*) {
    graphBox_->setZoomState(TGExGraphScrollBox::gzsPageHeight);
}

// Through runCommand, so a failed copy is shown in a message box instead of propagating from the
// menu.
void TCustomGraphForm::CtxCopyToClipboardClick(QObject*) {
    runCommand([this] { CopyToClipboard(); });
}

void TCustomGraphForm::GraphDblClick(QObject*) {
    if (!graph_)
        return;
    // The reverse of the gmaSelectObject case below: selecting and moving are switched on and
    // rubber-band drawing off.
    graph_->setOptions(
        (graph_->Options() | TGraphControl::gcoSelectObject | TGraphControl::gcoMoveObject) &
        ~TGraphControl::TGraphControlOptions(TGraphControl::gcoDrawSelection));
}

void TCustomGraphForm::GraphGraphMouseAction(QObject*, TGraphMouseAction action,
                                             const QRect& rect) {
    TGExManager* manager = GraphManager();
    if (!manager)
        return;
    TGExGenericObjectList& selection = manager->Selection();
    switch (action) {
    case gmaSelectObject:
        // The chart control reports a click on empty page as a selection with an empty rectangle;
        // with nothing selected the form goes back to rubber-band zoom.
        if (selection.Count() == 0)
            graph_->setOptions((graph_->Options() | TGraphControl::gcoDrawSelection) &
                               ~TGraphControl::TGraphControlOptions(TGraphControl::gcoSelectObject |
                                                                    TGraphControl::gcoMoveObject));
        break;
    case gmaMoveObject:
        // Only a single selected object is moved, to the rectangle in control pixels that the
        // action reports.
        if (selection.Count() == 1)
            if (auto* object = qobject_cast<TGExGenericVisualObject*>(selection.Item(0)))
                object->SetPixelRect(rect);
        break;
    case gmaDrawSelection:
        // A band without width or height is no zoom request.
        if (!rect.isEmpty())
            graphBox_->ZoomToSelection(rect);
        break;
    default:
        break;
    }
}

void TCustomGraphForm::GraphShowHint(QObject*, TGExGenericVisualObject* object, TGPointValue x,
                                     TGPointValue y, QString& hint, bool&) {
    // x and y are relative to the object's origin; without an object they are taken as page
    // millimetres.
    const QPointF origin = object ? object->pageOriginMM() : QPointF();
    auto point = CurvePointAt(origin + QPointF(double(x), double(y)));
    if (!point)
        return;
    // The measurement's readout, unless the receivers of the notification give their own.
    if (point->Curve) {
        // The curve's readout replaces the hint only when it is non-empty; the notification is
        // raised even when the point has no curve.
        const QString readout = ymra::curvePointHint(*point->Curve, point->Visit);
        if (!readout.isEmpty())
            hint = readout;
    }
    DoPointHint(*point, hint);
}

void TCustomGraphForm::GraphMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers,
                                    TGPointValue x, TGPointValue y) {
    if (button != Qt::LeftButton)
        return;
    auto* object = qobject_cast<TGExGenericVisualObject*>(sender);
    const QPointF origin = object ? object->pageOriginMM() : QPointF();
    if (auto point = CurvePointAt(origin + QPointF(double(x), double(y))))
        DoPointClick(*point);
}

void TCustomGraphForm::DoPointHint(const TGExNearestVisit& point, QString& hint) {
    if (OnPointHint)
        OnPointHint(point, hint);
}

void TCustomGraphForm::DoPointClick(const TGExNearestVisit& point) {
    if (OnPointClick)
        OnPointClick(point);
}

void TCustomGraphForm::PrintPage(QPainter& painter, int scaling, const QRect& rect) {
    TGExManager* manager = GraphManager();
    if (!manager)
        return;
    manager->Print(painter, scaling, rect);
}

void TCustomGraphForm::PrintGraph(bool showDialog) {
    TGExManager* manager = GraphManager();
    if (!manager)
        return;
    qv::Printer printer;
    printer.setDocumentName(manager->Description());
    printer.setOrientation(manager->Orientation() == TGExManager::goLandScape
                               ? QPageLayout::Landscape
                               : QPageLayout::Portrait);
    if (showDialog && !printDialog_->Execute(printer, this))
        return;
    QPainter painter;
    // Without an active painter nothing can be printed, so the failure is thrown before any page
    // setting changes.
    if (!painter.begin(&printer.device()))
        throw Exception("The print job could not be started");
    try {
        // The dialog's line mode is put on the manager even when no dialog was shown, and it stays
        // there after printing.
        setLineDrawingEmulation(printDialog_->LineDrawingEmulation());
        // Without fitting, the page keeps its size on paper.
        const QPaintDevice& device = printer.device();
        // Page millimetres to device pixels: 210 mm at 600 dpi gives 210 × 600 / 25.4 = 4960.6,
        // truncated to 4960.
        const QRect trueSize(0, 0, int(double(manager->PageSizeX()) * device.logicalDpiX() / 25.4),
                             int(double(manager->PageSizeY()) * device.logicalDpiY() / 25.4));
        PrintPage(painter, printDialog_->Scaling(), trueSize);
    } catch (...) {
        printer.device().abort();
        painter.end();
        throw;
    }
    painter.end();
}

void TCustomGraphForm::CopyToClipboard() {
    TGExManager* manager = GraphManager();
    if (!manager)
        return;
    // The temporary directory is removed when it goes out of scope; the SVG is read into memory
    // before that.
    QTemporaryDir dir;
    const QString path = dir.filePath("page.svg");
    QFile file(path);
    if (!dir.isValid() || !manager->ExportMetafile(path) || !file.open(QIODevice::ReadOnly))
        throw Exception("The page could not be copied to the clipboard");
    const QByteArray svg = file.readAll();
    // The bitmap: the vector picture drawn at the screen's resolution.
    const qreal pxPerMM = TGPixConv::screenDpi() / 25.4;
    // At 96 dpi a 297 mm page side becomes 297 × 96 / 25.4 = 1122.5, truncated to 1122 pixels.
    QImage bitmap(int(double(manager->PageSizeX()) * pxPerMM),
                  int(double(manager->PageSizeY()) * pxPerMM), QImage::Format_RGB32);
    // The image starts out uninitialized, so it is filled white before the picture is drawn over
    // it.
    bitmap.fill(Qt::white);
    QSvgRenderer renderer(svg);
    QPainter painter(&bitmap);
    renderer.render(&painter);
    painter.end();
    auto* mime = new QMimeData;
    mime->setData("image/svg+xml", svg);
    mime->setImageData(bitmap);
    // The clipboard takes ownership of the mime data, which is why it is allocated with new and
    // never deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TCustomGraphForm::runCommand(const std::function<void()>& command) {
    try {
        // Only std::exception is caught and shown; any other exception propagates to the caller.
        command();
    } catch (const std::exception& e) {
        qv::MessageBox::show(qv::MessageKind::Error, QString::fromUtf8(e.what()),
                             qv::MessageButton::Ok, this);
    }
}

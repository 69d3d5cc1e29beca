#pragma once
// The base of every chart form: the page in a zoomable scroll box, the context menu to zoom and
// to copy the page, the switch between selecting objects and zooming by rubber band, hints and
// clicks on curve points passed on as notifications, printing through the print dialog, and the
// program's version line on the page.
#include "growthchart/app/ChartGraphControl.h"
#include "growthchart/app/GExPrintDialog.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/widget/GExScrl.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QAction;
class QMenu;
class QPrinter;

// The version line every chart form shows; empty until the chart host's unit sets it.
QString GraphVersionLine();
void SetGraphVersionLine(const QString& line);

// A hint over a curve point: the point's visit and curve, and the hint text, which the receiver
// may replace.
using TPointHintEvent = std::function<void(const TGExNearestVisit& point, QString& hint)>;
using TPointClickEvent = std::function<void(const TGExNearestVisit& point)>;

class TCustomGraphForm : public QWidget, public IGExHandlerSource {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCustomGraphForm(QWidget* owner = nullptr);
    ~TCustomGraphForm() override;

    // The scroll box with the page; the chart host moves it into itself. It goes with the form.
    TGExGraphScrollBox* GraphBox() const { return graphBox_; }
    QMenu* GraphPopupMenu() const { return popupMenu_; }
    QAction* CtxZoomToPageWidth() const { return zoomWidth_; }
    QAction* CtxZoomToPageHeight() const { return zoomHeight_; }
    QAction* CtxCopyToClipboard() const { return copy_; }
    TGExPrintDialog* PrintDialog() const { return printDialog_; }
    // The page's graph control and its manager; none when the form has no page.
    TChartGraphControl* Graph() const { return graph_; }
    TGExManager* GraphManager() const;
    QString VersionLine() const { return versionLine_; }

    // The chart's line drawing emulation for printing and export.
    TLineMode LineDrawingEmulation() const;
    void setLineDrawingEmulation(TLineMode mode);

    const TGExHandlerTable& handlerTable() const override { return handlers_; }

    // The visit of a curve point at a position in page millimetres, if any.
    std::optional<TGExNearestVisit> CurvePointAt(QPointF pageMM) const;

    // Published handlers, also reachable by name from the page definition.
    void CtxZoomToPageWidthClick(QObject* sender);
    void CtxZoomToPageHeightClick(QObject* sender);
    void CtxCopyToClipboardClick(QObject* sender);
    void GraphGraphMouseAction(QObject* sender, TGraphMouseAction action, const QRect& rect);
    virtual void GraphShowHint(QObject* sender, TGExGenericVisualObject* object, TGPointValue x,
                               TGPointValue y, QString& hint, bool& showHint);
    virtual void GraphMouseUp(QObject* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                              TGPointValue x, TGPointValue y);
    void GraphDblClick(QObject* sender);

    // Prints the page on the current printer, after the print dialog when showDialog. Throws on
    // a printing failure (the job is aborted).
    void PrintGraph(bool showDialog);
    // Prints the page on an open painter with that scaling (rect: where, without fit to page).
    void PrintPage(QPainter& painter, int scaling, const QRect& rect = QRect());
    // Puts the page on the clipboard as a vector picture and as a bitmap.
    void CopyToClipboard();

    TPointHintEvent OnPointHint;
    TPointClickEvent OnPointClick;

protected:
    // Raise the notifications; derived forms may route them elsewhere.
    virtual void DoPointHint(const TGExNearestVisit& point, QString& hint);
    virtual void DoPointClick(const TGExNearestVisit& point);

    // Handlers a derived form publishes for its page definition, before loading it.
    TGExHandlerTable& handlers() { return handlers_; }
    // Reads the stored page definition NAME (or the given JSON) and wires its graph control.
    void LoadPage(const QString& name);
    void LoadPageDefinition(const QByteArray& json);

private:
    void wireGraph();
    void wireMouseUp(TGExGenericVisualObject* object);
    void showVersionLine();
    // Runs a menu command; a failure is shown to the user.
    void runCommand(const std::function<void()>& command);

    TGExHandlerTable handlers_;
    QPointer<TGExGraphScrollBox> graphBox_;
    QMenu* popupMenu_;
    QAction* zoomWidth_;
    QAction* zoomHeight_;
    QAction* copy_;
    TGExPrintDialog* printDialog_;
    QPointer<TChartGraphControl> graph_;
    QString versionLine_;
};

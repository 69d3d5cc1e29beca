#include "growthchart/app/ChartGraphControl.h"

#include <QContextMenuEvent>
#include <QMenu>

TChartGraphControl::TChartGraphControl(QWidget* parent) : TGraphControl(parent) {}

void TChartGraphControl::contextMenuEvent(QContextMenuEvent* event) {
    if (!popupMenu_) {
        TGraphControl::contextMenuEvent(event);
        return;
    }
    popupMenu_->popup(event->globalPos());
    event->accept();
}

void TChartGraphControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press still counts as a press (selection, the editing rule), then the event.
    TGraphControl::mousePressEvent(event);
    if (OnDblClick && event->button() == Qt::LeftButton)
        OnDblClick(this);
}

void TChartGraphControl::mouseReleaseEvent(QMouseEvent* event) {
    // A click that selects nothing still reports a selection action with an empty rectangle,
    // so that a form can return from selecting to zooming when the page is clicked.
    const bool selecting = currentAction() == gmaSelectObject || currentAction() == gmaMoveObject;
    bool reported = false;
    const TGExGraphMouseActionEvent handler = OnGraphMouseAction;
    if (handler)
        OnGraphMouseAction = [&](QObject* sender, TGraphMouseAction action, const QRect& rect) {
            reported = true;
            handler(sender, action, rect);
        };
    TGraphControl::mouseReleaseEvent(event);
    if (handler)
        OnGraphMouseAction = handler;
    const QPoint pos = event->position().toPoint();
    const bool onPage = MainVisualObject() && MainVisualObject()->pagePixelRect().contains(pos);
    if (handler && selecting && !reported && onPage && event->button() == Qt::LeftButton &&
        GraphManager()->Selection().Count() == 0)
        handler(this, gmaSelectObject, QRect(pos, QSize(0, 0)));
}

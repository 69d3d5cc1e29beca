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
    // A click on empty page reports a selection with an empty rectangle even though it selects
    // nothing, so that a form can go back from selecting objects to zooming by rubber band.
    const QPoint pos = event->position().toPoint();
    const bool selecting = currentAction() == gmaSelectObject || currentAction() == gmaMoveObject;
    const bool emptyPage = MainVisualObject() &&
                           MainVisualObject()->pagePixelRect().contains(pos) &&
                           !ObjectAt(pos.x(), pos.y());
    TGraphControl::mouseReleaseEvent(event);
    if (OnGraphMouseAction && selecting && emptyPage && event->button() == Qt::LeftButton &&
        GraphManager()->Selection().Count() == 0)
        OnGraphMouseAction(this, gmaSelectObject, QRect(pos, QSize(0, 0)));
}

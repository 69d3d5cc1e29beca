#include "growthchart/app/ChartGraphControl.h"

#include "growthchart/app/YCurveReadouts.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/chart/GExMan.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QSet>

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

namespace {
constexpr double warningRingMM = 2.2;
const QColor warningColor(255, 140, 0); // apart from the sex colours blue and red
} // namespace

void TChartGraphControl::paintEvent(QPaintEvent* event) {
    TGraphControl::paintEvent(event);
    QPainter painter(this);
    drawFlaggedPoints(painter);
}

void TChartGraphControl::drawFlaggedPoints(QPainter& painter) {
    TGExManager* manager = GraphManager();
    if (!manager)
        return;
    // Page millimetres to control pixels, as the control maps its mouse positions.
    const double sx = double(manager->PixConv().sx()), sy = double(manager->PixConv().sy());
    const double ring = std::max(3.0, warningRingMM * sx);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(warningColor, std::max(2.0, 0.5 * sx)));
    painter.setBrush(Qt::NoBrush);
    for (TGExCustomCurve* curve : manager->findChildren<TGExCustomCurve*>()) {
        auto* graph = qobject_cast<TGExVisualObject*>(curve->parent());
        if (!curve->Visible() || !graph || !graph->Visible())
            continue;
        QSet<const TGExVisitData*> flagged;
        for (const ymra::Readout& r : ymra::readoutsOfCurve(*curve))
            if (r.flags)
                flagged.insert(r.visit);
        if (flagged.isEmpty())
            continue;
        curve->BuildPoints();
        const QPointF graphMM = graph->pageOriginMM();
        for (const TCurvePoint& p : curve->Points()) {
            if (!p.IsPoint || !flagged.contains(p.Visit))
                continue;
            const QPointF mm = graphMM + QPointF(double(p.X), double(p.Y));
            painter.drawEllipse(QPointF(mm.x() * sx, mm.y() * sy), ring, ring);
        }
    }
}

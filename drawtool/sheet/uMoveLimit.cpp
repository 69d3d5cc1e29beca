#include "drawtool/sheet/uMoveLimit.h"

#include "drawtool/document/QVXMLcodec.h"
#include "drawtool/objects/uPainTNS.h"

#include <QRect>
#include <algorithm>

namespace {

QRect spanOf(const TRect& rect) {
    return QRect(QPoint(std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom)),
                 QPoint(std::max(rect.Left, rect.Right), std::max(rect.Top, rect.Bottom)));
}

// Every coordinate of the object that a move changes and the document keeps.
QRect movingSpan(const TPainGraphic& graphic) {
    if (const auto* tens = dynamic_cast<const TPainTNS*>(&graphic)) {
        QRect span;
        if (tens->FirstHit)
            span = spanOf(tens->StartEndRect());
        if (tens->SecondHit)
            span = span.united(spanOf(tens->SecondBox()));
        return span;
    }
    // A freehand outline is saved as its points; its box lies around them.
    const bool freehand = graphic.Typ == ToolPen || graphic.Typ == ToolRgn;
    if (freehand && !graphic.Points.isEmpty()) {
        const auto [left, right] =
            std::minmax_element(graphic.Points.begin(), graphic.Points.end(),
                                [](const QPoint& a, const QPoint& b) { return a.x() < b.x(); });
        const auto [top, bottom] =
            std::minmax_element(graphic.Points.begin(), graphic.Points.end(),
                                [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
        return QRect(QPoint(left->x(), top->y()), QPoint(right->x(), bottom->y()));
    }
    return spanOf(graphic.StartEndRect());
}

// One axis: the span [low, high] moved by `step` stays within 0 to the codec's largest value and
// starts on the page. A span that lies outside already may move back but no further out.
int limitAxis(int step, int low, int high, int pageSize) {
    int most = qvxml::MaxCoordinate - high;
    if (pageSize > 0)
        most = std::min(most, pageSize - 1 - low);
    const int least = -low;
    return std::clamp(step, std::min(least, 0), std::max(most, 0));
}

} // namespace

QPoint LimitMove(const TPainGraphic& graphic, QPoint step, QSize page) {
    const QRect span = movingSpan(graphic);
    if (span.isNull())
        return step;
    return QPoint(limitAxis(step.x(), span.left(), span.right(), page.width()),
                  limitAxis(step.y(), span.top(), span.bottom(), page.height()));
}

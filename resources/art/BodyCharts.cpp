/*
 * Draws whole-body outlines for pain drawings, front or back view of one silhouette, alone on a
 * 500 by 700 page or side by side on a 900 by 700 page. bodySilhouette builds the torso with
 * symmetricOutline and adds head and neck. It then unites one side's arm, hand, thumb, leg, foot
 * and ear with their mirror about cx. frontDetails or backDetails then add the inner lines, and
 * paintBody finishes with side captions. Every coordinate is an offset from the midline cx, so the
 * same code places a body anywhere across a page.
 */
#include "BodyCharts.h"

#include "Shapes.h"

namespace art {

namespace {

enum class Side { Front, Back };

// The silhouette is the same from both sides; x offsets are from the body's midline.
QPainterPath bodySilhouette(double cx) {
    // Turns an offset from the midline into page coordinates; positive dx is the viewer's right.
    const auto at = [cx](double dx, double y) {
        return QPointF(cx + dx, y);
    };
    // half holds one side only and is mirrored at the end, so both arms and legs stay identical.
    QPainterPath half;
    half = half.united(capsule(at(90, 168), 22, at(112, 300), 15));  // upper arm
    half = half.united(capsule(at(112, 300), 15, at(127, 402), 10)); // forearm
    half = half.united(capsule(at(129, 412), 12, at(135, 455), 9));  // hand
    half = half.united(capsule(at(141, 414), 5, at(148, 438), 4));   // thumb
    // The leg outline runs from the hip at dx 86 down the outer side to the ankle, then back up
    // the inner side to dx 2, beside the midline.
    half =
        half.united(smoothClosed({at(86, 400), at(82, 470), at(66, 532), at(63, 560), at(66, 590),
                                  at(58, 625), at(47, 652), at(27, 656), at(22, 628), at(16, 596),
                                  at(18, 562), at(14, 530), at(6, 470), at(2, 430)})); // leg
    half = half.united(capsule(at(37, 655), 11, at(45, 677), 12));                     // foot
    half = half.united(ellipse(at(31, 74), 6, 11));                                    // ear
    QPainterPath body = symmetricOutline({at(0, 128), at(22, 132), at(60, 142), at(88, 152),
                                          at(96, 174), at(92, 205), at(86, 240), at(79, 275),
                                          at(72, 310), at(74, 337), at(82, 366), at(88, 395),
                                          at(86, 420), at(60, 440), at(20, 444), at(0, 434)},
                                         cx);
    body = body.united(ellipse(at(0, 70), 31, 42));              // head
    body = body.united(capsule(at(0, 112), 17, at(0, 136), 21)); // neck
    // The torso, both halves and the head are merged into a single path, so overlaps leave no
    // inner edges.
    return body.united(half).united(mirrored(half, cx));
}

// Adds a one-side path and its mirror about cx to details.
void bothSides(QPainterPath& details, const QPainterPath& right, double cx) {
    details.addPath(right);
    details.addPath(mirrored(right, cx));
}

QPainterPath frontDetails(double cx) {
    const auto at = [cx](double dx, double y) {
        return QPointF(cx + dx, y);
    };
    QPainterPath right;
    right.addPath(smoothOpen({at(7, 152), at(35, 147), at(72, 153)}));  // clavicle
    right.addPath(smoothOpen({at(14, 226), at(44, 236), at(72, 222)})); // chest
    right.addPath(smoothOpen({at(84, 392), at(55, 425), at(20, 442)})); // groin
    right.addPath(smoothOpen({at(28, 548), at(40, 540), at(52, 548)})); // knee
    right.addPath(smoothOpen({at(28, 566), at(40, 573), at(52, 566)}));
    right.addPath(smoothOpen({at(128, 440), at(129, 455)})); // fingers
    right.addPath(smoothOpen({at(136, 440), at(138, 456)}));
    QPainterPath details;
    bothSides(details, right, cx);
    details.addEllipse(at(0, 320), 3, 4);                  // navel
    details.addPath(smoothOpen({at(0, 160), at(0, 240)})); // sternum
    return details;
}

QPainterPath backDetails(double cx) {
    const auto at = [cx](double dx, double y) {
        return QPointF(cx + dx, y);
    };
    QPainterPath right;
    right.addPath(smoothOpen({at(18, 175), at(58, 168), at(70, 196), at(50, 246), at(24, 214)}));
    right.addPath(smoothOpen({at(4, 468), at(40, 476), at(80, 458)}));  // buttock fold
    right.addPath(smoothOpen({at(27, 556), at(40, 559), at(53, 556)})); // knee hollow
    right.addPath(smoothOpen({at(33, 644), at(36, 662)}));              // heel cord
    QPainterPath details;
    bothSides(details, right, cx);
    details.addPath(smoothOpen({at(-24, 98), at(0, 104), at(24, 98)})); // hairline
    details.addPath(smoothOpen({at(0, 146), at(0, 400)}));              // spine
    details.addPath(smoothOpen({at(0, 404), at(0, 444)}));              // cleft
    return details;
}

void paintBody(QPainter& painter, double cx, Side side) {
    drawBody(painter, bodySilhouette(cx));
    if (side == Side::Front) {
        drawDetail(painter, frontDetails(cx));
    } else {
        drawDetail(painter, backDetails(cx));
    }
    // The patient's right is on the viewer's left when the body faces us.
    const QString left = side == Side::Front ? "Höger" : "Vänster";
    const QString right = side == Side::Front ? "Vänster" : "Höger";
    // Captions sit 200 px left of and 120 px right of the midline at y 470; for a body at cx 250
    // they span x 50 to 130 and 370 to 450.
    drawCaption(painter, QRectF(cx - 200, 470, 80, 20), left, Qt::AlignLeft | Qt::AlignVCenter);
    drawCaption(painter, QRectF(cx + 120, 470, 80, 20), right, Qt::AlignRight | Qt::AlignVCenter);
}

QImage single(Side side, const QString& caption) {
    // With the body at 250, it is centred on the 500 px page.
    QImage image = whitePage(500, 700);
    QPainter painter(&image);
    beginArt(painter);
    paintBody(painter, 250, side);
    drawCaption(painter, QRectF(10, 8, 200, 20), caption, Qt::AlignLeft | Qt::AlignTop);
    return image;
}

} // namespace

QImage blankPage() {
    // A white page 500 by 400 with nothing drawn on it.
    return whitePage(500, 400);
}

QImage bodyFront() {
    return single(Side::Front, "Framsida");
}

QImage bodyBack() {
    return single(Side::Back, "Baksida");
}

QImage bodyFrontAndBack() {
    QImage image = whitePage(900, 700);
    QPainter painter(&image);
    beginArt(painter);
    // The bodies are 450 px apart, one centred in each half. The front's right caption ends at x
    // 425 and the back's left caption starts at 475, so they do not overlap.
    paintBody(painter, 225, Side::Front);
    paintBody(painter, 675, Side::Back);
    drawCaption(painter, QRectF(10, 8, 200, 20), "Framsida", Qt::AlignLeft | Qt::AlignTop);
    drawCaption(painter, QRectF(460, 8, 200, 20), "Baksida", Qt::AlignLeft | Qt::AlignTop);
    return image;
}

} // namespace art

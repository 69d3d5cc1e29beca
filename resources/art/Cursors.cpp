/*
 * Builds the drawing cursors as 32 by 32 transparent images, each paired with a name and a hot
 * spot. cursorImage supplies the antialiased canvas. Most shapes go through outlined, which runs
 * one drawing function twice, first with a wide white pen and brush and then with a narrow black
 * pen and brush, giving the shape a white halo. The shape tools share shapeCursor: a cross hair at
 * (8, 8) plus a small icon of the tool moved into the lower right. cursors() returns them in a
 * fixed order, with the hot spot given beside each image.
 */
#include "Cursors.h"

#include "Shapes.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <functional>

namespace art {

namespace {

// Every stroke is drawn twice, white and wide under black, so the cursor shows on any picture.
void outlined(QPainter& p, const std::function<void(QPainter&, const QPen&, const QBrush&)>& draw) {
    // The black pass paints over the white one, leaving a 1 px white rim on each side of every
    // stroke: (3.2 - 1.2) / 2.
    draw(p, QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), QBrush(Qt::white));
    draw(p, QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), QBrush(Qt::black));
}

QImage cursorImage(const std::function<void(QPainter&)>& paint) {
    // Filling with transparent keeps everything outside the drawn strokes invisible.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

// The arrow is not outlined: a white 1.5 px pen around the black fill gives it a rim directly. Its
// tip at (1.5, 1.5) matches the hot spot (1, 1).
void arrow(QPainter& p) {
    const QPolygonF shape(
        {{1.5, 1.5}, {1.5, 18.5}, {5.5, 14.5}, {8.5, 21}, {11, 20}, {8.5, 13.5}, {13.5, 13.5}});
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::black);
    p.drawPolygon(shape);
}

// Cross hair centred on (8, 8), the hot spot of the shape tools.
void crossHair(QPainter& p) {
    outlined(p, [](QPainter& q, const QPen& pen, const QBrush&) {
        q.setPen(pen);
        // Lines run along 8.5, the centre of pixel 8, and stop 2.5 px from it, leaving the hot
        // spot itself clear.
        q.drawLine(QPointF(8.5, 1), QPointF(8.5, 6));
        q.drawLine(QPointF(8.5, 11), QPointF(8.5, 16));
        q.drawLine(QPointF(1, 8.5), QPointF(6, 8.5));
        q.drawLine(QPointF(11, 8.5), QPointF(16, 8.5));
    });
}

// The tool's shape, small, below right of the cross hair.
QImage shapeCursor(const std::function<void(QPainter&, const QPen&, const QBrush&)>& shape) {
    return cursorImage([shape](QPainter& p) {
        crossHair(p);
        // Shapes are drawn in about 0 to 16, so the shift places them at 15 to 31 inside the
        // image; the 1.5 to 13.5 rectangle lands at 16.5 to 28.5.
        p.translate(15, 15);
        outlined(p, shape);
    });
}

void rectShape(QPainter& p, const QPen& pen, const QBrush&) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 2.5, 12, 9));
}

void ellipseShape(QPainter& p, const QPen& pen, const QBrush&) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 2.5, 12, 9));
}

void filled(QPainter& p, const QPen& pen, const QBrush& brush, bool ellipse) {
    p.setPen(pen);
    // The white pass fills the shape solid white. On the black pass a black diagonal hatch
    // replaces the solid fill, so the icon shows hatching over white.
    p.setBrush(brush.color() == Qt::white ? brush : QBrush(Qt::black, Qt::BDiagPattern));
    if (ellipse)
        p.drawEllipse(QRectF(1.5, 2.5, 12, 9));
    else
        p.drawRect(QRectF(1.5, 2.5, 12, 9));
}

// A needle whose tip is the hot spot; angle 0 points right.
NamedCursor needle(const QString& name, double angle, QPoint tip, bool free = false) {
    QImage image = cursorImage([=](QPainter& p) {
        // The origin moves to the tip's pixel centre and rotation happens there, so the tip stays
        // fixed. Shaft and handle lie on negative x, which makes angle 0 point right.
        p.translate(tip.x() + 0.5, tip.y() + 0.5);
        // For example, -90 turns (-16, 0) into (0, 16), so the shaft hangs below the tip and
        // CURAKUUP, at tip (16, 1), points up.
        p.rotate(angle);
        outlined(p, [free](QPainter& q, const QPen& pen, const QBrush& brush) {
            q.setPen(pen);
            q.drawLine(QPointF(-1, 0), QPointF(-16, 0));
            q.setBrush(brush);
            q.drawRoundedRect(QRectF(-26, -3, 10, 6), 1.5, 1.5);
            // The free needle adds an unfilled circle beside the shaft.
            if (free) {
                q.setBrush(Qt::NoBrush);
                q.drawEllipse(QPointF(-8, 8), 4, 4);
            }
        });
    });
    return {name, image, tip};
}

} // namespace

std::vector<NamedCursor> cursors() {
    std::vector<NamedCursor> list;
    list.push_back({"CURDEFAULT", cursorImage(arrow), {1, 1}});
    list.push_back({"CURLASSO",
                    cursorImage([](QPainter& p) {
                        arrow(p);
                        QPen dotted(Qt::black, 1.2, Qt::DotLine);
                        // A white 3 px ellipse under a dotted black one of the same size gives the
                        // lasso loop a halo, placed lower right of the arrow.
                        p.setPen(QPen(Qt::white, 3));
                        p.setBrush(Qt::NoBrush);
                        p.drawEllipse(QRectF(14.5, 16.5, 15, 10));
                        p.setPen(dotted);
                        p.drawEllipse(QRectF(14.5, 16.5, 15, 10));
                    }),
                    {1, 1}});
    list.push_back({"CURPEN",
                    cursorImage([](QPainter& p) {
                        outlined(p, [](QPainter& q, const QPen& pen, const QBrush& brush) {
                            q.setPen(pen);
                            // The pencil body is white on the first pass and yellow instead of
                            // black on the second.
                            q.setBrush(brush.color() == Qt::white ? brush
                                                                  : QBrush(QColor(250, 200, 60)));
                            q.drawPolygon(QPolygonF({{5, 26}, {2, 23}, {20, 5}, {23, 8}}));
                            // Both lines meet at (1, 30), the pencil point and the hot spot.
                            q.drawLine(QPointF(2, 23), QPointF(1, 30));
                            q.drawLine(QPointF(5, 26), QPointF(1, 30));
                        });
                    }),
                    {1, 30}});
    list.push_back({"CURPENRECT", shapeCursor(rectShape), {8, 8}});
    list.push_back({"CURPENELLIP", shapeCursor(ellipseShape), {8, 8}});
    list.push_back({"CURPENLINE",
                    shapeCursor([](QPainter& p, const QPen& pen, const QBrush&) {
                        p.setPen(pen);
                        p.drawLine(QPointF(2, 12), QPointF(14, 2));
                    }),
                    {8, 8}});
    list.push_back({"CURPENARROW",
                    shapeCursor([](QPainter& p, const QPen& pen, const QBrush& b) {
                        p.setPen(pen);
                        p.drawLine(QPointF(2, 12), QPointF(12, 4));
                        p.setBrush(b);
                        p.drawPolygon(QPolygonF({{15, 1}, {8, 3}, {13, 8}}));
                    }),
                    {8, 8}});
    list.push_back(
        {"CURRGN",
         cursorImage([](QPainter& p) {
             outlined(p, [](QPainter& q, const QPen& pen, const QBrush& brush) {
                 q.setPen(pen);
                 q.setBrush(brush);
                 q.drawLine(QPointF(10, 20), QPointF(24, 4));
                 q.drawPath(smoothClosed({{1, 30}, {3, 22}, {8, 19}, {12, 23}, {9, 28}}));
             });
         }),
         {1, 30}});
    list.push_back({"CURRGNRECT",
                    shapeCursor([](QPainter& p, const QPen& pen, const QBrush& b) {
                        filled(p, pen, b, false);
                    }),
                    {8, 8}});
    list.push_back({"CURRGNELLIPSE",
                    shapeCursor([](QPainter& p, const QPen& pen, const QBrush& b) {
                        filled(p, pen, b, true);
                    }),
                    {8, 8}});
    list.push_back({"CURTEXT",
                    cursorImage([](QPainter& p) {
                        outlined(p, [](QPainter& q, const QPen& pen, const QBrush&) {
                            q.setPen(pen);
                            q.drawLine(QPointF(8.5, 3), QPointF(8.5, 21));
                            q.drawLine(QPointF(5, 2.5), QPointF(12, 2.5));
                            q.drawLine(QPointF(5, 21.5), QPointF(12, 21.5));
                        });
                    }),
                    {8, 12}});
    list.push_back({"CURTENS",
                    shapeCursor([](QPainter& p, const QPen& pen, const QBrush&) {
                        p.setPen(pen);
                        p.setBrush(Qt::NoBrush);
                        p.drawPath(smoothOpen({{1, 8}, {4, 4}, {8, 8}, {12, 12}, {15, 8}}));
                    }),
                    {8, 8}});
    list.push_back({"CURULTRA",
                    shapeCursor([](QPainter& p, const QPen& pen, const QBrush&) {
                        p.setPen(pen);
                        p.setBrush(Qt::NoBrush);
                        // drawArc takes sixteenths of a degree, so each arc spans -50 to +50
                        // degrees around (2, 8), at radii 4, 8 and 12, opening to the right.
                        for (double r : {4.0, 8.0, 12.0})
                            p.drawArc(QRectF(2 - r, 8 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
                    }),
                    {8, 8}});
    // Each needle's tip is its hot spot, one pixel from the edge or corner it points toward.
    list.push_back(needle("CURAKUUP", -90, {16, 1}));
    list.push_back(needle("CURAKUDOWN", 90, {16, 30}));
    list.push_back(needle("CURAKULEFT", 180, {1, 16}));
    list.push_back(needle("CURAKURIGHT", 0, {30, 16}));
    // At 45 degrees the shaft runs up and left from the tip at (30, 30): (-16, 0) maps to about
    // (-11.3, -11.3) before the shift.
    list.push_back(needle("CURAKUFREE", 45, {30, 30}, true));
    return list;
}

} // namespace art

/*
 * Draws each toolbar picture as vector shapes on a 24 by 24 logical canvas and packs it into a
 * QIcon. ToolbarIcon picks a painting lambda for the enum value, and icon runs that lambda through
 * render at device pixel ratios 1 and 2, so one set of coordinates yields both a 24- and a
 * 48-pixel pixmap. The shared helpers set their own pen and brush, so a lambda sets its pen again
 * after calling one. CrispGlyph instead takes a ready bitmap and adds a pixel-doubled copy.
 */
#include "drawtool/shell/uToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <functional>

namespace {

// Every coordinate below is in this logical space; at ratio 2 render makes the pixmap 48 by 48.
constexpr int IconSide = 24;
const QColor Ink(50, 50, 60);
const QColor Paper(255, 255, 255);
const QColor Picture(120, 170, 220);
const QColor Accent(40, 130, 60);
const QColor Danger(200, 50, 50);

using TPaint = std::function<void(QPainter&)>;

// The pixmap is sized in device pixels, and setDevicePixelRatio makes the painter work in logical
// units, so the same lambda fills the canvas at either ratio. The transparent fill is needed
// because a new pixmap's content is uninitialised.
QPixmap render(const TPaint& paint, qreal ratio) {
    QPixmap pixmap(QSize(IconSide, IconSide) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return pixmap;
}

QIcon icon(const TPaint& paint) {
    QIcon result;
    for (qreal ratio : {1.0, 2.0})
        result.addPixmap(render(paint, ratio));
    return result;
}

// Round caps and joins keep short strokes and polyline corners from ending square.
QPen line(const QColor& colour, qreal width = 1.5) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A framed picture with a small landscape, the image pages' sign.
void framedPicture(QPainter& p, const QRectF& frame) {
    p.setPen(line(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(Picture);
    // The landscape hangs off the frame's bottom-left corner, with its peaks at fractions of the
    // width, so it follows any frame size passed in.
    const QPointF bl = frame.bottomLeft();
    p.drawPolygon(
        QPolygonF({bl + QPointF(1.5, -1.5), bl + QPointF(frame.width() * 0.4, -8),
                   bl + QPointF(frame.width() * 0.65, -4), bl + QPointF(frame.width() - 1.5, -9),
                   bl + QPointF(frame.width() - 1.5, -1.5)}));
}

void floppy(QPainter& p, const QColor& body) {
    p.setPen(line(Ink, 1.2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3.5, 3.5, 15, 15), 1.5, 1.5);
    p.setBrush(Paper);
    p.drawRect(QRectF(6.5, 3.5, 9, 5));
    p.drawRect(QRectF(6, 12.5, 10, 6));
}

// (dx, dy) is the unit direction of the arrow: the base lies 5 units back from the tip and spreads
// 4 units to either side. For example, tip (18,22) with dx 0 and dy 1 gives base corners (14,17)
// and (22,17).
void arrowHead(QPainter& p, QPointF tip, qreal dx, qreal dy, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({tip, tip + QPointF(-dy * 4 - dx * 5, dx * 4 - dy * 5),
                             tip + QPointF(dy * 4 - dx * 5, -dx * 4 - dy * 5)}));
}

// Two overlapping squares; the emphasised one is in front or at the back.
void stack(QPainter& p, bool frontEmphasised, int arrow) {
    // The two squares overlap in the square from (9.5,9.5) to (14.5,14.5), which is the region the
    // dashed outline marks.
    const QRectF back(3.5, 3.5, 11, 11);
    const QRectF front(9.5, 9.5, 11, 11);
    auto square = [&](const QRectF& r, bool emphasised) {
        p.setPen(line(Ink, 1.2));
        p.setBrush(emphasised ? QColor(250, 200, 60) : QColor(210, 215, 225));
        p.drawRect(r);
    };
    // The square drawn second is painted over the overlap, and in both branches that is the
    // emphasised one.
    if (frontEmphasised) {
        square(back, false);
        square(front, true);
    } else {
        square(front, false);
        square(back, true);
        // The emphasised square lies behind: its hidden corner shows as a dashed edge.
        p.setPen(QPen(Ink, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(back.intersected(front));
    }
    // The cases below pass only 0, 1 or 2 here.
    if (arrow == 0)
        return;
    // Up towards the front, down towards the back; one step is a short arrow, all the way an
    // arrow to a bar.
    p.setPen(line(Accent, 1.6));
    // At x 20.5 the arrow clears the back square, which ends at 14.5, and it stays above the front
    // square, which starts at y 9.5.
    const qreal x = 20.5;
    if (frontEmphasised) {
        p.drawLine(QPointF(x, 9), QPointF(x, 2.5));
        arrowHead(p, QPointF(x, 1), 0, -1, Accent);
        if (arrow == 2)
            p.drawLine(QPointF(x - 3, 0.8), QPointF(x + 3, 0.8));
    } else {
        p.drawLine(QPointF(x, 2), QPointF(x, 8.5));
        arrowHead(p, QPointF(x, 10), 0, 1, Accent);
        if (arrow == 2)
            p.drawLine(QPointF(x - 3, 10.2), QPointF(x + 3, 10.2));
    }
}

} // namespace

// Every enum value returns from its case, so the empty icon at the end is reached only for a value
// outside the enum.
QIcon ToolbarIcon(TToolbarIcon which) {
    switch (which) {
    case TToolbarIcon::SaveAndClose:
        return icon([](QPainter& p) {
            floppy(p, QColor(60, 110, 180));
            p.setPen(line(Accent, 2.2));
            p.drawPolyline(QPolygonF({{13, 17}, {16.5, 20.5}, {22, 13}}));
        });
    case TToolbarIcon::AddImage:
        return icon([](QPainter& p) {
            framedPicture(p, QRectF(2.5, 4.5, 16, 13));
            p.setPen(line(Accent, 2.4));
            p.drawLine(QPointF(19, 14), QPointF(19, 22));
            p.drawLine(QPointF(15, 18), QPointF(23, 18));
        });
    case TToolbarIcon::DelImage:
        return icon([](QPainter& p) {
            framedPicture(p, QRectF(2.5, 4.5, 16, 13));
            p.setPen(line(Danger, 2.2));
            p.drawLine(QPointF(15.5, 14.5), QPointF(21.5, 20.5));
            p.drawLine(QPointF(21.5, 14.5), QPointF(15.5, 20.5));
        });
    case TToolbarIcon::SaveAs:
        return icon([](QPainter& p) {
            framedPicture(p, QRectF(2.5, 3.5, 14, 11));
            p.setPen(line(Accent, 2));
            p.drawLine(QPointF(18, 11), QPointF(18, 19));
            arrowHead(p, QPointF(18, 22), 0, 1, Accent);
            p.setPen(line(Ink, 1.2));
            p.drawLine(QPointF(4, 21.5), QPointF(14, 21.5));
        });
    case TToolbarIcon::Print:
        return icon([](QPainter& p) {
            p.setPen(line(Ink, 1.2));
            p.setBrush(Paper);
            p.drawRect(QRectF(6.5, 2.5, 11, 8));
            p.setBrush(QColor(170, 175, 185));
            p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 1.5, 1.5);
            p.setBrush(Paper);
            p.drawRect(QRectF(6.5, 14.5, 11, 7));
            p.drawLine(QPointF(8.5, 17.5), QPointF(15.5, 17.5));
            p.setPen(Qt::NoPen);
            p.setBrush(Accent);
            p.drawEllipse(QPointF(18.5, 12), 1, 1);
        });
    case TToolbarIcon::Serie:
        return icon([](QPainter& p) {
            // The frames are 9 by 8 and step 10 across and 9 down, so neighbouring frames leave a
            // one-unit gap: the first column ends at 11.5 and the second starts at 12.5.
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 2; ++column)
                    framedPicture(p, QRectF(2.5 + column * 10, 3.5 + row * 9, 9, 8));
        });
    case TToolbarIcon::Layer:
        return icon([](QPainter& p) {
            p.setPen(line(Ink, 1.2));
            const QColor sheets[] = {QColor(200, 205, 215), QColor(150, 190, 230),
                                     QColor(250, 200, 60)};
            // The diamonds sit at y 14.5, 10 and 5.5, rising with i, and each later sheet covers
            // the one below, so the yellow top sheet shows whole.
            for (int i = 0; i < 3; ++i) {
                p.setBrush(sheets[i]);
                const qreal y = 14.5 - i * 4.5;
                p.drawPolygon(
                    QPolygonF({{2.5, y + 3}, {12, y - 1.5}, {21.5, y + 3}, {12, y + 7.5}}));
            }
        });
    case TToolbarIcon::SendToBack:
        return icon([](QPainter& p) { stack(p, false, 2); });
    case TToolbarIcon::MoveBack:
        return icon([](QPainter& p) { stack(p, false, 1); });
    case TToolbarIcon::MoveForward:
        return icon([](QPainter& p) { stack(p, true, 1); });
    case TToolbarIcon::SendToFront:
        return icon([](QPainter& p) { stack(p, true, 2); });
    case TToolbarIcon::Undo:
        return icon([](QPainter& p) {
            QPainterPath path;
            path.moveTo(6, 9);
            path.cubicTo(12, 3, 21, 6, 20, 13);
            path.cubicTo(19.5, 18, 14, 20, 10, 19);
            p.setPen(line(Accent, 2.2));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            // The direction (-0.7, 0.7) points down-left, and the tip lies 2.5 units that way from
            // the path's start at (6,9).
            arrowHead(p, QPointF(3.5, 11.5), -0.7, 0.7, Accent);
        });
    case TToolbarIcon::Delete:
        return icon([](QPainter& p) {
            p.setPen(line(Danger, 3));
            p.drawLine(QPointF(5, 5), QPointF(19, 19));
            p.drawLine(QPointF(19, 5), QPointF(5, 19));
        });
    case TToolbarIcon::Properties:
        return icon([](QPainter& p) {
            p.setPen(line(Ink, 1.2));
            p.setBrush(Paper);
            p.drawRect(QRectF(4.5, 2.5, 15, 19));
            p.setPen(line(QColor(60, 110, 180), 1.6));
            for (int i = 0; i < 4; ++i)
                p.drawLine(QPointF(7.5, 7 + i * 4), QPointF(i % 2 ? 13.5 : 16.5, 7 + i * 4));
        });
    }
    return {};
}

// A null glyph gives an empty icon. FastTransformation scales nearest-neighbour, so each pixel
// becomes a 2 by 2 block, and ratio 2 shows that block at the original logical size. For example,
// a 16 by 16 glyph gives a 32-pixel pixmap drawn at 16 logical units.
QIcon CrispGlyph(const QImage& glyph) {
    QIcon result;
    if (glyph.isNull())
        return result;
    result.addPixmap(QPixmap::fromImage(glyph));
    QPixmap doubled = QPixmap::fromImage(
        glyph.scaled(glyph.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    doubled.setDevicePixelRatio(2.0);
    result.addPixmap(doubled);
    return result;
}

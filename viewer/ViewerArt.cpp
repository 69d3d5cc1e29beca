/*
 * Draws the toolbar icons and the image cursor in code with QPainter. Each icon function hands a
 * drawing on the 24 × 24 grid to makeIcon, which paints it into transparent pixmaps at one and two
 * times that size, so Qt can choose the sharper pixmap on high-density screens. The cursor is
 * painted once at 24 × 24 pixels.
 */
#include "viewer/ViewerArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace ViewerArt {

using Drawing = std::function<void(QPainter&)>;

// Drawings use a 24 x 24 grid; each icon gets pixmaps for normal and double density.
static QIcon makeIcon(const Drawing& draw) {
    QIcon icon;
    for (const int scale : {1, 2}) {
        QPixmap pixmap(24 * scale, 24 * scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scaling the painter keeps the drawing coordinates on the 24-unit grid while the 48-pixel
        // pixmap gets twice the detail.
        painter.scale(scale, scale);
        draw(painter);
        // The painter must end before the pixmap goes to the icon, because a pixmap should not be
        // used while it is still being painted on.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The handle is drawn first, then the filled lens over its inner end, then the minus bar; plus
// adds the vertical bar that makes the zoom-in sign.
static void drawMagnifier(QPainter& p, bool plus) {
    p.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.setPen(QPen(QColor(20, 90, 170), 2));
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    if (plus)
        p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
}

QIcon saveIcon() {
    return makeIcon([](QPainter& p) {
        p.setPen(QPen(QColor(30, 60, 110), 1.5));
        p.setBrush(QColor(60, 110, 180));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3.5, 10, 7));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(7, 14, 10, 6.5));
    });
}

QIcon printIcon() {
    return makeIcon([](QPainter& p) {
        p.setPen(QPen(QColor(50, 50, 50), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(150, 150, 150));
        p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 14, 10, 7));
        p.drawLine(QPointF(9, 17), QPointF(15, 17));
    });
}

QIcon zoomInIcon() {
    return makeIcon([](QPainter& p) { drawMagnifier(p, true); });
}

QIcon zoomOutIcon() {
    return makeIcon([](QPainter& p) { drawMagnifier(p, false); });
}

QCursor imageCursor() {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A white halo keeps the cursor visible on dark pictures.
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(10, 10), 7, 7);
    painter.drawLine(QPointF(15, 15), QPointF(21, 21));
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QPointF(10, 10), 7, 7);
    painter.drawLine(QPointF(15, 15), QPointF(21, 21));
    painter.end();
    // The hotspot at 10, 10 is the lens centre, so a click counts at the point under the lens
    // rather than at the handle.
    return QCursor(pixmap, 10, 10);
}

} // namespace ViewerArt

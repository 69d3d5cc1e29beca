/*
 * Paints the tool-button glyphs and the list icons into transparent ARGB32 images, each through a
 * painter lambda, and returns them as named pictures in a fixed order. picture owns the image and
 * painter and runs the lambda; glyph fixes the size at glyphSize. The drawing helpers set the pen,
 * and most also set the brush, before they draw, so within a lambda whatever is drawn later covers
 * what was drawn earlier. Coordinates ending in .5 centre one-pixel lines on pixel centres.
 */
#include "Glyphs.h"

#include "Shapes.h"

#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <functional>

namespace art {

namespace {

const QColor ink(40, 40, 40);
const QColor penBlue(30, 90, 170);
const QColor regionRed(200, 50, 50);

// ARGB32 image memory starts uninitialised, so the transparent fill is needed before painting;
// without it the background would be arbitrary.
QImage picture(int width, int height, const std::function<void(QPainter&)>& paint) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

QImage glyph(const std::function<void(QPainter&)>& paint) {
    return picture(glyphSize, glyphSize, paint);
}

// Round caps and joins give the short strokes of a 20-pixel glyph rounded ends and corners.
QPen line(QColor color, double width = 1.0) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The outline is one polygon from the tip at (5.5, 2.5) down the left edge and back, filled white
// so it shows on any button colour.
void arrowPointer(QPainter& p) {
    p.setPen(line(ink));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{5.5, 2.5},
                             {5.5, 16.5},
                             {8.5, 13.5},
                             {11, 18.5},
                             {13, 17.5},
                             {10.5, 12.5},
                             {14.5, 12.5}}));
}

// The body is a thin quadrilateral from the lower left to the upper right. The wood-coloured
// triangle is drawn afterwards so it sits on the body's lower end, with its point at (3, 19).
void pencil(QPainter& p, QColor body) {
    p.setPen(line(ink));
    p.setBrush(body);
    p.drawPolygon(QPolygonF({{6.5, 17.5}, {4.5, 15.5}, {14.5, 3.5}, {16.5, 5.5}}));
    p.setBrush(QColor(240, 210, 160));
    p.drawPolygon(QPolygonF({{6.5, 17.5}, {4.5, 15.5}, {3, 19}}));
}

// Small pencil in the corner: the pen tools draw outlines.
void cornerPencil(QPainter& p) {
    // Drawn after the tool's shape, so it overlays the lower-right corner, x 12.5 to 19.
    p.setPen(line(ink));
    p.setBrush(QColor(250, 200, 60));
    p.drawPolygon(QPolygonF({{13.5, 19}, {12.5, 18}, {18, 12.5}, {19, 13.5}}));
}

// There are three passes: a translucent fill with alpha 90 of 255, a diagonal hatch in full colour
// on top, and last an outline 1.3 times darker, drawn with no brush so it does not cover the fill.
void hatchedFill(QPainter& p, const QPainterPath& shape) {
    p.setPen(Qt::NoPen);
    QColor fill = regionRed;
    fill.setAlpha(90);
    p.setBrush(fill);
    p.drawPath(shape);
    p.setBrush(QBrush(regionRed, Qt::BDiagPattern));
    p.drawPath(shape);
    p.setPen(line(regionRed.darker(130)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

// The text is centred in a glyph-sized box raised by one pixel; offset moves the whole box, which
// the underline and shadow glyphs use.
void letter(QPainter& p, const QString& text, bool bold, bool italic, QColor color,
            QPointF offset = {}) {
    // A 17-pixel font in a 20-pixel box leaves little margin; a larger size would clip the letters
    // at the glyph edges.
    QFont font("Liberation Serif");
    font.setPixelSize(17);
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(offset.x(), offset.y() - 1, glyphSize, glyphSize), Qt::AlignCenter, text);
}

// A needle with its handle; the tip points in the direction given (degrees, 0 = right).
QImage needle(double angle) {
    // Translating to the glyph centre and then rotating lets one drawing in a local frame point in
    // any direction. Because y grows downwards, 90 points down and -90 points up.
    return glyph([angle](QPainter& p) {
        p.translate(10, 10);
        p.rotate(angle);
        p.setPen(line(ink, 1.2));
        // The shaft runs from inside the handle to the tip at x 8.5. The handle covers x -8.5 to
        // -0.5 and carries three grip lines.
        p.drawLine(QPointF(-1, 0), QPointF(8.5, 0));
        p.setPen(line(QColor(150, 110, 40), 1));
        p.setBrush(QColor(220, 180, 90));
        p.drawRoundedRect(QRectF(-8.5, -2.5, 8, 5), 1.5, 1.5);
        p.setPen(line(QColor(150, 110, 40), 0.8));
        for (double x : {-6.5, -4.5, -2.5})
            p.drawLine(QPointF(x, -2.5), QPointF(x, 2.5));
    });
}

} // namespace

// The list is built fresh on each call; standardLibrary stores the glyphs as resources in this
// order.
std::vector<NamedPicture> toolGlyphs() {
    std::vector<NamedPicture> list;
    list.push_back({"TOOLDEFAULT", glyph(arrowPointer)});
    // A dotted loop, with a short solid tail hanging from its lower left.
    list.push_back({"TOOLLASSO", glyph([](QPainter& p) {
                        QPen dotted = line(ink);
                        dotted.setStyle(Qt::DotLine);
                        p.setPen(dotted);
                        p.drawEllipse(QRectF(2.5, 2.5, 15, 10));
                        p.setPen(line(ink));
                        p.drawPolyline(QPolygonF({{6, 12}, {5, 15}, {7, 18}}));
                    })});
    // The wavy stroke comes first, so the pencil lies on top of it.
    list.push_back({"TOOLPEN", glyph([](QPainter& p) {
                        p.setPen(line(penBlue, 1.4));
                        p.drawPath(smoothOpen({{2, 12}, {6, 6}, {10, 12}, {14, 7}, {18, 10}}));
                        pencil(p, QColor(250, 200, 60));
                    })});
    list.push_back({"TOOLPENRECT", glyph([](QPainter& p) {
                        p.setPen(line(penBlue, 1.5));
                        p.drawRect(QRectF(2.5, 3.5, 13, 10));
                        cornerPencil(p);
                    })});
    list.push_back({"TOOLPENELLIPSE", glyph([](QPainter& p) {
                        p.setPen(line(penBlue, 1.5));
                        p.drawEllipse(QRectF(2.5, 3.5, 13, 10));
                        cornerPencil(p);
                    })});
    list.push_back({"TOOLPENLINE", glyph([](QPainter& p) {
                        p.setPen(line(penBlue, 1.6));
                        p.drawLine(QPointF(3, 15), QPointF(16, 3));
                        cornerPencil(p);
                    })});
    // The head is a filled triangle with no pen. Its tip at (17, 2) lies past the line's end at
    // (14, 5), so the line ends inside the head.
    list.push_back({"TOOLPENARROW", glyph([](QPainter& p) {
                        p.setPen(line(penBlue, 1.6));
                        p.drawLine(QPointF(3, 15), QPointF(14, 5));
                        p.setPen(Qt::NoPen);
                        p.setBrush(penBlue);
                        p.drawPolygon(QPolygonF({{17, 2}, {9, 5}, {14, 10}}));
                        cornerPencil(p);
                    })});
    list.push_back(
        {"TOOLRGN", glyph([](QPainter& p) {
             hatchedFill(p, smoothClosed({{3, 8}, {8, 3}, {16, 5}, {17, 12}, {10, 17}, {4, 15}}));
         })});
    list.push_back({"TOOLRGNRECT", glyph([](QPainter& p) {
                        QPainterPath r;
                        r.addRect(QRectF(3.5, 4.5, 13, 11));
                        hatchedFill(p, r);
                    })});
    list.push_back({"TOOLRGNELLIPSE", glyph([](QPainter& p) {
                        QPainterPath e;
                        e.addEllipse(QRectF(2.5, 4.5, 15, 11));
                        hatchedFill(p, e);
                    })});
    list.push_back({"TOOLTEXT", glyph([](QPainter& p) { letter(p, "A", true, false, ink); })});
    list.push_back({"FONTBOLD", glyph([](QPainter& p) { letter(p, "F", true, false, ink); })});
    list.push_back({"FONTITALIC", glyph([](QPainter& p) { letter(p, "K", false, true, ink); })});
    // The letter is raised one more pixel to make room for the underline at y 17.5, which runs
    // from x 5 to 15.
    list.push_back({"FONTUNDERLINE", glyph([](QPainter& p) {
                        letter(p, "U", false, false, ink, {0, -1});
                        p.setPen(QPen(ink, 1));
                        p.drawLine(QPointF(5, 17.5), QPointF(15, 17.5));
                    })});
    // The grey copy is shifted 1.5 right and down and drawn first, so the ink letter covers all
    // but its lower-right edge.
    list.push_back({"FONTSHADOW", glyph([](QPainter& p) {
                        letter(p, "S", true, false, QColor(160, 160, 160), {1.5, 1.5});
                        letter(p, "S", true, false, ink);
                    })});
    // The angles are 180 for left, 0 for right, -90 for up and 90 for down.
    list.push_back({"BTNAKULEFT", needle(180)});
    list.push_back({"BTNAKURIGHT", needle(0)});
    list.push_back({"BTNAKUUP", needle(-90)});
    list.push_back({"BTNAKUDOWN", needle(90)});
    return list;
}

// The icons are 13 x 14, not glyphSize, and use the same picture helper.
std::vector<NamedPicture> layerIcons() {
    constexpr int w = 13;
    constexpr int h = 14;
    std::vector<NamedPicture> list;
    list.push_back({"LAYERSHOW", picture(w, h, [](QPainter& p) {
                        // An open eye: the registration is shown.
                        p.setPen(line(QColor(30, 30, 30)));
                        p.setBrush(Qt::white);
                        p.drawPath(smoothClosed({{0.5, 7}, {6.5, 3}, {12.5, 7}, {6.5, 11}}));
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(30, 80, 160));
                        p.drawEllipse(QPointF(6.5, 7), 2.4, 2.4);
                    })});
    list.push_back({"LAYERSIGN", picture(w, h, [](QPainter& p) {
                        // A padlock: the registration is signed.
                        p.setPen(line(QColor(60, 60, 60), 1.3));
                        p.setBrush(Qt::NoBrush);
                        // Arc angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper
                        // half of the ellipse: the shackle. Its legs run down to y 7, inside the
                        // body's top edge at 6.5.
                        p.drawArc(QRectF(3.5, 1.5, 6, 8), 0, 180 * 16);
                        p.drawLine(QPointF(3.5, 5.5), QPointF(3.5, 7));
                        p.drawLine(QPointF(9.5, 5.5), QPointF(9.5, 7));
                        p.setPen(line(QColor(120, 90, 20)));
                        p.setBrush(QColor(230, 180, 40));
                        // The body is drawn after the shackle, so it covers the legs' lower ends.
                        p.drawRect(QRectF(1.5, 6.5, 10, 6.5));
                    })});
    list.push_back(
        {"LAYERGRAPHIC", picture(w, h, [](QPainter& p) {
             // A selected object: it belongs to this registration.
             p.setPen(line(QColor(200, 50, 50), 1.4));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(2.5, 3.5, 8, 7));
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(30, 30, 30));
             // Four 2.5-pixel squares mark the corners around the ellipse, like selection handles.
             for (QPointF c : {QPointF(1, 2), QPointF(10, 2), QPointF(1, 10), QPointF(10, 10)})
                 p.drawRect(QRectF(c, QSizeF(2.5, 2.5)));
         })});
    return list;
}

} // namespace art

/*
 * Builds the list of pain-drawing symbols, each painted by a lambda in a 32-unit square and turned
 * into a 32 x 32 black-and-white image by symbol(). symbol() hands each lambda a painter that
 * already has the oversampling scale, smoothing, no pen and a black brush. A lambda therefore only
 * sets a pen or clears the brush when it needs strokes or outlines. stroke() and star() are
 * helpers the lambdas share. symbols() pushes the entries in the order the header promises for the
 * resource identifiers.
 */
#include "Symbols.h"

#include "Shapes.h"

#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <functional>

namespace art {

namespace {

// Together with oversample this gives a 256 x 256 working canvas, so each final pixel averages an
// 8 x 8 block.
constexpr int size = 32;
constexpr int oversample = 8;

// Drawn large with smoothing, then reduced and cut at half grey: smooth shapes, no grey pixels.
QImage symbol(const std::function<void(QPainter&)>& paint) {
    QImage large(size * oversample, size * oversample, QImage::Format_RGB32);
    large.fill(Qt::white);
    {
        // The painter lives in its own block so that painting on large has ended before large is
        // read and scaled below.
        QPainter painter(&large);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(oversample, oversample);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        paint(painter);
    }
    // Smooth scaling averages each 8 x 8 block, so a pixel that an edge crosses comes out grey
    // rather than black or white.
    const QImage small = large.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage result(size, size, QImage::Format_RGB32);
    // Each grey pixel is cut at 128: darker becomes black, anything else white. For example, a
    // pixel with 40 of its 64 sub-pixels black has a grey of about 255 * 24 / 64 = 96 and turns
    // black.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            result.setPixel(x, y,
                            qGray(small.pixel(x, y)) < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return result;
}

// Round caps and joins keep line ends and corners smooth once they are reduced.
QPen stroke(double width) {
    return QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPolygonF star(QPointF centre, double outer, double inner, int spikes) {
    QPolygonF polygon;
    for (int i = 0; i < 2 * spikes; ++i) {
        // The first vertex points straight up (y grows downward) and each step turns by pi /
        // spikes. With 5 spikes the 10 vertices are 36 degrees apart. Even indices use the outer
        // radius and odd ones the inner.
        const double angle = -M_PI / 2 + i * M_PI / spikes;
        const double r = i % 2 ? inner : outer;
        polygon << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    return polygon;
}

} // namespace

std::vector<NamedPicture> symbols() {
    std::vector<NamedPicture> list;
    list.push_back({"Kryss", symbol([](QPainter& p) {
                        p.setPen(stroke(3.2));
                        p.drawLine(QPointF(7, 7), QPointF(25, 25));
                        p.drawLine(QPointF(25, 7), QPointF(7, 25));
                    })});
    list.push_back({"Ring", symbol([](QPainter& p) {
                        p.setPen(stroke(3));
                        p.setBrush(Qt::NoBrush);
                        p.drawEllipse(QPointF(16, 16), 10, 10);
                    })});
    list.push_back({"Stjärna", symbol([](QPainter& p) {
                        p.drawPolygon(star({16, 17}, 13, 5.5, 5));
                    })});
    list.push_back({"Blixt", symbol([](QPainter& p) {
                        p.drawPolygon(QPolygonF(
                            {{19, 2}, {8, 18}, {15, 18}, {12, 30}, {24, 13}, {17, 13}, {21, 2}}));
                    })});
    list.push_back({"Pil", symbol([](QPainter& p) {
                        // Points at the spot below it, where the symbol's centre lies.
                        p.setPen(stroke(3));
                        p.drawLine(QPointF(16, 3), QPointF(16, 18));
                        p.setPen(Qt::NoPen);
                        // The arrowhead's base at y 16 overlaps the shaft, which ends at 18, so no
                        // gap shows between them. The tip is at y 29.
                        p.drawPolygon(QPolygonF({{7, 16}, {25, 16}, {16, 29}}));
                    })});
    list.push_back(
        {"Punkt", symbol([](QPainter& p) { p.drawEllipse(QPointF(16, 16), 6.5, 6.5); })});
    list.push_back({"Triangel", symbol([](QPainter& p) {
                        p.setPen(stroke(2.8));
                        p.setBrush(Qt::NoBrush);
                        p.drawPolygon(QPolygonF({{16, 5}, {28, 26}, {4, 26}}));
                    })});
    list.push_back({"Domning", symbol([](QPainter& p) {
                        // Stippled area: loss of feeling.
                        for (int row = 0; row < 5; ++row)
                            for (int col = 0; col < 5; ++col) {
                                // Dots lie on a 5-unit grid from 6 to 26, with odd rows shifted by
                                // 2.5. Only dots within 12 of the centre are drawn: the corner dot
                                // (6, 6) lies 14.1 away and is dropped, while (16, 16) is kept.
                                const QPointF c(6 + col * 5 + (row % 2) * 2.5, 6 + row * 5);
                                if (std::hypot(c.x() - 16, c.y() - 16) <= 12)
                                    p.drawEllipse(c, 1.4, 1.4);
                            }
                    })});
    list.push_back({"Stickningar", symbol([](QPainter& p) {
                        p.setPen(stroke(2));
                        p.setBrush(Qt::NoBrush);
                        // Three zigzag lines at x 8, 16 and 24, each swinging 3 units to either
                        // side.
                        for (double x : {8.0, 16.0, 24.0})
                            p.drawPolyline(QPolygonF(
                                {{x, 4}, {x - 3, 10}, {x + 3, 16}, {x - 3, 22}, {x, 28}}));
                    })});
    list.push_back({"Ärr", symbol([](QPainter& p) {
                        p.setPen(stroke(2.4));
                        p.drawLine(QPointF(4, 22), QPointF(28, 10));
                        p.setPen(stroke(1.8));
                        for (double t : {0.2, 0.4, 0.6, 0.8}) {
                            // The ticks sit at 20, 40, 60 and 80 percent of the way from (4, 22)
                            // to (28, 10). The first one is at (8.8, 19.6), and each tick runs 2
                            // across and 4.5 down on either side of its point.
                            const QPointF c = QPointF(4, 22) + t * QPointF(24, -12);
                            p.drawLine(c + QPointF(-2, -4.5), c + QPointF(2, 4.5));
                        }
                    })});
    return list;
}

} // namespace art

#include "platform/GdiObjects.h"

#include <QImage>
#include <QList>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Dash patterns in pen widths. Cosmetic pens use the classic pixel patterns; geometric pens
// scale theirs with the width.
QList<qreal> dashPattern(PenStyle style, bool geometric) {
    switch (style) {
    case PenStyle::Dash:
        return geometric ? QList<qreal>{3, 1} : QList<qreal>{18, 6};
    case PenStyle::Dot:
        return geometric ? QList<qreal>{1, 1} : QList<qreal>{3, 3};
    case PenStyle::DashDot:
        return geometric ? QList<qreal>{3, 1, 1, 1} : QList<qreal>{9, 6, 3, 6};
    case PenStyle::DashDotDot:
        return geometric ? QList<qreal>{3, 1, 1, 1, 1, 1} : QList<qreal>{9, 3, 3, 3, 3, 3};
    case PenStyle::Solid:
    case PenStyle::Clear:
        break;
    }
    return {};
}

Qt::PenCapStyle qtCap(PenEndCap cap) {
    switch (cap) {
    case PenEndCap::Square:
        return Qt::SquareCap;
    case PenEndCap::Flat:
        return Qt::FlatCap;
    case PenEndCap::Round:
        break;
    }
    return Qt::RoundCap;
}

Qt::PenJoinStyle qtJoin(PenJoin join) {
    switch (join) {
    case PenJoin::Bevel:
        return Qt::BevelJoin;
    case PenJoin::Miter:
        return Qt::MiterJoin;
    case PenJoin::Round:
        break;
    }
    return Qt::RoundJoin;
}

} // namespace

Pen Pen::geometricPen(QColor color, int width) {
    Pen pen;
    pen.color = color;
    pen.width = width;
    pen.geometric = true;
    pen.endCap = PenEndCap::Flat;
    pen.join = PenJoin::Miter;
    pen.insideFrame = true;
    return pen;
}

QPen Pen::toQPen() const {
    if (style == PenStyle::Clear)
        return QPen(Qt::NoPen);
    QPen pen(color, effectiveWidth());
    if (geometric) {
        pen.setCapStyle(qtCap(endCap));
        pen.setJoinStyle(qtJoin(join));
    } else if (effectiveWidth() == 1) {
        // Flat ends leave out the last pixel of a 1-pixel line, as line-to always has.
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    // Wide cosmetic pens draw solid whatever their style.
    if (style != PenStyle::Solid && (geometric || effectiveWidth() == 1))
        pen.setDashPattern(dashPattern(style, geometric));
    return pen;
}

std::array<std::uint8_t, 8> hatchRows(BrushStyle style) {
    switch (style) {
    case BrushStyle::Horizontal:
        return {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF};
    case BrushStyle::Vertical:
        return {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08};
    case BrushStyle::FDiagonal:
        return {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    case BrushStyle::BDiagonal:
        return {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
    case BrushStyle::Cross:
        return {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF};
    case BrushStyle::DiagCross:
        return {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    case BrushStyle::Solid:
        return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    case BrushStyle::Clear:
        break;
    }
    return {};
}

QBrush Brush::toQBrush() const {
    if (style == BrushStyle::Clear)
        return QBrush(Qt::NoBrush);
    if (style == BrushStyle::Solid)
        return QBrush(color);
    // Figures are usually filled with the same hatch many times in a row; reusing the tile
    // lets the rasteriser keep its prepared texture.
    thread_local Brush lastBrush{QColor(), BrushStyle::Clear};
    thread_local QBrush lastQBrush;
    if (lastBrush.style == style && lastBrush.color == color)
        return lastQBrush;
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    const QRgb ink = QColor(color.red(), color.green(), color.blue()).rgba();
    const auto rows = hatchRows(style);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (rows[y] & (0x80 >> x))
                tile.setPixel(x, y, ink);
    lastBrush = *this;
    lastQBrush = QBrush(tile);
    return lastQBrush;
}

QFont Font::toQFont(int pixelsPerInch) const {
    QFont font(name);
    // The em height in device pixels, rounded as the classic point-to-pixel conversion does.
    // Capped so that an absurd size from a document cannot make the font engine build giant
    // glyphs.
    const long pixels = std::lround(double(size) * pixelsPerInch / 72.0);
    font.setPixelSize(int(std::clamp(pixels, 1L, 10000L)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setStyleStrategy(antialias ? QFont::PreferDefault : QFont::NoAntialias);
    return font;
}

} // namespace qv

#pragma once
// Pen, brush and font of the classic canvas. They are plain values: a Canvas turns them into Qt
// objects each time it draws, so they can be changed freely between calls.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QString>
#include <array>
#include <cstdint>

namespace qv {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };

// Copy paints the pen colour; NotXor sets each pixel to NOT(pen XOR pixel), so drawing the same
// mark twice restores the picture.
enum class PenMode { Copy, NotXor };

enum class PenEndCap { Round, Square, Flat };
enum class PenJoin { Round, Bevel, Miter };

struct Pen {
    QColor color{Qt::black};
    // Pixels; 0 and negative widths draw 1 pixel wide.
    int width = 1;
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
    // A cosmetic pen (not geometric) draws 1-pixel lines that leave out their last pixel, and
    // wider lines with round ends and joins. A geometric pen takes endCap and join.
    bool geometric = false;
    PenEndCap endCap = PenEndCap::Round;
    PenJoin join = PenJoin::Round;
    // Rectangles, ellipses and rounded rectangles keep the whole stroke inside their box.
    bool insideFrame = false;

    // Solid geometric pen with flat ends, miter joins and inside frame: a line drawn with it
    // ends exactly at its end point.
    static Pen geometricPen(QColor color, int width);

    int effectiveWidth() const { return width < 1 ? 1 : width; }
    QPen toQPen() const;
};

enum class BrushStyle {
    Solid,
    Clear,
    Horizontal,
    Vertical,
    FDiagonal,
    BDiagonal,
    Cross,
    DiagCross
};

struct Brush {
    QColor color{Qt::white};
    BrushStyle style = BrushStyle::Solid;

    bool isHatch() const { return style != BrushStyle::Solid && style != BrushStyle::Clear; }
    // Hatches become an 8 x 8 pattern in the brush colour on transparent pixels, aligned to the
    // device origin; the canvas paints the background under it when asked to.
    QBrush toQBrush() const;
};

// The 8 x 8 hatch pattern of a hatch style: one byte per row, the top bit is the leftmost pixel.
std::array<std::uint8_t, 8> hatchRows(BrushStyle style);

struct Font {
    QString name{QStringLiteral("Arial")};
    // Points; the pixel height follows the resolution of the device drawn on.
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color{Qt::black};
    // Tenths of a degree, counter-clockwise.
    int orientation = 0;
    bool antialias = true;

    // pixelsPerInch: the logical resolution of the device the font is used on.
    QFont toQFont(int pixelsPerInch) const;
};

} // namespace qv

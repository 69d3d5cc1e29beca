#pragma once
// Pens, brushes and fonts of the ARGB painting path. Colours are 32-bit ARGB values with alpha in
// the top byte. Enumeration values are those that stored settings and the drawing objects use
// (the arrow-anchor cap is 20, hatch styles count from 0 = horizontal).
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>
#include <vector>

namespace qv {

using Argb = std::uint32_t;

inline QColor colorFromArgb(Argb argb) {
    return QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF),
                  int(argb >> 24));
}
inline Argb argbFromColor(const QColor& c) {
    return (Argb(c.alpha()) << 24) | (Argb(c.red()) << 16) | (Argb(c.green()) << 8) |
           Argb(c.blue());
}

enum class LineCap { Flat = 0, Square = 1, Round = 2, Triangle = 3, ArrowAnchor = 20 };
enum class DashCap { Flat = 0, Round = 2, Triangle = 3 };
enum class LineJoin { Miter = 0, Bevel = 1, Round = 2 };
enum class DashStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Custom = 5 };

class GPen {
public:
    GPen(Argb color, float width = 1.0f) : color_(color), width_(width) {}

    Argb color() const { return color_; }
    float width() const { return width_; }
    void setColor(Argb color) { color_ = color; }
    void setWidth(float width) { width_ = width; }

    void setStartCap(LineCap cap) { startCap_ = cap; }
    void setEndCap(LineCap cap) { endCap_ = cap; }
    void setDashCap(DashCap cap) { dashCap_ = cap; }
    void setLineCap(LineCap start, LineCap end, DashCap dash);
    LineCap startCap() const { return startCap_; }
    LineCap endCap() const { return endCap_; }
    DashCap dashCap() const { return dashCap_; }

    void setLineJoin(LineJoin join) { join_ = join; }
    LineJoin lineJoin() const { return join_; }
    float miterLimit() const { return miterLimit_; }
    void setMiterLimit(float limit) { miterLimit_ = limit; }

    // A predefined style replaces any custom pattern; setting a pattern selects Custom.
    void setDashStyle(DashStyle style);
    DashStyle dashStyle() const { return dashStyle_; }
    // Alternating dash and gap lengths in pen widths. Non-positive or non-finite entries and
    // patterns of odd length are refused (the pen stays as it was); returns whether it was taken.
    bool setDashPattern(const std::vector<float>& pattern);
    // The pattern in effect, in pen widths; empty for a solid pen.
    std::vector<float> dashPattern() const;

private:
    Argb color_;
    float width_;
    LineCap startCap_ = LineCap::Flat;
    LineCap endCap_ = LineCap::Flat;
    DashCap dashCap_ = DashCap::Flat;
    LineJoin join_ = LineJoin::Miter;
    float miterLimit_ = 10.0f;
    DashStyle dashStyle_ = DashStyle::Solid;
    std::vector<float> customPattern_;
};

// The hatch styles the drawing tool offers (region pattern number - 2), plus the large
// checkerboard of the settings preview. Each is an 8 x 8 pattern aligned to the device origin.
enum class HatchStyle {
    Horizontal = 0,
    Vertical = 1,
    ForwardDiagonal = 2,
    BackwardDiagonal = 3,
    Cross = 4,
    DiagonalCross = 5,
    LargeCheckerBoard = 50,
};

class GBrush {
public:
    static GBrush solid(Argb color);
    // An unknown style value falls back to Horizontal so a damaged setting still paints.
    static GBrush hatch(HatchStyle style, Argb foreground, Argb background);

    bool isHatch() const { return hatch_; }
    HatchStyle hatchStyle() const { return style_; }
    Argb foreground() const { return fore_; }
    Argb background() const { return back_; }
    // True when any pixel of the pattern at (x, y) (taken modulo 8) is the foreground colour.
    static bool hatchBit(HatchStyle style, int x, int y);

    QBrush toQBrush() const;

private:
    GBrush() = default;
    bool hatch_ = false;
    HatchStyle style_ = HatchStyle::Horizontal;
    Argb fore_ = 0xFF000000;
    Argb back_ = 0;
};

enum FontStyle : int {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

class GFont {
public:
    // Size in points; a non-positive or non-finite size falls back to 10 points, and sizes are
    // capped at 1000 points so a damaged setting cannot make a page-sized glyph.
    GFont(const QString& family, float sizeInPoints, int style = FontStyleRegular);

    const QString& family() const { return family_; }
    float size() const { return size_; }
    int style() const { return style_; }
    QFont toQFont() const;

private:
    QString family_;
    float size_;
    int style_;
};

enum class StringAlignment { Near = 0, Center = 1, Far = 2 };

struct StringFormat {
    StringAlignment alignment = StringAlignment::Near;     // horizontal
    StringAlignment lineAlignment = StringAlignment::Near; // vertical
};

} // namespace qv

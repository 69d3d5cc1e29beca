/*
 * Implements the pen, brush and font objects: pen cap, join and dash settings, dash patterns in
 * pen widths, and conversion of brushes and fonts to their Qt forms. A hatch brush is turned into
 * an 8 x 8 textured QBrush built from hatchBit. Textures are kept in a small per-thread list that
 * is searched before a new one is built.
 */
#include "platform/GraphicsObjects.h"

#include <QImage>
#include <algorithm>
#include <cmath>

namespace qv {

void GPen::setLineCap(LineCap start, LineCap end, DashCap dash) {
    startCap_ = start;
    endCap_ = end;
    dashCap_ = dash;
}

void GPen::setDashStyle(DashStyle style) {
    dashStyle_ = style;
    // Selecting Custom directly keeps the stored pattern; if none is stored, dashPattern returns
    // empty, as for Solid.
    if (style != DashStyle::Custom)
        customPattern_.clear();
}

bool GPen::setDashPattern(const std::vector<float>& pattern) {
    // Every check runs before anything is assigned, so a refused pattern leaves both the style and
    // the old pattern in place.
    if (pattern.empty() || pattern.size() % 2 != 0)
        return false;
    for (float v : pattern)
        if (!std::isfinite(v) || v <= 0.0f)
            return false;
    customPattern_ = pattern;
    dashStyle_ = DashStyle::Custom;
    return true;
}

std::vector<float> GPen::dashPattern() const {
    // For example, Dash {3, 1} with a 2-pixel pen means 6-pixel dashes and 2-pixel gaps.
    switch (dashStyle_) {
    case DashStyle::Solid:
        return {};
    case DashStyle::Dash:
        return {3, 1};
    case DashStyle::Dot:
        return {1, 1};
    case DashStyle::DashDot:
        return {3, 1, 1, 1};
    case DashStyle::DashDotDot:
        return {3, 1, 1, 1, 1, 1};
    case DashStyle::Custom:
        return customPattern_;
    }
    // Reached only for a value outside the enumerators, which is treated as solid.
    return {};
}

GBrush GBrush::solid(Argb color) {
    GBrush b;
    b.fore_ = color;
    return b;
}

GBrush GBrush::hatch(HatchStyle style, Argb foreground, Argb background) {
    GBrush b;
    b.hatch_ = true;
    switch (style) {
    case HatchStyle::Horizontal:
    case HatchStyle::Vertical:
    case HatchStyle::ForwardDiagonal:
    case HatchStyle::BackwardDiagonal:
    case HatchStyle::Cross:
    case HatchStyle::DiagonalCross:
    case HatchStyle::LargeCheckerBoard:
        b.style_ = style;
        break;
    // For example, HatchStyle(7) or any other value not listed above becomes Horizontal.
    default:
        b.style_ = HatchStyle::Horizontal;
    }
    b.fore_ = foreground;
    b.back_ = background;
    return b;
}

bool GBrush::hatchBit(HatchStyle style, int x, int y) {
    // The mask also wraps negative coordinates: -1 & 7 is 7, so the pattern repeats seamlessly
    // across the origin.
    x &= 7;
    y &= 7;
    switch (style) {
    case HatchStyle::Horizontal:
        return y == 0;
    case HatchStyle::Vertical:
        return x == 0;
    case HatchStyle::ForwardDiagonal: // top left to bottom right
        return x == y;
    case HatchStyle::BackwardDiagonal: // top right to bottom left
        return x + y == 7;
    case HatchStyle::Cross:
        return x == 0 || y == 0;
    case HatchStyle::DiagonalCross:
        return x == y || x + y == 7;
    case HatchStyle::LargeCheckerBoard:
        // Squares of 4 x 4 pixels; for example, x = 5, y = 2 gives 1 + 0, which is odd, so the
        // background colour.
        return ((x / 4) + (y / 4)) % 2 == 0;
    }
    return false;
}

QBrush GBrush::toQBrush() const {
    if (!hatch_)
        return QBrush(colorFromArgb(fore_));
    // A page repaints the same few hatches over and over; the brushes are kept per thread since
    // pictures may be painted off the main thread.
    struct Cached {
        HatchStyle style;
        Argb fore;
        Argb back;
        QBrush brush;
    };
    thread_local std::vector<Cached> cache;
    // A linear search on style and both colours; the brush found is returned by value.
    for (const Cached& c : cache)
        if (c.style == style_ && c.fore == fore_ && c.back == back_)
            return c.brush;
    // An 8 x 8 texture carries both colours with their own alpha; a transparent background lets
    // the picture show between the lines.
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    const QColor fore = colorFromArgb(fore_);
    const QColor back = colorFromArgb(back_);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixelColor(x, y, hatchBit(style_, x, y) ? fore : back);
    constexpr std::size_t cacheSize = 32;
    // When full, the oldest entry is removed first, so the list keeps the 32 most recently built
    // textures.
    if (cache.size() == cacheSize)
        cache.erase(cache.begin());
    cache.push_back({style_, fore_, back_, QBrush(tile)});
    return cache.back().brush;
}

// For example, 0 or NaN gives 10 points, and 5000 gives 1000.
GFont::GFont(const QString& family, float sizeInPoints, int style)
    : family_(family),
      size_(std::isfinite(sizeInPoints) && sizeInPoints > 0 ? std::min(sizeInPoints, 1000.0f) : 10),
      style_(style) {}

QFont GFont::toQFont() const {
    QFont f(family_);
    f.setPointSizeF(size_);
    // Style bits combine; for example, 3 gives a bold italic font.
    f.setBold(style_ & FontStyleBold);
    f.setItalic(style_ & FontStyleItalic);
    f.setUnderline(style_ & FontStyleUnderline);
    f.setStrikeOut(style_ & FontStyleStrikeout);
    return f;
}

} // namespace qv

/*
 * Draws a patterned line one square dot at a time, using integer Bresenham stepping. The pattern's
 * items repeat along the line, counted in steps, and gap items draw nothing. With dithering on,
 * each colour is turned into its grey level and reduced to black or white, with the remaining
 * error carried from dot to dot.
 */
#include "growthchart/engine/draw/GLineDrw.h"

#include <QPainter>
#include <cstdlib>

void TLinePattern::Add(int length, int width, TColor color) {
    // A zero or negative length is refused, and a width below 1 is raised to 1, so every item
    // covers at least one step and draws at least one pixel.
    if (length <= 0)
        throw Exception("Line pattern item length should be greater than 0");
    items_.append({length, std::max(width, 1), color});
}

int TLinePattern::TotalLength() const {
    int total = 0;
    for (const TLinePatternItem& item : items_)
        total += item.Length;
    return total;
}

void TLineDrawer::Draw(int x1, int y1, int x2, int y2) {
    if (!painter_)
        throw Exception(
            "You have to set Canvas property before using Draw method of TLineDrawer object");
    const int total = pattern_.TotalLength();
    // With an empty pattern nothing is drawn, and the modulo below never divides by zero.
    if (total <= 0)
        return;
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    int distance = 0;
    // The dither error starts again at zero on each Draw, so how a line looks does not depend on
    // earlier lines.
    ditherError_ = 0;
    const auto& items = pattern_.Items();
    while (x != x2 || y != y2) {
        // The step count is mapped into the pattern; for example, with items of length 3 and 2,
        // step 7 gives pos 2, which falls in the first item.
        int pos = distance % total;
        const TLinePatternItem* item = &items.first();
        for (const TLinePatternItem& it : items) {
            if (pos < it.Length) {
                item = &it;
                break;
            }
            pos -= it.Length;
        }
        if (item->Color != clNone) {
            TColor color = item->Color;
            if (dithering_) {
                // Grey uses weights of 30/59/11 percent; pure red gives 76, so the first dot is
                // black, the second brings the error to 152 and is white, and the error falls to
                // -103.
                const int grey =
                    (30 * colorRed(color) + 59 * colorGreen(color) + 11 * colorBlue(color)) / 100;
                ditherError_ += grey;
                if (ditherError_ >= 128) {
                    color = clWhite;
                    ditherError_ -= 255;
                } else {
                    color = clBlack;
                }
            }
            const int w = item->Width;
            // The dot is a w by w square around the point: for w = 3 it covers x-1 to x+1, and for
            // an even w = 2 it covers x to x+1.
            painter_->fillRect(QRect(x - (w - 1) / 2, y - (w - 1) / 2, w, w), toQColor(color));
        }
        ++distance;
        // Both tests can pass on one iteration, which gives a diagonal step; the loop stops on
        // reaching (x2, y2), so the end point itself is never drawn.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y += stepY;
        }
    }
}

/*
 * Finds a layer's painted pixels once, as horizontal runs of non-zero pixels, and blends only
 * those runs over a picture in source-over mode at a constant opacity byte. rasterOpacity turns a
 * painter opacity into that byte, LayerRuns is built from the layer, and blendLayer then walks the
 * runs. When every painted pixel has one colour, that colour is scaled once and reused for the
 * whole layer.
 */
#include "platform/GraphicsLayerBlend.h"

#include <QRect>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Each channel of x times a / 255, rounded the way the raster engine rounds.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
    // Red and blue sit 16 bits apart and are multiplied in one word, and green and alpha likewise
    // after shifting down; adding the high byte and 0x80 per channel before shifting approximates
    // dividing by 255 with rounding. For example, 255 times 255 gives 65025, plus 254 plus 128 is
    // 65407, and shifting by 8 gives 255.
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}

} // namespace

int rasterOpacity(double opacity) {
    // NaN fails this test as well and gives 255; a negative opacity gives 0. For example, 0.5
    // rounds to 128, and 128 * 255 >> 8 gives 127.
    if (!(opacity < 1.0))
        return 255;
    // Below full opacity the engine scales its byte once more, so 254 of 255 gives 253.
    return (int(std::lround(std::max(opacity, 0.0) * 255)) * 255) >> 8;
}

bool canBlendLayerOn(const QImage& target) {
    return (target.format() == QImage::Format_RGB32 ||
            target.format() == QImage::Format_ARGB32_Premultiplied) &&
           target.devicePixelRatio() == 1.0;
}

LayerRuns::LayerRuns(const QImage& layer) {
    runs_.reserve(std::size_t(layer.height()) * 2);
    for (int y = 0; y < layer.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(layer.constScanLine(y));
        const int n = layer.width();
        int x = 0;
        while (true) {
            while (x < n && !row[x])
                ++x;
            if (x == n)
                break;
            const int start = x;
            // The colour is the first painted pixel of the whole layer; an empty layer keeps no
            // runs, uniform true and colour 0.
            if (runs_.empty())
                colour_ = row[x];
            if (uniform_) {
                while (x < n && row[x] == colour_)
                    ++x;
                // The layer stays uniform only while each run is made entirely of that colour:
                // after the matching pixels, the run must end. For example, A,A,0 keeps it
                // uniform, while A,B does not.
                uniform_ = x == n || !row[x];
            }
            while (x < n && row[x])
                ++x;
            runs_.push_back({y, start, x - start});
        }
    }
}

void blendLayer(QImage& target, const QImage& layer, const LayerRuns& runs, QPoint topLeft,
                int opacity) {
    if (layer.isNull() || opacity <= 0)
        return;
    // Opacities above 255 are treated as 255.
    const std::uint32_t alpha = std::uint32_t(std::min(opacity, 255));
    // Written through the painter's buffer: detaching here would leave the painter behind.
    uchar* const bits = const_cast<uchar*>(target.constBits());
    const qsizetype stride = target.bytesPerLine();
    const std::uint32_t scaled = byteMul(runs.colour(), alpha);
    // keep is 255 minus the scaled colour's alpha, the share of the old pixel that survives; at 0
    // the colour is opaque and simply replaces it.
    const std::uint32_t keep = (~scaled) >> 24;
    for (const LayerRuns::Run& run : runs.runs()) {
        const int y = run.y + topLeft.y();
        // The run is shifted by topLeft and cut to the target's columns; rows above or below the
        // target are skipped.
        const int left = std::max(run.x + topLeft.x(), 0);
        const int right = std::min(run.x + topLeft.x() + run.length, target.width());
        if (y < 0 || y >= target.height() || left >= right)
            continue;
        auto* dst = reinterpret_cast<std::uint32_t*>(bits + y * stride);
        if (runs.uniform()) {
            if (keep == 0)
                std::fill(dst + left, dst + right, scaled);
            else
                for (int x = left; x < right; ++x)
                    dst[x] = scaled + byteMul(dst[x], keep);
            continue;
        }
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(layer.constScanLine(run.y)) - topLeft.x();
        if (alpha == 255) {
            // At full opacity the layer's pixels are taken as they are, opaque ones replace.
            for (int x = left; x < right; ++x) {
                const std::uint32_t s = src[x];
                const std::uint32_t keepOfPixel = (~s) >> 24;
                dst[x] = keepOfPixel ? s + byteMul(dst[x], keepOfPixel) : s;
            }
            continue;
        }
        for (int x = left; x < right; ++x) {
            // Below full opacity each premultiplied layer pixel is scaled by alpha first, then
            // laid source-over.
            const std::uint32_t s = byteMul(src[x], alpha);
            dst[x] = s + byteMul(dst[x], (~s) >> 24);
        }
    }
}

} // namespace qv

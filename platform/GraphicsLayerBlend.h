#pragma once
// Lays a premultiplied layer on a picture with a constant opacity, as QPainter::drawImage with
// that opacity does, pixel for pixel, but touching only the layer's painted pixels. A stroke's
// layer is its bounding box and mostly empty, and the painter reads and blends every pixel of it.
#include <QImage>
#include <QPoint>
#include <cstdint>
#include <vector>

namespace qv {

// The painter's opacity as the byte its raster engine multiplies by: 0..255.
int rasterOpacity(double opacity);

// True when laying layers on target with blendLayer gives the painter's pixels: a picture in
// RGB32 or premultiplied ARGB32 at device pixel ratio 1.
bool canBlendLayerOn(const QImage& target);

// The painted pixels of a layer (premultiplied ARGB32, ratio 1), found once so that a kept
// layer is laid without reading its empty pixels again.
class LayerRuns {
public:
    LayerRuns() = default;
    explicit LayerRuns(const QImage& layer);

    struct Run {
        int y;
        int x;
        int length;
    };
    const std::vector<Run>& runs() const { return runs_; }
    // Whether every painted pixel is one colour, as in an aliased stroke.
    bool uniform() const { return uniform_; }
    std::uint32_t colour() const { return colour_; }

private:
    std::vector<Run> runs_;
    bool uniform_ = true;
    std::uint32_t colour_ = 0;
};

// Blends layer, whose painted pixels are runs, over target at topLeft with opacity 0..255 (see
// rasterOpacity), in source-over mode; what falls outside target is left out. target's pixels
// are written in place, without detaching it, so that a painter active on it sees the change.
void blendLayer(QImage& target, const QImage& layer, const LayerRuns& runs, QPoint topLeft,
                int opacity);

} // namespace qv

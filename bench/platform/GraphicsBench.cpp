// Painting cost of the ARGB path for a freehand stroke of the drawing tool: a smoothed curve
// through many mouse positions, opaque and translucent, with the line styles the tool offers.
#include "platform/Graphics.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// t advances 0.05 per point; x stays within 400 ± 320 and y within 300 ± 220, so the whole curve
// lies inside the 800 by 600 image.
std::vector<QPointF> freehand(int count) {
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double t = i * 0.05;
        points.emplace_back(400 + 300 * std::sin(t) + 20 * std::sin(7 * t),
                            300 + 200 * std::cos(1.3 * t) + 20 * std::cos(5 * t));
    }
    return points;
}

// range(0): number of points; range(1): line style 0 solid, 1 dot, 2 round dots, 3 triangles.
void strokeCurve(benchmark::State& state, qv::Argb color) {
    const std::vector<QPointF> points = freehand(int(state.range(0)));
    // The pen is 8 wide with round joins for every style; the switch below sets only caps and
    // dashes.
    qv::GPen pen(color, 8);
    pen.setLineJoin(qv::LineJoin::Round);
    switch (state.range(1)) {
    case 1:
        pen.setLineCap(qv::LineCap::Flat, qv::LineCap::Flat, qv::DashCap::Flat);
        pen.setDashStyle(qv::DashStyle::Dot);
        break;
    case 2:
        pen.setLineCap(qv::LineCap::Round, qv::LineCap::Round, qv::DashCap::Round);
        pen.setDashPattern({1.0f, 0.2f});
        break;
    case 3:
        pen.setLineCap(qv::LineCap::Triangle, qv::LineCap::Triangle, qv::DashCap::Triangle);
        pen.setDashPattern({1.0f, 0.2f});
        break;
    default:
        pen.setLineCap(qv::LineCap::Round, qv::LineCap::Round, qv::DashCap::Round);
    }
    // The image is filled once, so strokes pile up over iterations. Each iteration creates a new
    // Graphics on the same image.
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    for (auto _ : state) {
        qv::Graphics g(&image);
        g.drawCurve(pen, points);
    }
}

void BM_OpaqueCurve(benchmark::State& state) {
    // This colour and the translucent one differ only in their top byte.
    strokeCurve(state, 0xFF0000FF);
}
void BM_TranslucentCurve(benchmark::State& state) {
    strokeCurve(state, 0x660000FF);
}

// The product gives 2 point counts × 4 styles = 8 runs per colour.
BENCHMARK(BM_OpaqueCurve)->ArgsProduct({{100, 1000}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslucentCurve)
    ->ArgsProduct({{100, 1000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

void BM_HatchFill(benchmark::State& state) {
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // A diagonal cross hatch; the ellipse's rectangle lies within the 800 by 600 image whichever
    // way its last two values are read.
    const qv::GBrush brush =
        qv::GBrush::hatch(qv::HatchStyle::DiagonalCross, 0x990000FF, 0x00FFFFFF);
    for (auto _ : state) {
        qv::Graphics g(&image);
        g.fillEllipse(brush, {100, 100, 600, 400});
    }
}
BENCHMARK(BM_HatchFill)->Unit(benchmark::kMillisecond);

} // namespace

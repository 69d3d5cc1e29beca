// Drawing cost of the classic canvas on a page-sized picture: long freehand strokes and many
// hatched region fills, the two things a busy drawing repaints most.
#include "platform/Canvas.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int pictureWidth = 1000;
constexpr int pictureHeight = 800;

// The walk starts at the centre and moves −12 to 12 pixels per axis each step, clamped to the
// picture. The fixed seed gives the same stroke on every run.
QVector<QPoint> randomWalk(int points, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(-12, 12);
    QVector<QPoint> walk;
    walk.reserve(points);
    QPoint p(pictureWidth / 2, pictureHeight / 2);
    for (int i = 0; i < points; ++i) {
        p.rx() = std::clamp(p.x() + step(random), 0, pictureWidth - 1);
        p.ry() = std::clamp(p.y() + step(random), 0, pictureHeight - 1);
        walk << p;
    }
    return walk;
}

void polylineSegments(benchmark::State& state) {
    // 10,001 points make 10,000 segments, the items counted below.
    const QVector<QPoint> stroke = randomWalk(10'001, 1);
    qv::Bitmap picture(pictureWidth, pictureHeight);
    qv::Canvas canvas(picture);
    // The pen width comes from the argument: 1 and 3 pixels.
    canvas.pen().width = int(state.range(0));
    for (auto _ : state)
        canvas.polyline(stroke);
    state.SetItemsProcessed(state.iterations() * (stroke.size() - 1));
}
BENCHMARK(polylineSegments)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void hatchedPolygonFills(benchmark::State& state) {
    std::mt19937 random(2);
    std::uniform_int_distribution<int> x(0, pictureWidth - 1);
    std::uniform_int_distribution<int> y(0, pictureHeight - 1);
    std::uniform_int_distribution<int> offset(-60, 60);
    QVector<QVector<QPoint>> outlines;
    // 1000 outlines of 12 points each, every point within 60 pixels of a random centre. Near the
    // edges, parts fall outside the picture.
    for (int i = 0; i < 1000; ++i) {
        const QPoint centre(x(random), y(random));
        QVector<QPoint> outline;
        for (int k = 0; k < 12; ++k)
            outline << centre + QPoint(offset(random), offset(random));
        outlines << outline;
    }
    qv::Bitmap picture(pictureWidth, pictureHeight);
    qv::Canvas canvas(picture);
    canvas.pen().width = 1;
    canvas.brush() = {Qt::red, qv::BrushStyle::DiagCross};
    // Argument 0 selects Alternate and 1 selects Winding. The random outlines can cross
    // themselves, which is where the two rules give different fills.
    const auto rule = state.range(0) ? qv::FillRule::Winding : qv::FillRule::Alternate;
    for (auto _ : state)
        for (const auto& outline : outlines)
            canvas.polygon(outline, rule);
    // Counts polygons, 1000 per iteration.
    state.SetItemsProcessed(state.iterations() * outlines.size());
}
BENCHMARK(hatchedPolygonFills)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

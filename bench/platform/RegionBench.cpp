// Sizing freehand outlines as a drawing document is read: the bounding box of each stroke's
// polygon region, taken without building the region.
#include "platform/Region.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int outlineCount = 5000;

// Steps in a steady direction that wrap around a 500 x 400 picture, as freehand strokes of a
// document do: short edges with long jumps across the picture between them.
QVector<QVector<QPoint>> wrappingStrokes() {
    QVector<QVector<QPoint>> outlines;
    for (int seed = 0; seed < outlineCount; ++seed) {
        QVector<QPoint> outline;
        const int count = 40 + seed % 161;
        for (int i = 0; i < count; ++i)
            outline << QPoint((seed * 37 + i * 5) % 500, (seed * 11 + i * 3) % 400);
        outlines << outline;
    }
    return outlines;
}

// Random walks of small steps: strokes drawn without lifting the pen.
QVector<QVector<QPoint>> randomWalks() {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> step(-8, 8);
    std::uniform_int_distribution<int> count(40, 200);
    QVector<QVector<QPoint>> outlines;
    for (int k = 0; k < outlineCount; ++k) {
        QVector<QPoint> outline;
        QPoint at(500, 400);
        for (int i = count(random); i > 0; --i) {
            at += QPoint(step(random), step(random));
            outline << at;
        }
        outlines << outline;
    }
    return outlines;
}

// Points thrown anywhere on the picture: every edge crosses many others.
QVector<QVector<QPoint>> scatteredPoints() {
    std::mt19937 random(4);
    std::uniform_int_distribution<int> x(0, 999);
    std::uniform_int_distribution<int> y(0, 799);
    std::uniform_int_distribution<int> count(40, 200);
    QVector<QVector<QPoint>> outlines;
    for (int k = 0; k < outlineCount / 10; ++k) {
        QVector<QPoint> outline;
        for (int i = count(random); i > 0; --i)
            outline << QPoint(x(random), y(random));
        outlines << outline;
    }
    return outlines;
}

void measure(benchmark::State& state, const QVector<QVector<QPoint>>& outlines) {
    const auto rule = state.range(0) ? qv::FillRule::Winding : qv::FillRule::Alternate;
    for (auto _ : state)
        for (const auto& outline : outlines)
            benchmark::DoNotOptimize(qv::Region::polygonBounds(outline, rule));
    state.SetItemsProcessed(state.iterations() * outlines.size());
}

void polygonBoundsOfWrappingStrokes(benchmark::State& state) {
    measure(state, wrappingStrokes());
}
BENCHMARK(polygonBoundsOfWrappingStrokes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void polygonBoundsOfRandomWalks(benchmark::State& state) {
    measure(state, randomWalks());
}
BENCHMARK(polygonBoundsOfRandomWalks)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void polygonBoundsOfScatteredPoints(benchmark::State& state) {
    measure(state, scatteredPoints());
}
BENCHMARK(polygonBoundsOfScatteredPoints)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One outline of 100,000 points thrown anywhere on a 900 x 700 picture, as a damaged or
// hostile document can hold: its box, as the document is read, and its pixels, as it is filled.
QVector<QPoint> hundredThousandPoints() {
    std::mt19937 random(6);
    std::uniform_int_distribution<int> x(0, 899);
    std::uniform_int_distribution<int> y(0, 699);
    QVector<QPoint> outline;
    for (int i = 0; i < 100000; ++i)
        outline << QPoint(x(random), y(random));
    return outline;
}

void boxOfHundredThousandPoints(benchmark::State& state) {
    const QVector<QPoint> outline = hundredThousandPoints();
    const auto rule = state.range(0) ? qv::FillRule::Winding : qv::FillRule::Alternate;
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::Region::polygonBounds(outline, rule));
}
BENCHMARK(boxOfHundredThousandPoints)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void regionOfHundredThousandPoints(benchmark::State& state) {
    const QVector<QPoint> outline = hundredThousandPoints();
    const auto rule = state.range(0) ? qv::FillRule::Winding : qv::FillRule::Alternate;
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::Region::fromPolygon(outline, rule));
}
BENCHMARK(regionOfHundredThousandPoints)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

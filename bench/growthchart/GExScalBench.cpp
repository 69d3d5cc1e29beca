// A logarithmic age axis with all three graduation levels and a curve of 200 visits: generating
// the lines, and drawing lines and curve at 300 dpi as printing does.
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// Members are initialised in declaration order, so the manager exists before the objects created
// with it as owner, and graph exists before the curve created under it.
struct AgePage {
    TGExManager manager;
    TGExData* data = new TGExData(&manager);
    TGExScaleObject* age = new TGExScaleObject(&manager);
    TGExScaleObject* weight = new TGExScaleObject(&manager);
    TGExGraphObject* graph = new TGExGraphObject(&manager);
    TGExCustomCurve* curve = new TGExCustomCurve(graph);

    AgePage() {
        // Gives the manager the visit data that the curve reads its points from.
        manager.setData(data);
        manager.setPageSizeX(210);
        manager.setPageSizeY(297);
        graph->SetBoundsMM({0, 0, 210, 297});
        graph->setBackGroundColor(clWhite);
        age->setMax(2);
        age->setLogValueOffset(0.731L);
        age->setScaleType(TGExScaleObject::rtLogarithmic);
        age->setFirstGraduationValue(0.5L);
        age->setSecondGraduation(TGExScaleObject::sgOneFifth);
        age->setThirdGraduation(TGExScaleObject::sgHalf);
        weight->setOrientation(TGExScaleObject::rdHoriz);
        weight->setMax(20);
        weight->setMin(2);
        weight->setScaleType(TGExScaleObject::rtLogarithmic);
        weight->setFirstGraduationValue(1);
        weight->setSecondGraduation(TGExScaleObject::sgOneFifth);
        graph->setScalingX(age);
        graph->setScalingY(weight);
        // The field is added before any visit is created, so each visit below has a Weight field
        // to set.
        data->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat);
        for (int i = 0; i < 200; ++i) {
            TGExVisitData* v = data->AddVisit();
            // Spreads the visits evenly over the axis range: i = 0 gives 0 years, i = 199 gives
            // 2.0, a step of about 0.01 years.
            const double years = 2.0 * i / 199;
            v->Field("CA")->setAsFloat(years);
            // At two years this gives 3.5 + 7·√2 ≈ 13.4 kg plus a wobble of at most 0.3, inside
            // the 2 to 20 weight range.
            v->Field("Weight")->setAsFloat(3.5 + 7 * std::sqrt(years) + 0.3 * std::sin(i));
            // Every tenth visit, 20 of the 200, gets the legend "B"; the rest get an empty one.
            v->Field("PointLegend")->setAsString(i % 10 == 0 ? "B" : "");
        }
        curve->setFieldNameY("Weight");
        // Sets the same Shape on every point whatever the flags, so all 200 points are drawn as
        // symbols.
        curve->OnDrawPoint = [](bool, bool, bool, bool, bool, TCurvePoint& p) {
            p.Shape = 2 | 64;
        };
    }
};

// Times only the generation of the age axis lines; the counter records how many lines the last
// build produced.
void BM_AgeAxisLineGeneration(benchmark::State& state) {
    AgePage page;
    for (auto _ : state) {
        page.age->BuildLines();
        benchmark::DoNotOptimize(page.age->Lines().size());
    }
    state.counters["lines"] = double(page.age->Lines().size());
}
BENCHMARK(BM_AgeAxisLineGeneration)->Unit(benchmark::kMicrosecond);

void BM_AgeAxisAndCurveDrawing(benchmark::State& state) {
    AgePage page;
    QImage image(2480, 3508, QImage::Format_RGB32); // A4 at 300 dpi
    for (auto _ : state) {
        // Fresh lines and points each time, as after a change of the data or the scale.
        page.age->BuildLines();
        // Makes the curve recompute its points during the next Print instead of reusing those of
        // the previous iteration.
        page.curve->MarkForRebuild();
        QPainter painter(&image);
        // Fits the 210 by 297 mm page to the 2480 by 3508 image.
        page.manager.Print(painter, TGExManager::gpsFitToPage);
    }
}
BENCHMARK(BM_AgeAxisAndCurveDrawing)->Unit(benchmark::kMillisecond);

} // namespace

// References: loading every record of the shipped files, interpolation plus scoring, and the
// lines of a reference curve.
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/refs/GExRefsFile.h"
#include "growthchart/engine/chart/GExScal.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The program folder lies beside the benchmarks' folder.
QString shipped(const char* name) {
    return QCoreApplication::applicationDirPath() + "/../bin/" + name;
}

void FindOrLoadEveryShippedRecord(benchmark::State& state) {
    std::vector<std::pair<QString, QList<TRefRecordInfo>>> files;
    for (const char* f : {"GrowthChartSEBvc.ref", "GrowthChartSESchool_Swe.ref"})
        files.emplace_back(shipped(f), ReadRecordList(shipped(f)));
    for (auto _ : state) {
        for (const auto& [path, records] : files) {
            TRefsFileContainer set;
            set.SetFileName(path);
            for (const TRefRecordInfo& r : records)
                benchmark::DoNotOptimize(set.FindOrLoad(r.ClassId, r.Name));
        }
    }
}
BENCHMARK(FindOrLoadEveryShippedRecord)->Unit(benchmark::kMillisecond);

// One million LookupRow + SdsOfValue over ages 0-20 on the weight reference (LMS, 255 rows).
void LookupAndScoreAMillionTimes(benchmark::State& state) {
    TRefsFileContainer set;
    set.SetFileName(shipped("GrowthChartSEBvc.ref"));
    auto* c = dynamic_cast<TMedicalReferenceContainer*>(set.Find(2, "ZEB-WLG"));
    std::vector<std::uint8_t> row(std::size_t(c->RowSize()));
    for (auto _ : state) {
        TGPointValue sum = 0;
        for (int i = 0; i < 1000000; ++i) {
            const TGPointValue age = (i % 2000) / 100.0L;
            c->LookupRow(row.data(), age);
            sum += c->SdsOfValue(i & 1, row.data(), 3 + age * 3);
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(LookupAndScoreAMillionTimes)->Unit(benchmark::kMillisecond);

// The seven SD lines of the weight reference built for both sexes, clipped and converted, as a
// graph does after every change of its scales or size.
void BuildWeightReferenceLines(benchmark::State& state) {
    TGExManager manager;
    auto* graph = new TGExGraphObject(&manager);
    auto* age = new TGExScaleObject(&manager);
    auto* weight = new TGExScaleObject(&manager);
    age->setMax(18);
    weight->setMax(90);
    weight->setOrientation(TGExScaleObject::rdHoriz);
    graph->SetBoundsMM({0, 0, 180, 250});
    graph->setScalingX(age);
    graph->setScalingY(weight);
    auto* reference = new TGExFileReference(graph);
    reference->SDList()->BeginUpdate();
    for (int sd = -3; sd <= 3; ++sd)
        reference->SDList()->Add()->setSDOrder(sd);
    reference->SDList()->EndUpdate();
    reference->setReferenceFile(shipped("GrowthChartSEBvc.ref"));
    reference->setRefName("ZEB-WLG");
    for (auto _ : state) {
        reference->MarkForRebuild();
        benchmark::DoNotOptimize(reference->PointList(0));
    }
}
BENCHMARK(BuildWeightReferenceLines)->Unit(benchmark::kMicrosecond);

} // namespace

// Readouts of a long record: SD scores, velocities and flags of 1,000 weight visits against the
// shipped weight reference (LMS). Budget: 5 ms.
#include "growthchart/app/YMeasurementReadout.h"
#include "growthchart/engine/refs/GExRefsFile.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void ReadoutsOfAThousandVisits(benchmark::State& state) {
    const QString file = QCoreApplication::applicationDirPath() + "/../bin/GrowthChartSEBvc.ref";
    TRefsFileContainer set;
    set.SetFileName(file);
    auto* weight = dynamic_cast<TMedicalReferenceContainer*>(set.Find(2, "ZEB-WLG"));
    const ymra::ReadoutReference ref{weight, 0, weight->Name, weight->Text3};
    const QDate birth(2010, 1, 1);
    std::vector<ymra::MeasurementSample> samples;
    for (int i = 0; i < 1000; ++i) {
        const QDate date = birth.addDays(i * 7);
        samples.push_back({nullptr, date, birth.daysTo(date) / 365.25, 3.5 + i * 0.05});
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ymra::computeReadouts(samples, "Weight", ref, birth));
}
BENCHMARK(ReadoutsOfAThousandVisits)->Unit(benchmark::kMillisecond);

} // namespace

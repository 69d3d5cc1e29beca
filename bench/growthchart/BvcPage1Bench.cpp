// The child health care page 0-2 years with a premature child's 30 visits: the page drawn on
// A4 at 300 dpi, as printing and image export do, and one data change of the 30 visits; and the
// A3 sheet with the 0-2 and 2-7 year pages side by side, drawn at 300 dpi.
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/pages/BvcPage1.h"
#include "growthchart/pages/BvcPage1Page2.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void fill(TGExData& data) {
    data.Clear();
    const QDate birth(2024, 1, 1);
    TGExPatientData& patient = data.Patient();
    patient.FieldByKey(qv::Variant("IsMale"))->setAsBoolean(false);
    patient.FieldByKey(qv::Variant("BirthDate"))
        ->setValue(qv::Variant::fromDateTime(QDateTime(birth, QTime())));
    patient.FieldByKey(qv::Variant("GAWeeks"))->setAsInteger(30);
    patient.FieldByKey(qv::Variant("GADays"))->setAsInteger(2);
    patient.FieldByKey(qv::Variant("CorrectedAgeCurve"))->setAsBoolean(true);
    for (int i = 0; i < 30; ++i) {
        const double age = 0.02 + i * 0.065;
        TGExVisitData* visit = data.AddVisit();
        visit->Fixed("DateVisit")
            ->setValue(
                qv::Variant::fromDateTime(QDateTime(birth.addDays(int(age * 365.25)), QTime())));
        visit->FieldByKey(qv::Variant("Weight"))->setAsFloat(1.5 + 8 * std::sqrt(age));
        visit->FieldByKey(qv::Variant("Height"))->setAsFloat(40 + 25 * std::sqrt(age));
        visit->FieldByKey(qv::Variant("HeadCirc"))->setAsFloat(28 + 14 * std::sqrt(age));
    }
    data.notifyChanged();
}

void BvcPage1RenderA4At300Dpi(benchmark::State& state) {
    TFormBvcPage1 form;
    fill(*form.Data());
    QImage image(2480, 3508, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        form.GraphManager()->Print(painter,
                                   TGExManager::gpsFitToPage | TGExManager::gpsKeepProportion);
    }
}
BENCHMARK(BvcPage1RenderA4At300Dpi)->Unit(benchmark::kMillisecond);

// The host's reload: the visits read anew and the page's calculations run once.
void BvcPage1DataChangeOf30Visits(benchmark::State& state) {
    TFormBvcPage1 form;
    for (auto _ : state)
        fill(*form.Data());
}
BENCHMARK(BvcPage1DataChangeOf30Visits)->Unit(benchmark::kMillisecond);

// Both pages of the sheet drawn into its halves: about twice the work of one page.
void BvcSheetRenderA3At300Dpi(benchmark::State& state) {
    TFormBvcPage1Page2 sheet;
    fill(*sheet.Data());
    QImage image(4961, 3508, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        sheet.GraphManager()->Print(painter,
                                    TGExManager::gpsFitToPage | TGExManager::gpsKeepProportion);
    }
}
BENCHMARK(BvcSheetRenderA3At300Dpi)->Unit(benchmark::kMillisecond);

} // namespace

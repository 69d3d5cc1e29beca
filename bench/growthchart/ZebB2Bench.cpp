// The school chart "Längd och vikt 5-18 år" with a boy's 30 visits and his puberty stages: the
// page drawn on A4 at 300 dpi, as printing and image export do, and one data change.
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/pages/ZebB2.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void fill(TGExData& data) {
    // Clearing first keeps repeated calls from adding another 30 visits each time, so every
    // data-change iteration does the same work.
    data.Clear();
    const QDate birth(2008, 1, 1);
    TGExPatientData& patient = data.Patient();
    patient.FieldByKey(qv::Variant("IsMale"))->setAsBoolean(true);
    patient.FieldByKey(qv::Variant("BirthDate"))
        ->setValue(qv::Variant::fromDateTime(QDateTime(birth, QTime())));
    patient.FieldByKey(qv::Variant("GAWeeks"))->setAsInteger(34);
    patient.FieldByKey(qv::Variant("BL"))->setAsFloat(45);
    patient.FieldByKey(qv::Variant("BW"))->setAsFloat(2.3);
    patient.FieldByKey(qv::Variant("MotherHeight"))->setAsFloat(166);
    patient.FieldByKey(qv::Variant("FatherHeight"))->setAsFloat(181);
    patient.FieldByKey(qv::Variant("ShowAllPubInfo"))->setAsBoolean(true);
    for (int i = 0; i < 30; ++i) {
        // Ages run from 5.2 to 5.2 + 29 · 0.42 = 17.38 years.
        const double age = 5.2 + i * 0.42;
        TGExVisitData* visit = data.AddVisit();
        // The visit date is birth plus int(age · 365.25) days; the first visit is 1899 days after
        // birth.
        visit->Fixed("DateVisit")
            ->setValue(
                qv::Variant::fromDateTime(QDateTime(birth.addDays(int(age * 365.25)), QTime())));
        // Height grows linearly, from 111.2 cm at the first visit to 181.8 cm at the last; weight
        // goes from 19.8 to 67.3 kg.
        visit->FieldByKey(qv::Variant("Height"))->setAsFloat(110 + 5.8 * (age - 5));
        visit->FieldByKey(qv::Variant("Weight"))->setAsFloat(19 + 3.9 * (age - 5));
        // Stages follow age bands. For example, i = 18 gives age 12.76, which is not below 12.5
        // but is below 13.5, so stage 3.
        const int stage = age < 11 ? 1 : age < 12.5 ? 2 : age < 13.5 ? 3 : age < 15 ? 4 : 5;
        visit->FieldByKey(qv::Variant("PH"))->setAsInteger(stage);
        visit->FieldByKey(qv::Variant("BG"))->setAsInteger(stage);
    }
    // One notification after all fields are set, so the page's calculations run once per fill.
    data.notifyChanged();
}

// The form and its data are built outside the loop, so only clearing the image and printing are
// timed.
void ZebB2RenderA4At300Dpi(benchmark::State& state) {
    TFormZeb_B2 form;
    fill(*form.Data());
    QImage image(2480, 3508, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        form.GraphManager()->Print(painter,
                                   TGExManager::gpsFitToPage | TGExManager::gpsKeepProportion);
    }
}
BENCHMARK(ZebB2RenderA4At300Dpi)->Unit(benchmark::kMillisecond);

// Each iteration is a whole fill: clear, 30 new visits and one notification.
void ZebB2DataChangeOf30Visits(benchmark::State& state) {
    TFormZeb_B2 form;
    for (auto _ : state)
        fill(*form.Data());
}
BENCHMARK(ZebB2DataChangeOf30Visits)->Unit(benchmark::kMillisecond);

} // namespace

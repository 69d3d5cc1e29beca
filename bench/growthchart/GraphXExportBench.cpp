// The chart host's page export as the host and ymra-export use it: an A4 chart page with three
// graphs and 30 visits drawn at 300 dpi and encoded as JPEG, beside the JPEG encoding alone;
// and switching between two charts while the data moves along.
#include "growthchart/app/GraphCatalogue.h"
#include "growthchart/app/GraphX.h"
#include "growthchart/engine/patient/GExData.h"
#include "platform/Jpeg.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>

namespace {

// An A4 page: a header and three graphs of 0..10 years, each with a weight and a length curve.
QByteArray a4Definition() {
    // Non-visual children: the data object and the two scales that the graphs and the page refer
    // to by the names "Data", "Age" and "Value".
    QJsonArray children{
        QJsonObject{{"class", "TGExData"}, {"name", "Data"}},
        QJsonObject{{"class", "TGExScaleObject"},
                    {"name", "Age"},
                    {"properties", QJsonObject{{"Max", 10}}}},
        QJsonObject{{"class", "TGExScaleObject"},
                    {"name", "Value"},
                    {"properties", QJsonObject{{"Max", 100}, {"Orientation", "rdHoriz"}}}}};
    // Header text placed in millimetres above the first graph.
    QJsonArray visuals{
        QJsonObject{{"class", "TGExTextObject"},
                    {"name", "Header"},
                    {"properties", QJsonObject{{"Align", "gaNone"},
                                               {"MMLeft", 10},
                                               {"MMTop", 5},
                                               {"MMWidth", 190},
                                               {"MMHeight", 12},
                                               {"Text", QJsonArray{"Längd och vikt 0-10 år"}}}}}};
    // Three graphs stacked with tops at 20, 110 and 200 mm and a height of 85 mm, so the last one
    // ends at 285 mm on the 297 mm page.
    for (int g = 0; g < 3; ++g) {
        QJsonArray curves;
        // The two curve fields match the user fields that BenchHost adds to the data.
        for (const char* field : {"Weight", "Length"})
            curves.append(QJsonObject{{"class", "TGExCustomCurve"},
                                      {"properties", QJsonObject{{"FieldNameY", field}}}});
        visuals.append(QJsonObject{{"class", "TGExGraphObject"},
                                   {"name", QString("Chart%1").arg(g)},
                                   {"properties", QJsonObject{{"Align", "gaNone"},
                                                              {"MMLeft", 10},
                                                              {"MMTop", 20 + g * 90},
                                                              {"MMWidth", 190},
                                                              {"MMHeight", 85},
                                                              {"ScalingX", "Age"},
                                                              {"ScalingY", "Value"},
                                                              {"BorderSize", 3}}},
                                   {"children", curves}});
    }
    // The main visual object holds the header and the three graphs on a white background.
    children.append(QJsonObject{{"class", "TGExVisualObject"},
                                {"name", "MainVisualObject"},
                                {"properties", QJsonObject{{"BackGroundColor", 0xFFFFFF}}},
                                {"children", visuals}});
    // The page's Data property names the "Data" child declared above.
    const QJsonObject page{{"class", "TGExManager"},
                           {"name", "Page"},
                           {"properties", QJsonObject{{"Data", "Data"}}},
                           {"children", children}};
    // The document has an empty "graph" object beside the page definition.
    return QJsonDocument(QJsonObject{{"graph", QJsonObject{}}, {"page", page}}).toJson();
}

// Both form classes load the same definition but have distinct class names, so they can be
// registered and switched to separately. Q_INVOKABLE on the constructor lets Qt's meta-object
// system create them from staticMetaObject; Q_OBJECT needs the moc include at the end of the file.
class TBenchChartForm : public TCustomGraphForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBenchChartForm(QWidget* owner = nullptr) : TCustomGraphForm(owner) {
        LoadPageDefinition(a4Definition());
    }
};

class TBenchOtherForm : public TCustomGraphForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TBenchOtherForm(QWidget* owner = nullptr) : TCustomGraphForm(owner) {
        LoadPageDefinition(a4Definition());
    }
};

// The catalogue is declared before host, so it is built first and destroyed after the host that is
// given a pointer to it.
struct BenchHost {
    TGraphOrganisationsFile catalogue;
    std::unique_ptr<TGraphX> host;
    BenchHost() {
        catalogue.RegisterGraph(&TBenchChartForm::staticMetaObject, "Swedish", "BVC", "0-10");
        catalogue.RegisterGraph(&TBenchOtherForm::staticMetaObject, "Swedish", "BVC", "Annan");
        host = std::make_unique<TGraphX>(nullptr, &catalogue);
        TGExData* data = host->Data();
        data->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat);
        data->VisitUserFields()->Add("Length", TGExFieldDef::gftFloat);
        // Ages run 0 to 9.67 years on the 10-year axis. Weight runs 3.5 to 32.5 and length 50 to
        // 93.5, all under the value scale's maximum of 100.
        for (int i = 0; i < 30; ++i) {
            TGExVisitData* visit = data->AddVisit();
            visit->Field("CA")->setAsFloat(i / 3.0);
            visit->Field("Weight")->setAsFloat(3.5 + i);
            visit->Field("Length")->setAsFloat(50 + i * 1.5);
        }
        // Turns a failed data change into an exception, so a broken setup fails the benchmark
        // instead of being timed.
        host->DataChanged().throwIfFailed();
    }
};

// A4 at 300 dpi: 210 / 25.4 · 300 ≈ 2480 and 297 / 25.4 · 300 ≈ 3508.
constexpr int a4Width = 2480, a4Height = 3508; // 300 dpi

// Each iteration draws the page and encodes it. The byte counter reports the size of the last
// JPEG.
void BM_ExportJpegA4At300Dpi(benchmark::State& state) {
    BenchHost bench;
    QByteArray bytes;
    for (auto _ : state) {
        bench.host->ExportToVariant("JPEG", a4Width, a4Height, 0, bytes).throwIfFailed();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ExportJpegA4At300Dpi)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The encoding alone, of the same picture.
void BM_JpegEncodeA4At300Dpi(benchmark::State& state) {
    BenchHost bench;
    QByteArray bytes;
    // One export, decoded back to RGB888, gives the picture to encode, so the loop below times
    // only encoding at quality 90.
    bench.host->ExportToVariant("JPEG", a4Width, a4Height, 0, bytes).throwIfFailed();
    const QImage picture = qv::Jpeg::decode(bytes).convertToFormat(QImage::Format_RGB888);
    for (auto _ : state) {
        QByteArray encoded = qv::Jpeg::encode(picture, 90);
        benchmark::DoNotOptimize(encoded.constData());
    }
}
BENCHMARK(BM_JpegEncodeA4At300Dpi)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SwitchChartKeepingData(benchmark::State& state) {
    BenchHost bench;
    // Flips before every switch, so the first iteration goes to TBenchOtherForm and each later one
    // to the form not currently shown.
    bool other = false;
    for (auto _ : state) {
        other = !other;
        // The names passed must match the class names of the forms registered in BenchHost.
        bench.host->SwitchGraph(other ? "TBenchOtherForm" : "TBenchChartForm");
    }
}
BENCHMARK(BM_SwitchChartKeepingData)->Unit(benchmark::kMillisecond);

} // namespace

#include "GraphXExportBench.moc"

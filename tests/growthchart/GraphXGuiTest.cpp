// The chart host: the selection object and its index rules, switching charts while the one data
// object moves along, zoom states, drawing and printing into other devices, export, the events
// to a connected sink, printing setup and the window control around the host.
#include "TestChartForms.h"
#include "growthchart/app/GraphCatalogue.h"
#include "growthchart/app/GraphX.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "platform/Jpeg.h"
#include "support/Pixels.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QColor green(0, 255, 0);

// Swedish: BVC (the test page), Skola (the landscape page, then a form this build lacks).
struct TestCatalogue {
    TGraphOrganisationsFile file;
    TestCatalogue() {
        file.RegisterGraph(&TTestChartForm::staticMetaObject, "Swedish", "BVC", "0-2 år");
        file.RegisterGraph(&TTestLandscapeForm::staticMetaObject, "Swedish", "Skola", "Nomogram");
        file.RegisterGraphName("TFormNotBuilt", "Swedish", "Skola", "Tabell");
        file.RegisterGraph(&TTestBrokenForm::staticMetaObject, "Swedish", "Skola", "Trasig");
    }
};

struct Host : TestCatalogue {
    TGraphX host{nullptr, &file};
    qv::ComPtr<ITXGraphAttributes> attributes;
    Host() {
        host.resize(600, 500);
        EXPECT_TRUE(host.GraphAttributes(attributes));
    }
    void select(int type, int range) {
        ASSERT_TRUE(attributes->put_GraphTypeIndex(type));
        ASSERT_TRUE(attributes->put_AgeRangeIndex(range));
        const qv::Status applied = attributes->Apply();
        ASSERT_TRUE(applied) << applied.message().toStdString();
    }
    QString shown() const {
        return host.CurrentGraph() ? host.CurrentGraph()->metaObject()->className() : "none";
    }
    int zoom() {
        int state = -1;
        EXPECT_TRUE(host.get_ZoomState(state));
        return state;
    }
};

QStringList names(const qv::ComPtr<ITXTemplateItemList>& list) {
    QStringList out;
    int count = 0;
    EXPECT_TRUE(list->Count(count));
    for (int i = 0; i < count; ++i) {
        QString name;
        EXPECT_TRUE(list->Name(i, name));
        out << name;
    }
    return out;
}

struct Sink : IGraphXEvents {
    QStringList events;
    static QString weight(const qv::ComPtr<ITXVisitData>& visit) {
        qv::Variant value;
        EXPECT_TRUE(visit->GetValue("Weight", value));
        return value.toString();
    }
    void PointHint(const qv::ComPtr<ITXVisitData>& visit, const QString& field,
                   QString& hint) override {
        events << "hint " + weight(visit) + " " + field;
        hint = "Vikt";
    }
    void PointClick(const qv::ComPtr<ITXVisitData>& visit, const QString& field) override {
        events << "click " + weight(visit) + " " + field;
    }
};

} // namespace

TEST(TXGraphAttributes, IndexRulesListsAndApply) {
    const FailOnWarnings noWarnings;
    Host h;
    EXPECT_EQ(h.shown(), "TTestChartForm"); // the first registered chart
    auto& a = *h.attributes;
    qv::ComPtr<ITXTemplateItemList> list;
    ASSERT_TRUE(a.Organisations(list));
    EXPECT_EQ(names(list), QStringList{"Swedish"});
    ASSERT_TRUE(a.GraphTypes(list));
    EXPECT_EQ(names(list), (QStringList{"BVC", "Skola"}));

    // A new graph type resets the age range; the same one keeps it.
    ASSERT_TRUE(a.put_GraphTypeIndex(1));
    ASSERT_TRUE(a.put_AgeRangeIndex(1));
    ASSERT_TRUE(a.AgeRanges(list));
    EXPECT_EQ(names(list), (QStringList{"Nomogram", "Tabell", "Trasig"}));
    ASSERT_TRUE(a.put_GraphTypeIndex(1));
    int index = -1;
    ASSERT_TRUE(a.get_AgeRangeIndex(index));
    EXPECT_EQ(index, 1);
    ASSERT_TRUE(a.put_GraphTypeIndex(0));
    ASSERT_TRUE(a.get_AgeRangeIndex(index));
    EXPECT_EQ(index, 0);
    // A new organisation resets the graph type, and indexes are stored unchecked.
    ASSERT_TRUE(a.put_GraphTypeIndex(1));
    ASSERT_TRUE(a.put_OrganisationIndex(5));
    ASSERT_TRUE(a.get_GraphTypeIndex(index));
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(a.GraphTypes(list));
    EXPECT_FALSE(list);
    ASSERT_TRUE(a.AgeRanges(list));
    EXPECT_FALSE(list);
    // Applying an index outside its list fails with the list's message and changes nothing.
    TCustomGraphForm* before = h.host.CurrentGraph();
    const qv::Status outside = a.Apply();
    EXPECT_FALSE(outside);
    EXPECT_EQ(outside.message(), "List index out of bounds (5)");
    EXPECT_EQ(h.host.CurrentGraph(), before);
    ASSERT_TRUE(a.put_OrganisationIndex(0));
    // The chart shown already is not made again.
    ASSERT_TRUE(a.Apply());
    EXPECT_EQ(h.host.CurrentGraph(), before);

    EXPECT_THROW(TXGraphAttributes(nullptr, h.file), Exception);
}

TEST(TGraphX, SwitchingChartsKeepsTheOneDataObject) {
    const FailOnWarnings noWarnings;
    Host h;
    TGExData* data = h.host.Data();
    ASSERT_NE(data, nullptr);
    data->Patient().Field("FirstName")->setAsString("Alva");
    TGExVisitData* visit = data->AddVisit();
    visit->Field("CA")->setAsFloat(2);
    visit->Field("Weight")->setAsFloat(5.5);
    ASSERT_TRUE(h.host.DataChanged());
    EXPECT_EQ(h.zoom(), 0); // the 100 x 80 mm page is landscape: page width

    h.select(1, 0);
    EXPECT_EQ(h.shown(), "TTestLandscapeForm");
    EXPECT_EQ(h.host.Data(), data);
    EXPECT_EQ(data->parent(), h.host.CurrentGraph()->GraphManager());
    EXPECT_EQ(h.zoom(), 0);

    // A chart this build lacks shows nothing, and the data waits for the next chart.
    h.select(1, 1);
    EXPECT_EQ(h.shown(), "none");
    EXPECT_EQ(h.host.Data(), nullptr);
    EXPECT_EQ(h.zoom(), 2);
    EXPECT_TRUE(h.host.DataChanged());

    // A chart that fails to open reports it, and the data waits still.
    ASSERT_TRUE(h.attributes->put_AgeRangeIndex(2));
    const qv::Status broken = h.attributes->Apply();
    EXPECT_FALSE(broken);
    EXPECT_EQ(broken.message(), "Page definition NoSuchPage not found");
    EXPECT_EQ(h.shown(), "none");

    h.select(0, 0);
    EXPECT_EQ(h.shown(), "TTestChartForm");
    ASSERT_EQ(h.host.Data(), data);
    EXPECT_EQ(data->Patient().Field("FirstName")->AsString(), "Alva");
    ASSERT_EQ(data->Visits().Count(), 1);
    EXPECT_EQ(data->Visits().Item(0)->Field("Weight")->AsFloat(), 5.5);
    // The new page draws the moved data: its curve has the visit's point.
    ASSERT_TRUE(h.host.DataChanged());
    auto* curve = h.host.CurrentGraph()->GraphManager()->findChild<TGExCustomCurve*>("WeightCurve");
    curve->BuildPoints();
    EXPECT_EQ(curve->Points().size(), 1);

    // Clearing empties patient and visits.
    ASSERT_TRUE(h.host.ClearData());
    EXPECT_EQ(data->Visits().Count(), 0);
    EXPECT_EQ(data->Patient().Field("FirstName")->AsString(), "");
}

TEST(TGraphX, AutomationObjectsOverTheShownChart) {
    const FailOnWarnings noWarnings;
    Host h;
    qv::ComPtr<ITXPatientData> patient;
    ASSERT_TRUE(h.host.PatientData(patient));
    ASSERT_TRUE(patient);
    ASSERT_TRUE(patient->SetValue("FirstName", qv::Variant("Alva")));
    EXPECT_EQ(h.host.Data()->Patient().Field("FirstName")->AsString(), "Alva");
    qv::ComPtr<ITXVisitDataList> visits;
    ASSERT_TRUE(h.host.VisitDataList(visits));
    qv::ComPtr<ITXVisitData> visit;
    ASSERT_TRUE(visits->Add(visit));
    ASSERT_TRUE(visit->SetValue("Weight", qv::Variant(4.5)));
    ASSERT_EQ(h.host.Data()->Visits().Count(), 1);
    EXPECT_EQ(h.host.Data()->Visits().Item(0)->Field("Weight")->AsFloat(), 4.5);
    // The built-in forms offer no items: the sheet's lists are empty.
    qv::ComPtr<ITXGraphSheet> sheet;
    ASSERT_TRUE(h.host.GraphSheet(sheet));
    ASSERT_TRUE(sheet);
    qv::ComPtr<ITXObjectList> charts;
    ASSERT_TRUE(sheet->Charts(charts));
    int count = -1;
    ASSERT_TRUE(charts->Count(count));
    EXPECT_EQ(count, 0);

    // Without a chart there is nothing to hand out.
    h.select(1, 1);
    ASSERT_TRUE(h.host.PatientData(patient));
    EXPECT_FALSE(patient);
    ASSERT_TRUE(h.host.VisitDataList(visits));
    EXPECT_FALSE(visits);
    ASSERT_TRUE(h.host.GraphSheet(sheet));
    EXPECT_FALSE(sheet);
}

TEST(TGraphX, ZoomStates) {
    const FailOnWarnings noWarnings;
    Host h;
    const struct {
        int put;
        int get;
    } cases[] = {{1, 1}, {0, 0}, {7, 2}, {2, 2}, {-1, 2}};
    for (const auto& c : cases) {
        ASSERT_TRUE(h.host.put_ZoomState(c.put));
        EXPECT_EQ(h.zoom(), c.get) << c.put;
    }
}

TEST(TGraphX, ExportsTheJpegAtTheAskedSize) {
    const FailOnWarnings noWarnings;
    Host h;
    QTemporaryDir dir;
    const QString file = dir.filePath("kurva.jpg");
    ASSERT_TRUE(h.host.ExportJPEG(file, 400, 320, 0));
    const QImage image = qv::Jpeg::decodeFile(file);
    ASSERT_EQ(image.size(), QSize(400, 320));
    // 4 pixels per millimetre: the green box at (85..95, 5..15) mm, white around.
    EXPECT_TRUE(qvtest::pixelIs(image, 360, 40, green, 24));
    EXPECT_TRUE(qvtest::pixelIs(image, 360, 120, Qt::white, 24));

    // Format names ignore case; the variant holds the bytes the file would.
    QByteArray bytes;
    ASSERT_TRUE(h.host.ExportToVariant("jpeg", 400, 320, 0, bytes));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(bytes, written.readAll());
    // The line mode of an export holds for that export only.
    ASSERT_TRUE(h.host.ExportToVariant("JPEG", 40, 32, lmDotted, bytes));
    EXPECT_EQ(h.host.CurrentGraph()->LineDrawingEmulation(), lmDefault);
    // A wide request keeps the page's proportions, centred.
    ASSERT_TRUE(h.host.ExportToFile(file, "Jpeg", 800, 320, 0));
    const QImage wide = qv::Jpeg::decodeFile(file);
    EXPECT_EQ(wide.size(), QSize(800, 320));
    EXPECT_TRUE(qvtest::pixelIs(wide, 200 + 360, 40, green, 24));
    EXPECT_TRUE(qvtest::pixelIs(wide, 100, 40, Qt::white, 24));

    const struct {
        const char* format;
        int width, height;
        const char* message;
    } failures[] = {
        {"PNG", 10, 10, "Unsupported export format PNG"},
        {"JPEG", 0, 10, "Invalid export size 0 x 10"},
        {"JPEG", 100000, 100000, "Invalid export size 100000 x 100000"},
    };
    for (const auto& f : failures) {
        const qv::Status status =
            h.host.ExportToFile(dir.filePath("x"), f.format, f.width, f.height, 0);
        EXPECT_FALSE(status);
        EXPECT_EQ(status.message(), f.message);
        EXPECT_FALSE(QFile::exists(dir.filePath("x")));
    }
    // A file that cannot be written is a failure too.
    EXPECT_FALSE(h.host.ExportJPEG(dir.filePath("no/such/folder.jpg"), 40, 32, 0));
}

TEST(TGraphX, DrawsAndPrintsIntoOtherDevices) {
    const FailOnWarnings noWarnings;
    Host h;
    auto paint = [&](QSize size, auto operation) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        EXPECT_TRUE(operation(painter));
        return image;
    };
    // Drawn fitted with its proportions, centred horizontally: 500 x 400 from x = 150.
    QImage drawn =
        paint({800, 400}, [&](QPainter& p) { return h.host.DrawToDC(p, 0, 0, 800, 400); });
    EXPECT_TRUE(qvtest::pixelIs(drawn, 150 + 450, 50, green, 10));
    EXPECT_TRUE(qvtest::pixelIs(drawn, 100, 200, Qt::black));

    // All four -1: the device's whole page, centred both ways (1000 x 800 from y = 100).
    QImage whole =
        paint({1000, 1000}, [&](QPainter& p) { return h.host.PrintToDC(p, -1, -1, -1, -1); });
    EXPECT_TRUE(qvtest::pixelIs(whole, 900, 100 + 100, green, 10));
    EXPECT_TRUE(qvtest::pixelIs(whole, 500, 50, Qt::black));
    // Only all four -1 mean the whole page; (-1, 0, 0, 0) is an empty rectangle.
    QImage empty =
        paint({1000, 1000}, [&](QPainter& p) { return h.host.PrintToDC(p, -1, 0, 0, 0); });
    EXPECT_EQ(qvtest::countPixels(empty, empty.rect(), Qt::black), 1000 * 1000);
    // A rectangle: fitted into it, centred both ways, not to the whole device.
    QImage boxed =
        paint({1000, 1000}, [&](QPainter& p) { return h.host.PrintToDC(p, 0, 0, 500, 500); });
    EXPECT_TRUE(qvtest::pixelIs(boxed, 450, 50 + 50, green, 10));
    EXPECT_TRUE(qvtest::pixelIs(boxed, 700, 700, Qt::black));
}

TEST(TGraphX, PointEventsGoToTheConnectedSink) {
    const FailOnWarnings noWarnings;
    Host h;
    TGExData* data = h.host.Data();
    TGExVisitData* visit = data->AddVisit();
    visit->Field("CA")->setAsFloat(2);
    visit->Field("Weight")->setAsFloat(5);
    ASSERT_TRUE(h.host.DataChanged());
    TCustomGraphForm* form = h.host.CurrentGraph();
    auto* chart = qobject_cast<TGExGraphObject*>(form->GraphManager()->FindByName("Chart"));
    TGExCustomCurve* curve = chart->Curves().first();
    curve->BuildPoints();
    const QPointF at =
        chart->pageOriginMM() + QPointF(double(curve->Points()[0].X), double(curve->Points()[0].Y));
    TGExGenericVisualObject* main = form->GraphManager()->GetMainVisualObject();

    QString hint = "x";
    bool show = true;
    // No sink: the measurement's own readout (the chart draws no reference to score against).
    form->GraphShowHint(nullptr, main, at.x(), at.y(), hint, show);
    EXPECT_TRUE(hint.startsWith("Vikt 5") && hint.endsWith(" kg · 2 år · ingen SD-referens"))
        << hint.toStdString();
    Sink sink;
    h.host.Advise(&sink);
    form->GraphShowHint(nullptr, main, at.x(), at.y(), hint, show);
    form->GraphMouseUp(main, Qt::LeftButton, {}, at.x(), at.y());
    form->GraphMouseUp(main, Qt::LeftButton, {}, at.x() + 5, at.y());
    EXPECT_EQ(sink.events, (QStringList{"hint 5 Weight", "click 5 Weight"}));
    EXPECT_EQ(hint, "Vikt");

    // After a switch the new chart's notifications reach the sink too.
    h.select(1, 0);
    h.select(0, 0);
    h.host.CurrentGraph()->GraphMouseUp(
        main = h.host.CurrentGraph()->GraphManager()->GetMainVisualObject(), Qt::LeftButton, {},
        at.x(), at.y());
    EXPECT_EQ(sink.events.size(), 3);
    h.host.Advise(nullptr);
}

TEST(TGraphX, PrintSetupAndPrintIntoThePdf) {
    const FailOnWarnings noWarnings;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("utskrift.pdf");
    const QByteArray saved = qgetenv("QUORVIK_PRINT_PDF");
    qputenv("QUORVIK_PRINT_PDF", pdf.toUtf8());
    {
        Host h;
        h.host.PrintDialog()->setShowForFileOutput(true);
        bool confirmed = true;
        whenPrintDialogShows([](QPrintDialog* d) { d->reject(); });
        ASSERT_TRUE(h.host.PrintSetup(confirmed));
        EXPECT_FALSE(confirmed);
        EXPECT_EQ(h.host.CurrentGraph()->LineDrawingEmulation(), lmDefault);
        whenPrintDialogShows([](QPrintDialog* d) {
            d->findChild<QComboBox*>("cbLineDrawingEmulation")->setCurrentIndex(lmDotted);
            d->accept();
        });
        ASSERT_TRUE(h.host.PrintSetup(confirmed));
        EXPECT_TRUE(confirmed);
        EXPECT_EQ(h.host.CurrentGraph()->LineDrawingEmulation(), lmDotted);
        EXPECT_FALSE(QFile::exists(pdf));
        ASSERT_TRUE(h.host.Print());
        EXPECT_GT(QFile(pdf).size(), 1000);
        // A print that cannot start is reported, not passed over.
        qputenv("QUORVIK_PRINT_PDF", "/proc/quorvik/utskrift.pdf");
        const qv::Status failed = h.host.Print();
        EXPECT_FALSE(failed);
        EXPECT_EQ(failed.message(), "The print job could not be started");
    }
    qputenv("QUORVIK_PRINT_PDF", saved);
}

TEST(TGraphX, TransparencyAndTheWindowControl) {
    const FailOnWarnings noWarnings;
    Host h;
    bool on = true;
    ASSERT_TRUE(h.host.get_Transparent(on));
    EXPECT_FALSE(on);
    ASSERT_TRUE(h.host.put_Transparent(true));
    ASSERT_TRUE(h.host.get_Transparent(on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(h.host.CurrentGraph()->GraphBox()->Transparent());
    EXPECT_TRUE(h.host.ReservedOperation(1, 2));

    TBvcSchoolGraph control(nullptr, &h.file);
    ASSERT_NE(control.GraphX(), nullptr);
    EXPECT_EQ(control.GraphX(), static_cast<IGraphX*>(control.Host()));
    EXPECT_EQ(control.Host()->parentWidget(), &control);
    EXPECT_STREQ(control.Host()->CurrentGraph()->metaObject()->className(), "TTestChartForm");
    // The chart host's unit gives the chart forms the program's version line.
    EXPECT_EQ(GraphVersionLine(), "QV, 2004-12-13 VCL ver 1.3   ");
}

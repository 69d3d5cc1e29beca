// The school chart "Längd och vikt 5-18 år": the layout by the child's sex, the birth SD
// scores, the grid, the parents' nomogram and the puberty diagram as drawn, with the shipped
// references file and with a clinic's own file that has prepubertal curves.
#include "TestChartForms.h"
#include "growthchart/app/YAuxCalc.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/chart/GExScal.h"
#include "growthchart/engine/chart/GExText.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/pages/ZebB2.h"
#include "growthchart/pages/ZebB2Drawings.h"
#include "support/E2e.h"
#include "support/Pixels.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using qvtest::countPixels;

namespace {

// Visit dates are derived from this date and the visit's age in years, at 365.25 days per year.
const QDate birth(2008, 1, 1);
// Pages are painted on A4 at this scale, so paint() returns a 1050 x 1485 image.
constexpr int px = 5; // pixels per millimetre

struct Visit {
    double age; // years
    double height, weight;
    // ph and bg are pubertal stages. A value of 0 leaves the field unset.
    int ph = 0, bg = 0;
};

// The default is a term boy with no visits, no parents' heights and no birth data. The tests
// override single fields with designated initialisers.
struct Child {
    bool male = true;
    QList<Visit> visits = {};
    bool showAll = false;
    double mother = 0, father = 0; // 0: left empty
    int gaWeeks = 0, gaDays = 0;   // weeks 0: left empty
    double bl = 0, bw = 0;
    // Pairs of a patient field name and the date stored in it.
    QList<std::pair<const char*, QDate>> stageDates = {};
};

void setDate(TGExCustomField* field, const QDate& date) {
    field->setValue(qv::Variant::fromDateTime(QDateTime(date, QTime())));
}

struct Page {
    FailOnWarnings warnings;
    TFormZeb_B2 form;

    explicit Page(const Child& child) { fill(child); }

    // The data is cleared first, so the same form can be filled again with another child. The
    // tests paint right after this, relying on the final notifyChanged to bring the page up to
    // date.
    void fill(const Child& child) {
        TGExData& data = *form.Data();
        data.Clear();
        TGExPatientData& patient = data.Patient();
        const auto set = [&patient](const char* name) {
            return patient.FieldByKey(qv::Variant(QString::fromLatin1(name)));
        };
        set("IsMale")->setAsBoolean(child.male);
        setDate(set("BirthDate"), birth);
        set("ShowAllPubInfo")->setAsBoolean(child.showAll);
        if (child.mother > 0)
            set("MotherHeight")->setAsFloat(child.mother);
        if (child.father > 0)
            set("FatherHeight")->setAsFloat(child.father);
        // GADays is set only together with GAWeeks, so a gaDays given without weeks is dropped.
        if (child.gaWeeks > 0) {
            set("GAWeeks")->setAsInteger(child.gaWeeks);
            set("GADays")->setAsInteger(child.gaDays);
        }
        if (child.bl > 0)
            set("BL")->setAsFloat(child.bl);
        if (child.bw > 0)
            set("BW")->setAsFloat(child.bw);
        for (const auto& [name, date] : child.stageDates)
            setDate(set(name), date);
        for (const Visit& v : child.visits) {
            TGExVisitData* visit = data.AddVisit();
            // Age becomes days since birth, rounded. For example, 13 years gives lround(4748.25) =
            // 4748 days.
            setDate(visit->Fixed("DateVisit"), birth.addDays(qint64(std::lround(v.age * 365.25))));
            visit->FieldByKey(qv::Variant("Height"))->setAsFloat(v.height);
            visit->FieldByKey(qv::Variant("Weight"))->setAsFloat(v.weight);
            if (v.ph)
                visit->FieldByKey(qv::Variant("PH"))->setAsInteger(v.ph);
            if (v.bg)
                visit->FieldByKey(qv::Variant("BG"))->setAsInteger(v.bg);
        }
        data.notifyChanged();
    }

    TGExManager& manager() const { return *form.GraphManager(); }
    // When the object is missing or of another type, the test records a failure naming it, and the
    // null result is still returned.
    template <typename T> T* find(const char* name) const {
        T* object = qobject_cast<T*>(manager().FindByName(QString::fromLatin1(name)));
        EXPECT_NE(object, nullptr) << name;
        return object;
    }
    QString text(const char* name) const { return find<TGExTextObject>(name)->plainText(); }
    // Prints the whole page, fitted and with proportions kept, onto a white A4 image at px pixels
    // per millimetre.
    QImage paint() const {
        QImage image(210 * px, 297 * px, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        manager().Print(painter, TGExManager::gpsFitToPage | TGExManager::gpsKeepProportion);
        return image;
    }
    // A value point of a chart, in page millimetres.
    QPointF at(const char* chart, double x, double y) const {
        // ValuesTo converts a chart value pair to page millimetres, with x as age in years and y
        // in the chart's unit.
        const TGPoint mm = find<TGExGenericGraphObject>(chart)->ValuesTo(nullptr, x, y);
        return {double(mm.X), double(mm.Y)};
    }
    // The page position of an age at a height (mm) below the top of the weight chart.
    QPointF diagram(double age, double below) const {
        // Depths are measured from the top of BottomGraph's Y scale, i.e. the point at the scale's
        // Max for the given age.
        auto* chart = find<TGExGenericGraphObject>("BottomGraph");
        const QPointF top = at("BottomGraph", age, double(chart->ScalingY()->Max()));
        return {top.x(), top.y() + below};
    }
};

QPoint pixel(QPointF mm) {
    // Rounds to the nearest pixel. For example, 12.34 mm gives 61.7, which rounds to pixel 62.
    return {int(std::lround(mm.x() * px)), int(std::lround(mm.y() * px))};
}

// Pixels of a colour in a square of side 2·r + 1 around a page position.
int around(const QImage& image, QPointF mm, QColor color, int r = 2, int tolerance = 40) {
    // With r = 1 the square has 9 pixels, so a white count of 9 at tolerance 0 means every pixel
    // there is exactly white. With r = 2 it has 25.
    const QPoint p = pixel(mm);
    return countPixels(image, QRect(p.x() - r, p.y() - r, 2 * r + 1, 2 * r + 1), color, tolerance);
}

double rowTop(const Page& page, double row) {
    // Row offsets are in millimetres below 57% of BottomGraph's height minus 6 mm. For a chart 100
    // mm tall, row 38.5 lies 89.5 mm below the chart top.
    const double height = double(page.find<TGExGenericGraphObject>("BottomGraph")->MMHeight());
    return height * 0.57 - 6 + row;
}

} // namespace

// Boys get scale maxima of 210 cm and 120 kg and the "150" label. Girls get 194 cm and 106 kg and
// the two clearing boxes. The weight label moves with the sex.
TEST(ZebB2, LayoutFollowsTheChildsSex) {
    const struct {
        bool male;
        double heightMax, weightMax, weightLabelTop;
        bool label150, clearBoxes;
    } cases[] = {{true, 210, 120, 85.2, true, false}, {false, 194, 106, 82.3, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.male ? "boy" : "girl");
        Page page{Child{.male = c.male}};
        EXPECT_NEAR(double(page.find<TGExGenericScaleObject>("ScaleForY_Top")->Max()),
                    c.heightMax, 1e-9);
        EXPECT_NEAR(double(page.find<TGExGenericScaleObject>("ScaleForY_Bottom")->Max()),
                    c.weightMax, 1e-9);
        auto* label150 = page.find<TGExGenericVisualObject>("lbl150");
        EXPECT_EQ(label150->Visible(), c.label150);
        // Level with the line at 150 cm of the sex's scale.
        EXPECT_NEAR(double(label150->MMTop() + label150->MMHeight() / 2),
                    double(page.find<TGExGenericGraphObject>("TopGraph")->ConvY().ValueToPos(150)),
                    0.01);
        EXPECT_EQ(page.find<TGExGenericVisualObject>("BoxClear1")->Visible(), c.clearBoxes);
        EXPECT_EQ(page.find<TGExGenericVisualObject>("BoxClear2")->Visible(), c.clearBoxes);
        EXPECT_NEAR(double(page.find<TGExGenericVisualObject>("WeightLabel")->MMTop()),
                    c.weightLabelTop, 1e-9);
        // The nomogram's axis agrees with the height chart's at its top and bottom edges.
        auto* nomogram = page.find<TGExGenericGraphObject>("Nomogram");
        // Both heights lie in the nomogram's range, and the same y at both means its scale matches
        // the height chart in offset as well as step.
        for (double cm : {170.0, 185.0}) {
            const double y = double(page.find<TGExGenericGraphObject>("TopGraph")
                                        ->ValuesTo(nullptr, 5, cm).Y);
            EXPECT_NEAR(double(nomogram->ValuesTo(nullptr, 5, cm).Y), y, 0.01) << cm;
        }
        // The shipped file has no prepubertal rows: nothing names them.
        EXPECT_FALSE(page.find<TGExGenericVisualObject>("PrepubertalLabel")->Visible());
        EXPECT_FALSE(page.text("TextCitation").contains("prepubertal"));
        EXPECT_TRUE(page.text("TextCitation").contains("WHO 2007"));
    }
}

TEST(ZebB2, BirthBoxShowsTheSdScoresOfThePrematureReference) {
    // A girl born at 34 weeks. The calculator receives 34 × 7 = 238 days of gestation, with the
    // birth length and weight.
    Page page{Child{.male = false, .gaWeeks = 34, .bl = 45, .bw = 2.1}};
    TAuxCalculator calculator;
    calculator.IsMale = false;
    // One decimal with a decimal comma, as the page shows it, e.g. -1.23 becomes "-1,2".
    const auto oneDecimal = [](double v) { return QString::number(v, 'f', 1).replace('.', ','); };
    EXPECT_EQ(page.text("BlsdValue"),
              oneDecimal(calculator.HeightSDS("se.xxxx.birth", 238, 45)));
    EXPECT_EQ(page.text("BwsdValue"), oneDecimal(calculator.WeightSDS("se.xxxx.birth", 238, 2.1)));
    EXPECT_EQ(page.text("GraviValues"), "34 veckor");
    EXPECT_EQ(page.text("AlderValue"), "6 veckor");

    // Filling again without a gestational age empties all four boxes, even though the birth length
    // and weight are still given.
    page.fill(Child{.male = false, .bl = 45, .bw = 2.1});
    for (const char* box : {"BlsdValue", "BwsdValue", "GraviValues", "AlderValue"})
        EXPECT_EQ(page.text(box), "") << box;
}

TEST(ZebB2, HeightLineEndsByItsRule) {
    // A boy's line at 110 cm ends at the age on the line through (6.5, 101) and (10.5, 120),
    // its label "110" after the end.
    Page page{Child{}};
    // Linear interpolation: 6.5 + (9 / 19) × 4 ≈ 8.39 years.
    const double end = 6.5 + (110.0 - 101) / (120 - 101) * 4;
    const QImage image = page.paint();
    EXPECT_GT(around(image, page.at("TopGraph", end - 0.4, 110), Qt::black, 1), 0);
    EXPECT_EQ(around(image, page.at("TopGraph", end + 1.2, 110), Qt::black, 1), 0);
    // The 3 x 3 square 1.2 years past the end must be exactly white, which rules out both the line
    // and any label ink there.
    EXPECT_EQ(around(image, page.at("TopGraph", end + 1.2, 110), Qt::white, 1, 0), 9);
}

// a and b are the start ages of two neighbouring bars, and offset is how far they are drawn from
// those ages.
TEST(ZebB2, PubertyBarsStandAtTheirAges) {
    // Boy PH 2 (10.35, 11.39, 13.74, 15.05) with offset -0.5; girl B 2 (9.1, ...) with -0.4.
    const struct {
        bool male;
        double row, a, b, offset;
    } cases[] = {{true, 38.5, 10.35, 11.39, -0.5}, {false, 57.5, 9.1, 10.01, -0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.male ? "boy" : "girl");
        Page page{Child{.male = c.male}};
        const QImage image = page.paint();
        // The bars are 3.5 mm tall, so 1.75 mm below the row top is their middle.
        const double middle = rowTop(page, c.row) + 1.75;
        EXPECT_GT(around(image, page.diagram(c.a + c.offset, middle), Qt::black, 1), 0);
        EXPECT_GT(around(image, page.diagram(c.b + c.offset, middle), Qt::black, 1), 0);
        // The bar's middle is fully white, so the bar is drawn as a frame, not filled.
        EXPECT_EQ(around(image, page.diagram((c.a + c.b) / 2 + c.offset, middle), Qt::white, 1, 0),
                  9);
        // Left of the bar's start: no frame.
        EXPECT_EQ(around(image, page.diagram(c.a + c.offset - 0.25, middle), Qt::black, 1), 0);
    }
}

TEST(ZebB2, GirlsBreastStageFiveEndsOpen) {
    Page page{Child{.male = false}};
    const QImage image = page.paint();
    const double top = rowTop(page, 47);
    // The check spans from 0.05 years after the offset start (17.7 − 0.4) to 0.05 years before
    // 17.97, so that the side edges are excluded.
    const QPointF from = page.diagram(17.7 - 0.4 + 0.05, top);
    const QPointF to = page.diagram(17.97 - 0.05, top);
    const QRect topEdge(pixel(from) - QPoint(0, 1), pixel(to) + QPoint(0, 1));
    // The bottom edge lies 3.5 mm below the top edge. No black there means the bar is left open at
    // the bottom.
    const QRect bottomEdge(pixel(from) + QPoint(0, 3.5 * px - 1), pixel(to) + QPoint(0, 3.5 * px + 1));
    EXPECT_GT(countPixels(image, topEdge, Qt::black, 60), 0);
    EXPECT_EQ(countPixels(image, bottomEdge, Qt::black, 60), 0);
}

TEST(ZebB2, VisitMarkersOfAStageOnceUnlessAllAreShown) {
    // Three visits at ages 13, 14 and 15, all at PH stage 3.
    const QList<Visit> visits = {{13, 155, 42, 3}, {14, 161, 47, 3}, {15, 167, 53, 3}};
    Child child{.visits = visits};
    Page page{child};
    int rows = 0;
    // The third boy row is PH stage 3, as the two asserts confirm before MarkedVisits is relied
    // on.
    const TPubertyRow* row = PubertyRows(true, rows);
    const TPubertyRow& ph3 = row[2];
    ASSERT_EQ(QString(ph3.Field), "PH");
    ASSERT_EQ(ph3.Stage, 3);
    // Without showAll, only the first visit that has the stage is marked. With it, every such
    // visit is marked.
    EXPECT_EQ(MarkedVisits(*page.form.Data(), ph3, false), QList<int>{0});
    EXPECT_EQ(MarkedVisits(*page.form.Data(), ph3, true), (QList<int>{0, 1, 2}));

    const double y = rowTop(page, 35) + 1.8;
    QImage image = page.paint();
    EXPECT_GT(around(image, page.diagram(13, y), Qt::blue), 10);
    EXPECT_EQ(around(image, page.diagram(14, y), Qt::blue), 0);
    child.showAll = true;
    page.fill(child);
    image = page.paint();
    for (double age : {13.0, 14.0, 15.0})
        EXPECT_GT(around(image, page.diagram(age, y), Qt::blue), 10) << age;
}

TEST(ZebB2, StageDateDrawsItsSymbolOnlyWhenGiven) {
    Child girl{.male = false};
    Page page{girl};
    const double y = rowTop(page, 37) + 2.5; // PH 3
    QImage image = page.paint();
    EXPECT_EQ(around(image, page.diagram(12, y), Qt::red), 0);
    // 12 × 365 + 3 = 4383 days, the same day fill() gives age 12 (lround(12 × 365.25) = 4383).
    girl.stageDates = {{"PubStage3Date", birth.addDays(12 * 365 + 3)}};
    page.fill(girl);
    image = page.paint();
    EXPECT_GT(around(image, page.diagram(12, y), Qt::red), 10);
}

TEST(ZebB2, ParentsLineOnlyWithBothHeights) {
    Child child{.mother = 165};
    Page page{child};
    auto* nomogram = page.find<TGExGenericGraphObject>("Nomogram");
    // The nomogram's top-left corner on the page. The checked area extends from it by the chart's
    // size in millimetres.
    const TGPoint corner = nomogram->ValuesTo(nullptr, 5, double(nomogram->ScalingY()->Max()));
    const QRect area(pixel({double(corner.X), double(corner.Y)}),
                     QSize(int(double(nomogram->MMWidth()) * px),
                           int(double(nomogram->MMHeight()) * px)));
    QImage image = page.paint();
    // Enough black shows that the area really lies over the nomogram, so that the absent blue
    // means no parents' line.
    EXPECT_GT(countPixels(image, area, Qt::black), 100); // axes and SD lines
    EXPECT_EQ(countPixels(image, area, Qt::blue, 40), 0);
    child.father = 180;
    page.fill(child);
    image = page.paint();
    EXPECT_GT(countPixels(image, area, Qt::blue, 40), 50);
    // The same parents for a girl: the line in her colour.
    child.male = false;
    page.fill(child);
    image = page.paint();
    EXPECT_GT(countPixels(image, area, Qt::red, 40), 50);
}

// A clinic references file is built with refstool from the shipped height and weight tables plus a
// prepubertal table. Every reference object on the page is then pointed at it.
TEST(ZebB2, ClinicFileWithPrepubertalRowsIsDrawnAndCited) {
    QTemporaryDir dir;
    const QString tables = QDir::cleanPath(QV_FIXTURES_DIR "/../../../growthchart/data/tables");
    const QString prepubertal = dir.filePath("zeb-c.csv");
    QFile csv(prepubertal);
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly | QIODevice::Text));
    // Columns are age, then the boys' mean and SD, then the girls'. A boy's mean of 138 cm at 10
    // years is the point checked at the end.
    csv.write("name,ZEB-C\ntype,sd\ndescription,Prepubertal height\nsource,Klinikens tabell\n"
              "age,boys mean,boys SD,girls mean,girls SD\n"
              "5,110,4.5,109,4.5\n10,138,5.5,137,5.5\n15,160,6.5,155,6.5\n18,166,7,160,7\n");
    csv.close();
    const QString file = dir.filePath("clinic.ref");
    ASSERT_EQ(qvtest::runCommand(qvtest::programPath("refstool"),
                                 {"build", tables + "/height-school.csv",
                                  tables + "/weight-school.csv", prepubertal, "-o", file}),
              0);

    Page page{Child{}};
    // Every file reference on the page is switched, and notifyChanged then brings the page up to
    // date.
    for (TGExFileReference* reference : page.manager().findChildren<TGExFileReference*>())
        reference->setReferenceFile(file);
    page.form.Data()->notifyChanged();
    EXPECT_TRUE(page.find<TGExGenericVisualObject>("PrepubertalLabel")->Visible());
    EXPECT_TRUE(page.text("TextCitation").contains("prepubertal längd Klinikens tabell"));
    const QImage image = page.paint();
    // The prepubertal mean of a boy at 10 years: its grey line.
    EXPECT_GT(around(image, page.at("TopGraph", 10, 138), QColor(0x80, 0x80, 0x80), 1, 30), 0);
}

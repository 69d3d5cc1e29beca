// The child health care chart 2-7 years: its stored definition, the visit table with the
// visits' ages, the curve colours and point symbols, and the parents' nomogram as drawn.
#include "BvcPageFixture.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/chart/GExCurvePoints.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/chart/GExScal.h"
#include "growthchart/engine/chart/GExText.h"
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/pages/BvcPage2.h"
#include "support/Pixels.h"

using namespace bvctest;
using qvtest::countPixels;

namespace {

using Page = BvcPage<TFormBvcPage2>;

QString cellText(const Page& page, const QString& name) {
    auto* cell = qobject_cast<TGExTextObject*>(page.manager().FindByName(name));
    return cell ? cell->Text().join('\n') : QStringLiteral("<none>");
}

// Rows of sex-coloured pixels in a column of the picture, between two rows.
QList<int> rowsOf(const QImage& image, int x, int top, int bottom, QColor color) {
    QList<int> rows;
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y)
        if (image.pixelColor(x, y) == color)
            rows << y;
    return rows;
}

} // namespace

TEST(BvcPage2, VisitAgeTexts) {
    const struct {
        double years;
        const char* text;
    } cases[] = {
        {2.5, "2 år, 6 m"},  {0.5, "6 mån"},        {2.999, "3 år, 0 m"}, {0, ""},
        {-0.2, ""},          {1.125, "1 år, 2 m"},  // 1.5 months: to the even 2
        {1.375, "1 år, 4 m"},                       // 4.5 months: to the even 4
        {0.999, "1 år, 0 m"}, {0.04, "0 mån"},      {6.25, "6 år, 3 m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisitAgeText(c.years), QString::fromUtf8(c.text)) << c.years;
}

TEST(BvcPage2, DefinitionHoldsTheScalesReferencesAndTable) {
    Page page{Child{}};
    const struct {
        const char* name;
        double min, max;
        bool log;
    } scales[] = {{"ScaleForX", 2, 7, true},          {"ScaleForY_Top", 70, 140, true},
                  {"ScaleForY_Bottom", 8, 40, true},  {"ScaleBackGForY_Hc", 43, 56, true},
                  {"ScaleForY_Nomogram", 98, 140, true}};
    for (const auto& s : scales) {
        auto* scale = page.find<TGExGenericScaleObject>(s.name);
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(double(scale->Min()), s.min) << s.name;
        EXPECT_EQ(double(scale->Max()), s.max) << s.name;
        EXPECT_EQ(scale->ScaleType() == TGExGenericScaleObject::rtLogarithmic, s.log) << s.name;
    }
    EXPECT_DOUBLE_EQ(double(page.find<TGExGenericScaleObject>("ScaleForX")->LogValueOffset()),
                     0.731);
    const struct {
        const char* name;
        const char* record;
        bool visible;
    } references[] = {{"RefHeight", "zeb-h", true},
                      {"RefWeight", "ZEB-WLG", true},
                      {"RefHC", "Zeb-hc", true},
                      {"RefNomogram", "Zeb-h", false}};
    for (const auto& r : references) {
        auto* reference = page.find<TGExFileReference>(r.name);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->RefName(), r.record);
        EXPECT_EQ(reference->Visible(), r.visible) << r.name;
        EXPECT_EQ(reference->SDCount(), 7) << r.name;
    }
    // The weight reference reads its record logarithmically, as on the 0-2 year page.
    EXPECT_TRUE(page.find<TGExFileReference>("RefWeight")->Logarithmic());
    // 38 rows: visits 0-9 on the left, 10-37 on the right.
    for (const auto& [box, first, last] :
         {std::tuple{"VisitTableLeft", 0, 9}, std::tuple{"VisitTableRight", 10, 37}}) {
        QObject* table = page.find<QObject>(box);
        ASSERT_NE(table, nullptr);
        for (int i : {first, last}) {
            const QString n = QString::number(i);
            EXPECT_NE(table->findChild<TGExTextObject*>("CA" + n), nullptr) << i;
            auto* date = table->findChild<TGExLinkedTextObject*>("Date" + n);
            ASSERT_NE(date, nullptr) << i;
            EXPECT_EQ(date->Text().join(""), "<VisitData[" + n + "].DateVisit>");
        }
    }
    EXPECT_EQ(page.manager().FindByName("CA38"), nullptr);
}

TEST(BvcPage2, AgeCellsCurveColoursAndPoints) {
    Child girl{false};
    // At birth, at 2.5 years, then yearly: 40 visits, more than the table's 38 rows.
    girl.visits << Visit{0, 50, 3.5, 35} << Visit{913, 92, 13.5, 49};
    for (int i = 2; i < 40; ++i)
        girl.visits << Visit{913 + 30 * i, 95, 14, 50};
    Page page{girl};
    EXPECT_EQ(cellText(page, "CA0"), "");
    EXPECT_EQ(cellText(page, "CA1"), "2 år, 6 m");
    EXPECT_EQ(cellText(page, "CA37"), VisitAgeText((913 + 30 * 37) / 365.25));
    EXPECT_EQ(page.text("Date1"), birth.addDays(913).toString("yyyy-MM-dd"));
    // The visits past the table are still plotted at their ages.
    EXPECT_NEAR(double(page.data().Visits().Item(39)->CA()), (913 + 30 * 39) / 365.25, 1e-9);
    for (const char* name : {"CurveHC", "HeightCurve", "WeightCurve"})
        EXPECT_EQ(page.find<TGExCustomCurve>(name)->Color(), clRed) << name;

    TCurvePoint point;
    page.form.CurveDrawPoint(point);
    EXPECT_EQ(point.Shape, sbFilled | sbSmallCircle);
    EXPECT_DOUBLE_EQ(double(point.Size), 1.5);
    EXPECT_EQ(point.OutlineColor, clWhite);

    // New data: a boy with one visit; the cells of the girl's visits are emptied.
    page.fill(Child{true, 0, 0, true, {{1100, 95, 14, 50}}});
    EXPECT_EQ(cellText(page, "CA0"), VisitAgeText(1100 / 365.25));
    EXPECT_EQ(cellText(page, "CA1"), "");
    EXPECT_EQ(cellText(page, "CA37"), "");
    EXPECT_EQ(page.find<TGExCustomCurve>("HeightCurve")->Color(), clBlue);
}

namespace {

// The nomogram of a child with the parents' heights, drawn at px pixels a millimetre.
struct Nomogram {
    Page page;
    QImage image;
    static constexpr int px = 6;
    double left = 0, right = 0, top = 0, bottom = 0; // its data area, page millimetres

    Nomogram(bool male, double mother, double father)
        : page(Child{male, 0, 0, true, {}, mother, father}), image(page.paint(px)) {
        const TGPoint lo = page.find<TGExGenericGraphObject>("Nomogram")->ValuesTo(nullptr, 2, 98);
        const TGPoint hi = page.find<TGExGenericGraphObject>("Nomogram")->ValuesTo(nullptr, 7, 140);
        left = double(lo.X), bottom = double(lo.Y), right = double(hi.X), top = double(hi.Y);
    }
    double axisX(double fraction) const { return left + fraction * (right - left); }
    // A height on the value axis, page millimetres.
    double y(double cm) const {
        return double(page.find<TGExGenericGraphObject>("Nomogram")->ValuesTo(nullptr, 7, cm).Y);
    }
    // Where a parent of height cm lies: the parent's mean ±3 SD at 21 years onto the child's
    // mean ±3 SD at 7 years, in logarithms.
    double parentY(bool fatherSide, double cm) const {
        auto* reference = page.find<TGExFileReference>("RefNomogram");
        const int child = page.data().Patient().IsMale() ? 0 : 1;
        const int adult = fatherSide ? 0 : 1;
        const double m7 = double(reference->MeanAt(child, 7)), s7 = double(reference->SdAt(child, 7));
        const double ma = double(reference->MeanAt(adult, 21)), sa = double(reference->SdAt(adult, 21));
        const double lo = ma - 3 * sa, hi = ma + 3 * sa;
        return y(m7 - 3 * s7) +
               (y(m7 + 3 * s7) - y(m7 - 3 * s7)) * std::log(cm / lo) / std::log(hi / lo);
    }
    // The mean row of the sex colour on the SD axis, in millimetres; -1 when none.
    double crossing(QColor color) const {
        const int x = int(std::lround(axisX(0.54) * px)) + 3;
        const QList<int> rows = rowsOf(image, x, int(top * px) - 20, int(bottom * px) + 20, color);
        if (rows.isEmpty())
            return -1;
        double sum = 0;
        for (int r : rows)
            sum += r;
        return (sum / rows.size() + 0.5) / px;
    }
};

} // namespace

TEST(BvcPage2, ParentsLineCrossesTheSdAxisAtTheMidParentalHeight) {
    const struct {
        bool male;
        QColor color;
    } children[] = {{false, Qt::red}, {true, Qt::blue}};
    double crossings[2];
    int i = 0;
    for (const auto& c : children) {
        Nomogram nomogram(c.male, 165, 180);
        const double expected =
            (nomogram.parentY(false, 165) + nomogram.parentY(true, 180)) / 2;
        crossings[i] = nomogram.crossing(c.color);
        EXPECT_NEAR(crossings[i], expected, 0.3) << (c.male ? "boy" : "girl");
        ++i;
    }
    // The same parents map onto the girls' and the boys' 7-year range differently.
    EXPECT_GT(std::fabs(crossings[0] - crossings[1]), 0.5);
}

TEST(BvcPage2, NomogramAxesWithoutTheParentsLineWhenAHeightIsMissing) {
    Nomogram nomogram(false, 165, -1);
    EXPECT_EQ(nomogram.crossing(Qt::red), -1);
    const auto px = Nomogram::px;
    // The three black axes at 0.2, 0.54 and 0.88 of the width, across the mean line.
    const int y = int(std::lround(nomogram.y(nomogram.page.find<TGExFileReference>("RefNomogram")
                                                ->MeanAt(1, 7)) *
                                  px)) -
                  2 * px;
    for (double fraction : {0.2, 0.54, 0.88}) {
        const int x = int(std::lround(nomogram.axisX(fraction) * px));
        EXPECT_GT(countPixels(nomogram.image, QRect(x - 2, y, 5, 1), Qt::black), 0) << fraction;
    }
}

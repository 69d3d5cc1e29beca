// The grid of the 2-7 year chart on the page itself: labels and pens of the lines of its age,
// length, weight and head circumference scales, and where the value lines start or end.
// Expected ages are computed here from logarithms, not through the engine.
#include "BvcPageFixture.h"
#include "growthchart/engine/chart/GExScal.h"
#include "growthchart/pages/BvcPage2.h"

#include <cmath>

using namespace bvctest;

namespace {

using Page = BvcPage<TFormBvcPage2>;

struct Grid {
    Page page{Child{}};

    Grid() {
        for (auto* scale : page.manager().findChildren<TGExGenericScaleObject*>())
            scale->BuildLines();
    }
    TGExGenericScaleObject* scale(const char* name) const {
        return page.find<TGExGenericScaleObject>(name);
    }
    static const TScaleLine* line(const TGExGenericScaleObject* s, double value) {
        for (const auto& l : s->Lines())
            if (std::fabs(double(l->Value) - value) < 1e-6)
                return l.get();
        return nullptr;
    }
    // What the scale's drawing hook makes of a line: its ends (in the graph's millimetres,
    // from -1 and -2 when left alone), colour and style.
    struct Drawn {
        double x1, x2;
        TColor color;
        Qt::PenStyle style;
    };
    Drawn draw(const char* name, double value) const {
        const TGExGenericScaleObject* s = scale(name);
        const TScaleLine* l = line(s, value);
        EXPECT_NE(l, nullptr) << name << " " << value;
        Drawn d{-1, -2, clBlack, Qt::SolidLine};
        if (!l)
            return d;
        TGPointValue x1 = d.x1, x2 = d.x2;
        s->OnDrawLine(l->Value, 0, l->Level, x1, x2, d.color, d.style);
        d.x1 = double(x1), d.x2 = double(x2);
        return d;
    }
    // Where an age lies across the charts.
    double agePos(double years) const {
        const auto& conv = page.find<TGExGenericGraphObject>("GraphWeight")->ConvX();
        const double from = double(conv.ValueToPos(2)), to = double(conv.ValueToPos(7));
        return from + (to - from) * std::log((years + 0.731) / 2.731) / std::log(7.731 / 2.731);
    }
};

// The age at which the straight line through (a, av) and (b, bv), in logarithms of both
// coordinates, reaches the value v.
double logLine(double v, double av, double a, double bv, double b) {
    return std::exp(std::log(a) + (std::log(v) - std::log(av)) * (std::log(b) - std::log(a)) /
                                      (std::log(bv) - std::log(av)));
}

} // namespace

TEST(BvcPage2Grid, LabelsAndPensOfTheLines) {
    Grid grid;
    grid.page.paint(1); // lays the charts out
    const struct {
        const char* scale;
        double value;
        const char* text1;
        const char* text2;
        bool silver;
    } cases[] = {
        {"ScaleForX", 3, "3", "", false},
        {"ScaleForY_Top", 80, "80", "", false},     {"ScaleForY_Top", 82, "", "", true},
        {"ScaleForY_Top", 90, "90", "", false},     {"ScaleForY_Top", 126, "", "", true},
        {"ScaleForY_Bottom", 8, "8", "", false},    {"ScaleForY_Bottom", 12, "12", "12", false},
        {"ScaleForY_Bottom", 11, "", "", false},    {"ScaleForY_Bottom", 10.5, "", "", false},
        {"ScaleForY_Bottom", 22, "kg", "", false},  {"ScaleForY_Bottom", 24, "", "", false},
        {"ScaleForY_Bottom", 30, "", "30", false},  {"ScaleForY_Bottom", 40, "", "40", false},
        {"ScaleBackGForY_Hc", 45, "45", "", false}, {"ScaleBackGForY_Hc", 46, "", "", true},
        {"ScaleBackGForY_Hc", 56, "cm", "", true},
    };
    for (const auto& c : cases) {
        const TScaleLine* l = Grid::line(grid.scale(c.scale), c.value);
        ASSERT_NE(l, nullptr) << c.scale << " " << c.value;
        EXPECT_EQ(l->Text1(), QString::fromUtf8(c.text1)) << c.scale << " " << c.value;
        EXPECT_EQ(l->Text2(), QString::fromUtf8(c.text2)) << c.scale << " " << c.value;
        EXPECT_EQ(l->Pen.Color() == clSilver, c.silver) << c.scale << " " << c.value;
    }
    EXPECT_DOUBLE_EQ(double(Grid::line(grid.scale("ScaleForY_Bottom"), 22)->Move1), -17);
    // Length lines below 71 cm are dropped.
    EXPECT_EQ(Grid::line(grid.scale("ScaleForY_Top"), 70), nullptr);
}

TEST(BvcPage2Grid, WeightLinePens) {
    Grid grid;
    grid.page.paint(1);
    const struct {
        double value;
        TColor color;
        Qt::PenStyle style;
    } cases[] = {
        {28, clSilver, Qt::SolidLine}, {38, clSilver, Qt::SolidLine}, {22, clSilver, Qt::SolidLine},
        {8.5, clSilver, Qt::SolidLine}, {9, clBlack, Qt::SolidLine},  {30, clBlack, Qt::SolidLine},
        {12, clBlack, Qt::SolidLine},  {10.5, clSilver, Qt::NoPen},   {19.5, clSilver, Qt::NoPen},
        {21, clSilver, Qt::NoPen},
    };
    for (const auto& c : cases) {
        const auto d = grid.draw("ScaleForY_Bottom", c.value);
        EXPECT_EQ(d.color, c.color) << c.value;
        EXPECT_EQ(d.style, c.style) << c.value;
    }
}

TEST(BvcPage2Grid, ValueLinesStartAndEndAtAges) {
    Grid grid;
    grid.page.paint(1);
    const struct {
        const char* scale;
        double value;
        bool end; // else the start
        double av, a, bv, b;
    } cases[] = {
        {"ScaleForY_Top", 76, true, 71, 2.0, 80, 3.9},
        {"ScaleForY_Top", 80, true, 80, 3.9, 86, 5.7},
        {"ScaleForY_Top", 104, false, 100, 2.2, 108, 3.0},
        {"ScaleForY_Top", 130, false, 125, 5.0, 142, 6.82},
        {"ScaleForY_Bottom", 22, false, 20, 2.0, 24, 2.95},
        {"ScaleForY_Bottom", 40, false, 38, 6.5, 42, 7.0},
        {"ScaleBackGForY_Hc", 48, true, 46, 3.25, 50, 4.0},
    };
    for (const auto& c : cases) {
        const auto d = grid.draw(c.scale, c.value);
        const double expected = grid.agePos(logLine(c.value, c.av, c.a, c.bv, c.b));
        EXPECT_NEAR(c.end ? d.x2 : d.x1, expected, 1e-6) << c.scale << " " << c.value;
        EXPECT_EQ(c.end ? d.x1 : d.x2, c.end ? -1 : -2) << c.scale << " " << c.value;
    }
    // Lines outside every range keep both ends.
    const auto free = grid.draw("ScaleForY_Top", 96);
    EXPECT_EQ(free.x1, -1);
    EXPECT_EQ(free.x2, -2);
}

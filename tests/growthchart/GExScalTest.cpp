// Scales: the shared numeric helpers, value-to-millimetre conversion, line generation with its
// events and label format, validation and clients.
#include "growthchart/engine/chart/GExScal.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Each test in this fixture runs under the Swedish locale, so numeric labels use a decimal comma
// ("2,0"). TearDown restores the system locale so later tests are not affected.
struct SwedishLocale : ::testing::Test {
    void SetUp() override { qv::Locale::setCurrent(qv::Locale::swedish()); }
    void TearDown() override { qv::Locale::resetToSystem(); }
};

// Gathers the Value of each generated line in the scale's own order, converted to double so lists
// compare directly. A negative level, the default, keeps every level; otherwise only lines whose
// Level matches are kept.
QList<double> values(const TGExGenericScaleObject& scale, int level = -1) {
    QList<double> list;
    for (const auto& line : scale.Lines())
        if (level < 0 || line->Level == level)
            list.append(double(line->Value));
    return list;
}

// Gathers the Text1 label of each line, in the same order as values().
QStringList texts(const TGExGenericScaleObject& scale) {
    QStringList list;
    for (const auto& line : scale.Lines())
        list.append(line->Text1());
    return list;
}

} // namespace

TEST(ScaleNumbers, Interpolate2InItsFourModesAndBeyondThePoints) {
    struct Case {
        int mode;
        bool inverse;
        double v, expected;
    };
    // With b.x = e, ln x runs from 0 at a to 1 at b, so the log-x modes reduce to plain fractions.
    // sqrt(200) is the geometric midpoint of 10 and 20, which is halfway on a logarithmic y axis.
    // In the expectations, modes 0 and 2 interpolate linearly in x, and modes 1 and 3 in ln x.
    // Modes 2 and 3 give log-spaced y. Inverse maps a y back to its x.
    const TGPoint a{1, 10}, b{std::exp(1.0L), 20};
    const Case cases[] = {
        {0, false, 2, 10 + 10 / (std::exp(1.0) - 1)},
        {0, true, 15, 1 + (std::exp(1.0) - 1) / 2},
        {0, false, 0, 10 - 10 / (std::exp(1.0) - 1)}, // extrapolated below a
        {1, false, std::exp(0.5), 15},                // ln x: halfway
        {1, false, std::exp(2.0), 30},                // extrapolated above b
        {1, true, 15, std::exp(0.5)},
        {2, false, 1, 10},
        {2, false, (1 + std::exp(1.0)) / 2, std::sqrt(200.0)},
        {3, false, std::exp(0.5), std::sqrt(200.0)},
        {3, true, std::sqrt(200.0), std::exp(0.5)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(double(Interpolate2(c.mode, c.inverse, c.v, a, b)), c.expected, 1e-9)
            << "mode " << c.mode << " inverse " << c.inverse << " v " << c.v;
}

TEST(ScaleNumbers, CompareRoundAndExponent) {
    // The result is the sign of the third argument minus the second, and 0 when they differ by no
    // more than the tolerance. For example, 1.2 is 0.2 above 1, outside 0.1, so the result is 1.
    EXPECT_EQ(CompareWithin(0.1L, 1, 1.05L), 0);
    EXPECT_EQ(CompareWithin(0.1L, 1, 1.2L), 1);
    EXPECT_EQ(CompareWithin(0.1L, 1, 0.8L), -1);
    EXPECT_EQ(CompareWithin(0, 1, 1 + 1e-15L), 1); // no tolerance means 1e-18
    // A negative tolerance still reports equal values as equal.
    EXPECT_EQ(CompareWithin(-5, 1, 1), 0);

    // RoundTo rounds to the nearest multiple of the step: 1.25 / 0.5 = 2.5, which rounds to 3,
    // giving 1.5.
    EXPECT_EQ(RoundTo(0.5L, 1.25L), 1.5L); // half away from zero
    EXPECT_EQ(RoundTo(0.5L, -1.25L), -1.5L);
    // 40.9 / 2 = 20.45 rounds to 20, giving 40.
    EXPECT_EQ(RoundTo(2, 40.9L), 40);
    // 0.35 / 0.1 = 3.5 rounds to 4. The result is compared with 0.4 rounded to one decimal, the
    // decimals of the step, because 4 * 0.1 is not exactly 0.4 in binary.
    EXPECT_EQ(RoundTo(0.1L, 0.35L), roundDecimals(0.4L, 1));
    // 2 / 0.083333 is about 24.0002, which rounds to 24. The expected value is 24 steps rounded to
    // the step's six decimals.
    EXPECT_EQ(RoundTo(0.083333L, 2), roundDecimals(24 * 0.083333L, 6));

    // The expected exponent is floor(log10 |v|), with 0 for zero. -250 gives 2 because the sign is
    // ignored.
    const std::pair<double, int> exponents[] = {{0, 0},    {1, 0},      {9.99, 0}, {10, 1},
                                                {16, 1},   {0.5, -1},   {0.1, -1}, {0.099, -2},
                                                {-250, 2}, {1234567, 6}};
    for (const auto& [v, e] : exponents)
        EXPECT_EQ(DecimalExponent(v), e) << v;
}

TEST(ScaleNumbers, AutomaticMainStep) {
    // Every expected step is 1, 2, 2.5 or 5 times a power of ten. For these ranges, range / step
    // lands between 7.5 and 14, for example 16 / 2 = 8 and 0.35 / 0.025 = 14.
    const std::pair<double, double> steps[] = {{16, 2},    {5, 0.5},    {1.2, 0.1},   {1.5, 0.2},
                                               {2.5, 0.2}, {3.2, 0.25}, {4.1, 0.5},   {7.5, 1},
                                               {10, 1},    {80, 10},    {0.35, 0.025}};
    for (const auto& [range, step] : steps)
        EXPECT_NEAR(double(TGExCustomScales::AutoStep(range)), step, 1e-12) << range;
    // A NaN range is rejected with an Exception rather than producing a step.
    EXPECT_THROW(TGExCustomScales::AutoStep(std::nanl("")), Exception);
}

TEST(ScaleConverter, LinearAndLogarithmicAgeAxis) {
    TGPanel area;
    area.Width = 100;
    area.Height = 50;
    area.XMin = 0;
    area.XMax = 2;
    TGExUnitConv age;
    // Axis 0 with a logarithmic type and offset 0.731: per the expectations, position = Width *
    // ln((v + 0.731) / (XMin + 0.731)) / ln((XMax + 0.731) / (XMin + 0.731)). Adding the offset
    // lets the value 0 sit on a log axis.
    age.SetupArea(area, 0, TGExUnitConv::ctLogarithmic, 0.731L);
    EXPECT_NEAR(double(age.ValueToPos(0)), 0, 1e-12);
    EXPECT_NEAR(double(age.ValueToPos(2)), 100, 1e-12);
    // Worked example for value 1: ln(1.731 / 0.731) / ln(2.731 / 0.731) is about 0.862 / 1.318,
    // roughly 0.654, so the value lands near 65.4 mm.
    EXPECT_NEAR(double(age.ValueToPos(1)), 100 * std::log(1.731 / 0.731) / std::log(2.731 / 0.731),
                1e-9);
    EXPECT_NEAR(double(age.PosToValue(age.ValueToPos(1.3L))), 1.3, 1e-12);

    area.YMin = 2;
    area.YMax = 22;
    TGExUnitConv weight;
    // Axis 1 is vertical. YMin 2 is at the bottom (position 50) and YMax 22 is at the top
    // (position 0).
    weight.SetupArea(area, 1, TGExUnitConv::ctLinear, 0);
    EXPECT_EQ(weight.ValueToPos(2), 50); // values grow upwards
    EXPECT_EQ(weight.ValueToPos(22), 0);
    EXPECT_EQ(weight.ValueToPos(12), 25);
    // Position 40 mm from the top is 40 / 50 of the height down: 22 - 0.8 * 20 = 6.
    EXPECT_EQ(weight.PosToValue(40), 6);

    // A change after first use is seen: the factor is recomputed.
    weight.Setup(TGExUnitConv::ctLinear, 0, 10, 0, 100);
    // Values 0..10 span positions 0..100, so 5 maps to 50.
    EXPECT_EQ(weight.ValueToPos(5), 50);
    weight.Setup(7, 0, 10, 0, 100);
    // With type 7 the same value maps to 0.
    EXPECT_EQ(weight.ValueToPos(5), 0);
}

TEST_F(SwedishLocale, GestationalWeeksOneStepAboveTheMaximum) {
    TGExScaleObject scale;
    scale.setMax(40);
    scale.setMin(24);
    scale.setFirstGraduationValue(2);
    scale.setSecondGraduation(TGExScaleObject::sgNone);
    scale.setThirdGraduation(TGExScaleObject::sgNone);
    scale.BuildLines();
    // Lines run from the top value down, and the main lines reach one step (2) above the maximum
    // of 40, so 42 is the first line. With second and third graduation off, all ten lines are at
    // level 1.
    EXPECT_EQ(values(scale), (QList<double>{42, 40, 38, 36, 34, 32, 30, 28, 26, 24}));
    EXPECT_EQ(values(scale, 1).size(), 10);
    EXPECT_EQ(texts(scale).first(), "42");
    // Both labels of a line default to the same formatted value. Whole values have no decimals.
    EXPECT_EQ(scale.Lines().front()->Text2(), "42");
}

TEST_F(SwedishLocale, SecondLevelEveryFifthOfAStep) {
    TGExScaleObject scale;
    scale.setMax(20);
    scale.setMin(2);
    scale.setScaleType(TGExScaleObject::rtLogarithmic);
    scale.setFirstGraduationValue(1);
    scale.setSecondGraduation(TGExScaleObject::sgOneFifth);
    scale.setThirdGraduation(TGExScaleObject::sgNone);
    scale.BuildLines();
    const QList<double> second = values(scale, 2);
    // Main lines run from 2 to 21, one step above 20, which gives 19 intervals. A fifth of a step
    // (0.2) gives four second-level lines in each interval.
    ASSERT_EQ(second.size(), 4 * 19); // four between each pair of main lines, 2 to 21
    // Each second-level value must be a whole number of tenths that is even and not a multiple of
    // ten. That means only 0.2, 0.4, 0.6 and 0.8 past a main line.
    for (double v : second) {
        const double tenths = v * 10;
        EXPECT_NEAR(tenths, std::round(tenths), 1e-9) << v;
        EXPECT_NE(int(std::lround(tenths)) % 2, 1) << v;
        EXPECT_NE(int(std::lround(tenths)) % 10, 0) << v;
    }
    // Exact comparison with 2.2 works only because generated values are rounded to the step's
    // decimals.
    EXPECT_TRUE(values(scale).contains(2.2));
    EXPECT_FALSE(values(scale).contains(1.8)); // below the minimum
    // Labels share the widest decimals: 2 becomes "2,0".
    EXPECT_TRUE(texts(scale).contains("2,0"));
    EXPECT_TRUE(texts(scale).contains("2,2"));
}

TEST_F(SwedishLocale, ThirdLevelAndLabelFormatAcrossLevels) {
    TGExScaleObject scale;
    scale.setMax(1.5L);
    scale.setMin(0);
    scale.setFirstGraduationValue(0.5L);
    scale.setSecondGraduation(TGExScaleObject::sgNone);
    scale.setThirdGraduation(TGExScaleObject::sgNone);
    scale.BuildLines();
    // The main lines stop at 2, one step above 1.5. All labels take one decimal because 0.5 needs
    // one.
    EXPECT_EQ(texts(scale), (QStringList{"2,0", "1,5", "1,0", "0,5", "0,0"}));

    // Third setting without a second moves up; with both, thirds sit between seconds.
    scale.setThirdGraduation(TGExScaleObject::sgHalf);
    scale.BuildLines();
    // Without a second-level setting, the third setting (half) is applied at level 2, at halves of
    // the 0.5 step.
    EXPECT_EQ(values(scale, 2), (QList<double>{1.75, 1.25, 0.75, 0.25}));
    EXPECT_TRUE(values(scale, 3).isEmpty());
    scale.setSecondGraduation(TGExScaleObject::sgHalf);
    scale.BuildLines();
    // With both set, second-level lines are at 0.25 multiples. The third halves each of those
    // intervals, giving the eighths.
    EXPECT_EQ(values(scale, 3),
              (QList<double>{1.875, 1.625, 1.375, 1.125, 0.875, 0.625, 0.375, 0.125}));
    // Lines from all levels are merged into one list in descending value order.
    EXPECT_EQ(values(scale).mid(0, 4), (QList<double>{2, 1.875, 1.75, 1.625}));
    EXPECT_EQ(texts(scale).mid(0, 2), (QStringList{"2,000", "1,875"}));
}

TEST_F(SwedishLocale, CustomizeDropsLevelThreeAndAddLinesCompletes) {
    TGExScaleObject scale;
    scale.setMax(2);
    scale.setMin(0);
    scale.setFirstGraduationValue(1);
    scale.setSecondGraduation(TGExScaleObject::sgOneFifth);
    scale.setThirdGraduation(TGExScaleObject::sgHalf);
    scale.BuildLines();
    const QList<double> main = values(scale, 1), second = values(scale, 2);
    ASSERT_FALSE(values(scale, 3).isEmpty());

    // The customise handler sees each built line and may drop it by clearing keep. Level 3 goes
    // entirely, 1 gets a new Text1, and 2 is dropped because its pen colour becomes clNone.
    scale.OnCustomizeLines = [](QObject*, TScaleLine*& line, bool& keep) {
        keep = line->Level != 3;
        if (line->Value == 1)
            line->setText1("ett år");
        if (line->Value == 2)
            line->Pen.setColor(clNone); // an invisible line is dropped too
    };
    TScaleLine* existing = nullptr;
    TScaleLine* added = nullptr;
    // The add handler receives a lookup and an adder. 1.2 is an existing second-level line (a
    // fifth of the step of 1). 2.5 is not, since the seconds between 2 and 3 are 2.2, 2.4, 2.6 and
    // 2.8, so it is added.
    scale.OnAddLines = [&](QObject*, TLineExistProc lineExist, TAddLineProc addLine) {
        existing = lineExist(1.2L);
        if (!lineExist(2.5L))
            added = addLine(2.5L);
    };
    scale.BuildLines();
    EXPECT_TRUE(values(scale, 3).isEmpty());
    EXPECT_EQ(values(scale, 2), second);
    QList<double> mainWithout2 = main;
    mainWithout2.removeAll(2.0);
    EXPECT_EQ(values(scale, 1), mainWithout2);
    ASSERT_NE(existing, nullptr);
    // The line found for 1.2 holds the rounded value, so it is compared after rounding to two
    // decimals.
    EXPECT_EQ(existing->Value, roundDecimals(1.2L, 2));
    ASSERT_NE(added, nullptr);
    // A line added through the handler gets level 0, outside the generated levels 1 to 3.
    EXPECT_EQ(added->Level, 0);
    EXPECT_EQ(added->Text1(), "2,5");
    EXPECT_EQ(scale.LineGenerator().LineExist(1)->Text1(), "ett år");
    // Text2 keeps the formatted number after Text1 was replaced in the customise handler.
    EXPECT_EQ(scale.LineGenerator().LineExist(1)->Text2(), "1,0");
}

TEST(ScaleObject, LineAlignmentsFollowTheOrientation) {
    TGExScaleObject scale;
    scale.setMax(2);
    scale.BuildLines();
    // With the default orientation both labels are centred. Switching to horizontal changes them
    // on the next BuildLines.
    EXPECT_EQ(scale.Lines().front()->Align1, taCenter);
    EXPECT_EQ(scale.Lines().front()->Align2, taCenter);
    scale.setOrientation(TGExScaleObject::rdHoriz);
    scale.BuildLines();
    EXPECT_EQ(scale.Lines().front()->Align1, taRightJustify);
    EXPECT_EQ(scale.Lines().front()->Align2, taLeftJustify);
    EXPECT_EQ(scale.Lines().front()->X1, TScaleLine::notSet);
}

TEST(ScaleObject, ValidationKeepsThePreviousValues) {
    // Returns the message of the EExtentedGraphObject thrown by f, or an empty string when nothing
    // is thrown.
    auto message = [](const std::function<void()>& f) -> QString {
        try {
            f();
        } catch (const EExtentedGraphObject& e) {
            return e.message();
        }
        return {};
    };
    const QString logMessage = "Value for logarithmic scale could not be less or equal to zero !!!";
    TGExScaleObject scale;
    scale.setMax(2);
    scale.setLogValueOffset(0.731L);
    scale.setScaleType(TGExScaleObject::rtLogarithmic);
    // With offset 0.731, a minimum of -1 is refused and the previous minimum of 0 is kept.
    EXPECT_EQ(message([&] { scale.setMin(-1); }), logMessage);
    EXPECT_EQ(scale.Min(), 0);
    // An offset of 0 is refused too with the minimum at 0. After the offset is raised to 2 below,
    // -1 is accepted: -1 + 2 is positive.
    EXPECT_EQ(message([&] { scale.setLogValueOffset(0); }), logMessage);
    EXPECT_EQ(scale.LogValueOffset(), 0.731L);
    scale.setLogValueOffset(2);
    EXPECT_EQ(message([&] { scale.setMin(-1); }), "");
    EXPECT_EQ(scale.Min(), -1);
    EXPECT_EQ(message([&] { scale.setMax(-1); }), "Min and Max value should be different");
    // A zero first graduation is refused and the mode stays mgAuto. Setting a nonzero value
    // switches the mode to mgFixed.
    EXPECT_EQ(message([&] { scale.setFirstGraduationValue(0); }),
              "First graduation value should not be equal to zero.");
    EXPECT_EQ(scale.FirstGraduation(), TGExScaleObject::mgAuto);
    scale.setFirstGraduationValue(0.25L);
    EXPECT_EQ(scale.FirstGraduation(), TGExScaleObject::mgFixed);

    TGExScaleObject linear;
    linear.setMin(-5);
    // Changing the type is validated against the current minimum as well, and a refused change
    // keeps rtLinear.
    EXPECT_EQ(message([&] { linear.setScaleType(TGExScaleObject::rtLogarithmic); }), logMessage);
    EXPECT_EQ(linear.ScaleType(), TGExScaleObject::rtLinear);
}

TEST(ScaleObject, ClientsAndLinkedScales) {
    TGExManager manager;
    auto* scale = new TGExScaleObject(&manager);
    try {
        // Only graph objects and linked scales may be clients of a scale, so a plain visual object
        // makes AddClient throw.
        scale->AddClient(new TGExVisualObject(&manager));
        FAIL() << "a plain visual object was accepted";
    } catch (const EExtentedGraphObject& e) {
        EXPECT_EQ(e.message(), "TGExGenericScaleObject accept onlyTGExGenericGraphObject "
                               "orTGExLinkedScaleObject object");
    }
    auto* graph = new TGExGraphObject(&manager);
    graph->SetBoundsMM({0, 0, 110, 60}); // data area 100 x 50
    scale->setMax(10);
    graph->setScalingX(scale);
    EXPECT_EQ(graph->Panel().XMax, 10);
    scale->setMax(20);
    EXPECT_EQ(graph->Panel().XMax, 20); // clients follow the scale
    // With the range 0..20 over the 100 mm data area, 10 lands at 50 mm.
    EXPECT_EQ(graph->ConvX().ValueToPos(10), 50);

    auto* child = new TGExGraphObject(graph);
    child->setAlign(TGExVisualObject::gaNone);
    child->SetBoundsMM({20, 0, 70, 50}); // data area 25 .. 65 mm of the parent's
    child->setObjectName("Vikt");
    // Using the parent's scale creates a linked scale named after the child plus "_XLinkedScale"
    // and owned by the manager.
    child->setScalingXUseParent(true);
    auto* linked = qobject_cast<TGExLinkedScaleObject*>(child->ScalingX());
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->objectName(), "Vikt_XLinkedScale");
    EXPECT_EQ(linked->parent(), &manager);
    // The linked range is the part of the parent's range under the child's data area: 20 * 25 /
    // 100 = 5 and 20 * 65 / 100 = 13.
    EXPECT_NEAR(double(linked->Min()), 5, 1e-12);
    EXPECT_NEAR(double(linked->Max()), 13, 1e-12);
    EXPECT_EQ(linked->FirstGraduationValue(), scale->FirstGraduationValue());
    // The child's converter places a value where the parent's does.
    EXPECT_NEAR(double(child->ConvX().ValueToPos(9) + child->Panel().Left),
                double(graph->ConvX().ValueToPos(9)), 1e-9);
    scale->setMin(4);
    // The linked range follows the parent's scale: the range is now 4..20, a width of 16, so the
    // new minimum is 4 + 16 * 0.25 = 8.
    EXPECT_NEAR(double(linked->Min()), 4 + 16 * 25 / 100.0, 1e-12);

    auto* other = new TGExGraphObject(&manager);
    try {
        // A linked scale serves exactly one graph, so a second client is refused.
        linked->AddClient(other);
        FAIL() << "a linked scale served two graphs";
    } catch (const EExtentedGraphObject& e) {
        EXPECT_EQ(e.message(), "TGExLinkedScaleObject accept onlyone TGExGenericGraphObject");
    }
    try {
        // A graph owned directly by the manager has no parent graph whose scale it could use.
        other->setScalingXUseParent(true);
        FAIL() << "a top graph used a parent's scale";
    } catch (const EExtentedGraphObject& e) {
        EXPECT_EQ(e.message(), "Owner of  is not a TGExGenericGraphObject");
    }

    const QPointer<TGExLinkedScaleObject> guard(linked);
    // Switching use-parent off deletes the linked scale, as the QPointer shows, and leaves the
    // child without an X scale.
    child->setScalingXUseParent(false);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(child->ScalingX(), nullptr);
    delete scale;
    EXPECT_EQ(graph->ScalingX(), nullptr); // a scale going away detaches
}

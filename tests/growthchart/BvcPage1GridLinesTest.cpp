// The grid rules of the 0-2 year chart's eight scales: which lines exist, their pens, labels,
// label offsets and fonts, and the ends the drawing hooks give chosen lines.
#include "BvcPage1GridFixture.h"

using namespace bvcgrid;

namespace {

// Sentinel pen: expectLines compares it as clBlack, the fixture's default; for rows that must not
// exist the pen is never read.
constexpr TColor keep = -1; // the pen the definition gives (black in the fixture)

// One expected line: value is matched within 1e-6 by GridPage::line; pen and both labels are
// checked only when exists is true.
struct Expected {
    double value;
    bool exists;
    TColor pen;
    const char *text1, *text2;
};

// Checks each case in turn; an ASSERT failure returns from this helper, so the remaining cases of
// that call are skipped while the calling test goes on. The labels are compared after decoding the
// case's texts as UTF-8.
void expectLines(const TGExScaleObject* s, std::initializer_list<Expected> cases) {
    for (const Expected& c : cases) {
        const TScaleLine* l = GridPage::line(s, c.value);
        ASSERT_EQ(l != nullptr, c.exists) << qPrintable(s->objectName()) << " " << c.value;
        if (!l)
            continue;
        EXPECT_EQ(l->Pen.Color(), c.pen == keep ? clBlack : c.pen)
            << qPrintable(s->objectName()) << " " << c.value;
        EXPECT_EQ(l->Text1(), QString::fromUtf8(c.text1))
            << qPrintable(s->objectName()) << " " << c.value;
        EXPECT_EQ(l->Text2(), QString::fromUtf8(c.text2))
            << qPrintable(s->objectName()) << " " << c.value;
    }
}

// True when the font's style carries the bold flag.
bool bold(const TGraphFont& f) {
    return f.Style().testFlag(TGraphFont::fsBold);
}

} // namespace

// The axis counts in years with a step of 0.083333, so month n lies at n * 0.083333 and half a
// month at 0.0416665. Months 13, 14, 20 and 23 have no line, and 25 months, past the axis maximum
// of 2, keeps a line with no labels.
TEST_F(GridPage, AgeLinesByMonth) {
    const double month = 0.083333;
    expectLines(age, {
                         {0, true, keep, "F", ""},
                         {0.0416665, true, clSilver, "", ""}, // half a month
                         {month, true, clSilver, "1", ""},
                         {0.1249995, true, clSilver, "", ""}, // one and a half
                         {2 * month, true, clSilver, "2", ""},
                         {3 * month, true, keep, "3", ""},
                         {11 * month, true, clSilver, "11", ""},
                         {12 * month, true, keep, "12", ""},
                         {13 * month, false, keep, "", ""},
                         {14 * month, false, keep, "", ""},
                         {15 * month, true, clSilver, "15", ""},
                         {18 * month, true, keep, "18", ""},
                         {20 * month, false, keep, "", ""},
                         {21 * month, true, clSilver, "21", ""},
                         {23 * month, false, keep, "", ""},
                         {24 * month, true, keep, "24", ""},
                         {25 * month, true, keep, "", ""}, // one step above the axis
                     });
    // Every built line, the one past the axis included, must carry bold first and second fonts.
    for (const auto& l : age->Lines())
        EXPECT_TRUE(bold(l->Font1) && bold(l->Font2)) << double(l->Value);
}

// The 25 and 26 cm lines are absent; the first line is at 27 cm, and the unit label moves between
// the second text at 42 and 56 and the first text at 46.
TEST_F(GridPage, HeadCircumferenceLines) {
    expectLines(headScale, {
                               {25, false, keep, "", ""},
                               {26, false, keep, "", ""},
                               {27, true, clSilver, "", ""},
                               {30, true, clBlack, "30", ""},
                               {40, true, clBlack, "40", ""},
                               {41, true, clSilver, "", ""},
                               {42, true, clSilver, "", "cm"},
                               {45, true, clBlack, "45", "45"},
                               {46, true, clSilver, "cm", ""},
                               {50, true, clBlack, "", "50"},
                               {55, true, clBlack, "", "55"},
                               {56, true, clSilver, "", "cm"},
                               {57, true, clSilver, "", ""},
                           });
    // Offsets are compared exactly against long double literals, so the hooks must store these
    // values unrounded.
    const TScaleLine* cm = line(headScale, 42);
    EXPECT_EQ(cm->Move1, 0.6L);
    EXPECT_EQ(cm->Move2, 11.5L);
    // The 30 cm line's second label is shifted by -0.6 and its pen stays solid.
    EXPECT_EQ(line(headScale, 30)->Move2, -0.6L);
    EXPECT_EQ(line(headScale, 30)->Pen.Style(), Qt::SolidLine);
    EXPECT_TRUE(bold(line(headScale, 50)->Font1) && bold(line(headScale, 50)->Font2));
}

// With a step of 10 and one-fifth sub-graduations the lines fall every 2 cm. The 110 line, past
// the maximum of 100, exists and carries the "cm" label.
TEST_F(GridPage, LengthLines) {
    expectLines(lengthScale, {
                                 {30, true, clSilver, "", ""},
                                 {44, true, clSilver, "", ""},
                                 {46, true, clSilver, "46", ""},
                                 {50, true, clBlack, "50", ""},
                                 {54, true, clSilver, "54", ""},
                                 {58, true, clSilver, "58", ""},
                                 {60, true, clBlack, "60", ""},
                                 {62, true, clSilver, "cm", ""},
                                 {64, true, clSilver, "", ""},
                                 {68, true, clSilver, "", "kg"},
                                 {80, true, clBlack, "80", "80"},
                                 {90, true, clBlack, "90", "90"},
                                 {100, true, clBlack, "", "100"},
                                 {110, true, clSilver, "", "cm"},
                             });
    // Up to 45 cm the lines are there but drawn with nothing.
    for (double v : {30.0, 44.0})
        EXPECT_EQ(line(lengthScale, v)->Pen.Style(), Qt::NoPen) << v;
    // From 46 cm on, the pen becomes solid again.
    EXPECT_EQ(line(lengthScale, 46)->Pen.Style(), Qt::SolidLine);
    // Each row is a value with its expected Move1 and Move2.
    const std::tuple<double, long double, long double> moves[] = {
        {46, 0.5L, -0.5L}, {62, 0.65L, -0.5L}, {68, 0.5L, 22.75L}, {110, 0.65L, -0.5L}};
    for (const auto& [v, move1, move2] : moves) {
        EXPECT_EQ(line(lengthScale, v)->Move1, move1) << v;
        EXPECT_EQ(line(lengthScale, v)->Move2, move2) << v;
    }
}

// 1.89225 lies below the 2 kg minimum yet has a black line with no labels. Below 7 kg the lines
// fall every 0.2 kg; above it, every 0.5 kg, so 7.2 and 10.5 are absent.
TEST_F(GridPage, WeightLines) {
    expectLines(weightScale, {
                                 {1.89225, true, clBlack, "", ""},
                                 {2, true, clBlack, "2", ""},
                                 {2.1, false, keep, "", ""}, // third level up to 7 kg
                                 {2.2, true, clSilver, "", ""},
                                 {3, true, clBlack, "3", "3"},
                                 {5.4, true, clSilver, "kg", ""},
                                 {6.8, true, clSilver, "", ""},
                                 {7, true, clBlack, "7", "7"},
                                 {7.2, false, keep, "", ""}, // second level above 7 kg
                                 {7.5, true, clSilver, "", ""},
                                 {9.5, true, clSilver, "", ""},
                                 {10, true, clBlack, "10", "10"},
                                 {10.5, false, keep, "", ""},
                                 {11, true, clSilver, "", ""},
                                 {12, true, clBlack, "", "12"},
                                 {20, true, clBlack, "", "20"},
                             });
    // The "kg" label at 5.4 is moved 2.25 to the left.
    EXPECT_EQ(line(weightScale, 5.4)->Move1, -2.25L);
    EXPECT_EQ(line(weightScale, 5.4)->Move2, -0.5L);
    EXPECT_EQ(line(weightScale, 3)->Move1, 0.5L);
    EXPECT_TRUE(bold(line(weightScale, 12)->Font2));
}

// The weeks axis is linear, from 24 to 40 in steps of 2.
TEST_F(GridPage, PrematureChartLines) {
    // Not the line one step above the axis, which would stand in the margin.
    expectLines(
        weeks, {{24, true, keep, "24", ""}, {40, true, keep, "40", ""}, {42, false, keep, "", ""}});
    // The 30 week label is offset by 1.25.
    EXPECT_EQ(line(weeks, 30)->Move1, 1.25L);
    // The 5 kg line is labelled "30" and "SD", not with its own value; between whole kilograms the
    // lines fall every 0.2 kg.
    expectLines(leftWeight, {
                                {0, true, keep, "0", ""},
                                {2.4, true, clSilver, "", ""},
                                {4, true, keep, "4", ""},
                                {5, true, keep, "30", "SD"},
                            });
    expectLines(leftLength, {
                                {30, false, keep, "", ""},
                                {31, true, clSilver, "", ""},
                                {35, true, keep, "35", ""},
                                {50, true, keep, "50", ""},
                                {55, true, keep, "", ""},
                                {57, true, clSilver, "", "SD"},
                                {60, true, keep, "", ""},
                            });
    expectLines(leftHead, {
                              {19, false, keep, "", ""},
                              {20, true, keep, "20", ""},
                              {21, true, clSilver, "", ""},
                              {40, true, keep, "40", "SD"},
                              {41, true, clSilver, "", ""},
                          });
    // All three lines labelled "SD" share a second font of size 7 and a second offset of -0.5.
    for (const TScaleLine* sd : {line(leftWeight, 5), line(leftLength, 57), line(leftHead, 40)}) {
        EXPECT_EQ(sd->Font2.Size(), 7);
        EXPECT_EQ(sd->Move2, -0.5L);
    }
}

// Expected ends are in mm along the age axis: agePos of an age in months, or logLine between two
// (value, months) points in log-log space. Example: 42 cm ends at the age on the line from (40 cm,
// 14.5 months) to (43 cm, 24 months). A 0,0 pair means a line drawn nowhere; 47 cm starts at a
// plain 33 mm.
TEST_F(GridPage, ValueLinesEndAndStartAtTheirRulesAges) {
    struct Case {
        // A pointer to a fixture member, so one table can cover three scales.
        TGExScaleObject* GridPage::*scale;
        double value, x1, x2;
    };
    // The full width is the x2 that ends() starts from on a horizontal scale.
    const double full = chartWidth;
    const Case cases[] = {
        {&GridPage::headScale, 27, 0, agePos(0.01)},
        {&GridPage::headScale, 30, 0, agePos(1.25)},
        {&GridPage::headScale, 33, 0, agePos(logLine(33, 30, 1.75, 35, 7))},
        {&GridPage::headScale, 35, 0, agePos(7)},
        {&GridPage::headScale, 42, 0, agePos(logLine(42, 40, 14.5, 43, 24))},
        {&GridPage::headScale, 44, 0, full},
        {&GridPage::headScale, 47, 33, full},
        {&GridPage::headScale, 49, agePos(logLine(49, 46, 4, 50, 8)), full},
        {&GridPage::headScale, 52, agePos(12), full}, // not the 14 months of the next range
        {&GridPage::headScale, 55, agePos(logLine(55, 52, 14, 57, 24)), full},
        {&GridPage::lengthScale, 44, 0, 0},
        {&GridPage::lengthScale, 46, 0, agePos(0.75)},
        {&GridPage::lengthScale, 50, 0, agePos(logLine(50, 48, 1.25, 52, 2.5))},
        {&GridPage::lengthScale, 60, 0, agePos(7.5)},
        {&GridPage::lengthScale, 66, agePos(logLine(66, 64, 0.5, 70, 2.85)),
         agePos(logLine(66, 62, 9.5, 70, 21))},
        {&GridPage::lengthScale, 70, agePos(2.85), agePos(21)},
        {&GridPage::lengthScale, 84, agePos(logLine(84, 80, 7.9, 90, 15.35)), full},
        {&GridPage::lengthScale, 100, agePos(22.7), full},
        {&GridPage::lengthScale, 110, 0, 0},
        {&GridPage::weightScale, 1.89225, 0, full},
        {&GridPage::weightScale, 2, 0, agePos(0.25)},
        {&GridPage::weightScale, 3.4, 0, agePos(logLine(3.4, 3, 2.5, 4, 5.5))},
        {&GridPage::weightScale, 5.4, agePos(0.25), agePos(logLine(5.4, 5, 11, 6, 20))},
        {&GridPage::weightScale, 6.2, agePos(logLine(6.2, 6, 0.75, 7, 1.7)),
         agePos(logLine(6.2, 6, 20, 6.4, 24))},
        {&GridPage::weightScale, 6.4, agePos(logLine(6.4, 6, 0.75, 7, 1.7)), agePos(24)},
        {&GridPage::weightScale, 9.5, agePos(logLine(9.5, 9, 3.2, 10, 4.4)), full},
        {&GridPage::weightScale, 15, agePos(logLine(15, 14, 9.9, 16, 13.5)), full},
        {&GridPage::weightScale, 20, agePos(22), full},
    };
    // this->*c.scale picks the scale from this test's own fixture instance.
    for (const Case& c : cases) {
        const auto [x1, x2] = ends(this->*c.scale, c.value);
        EXPECT_NEAR(x1, c.x1, 1e-6) << qPrintable((this->*c.scale)->objectName()) << " " << c.value;
        EXPECT_NEAR(x2, c.x2, 1e-6) << qPrintable((this->*c.scale)->objectName()) << " " << c.value;
    }
}

// On the age scale the ends run down the container: x1 must move to the head circumference line's
// height, and x2 must keep its default.
TEST_F(GridPage, AgeLinesStartOnTheHeadCircumferenceGrid) {
    struct Case {
        double value, cm;
    };
    // Turns a month index into the axis value in years.
    auto at = [](int month) {
        return month * 0.083333;
    };
    // The line's own age in months: a month of the axis is 0.999996 of a calendar month.
    auto m = [&](int month) {
        // 12 * 0.083333 = 0.999996, so month 6 becomes 5.999976 months in the rule's ranges.
        return at(month) * 12;
    };
    // Month 4 lies on the border of the first two ranges, and the expected value takes the later
    // range's line from 45.3 to 48 cm. At month 2 the value stays flat at 45.3.
    const Case cases[] = {
        {0, 45.3},
        {0.0416665, 45.3},
        {at(2), 45.3},
        {at(4), logLine(m(4), 4, 45.3, 8, 48)}, // the later range holds 4 months too
        {at(6), logLine(m(6), 4, 45.3, 8, 48)},
        {at(8), logLine(m(8), 8, 48, 12, 51)},
        {at(15), logLine(m(15), 12, 51, 22, 55)},
        {at(21), logLine(m(21), 12, 51, 22, 55)},
        {at(24), logLine(m(24), 22, 55, 24, 56.5)},
    };
    // Each case maps a circumference in cm to mm from the top with headPos.
    for (const Case& c : cases) {
        const auto [x1, x2] = ends(age, c.value);
        EXPECT_NEAR(x1, headPos(c.cm), 1e-6) << c.value;
        // x2 is compared exactly, since no hook changes it.
        EXPECT_EQ(x2, containerHeight) << c.value;
    }
    // The line one step above the axis has no rule and keeps its ends.
    EXPECT_EQ(ends(age, at(25)), std::make_pair(0.0, containerHeight));
}

// Readouts of measurements: SD scores against the shipped growth references, velocities between
// visits, and the flags for implausible values.
#include "growthchart/app/YCurveReadouts.h"
#include "growthchart/app/YMeasurementReadout.h"
#include "growthchart/engine/refs/GExLmsRef.h"
#include "growthchart/engine/refs/GExRefsFile.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

using namespace ymra;

namespace {

ReadoutReference shippedReference(const char* record, int group) {
    // Static, so the reference file is loaded once and shared by every call in the run.
    static std::shared_ptr<TCachedRefsFileContainer> bvc =
        GetCachedRefsFile(QString(QV_BIN_DIR) + "/GrowthChartSEBvc.ref");
    // A record that is not found makes the cast yield null; the test then fails, and an empty name
    // and text are returned instead of dereferencing it.
    auto* c = dynamic_cast<TMedicalReferenceContainer*>(bvc->Find(2, record));
    EXPECT_NE(c, nullptr) << record;
    return {c, group, c ? c->Name : QString(), c ? c->Text3 : QString()};
}

// A reference whose SD score is easy by hand: L 1, M 10, S 0.1 gives z = v - 10 for ages 0-5.
struct SimpleReference {
    TLmsReferenceContainer c;
    // With L 1, M 10 and S 0.1 the LMS score is ((v / 10) - 1) / 0.1, which is v - 10; rows at
    // ages 0 and 5 share the same values, so every age in between scores alike.
    SimpleReference() {
        c.Name = "Simple";
        c.Text3 = "Test 2020 (0-5 y)";
        c.AddRow(0, 1, 10, 0.1, 1, 10, 0.1);
        c.AddRow(5, 1, 10, 0.1, 1, 10, 0.1);
    }
    ReadoutReference ref() const { return {&c, 0, c.Name, c.Text3}; }
};

const QDate birth(2024, 1, 1);

// Age in years is days since birth over 365.25; e.g. 2024-06-01 is 152 days, about 0.42 years.
MeasurementSample at(const QDate& date, double value) {
    return {nullptr, date, birth.daysTo(date) / 365.25, value};
}

class Readouts : public ::testing::Test {
protected:
    void SetUp() override { qv::Locale::setCurrent(qv::Locale::swedish()); }
    void TearDown() override { qv::Locale::resetToSystem(); }
};

} // namespace

// Published WHO 2006 values: the measurement at -2 and +2 SD scores about -2 and +2.
TEST_F(Readouts, SdScoresMatchThePublishedWhoTables) {
    struct Case {
        const char* record;
        int group;
        double age, value, sds;
    } cases[] = {
        {"ZEB-WLG", 0, 1, 7.7, -2}, {"ZEB-WLG", 0, 1, 12.0, 2},   // boys' weight, 12 months
        {"ZEB-WLG", 1, 1, 7.0, -2}, {"ZEB-WLG", 1, 1, 11.5, 2},   // girls' weight, 12 months
        {"ZEB-H", 0, 1.5, 76.9, -2}, {"ZEB-H", 0, 1.5, 87.7, 2},  // boys' length, 18 months
        {"Zeb-hc", 1, 0, 33.9, 0},                                // girls' head at birth
    };
    for (const Case& c : cases) {
        const ReadoutReference ref = shippedReference(c.record, c.group);
        // The sample gives its age directly, so neither a visit date nor a birth date is needed
        // for scoring.
        const std::vector<Readout> r =
            computeReadouts({{nullptr, QDate(), c.age, c.value}}, "x", ref, QDate());
        ASSERT_EQ(r[0].sdsState, SdsState::Scored) << c.record;
        EXPECT_NEAR(r[0].sds, c.sds, 0.1) << c.record << " " << c.value;
        EXPECT_EQ(r[0].record, ref.record);
    }
    // Head circumference has no open table beyond 5 years, and the curve may have no reference.
    const auto hc = computeReadouts({{nullptr, QDate(), 6, 52}}, "HeadCirc",
                                    shippedReference("Zeb-hc", 0), QDate());
    // Age 6 is beyond the head circumference table, so no score is given and no flag is raised.
    EXPECT_EQ(hc[0].sdsState, SdsState::OutsideAgeRange);
    EXPECT_EQ(hc[0].flags, 0);
    EXPECT_EQ(computeReadouts({at(QDate(2024, 6, 1), 7)}, "Weight", std::nullopt, birth)[0].sdsState,
              SdsState::NoReference);
}

TEST_F(Readouts, TheCitationIsThePartOfTheTableTheAgeFallsIn) {
    // The part whose range in parentheses contains the age is returned without the range; a text
    // with no range is returned whole.
    const QString source = "WHO 2006 (0-5 y), WHO 2007 (5-10 y), CDC 2000 (10-20 y)";
    EXPECT_EQ(sourceAtAge(source, 0.5), "WHO 2006");
    EXPECT_EQ(sourceAtAge(source, 7), "WHO 2007");
    EXPECT_EQ(sourceAtAge(source, 15), "CDC 2000");
    // A comma inside the parentheses does not split the parts.
    EXPECT_EQ(sourceAtAge("WHO 2006 (0-5 y, length to 2 y), WHO 2007 (5-19 y)", 1), "WHO 2006");
    EXPECT_EQ(sourceAtAge("Klinikens egen tabell", 3), "Klinikens egen tabell");
}

// Hand computed: 3 kg over 184 days is 3 / 184 * 365.25 = 5.955 kg/year; 2 cm of head over
// 61 days under 2 years is 2 / 61 * 30.4375 = 0.998 cm/month.
TEST_F(Readouts, VelocitySinceThePreviousMeasurementOfAtLeastFourWeeks) {
    // The samples are out of date order; the velocity compares each one with the one just before
    // it by date.
    const auto weight = computeReadouts(
        {at(QDate(2024, 9, 1), 8.0), at(QDate(2024, 3, 1), 5.0), at(QDate(2024, 9, 20), 8.2)},
        "Weight", std::nullopt, birth);
    EXPECT_FALSE(weight[1].velocity); // the first visit by date, though listed second
    ASSERT_TRUE(weight[0].velocity);
    EXPECT_NEAR(*weight[0].velocity, 3.0 / 184 * 365.25, 1e-9);
    EXPECT_EQ(velocityUnit(MeasureKind::Weight, 1), "kg/year");
    // Although 2024-03-01 is more than four weeks back, only the nearest earlier sample counts,
    // and it is just 19 days before.
    EXPECT_FALSE(weight[2].velocity); // 19 days after the previous visit

    const auto hc = computeReadouts({at(QDate(2024, 3, 1), 38), at(QDate(2024, 5, 1), 40)},
                                    "HeadCirc", std::nullopt, birth);
    ASSERT_TRUE(hc[1].velocity);
    // 2024-03-01 to 2024-05-01 is 31 + 30 = 61 days, and 30.4375 is 365.25 / 12.
    EXPECT_NEAR(*hc[1].velocity, 2.0 / 61 * 30.4375, 1e-9);
    // Over 2 years head circumference has no velocity; height is per year.
    const auto older = computeReadouts({at(QDate(2026, 3, 1), 49), at(QDate(2026, 9, 1), 49.5)},
                                       "HeadCirc", std::nullopt, birth);
    // Born 2024-01-01, the child is past 2 years on both dates.
    EXPECT_FALSE(older[1].velocity);
    const auto height = computeReadouts({at(QDate(2026, 3, 1), 90), at(QDate(2027, 3, 1), 98)},
                                        "Height", std::nullopt, birth);
    ASSERT_TRUE(height[1].velocity);
    // 2026-03-01 to 2027-03-01 is 365 days, as neither year's February has 29 days.
    EXPECT_NEAR(*height[1].velocity, 8.0 / 365 * 365.25, 1e-9);
}

TEST_F(Readouts, EachFlagRuleTripsOnlyPastItsLimit) {
    // With z = v - 10, weight 15.1 scores +5.1 and 14.9 scores +4.9, putting the extreme limit
    // between them.
    SimpleReference simple;
    struct Case {
        const char* name;
        const char* field;
        std::vector<MeasurementSample> samples;
        int lastFlags;
    } cases[] = {
        {"SD +5.1", "Weight", {at(QDate(2024, 6, 1), 15.1)}, FlagExtremeSds},
        {"SD -5.1", "Weight", {at(QDate(2024, 6, 1), 4.9)}, FlagExtremeSds},
        {"SD +4.9", "Weight", {at(QDate(2024, 6, 1), 14.9)}, 0},
        {"1.5 cm shorter", "Height",
         {at(QDate(2024, 6, 1), 10.5), at(QDate(2024, 8, 1), 11.5), at(QDate(2024, 9, 1), 10)},
         FlagHeightDecrease},
        {"0.8 cm shorter", "Height", {at(QDate(2024, 6, 1), 10.8), at(QDate(2024, 9, 1), 10)}, 0},
        {"same day", "Height", {at(QDate(2024, 9, 1), 12), at(QDate(2024, 9, 1), 10)}, 0},
        {"weight may fall", "Weight", {at(QDate(2024, 6, 1), 12), at(QDate(2024, 9, 1), 10)}, 0},
        {"before birth", "Weight", {at(QDate(2023, 12, 31), 10)}, FlagBeforeBirth},
        {"on the birth date", "Weight", {at(birth, 10)}, 0},
    };
    for (const Case& c : cases) {
        const auto r = computeReadouts(c.samples, c.field, simple.ref(), birth);
        // Only the last readout's flags are compared, since that is the sample each rule case is
        // built around.
        EXPECT_EQ(r.back().flags, c.lastFlags) << c.name;
    }
}

TEST_F(Readouts, TheCheckLineNamesTheFlaggedVisitsOnce) {
    SimpleReference simple;
    // 16.2 scores +6.2 and is flagged, while 9 scores -1 and is not.
    std::vector<Readout> r = computeReadouts({at(QDate(2026, 5, 1), 16.2), at(QDate(2026, 6, 1), 9)},
                                             "Weight", simple.ref(), birth);
    EXPECT_EQ(checkLine(r), "Kontrollera: vikt 2026-05-01 (+6,2 SD)");
    // The repeated readout is named only once in the line, and the height before birth is named
    // with its reason instead of a score.
    r.push_back(r.front()); // the same visit plotted at corrected age too
    const auto before = computeReadouts({at(QDate(2023, 5, 1), 11)}, "Height", simple.ref(), birth);
    r.push_back(before.front());
    EXPECT_EQ(checkLine(r), "Kontrollera: vikt 2026-05-01 (+6,2 SD), längd 2023-05-01 (före "
                            "födelsedatum)");
    EXPECT_EQ(checkLine({}), "");
}

TEST_F(Readouts, SwedishAgesAndSdScores) {
    // Under a year only months are shown, whole years drop the months, and under a month the age
    // is in days.
    EXPECT_EQ(swedishAgeText(15 / 12.0), "1 år, 3 mån");
    EXPECT_EQ(swedishAgeText(0.5), "6 mån");
    EXPECT_EQ(swedishAgeText(2), "2 år");
    EXPECT_EQ(swedishAgeText(12 / 365.25), "12 dagar");
    // One decimal with the locale's separator, a Unicode minus for negatives, a plus for
    // positives, and no sign when the score rounds to zero.
    EXPECT_EQ(sdsText(-0.44), "\u22120,4");
    EXPECT_EQ(sdsText(6.2), "+6,2");
    EXPECT_EQ(sdsText(-0.04), "0,0");
    qv::Locale::setCurrent(qv::Locale('.', "yyyy-MM-dd"));
    EXPECT_EQ(sdsText(1.25), "+1.3");
}

// The LMS container against the published WHO SD tables, and its inverse.
#include "growthchart/engine/refs/GExLmsRef.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// L, M, S by age as published (WHO 2006 weight at 11-13 months, WHO 2007 BMI at 119-121 months).
void fillWeight(TLmsReferenceContainer& c) {
    c.AddRow(11 / 12.0L, 0.073, 9.4122, 0.10906, -0.1872, 8.7192, 0.12247);
    c.AddRow(1, 0.0644, 9.6479, 0.10925, -0.2024, 8.9481, 0.12268);
    c.AddRow(13 / 12.0L, 0.0563, 9.8749, 0.10949, -0.2158, 9.1699, 0.12283);
}

std::array<std::uint8_t, TLmsReferenceContainer::kRowSize> at(const TLmsReferenceContainer& c,
                                                              TGPointValue x) {
    std::array<std::uint8_t, TLmsReferenceContainer::kRowSize> row{};
    c.LookupRow(row.data(), x);
    return row;
}

double round1(TGPointValue v) {
    return std::round(double(v) * 10) / 10;
}

TEST(LmsContainer, ReproducesThePublishedSdTables) {
    TLmsReferenceContainer weight;
    fillWeight(weight);
    const auto row = at(weight, 1);
    // WHO weight-for-age, 12 months: boys -3..+3 SD, girls -3..+3 SD, in kg to one decimal.
    const double boys[7] = {6.9, 7.7, 8.6, 9.6, 10.8, 12.0, 13.3};
    const double girls[7] = {6.3, 7.0, 7.9, 8.9, 10.1, 11.5, 13.1};
    for (int z = -3; z <= 3; ++z) {
        EXPECT_DOUBLE_EQ(round1(weight.ValueOfSds(0, row.data(), z)), boys[z + 3]) << z;
        EXPECT_DOUBLE_EQ(round1(weight.ValueOfSds(1, row.data(), z)), girls[z + 3]) << z;
    }
    EXPECT_DOUBLE_EQ(double(weight.MeanAt(0, 1)), double(9.6479L));

    TLmsReferenceContainer bmi;
    bmi.AddRow(119 / 12.0L, -1.7341, 16.4065, 0.10522, -1.4866, 16.5663, 0.12268);
    bmi.AddRow(10, -1.7407, 16.4433, 0.10566, -1.4864, 16.6133, 0.12307);
    // WHO 2007 BMI-for-age, girls at 10 years: median 16.6, +1 SD 19.0, +2 SD 22.6, +3 SD 28.4.
    const auto ten = at(bmi, 10);
    EXPECT_DOUBLE_EQ(round1(bmi.ValueOfSds(1, ten.data(), 0)), 16.6);
    EXPECT_DOUBLE_EQ(round1(bmi.ValueOfSds(1, ten.data(), 1)), 19.0);
    EXPECT_DOUBLE_EQ(round1(bmi.ValueOfSds(1, ten.data(), 2)), 22.6);
    EXPECT_DOUBLE_EQ(round1(bmi.ValueOfSds(1, ten.data(), 3)), 28.4);
    EXPECT_DOUBLE_EQ(round1(bmi.SdAt(1, 10)), 2.4);
}

TEST(LmsContainer, ScoreIsTheInverseOfValueIncludingLZero) {
    TLmsReferenceContainer c;
    c.AddRow(0, 0, 20, 0.1, 1, 50, 0.04);
    c.AddRow(2, 0.5, 22, 0.12, -1.5, 54, 0.06);
    for (TGPointValue x : {0.0L, 0.7L, 2.0L})
        for (TGPointValue z : {-2.5L, -1.0L, 0.0L, 0.3L, 2.0L})
            for (int g = 0; g < 2; ++g) {
                const auto row = at(c, x);
                const TGPointValue v = c.ValueOfSds(g, row.data(), z);
                EXPECT_NEAR(double(c.SdsOfValue(g, row.data(), v)), double(z), 1e-12);
            }
    const auto row = at(c, 0);
    EXPECT_NEAR(double(c.ValueOfSds(0, row.data(), 1)), 20 * std::exp(0.1), 1e-12); // L = 0
    EXPECT_NEAR(double(c.ValueOfSds(1, row.data(), -2)), 50 * (1 - 0.08), 1e-12);   // L = 1
}

TEST(LmsContainer, OutsideTheDistributionThereIsNoValue) {
    TLmsReferenceContainer c;
    c.AddRow(0, 2, 10, 0.2, refvalue::empty(), 10, 0.1);
    const auto row = at(c, 0);
    // 1 + L·S·z <= 0 has no real power.
    EXPECT_TRUE(refvalue::isEmptyValue(c.ValueOfSds(0, row.data(), -3)));
    EXPECT_TRUE(refvalue::isEmptyValue(c.SdsOfValue(0, row.data(), 0)));
    EXPECT_TRUE(refvalue::isEmptyValue(c.SdsOfValue(0, row.data(), -4)));
    // A group missing L is no group.
    EXPECT_TRUE(refvalue::isEmptyValue(c.ValueOfSds(1, row.data(), 0)));
    // The logarithmic flag leaves LMS rows alone.
    c.Logarithmic = true;
    EXPECT_NEAR(double(c.ValueOfSds(0, row.data(), 0)), 10, 1e-15);
}

} // namespace

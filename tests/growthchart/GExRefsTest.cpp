// Reference containers in memory: interpolation by age, SD scores, rows and the class registry.
#include "growthchart/engine/refs/GExRefs.h"
#include "growthchart/engine/refs/GExRefClasses.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const TGPointValue E = refvalue::empty();

struct Looked {
    TGPointValue m0, s0, m1, s1;
};

Looked lookup(const TSdReferenceContainer& c, TGPointValue x) {
    std::array<std::uint8_t, TSdReferenceContainer::kRowSize> row{};
    c.LookupRow(row.data(), x);
    EXPECT_EQ(refvalue::read(row.data()), x);
    auto v = [&](int i) {
        return refvalue::read(row.data() + 10 * i);
    };
    return {v(1), v(2), v(3), v(4)};
}

TEST(SdContainer, LookupInterpolatesAndHoldsTheEnds) {
    TSdReferenceContainer c;
    c.AddRow(1, 10, 1, 20, 2);
    c.AddRow(2, 12, 2, 22, 4);
    c.AddRow(4, 16, 4, 26, 8);
    const struct {
        TGPointValue x;
        Looked expected;
    } cases[] = {
        {0, {10, 1, 20, 2}}, // before the first row
        {1, {10, 1, 20, 2}}, // on a row
        {1.5L, {11, 1.5L, 21, 3}}, {2, {12, 2, 22, 4}}, {3, {14, 3, 24, 6}},
        {4, {16, 4, 26, 8}},       {9, {16, 4, 26, 8}}, // after the last row
    };
    for (const auto& k : cases) {
        const Looked l = lookup(c, k.x);
        EXPECT_DOUBLE_EQ(double(l.m0), double(k.expected.m0)) << double(k.x);
        EXPECT_DOUBLE_EQ(double(l.s0), double(k.expected.s0)) << double(k.x);
        EXPECT_DOUBLE_EQ(double(l.m1), double(k.expected.m1)) << double(k.x);
        EXPECT_DOUBLE_EQ(double(l.s1), double(k.expected.s1)) << double(k.x);
    }
}

TEST(SdContainer, GapsAreBridgedForEachGroupAlone) {
    TSdReferenceContainer c;
    c.AddRow(0, E, E, 5, 1);  // boys start later
    c.AddRow(1, 10, 1, E, 1); // girls' mean missing here
    c.AddRow(3, 14, 1, 9, 1);
    c.AddRow(4, 16, 1, E, E);                      // girls end earlier
    EXPECT_DOUBLE_EQ(double(lookup(c, 0).m0), 10); // before the boys' first valid row
    EXPECT_DOUBLE_EQ(double(lookup(c, 2).m0), 12);
    EXPECT_NEAR(double(lookup(c, 2).m1), 23.0 / 3, 1e-15); // 5 at 0 to 9 at 3
    EXPECT_DOUBLE_EQ(double(lookup(c, 5).m1), 9);          // the last valid girls' row, not zero
    EXPECT_DOUBLE_EQ(double(lookup(c, 5).m0), 16);
}

void fillWithGaps(TSdReferenceContainer& c) {
    c.AddRow(0, E, E, 5, 1);
    c.AddRow(1, 10, 1, E, 1);
    c.AddRow(2, 11, 1, 6, 1);
    c.AddRow(2, 13, 2, 7, 2); // a second row at the same age (length, then height)
    c.AddRow(3, 14, 1, 9, 1);
    c.AddRow(4, 16, 1, E, E);
    c.AddRow(6, E, E, E, E);
}

TEST(SdContainer, RowsOutOfOrderAreWalkedWithTheSameResults) {
    TSdReferenceContainer sorted;
    fillWithGaps(sorted);
    // A last row of an earlier age and no values puts the rows out of order without changing
    // any answer, so both ways of finding the rows must agree.
    TSdReferenceContainer unsorted;
    fillWithGaps(unsorted);
    unsorted.AddRow(-1, E, E, E, E);
    for (int i = -10; i <= 80; ++i) {
        const TGPointValue x = i / 10.0L;
        const Looked a = lookup(sorted, x), b = lookup(unsorted, x);
        EXPECT_EQ(a.m0, b.m0) << double(x);
        EXPECT_EQ(a.s0, b.s0) << double(x);
        EXPECT_EQ(a.m1, b.m1) << double(x);
        EXPECT_EQ(a.s1, b.s1) << double(x);
    }
    EXPECT_DOUBLE_EQ(double(lookup(sorted, 2).m0), 13);      // the later row of the same age
    EXPECT_DOUBLE_EQ(double(lookup(sorted, 1.5L).m0), 10.5); // towards the earlier one
    // Out of order the walk takes the first pair around x.
    TSdReferenceContainer shuffled;
    shuffled.AddRow(0, 10, 1, 10, 1);
    shuffled.AddRow(2, 20, 1, 20, 1);
    shuffled.AddRow(1, 30, 1, 30, 1);
    EXPECT_DOUBLE_EQ(double(lookup(shuffled, 1.5L).m0), 17.5);
    EXPECT_DOUBLE_EQ(double(lookup(shuffled, 3).m0), 30);
    // Writing rows after a lookup is seen by the next one.
    shuffled.Row(2)[0] = 0;
    refvalue::write(shuffled.Row(2), 3);
    EXPECT_DOUBLE_EQ(double(lookup(shuffled, 2.5L).m0), 25);
}

TEST(SdContainer, SingleRowAndNoValidRowAreHandled) {
    TSdReferenceContainer one;
    one.AddRow(5, 100, 5, E, E);
    EXPECT_DOUBLE_EQ(double(lookup(one, 0).m0), 100);
    EXPECT_DOUBLE_EQ(double(lookup(one, 9).s0), 5);
    // No valid girls' row at all: empty, never a mean of 0 to score against.
    EXPECT_TRUE(refvalue::isEmptyValue(lookup(one, 5).m1));
    EXPECT_TRUE(refvalue::isEmptyValue(one.MeanAt(1, 5)));
    TSdReferenceContainer none;
    EXPECT_TRUE(refvalue::isEmptyValue(none.MeanAt(0, 1)));
    EXPECT_TRUE(refvalue::isEmptyValue(none.SdAt(0, 1)));
}

TEST(SdContainer, ScoresAndValuesFollowTheEmptyRules) {
    TSdReferenceContainer c;
    c.AddRow(0, 50, 2, 49, E);
    const std::uint8_t* row = c.Row(0);
    EXPECT_DOUBLE_EQ(double(c.SdsOfValue(0, row, 54)), 2);
    EXPECT_DOUBLE_EQ(double(c.ValueOfSds(0, row, -1.5L)), 47);
    // Without an SD only the mean itself has a score, and only SD 0 has a value.
    EXPECT_DOUBLE_EQ(double(c.SdsOfValue(1, row, 49)), 0);
    EXPECT_TRUE(refvalue::isEmptyValue(c.SdsOfValue(1, row, 50)));
    EXPECT_DOUBLE_EQ(double(c.ValueOfSds(1, row, 0)), 49);
    EXPECT_TRUE(refvalue::isEmptyValue(c.ValueOfSds(1, row, 1)));
    TSdReferenceContainer noMean;
    noMean.AddRow(0, E, 2, E, E);
    EXPECT_TRUE(refvalue::isEmptyValue(noMean.SdsOfValue(0, noMean.Row(0), 3)));
    EXPECT_TRUE(refvalue::isEmptyValue(noMean.ValueOfSds(0, noMean.Row(0), 0)));
    // The empty pattern is compared by its bytes, not as a float.
    EXPECT_TRUE(c.IsEmpty(E));
    EXPECT_FALSE(c.IsEmpty(std::nanl("")));
    EXPECT_FALSE(c.IsEmpty(0));
}

TEST(SdContainer, LogarithmicMeanAndSdDescribeLog10) {
    TSdReferenceContainer c;
    c.Logarithmic = true;
    c.AddRow(0, 1, 0.1L, 1, 0.1L); // median 10, +1 SD at 10^1.1
    EXPECT_NEAR(double(c.ValueOfSds(0, c.Row(0), 0)), 10, 1e-12);
    EXPECT_NEAR(double(c.ValueOfSds(0, c.Row(0), 1)), std::pow(10, 1.1), 1e-12);
    EXPECT_NEAR(double(c.SdsOfValue(0, c.Row(0), 100)), 10, 1e-12);
    EXPECT_TRUE(refvalue::isEmptyValue(c.SdsOfValue(0, c.Row(0), 0)));
    EXPECT_NEAR(double(c.MeanAt(1, 0)), 10, 1e-12);
}

TEST(SdContainer, RowsAndRegistry) {
    TSdReferenceContainer c;
    c.AddRow(0, 1, 1, 1, 1);
    for (int bad : {-1, 1}) {
        try {
            c.Row(bad);
            FAIL() << bad;
        } catch (const EReferencesContainer& e) {
            EXPECT_EQ(e.message(), "Index out of bounds");
        }
    }
    EXPECT_DOUBLE_EQ(double(c.SdAt(0, 0)), 1);
    for (quint8 id : {0, 4}) {
        std::unique_ptr<TCustomReferenceContainer> made = CreateReferenceContainer(id);
        EXPECT_NE(dynamic_cast<TSdReferenceContainer*>(made.get()), nullptr);
        EXPECT_EQ(made->ClassId, id);
    }
    EXPECT_THROW(CreateReferenceContainer(3), EReferencesContainer);
    // A second registration of an id is ignored.
    RegisterReferenceContainerClass(0, [] { return std::unique_ptr<TCustomReferenceContainer>(); });
    std::unique_ptr<TCustomReferenceContainer> still = CreateReferenceContainer(0);
    EXPECT_NE(still, nullptr);
}

} // namespace

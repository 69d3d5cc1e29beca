// SD score and percentile conversion of the reference lines.
#include "growthchart/engine/refs/GExPerc.h"

#include <gtest/gtest.h>

namespace {

// SdToPerc gives the normal percentile of an SD score; round trips within 1e-9 from -3.5 to 3 show
// PercToSd is its inverse.
TEST(Percentiles, ConvertBothWaysExactly) {
    EXPECT_EQ(SdToPerc(0), 50);
    EXPECT_NEAR(double(SdToPerc(2)), 97.7, 0.05);
    EXPECT_NEAR(double(SdToPerc(-2)), 2.3, 0.05);
    EXPECT_NEAR(double(PercToSd(97.7L)), 2, 0.01);
    EXPECT_EQ(PercToSd(50), 0);
    for (TGPointValue z : {-3.5L, -2.0L, -0.67L, 0.1L, 1.0L, 3.0L})
        EXPECT_NEAR(double(PercToSd(SdToPerc(z))), double(z), 1e-9) << double(z);
}

TEST(Percentiles, OutsideTheOpenRangeRaises) {
    // Zero, 100 and values outside them raise, and so does 1e-60, though it lies above zero.
    for (TGPointValue p : {0.0L, 100.0L, -1.0L, 150.0L, 1e-60L}) {
        try {
            PercToSd(p);
            ADD_FAILURE() << double(p);
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), "Invalid enter value for PercToSd function.");
        }
    }
}

} // namespace

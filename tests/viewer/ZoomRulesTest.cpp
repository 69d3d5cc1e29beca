/*
 * Tests the pure zoom rules: stepping in and out within the limits 2 and 6400, reading and showing
 * typed zoom text, scaling a picture size, keeping the view centre while scrolling, and reading
 * and writing the stored start zoom. Each test calls the functions with fixed numbers and compares
 * the exact results.
 */
#include "viewer/ZoomRules.h"

#include <gtest/gtest.h>

using namespace ZoomRules;

TEST(ZoomRules, ZoomInAndOutStopAtTheLimits) {
    EXPECT_EQ(zoomIn(100), 200);
    // 4096 doubled is 8192, which is capped at 6400; 6400 itself stays put.
    EXPECT_EQ(zoomIn(4096), 6400);
    EXPECT_EQ(zoomIn(6400), 6400);
    EXPECT_EQ(zoomOut(100), 50);
    EXPECT_EQ(zoomOut(25), 12.5);
    // 3 halved is 1.5, which is raised to the lower limit 2.
    EXPECT_EQ(zoomOut(3), 2);
    EXPECT_EQ(zoomOut(2), 2);
}

// Both limits are inclusive and the percent sign is optional; values outside the range are
// rejected, not clamped.
TEST(ZoomRules, TypedZoomMustLieBetween2And6400) {
    const struct {
        const char* text;
        std::optional<double> zoom;
    } cases[] = {
        {"150", 150},          {"150%", 150},          {"2", 2},
        {"6400%", 6400},       {"7000", std::nullopt}, {"1", std::nullopt},
        {"0", std::nullopt},   {"", std::nullopt},     {"%", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseTyped(c.text), c.zoom) << c.text;
}

TEST(ZoomRules, ZoomTextShowsDecimalsOnlyWhenPresent) {
    EXPECT_EQ(zoomText(100), "100%");
    EXPECT_EQ(zoomText(6400), "6400%");
    EXPECT_EQ(zoomText(12.5), "12.5%");
    // The text must read back as the same zoom after Enter.
    EXPECT_EQ(parseTyped(zoomText(3.125)), 3.125);
}

TEST(ZoomRules, ScaledSizeRoundsAndNeverVanishes) {
    EXPECT_EQ(scaledSize({1024, 800}, 100), QSize(1024, 800));
    EXPECT_EQ(scaledSize({1024, 800}, 150), QSize(1536, 1200));
    EXPECT_EQ(scaledSize({3, 5}, 50), QSize(2, 3)); // 1.5 and 2.5 round away from zero
    // 10 at 2% is 0.2, which would round to 0; each side is kept at least 1.
    EXPECT_EQ(scaledSize({10, 10}, 2), QSize(1, 1));
    EXPECT_EQ(scaledSize({100, 50}, 6400), QSize(6400, 3200));
}

TEST(ZoomRules, ScrollKeepsTheViewCentre) {
    // Centre at (400 + 300, 200 + 250) = (700, 450); doubled (1400, 900); minus half the view.
    EXPECT_EQ(scrollKeepingCentre({400, 200}, {600, 500}, {2000, 1000}, {4000, 2000}),
              QPoint(1100, 650));
    // Halving from a scrolled view.
    EXPECT_EQ(scrollKeepingCentre({1100, 650}, {600, 500}, {4000, 2000}, {2000, 1000}),
              QPoint(400, 200));
    // Unequal axes scale independently.
    EXPECT_EQ(scrollKeepingCentre({0, 0}, {100, 100}, {100, 100}, {300, 200}), QPoint(100, 50));
}

// Unlike typed text, stored values are clamped instead of rejected, and down to 1 rather than 2;
// surrounding spaces are allowed, while nan and inf are refused.
TEST(ZoomRules, StoredStartZoomAcceptsDecimalsAndStaysInRange) {
    const struct {
        const char* stored;
        std::optional<double> zoom;
    } cases[] = {
        {"150", 150},
        {"12,5", 12.5},
        {"12.5", 12.5},
        {" 200 ", 200},
        {"0", 1},
        {"-5", 1},
        {"99999", 6400},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseStartZoom(c.stored), c.zoom) << c.stored;
}

TEST(ZoomRules, StartZoomIsStoredWithTheGivenDecimalSeparator) {
    // A whole number is written without any separator.
    EXPECT_EQ(formatStartZoom(150, ','), "150");
    EXPECT_EQ(formatStartZoom(12.5, ','), "12,5");
    EXPECT_EQ(formatStartZoom(12.5, '.'), "12.5");
    EXPECT_EQ(parseStartZoom(formatStartZoom(3.125, ',')), 3.125);
}

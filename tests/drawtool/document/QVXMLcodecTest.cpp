/*
 * Checks the text forms used in the drawing documents by decoding and encoding them. Point lists
 * are six hex digits per point, three for x and three for y, so each coordinate lies in 0 to 4095.
 * Colours are '$' followed by hex, or a decimal 32-bit value, and integers are decimal or hex.
 * Each test runs a table of cases, with the input text in a trace so a failure names its case.
 */
#include "drawtool/document/QVXMLcodec.h"

#include <gtest/gtest.h>

using namespace qvxml;

// Every pair of cases is checked both ways: decoding must give the points, and encoding the points
// must give the text in upper case. For example, "00A01412C004" splits into "00A014" and "12C004",
// which gives (0x00A, 0x014) = (10, 20) and (0x12C, 0x004) = (300, 4).
TEST(QVXMLcodec, PointListsDecodeInEitherCaseAndEncodeInUpperCase) {
    struct Case {
        const char* text;
        QList<QPoint> points;
    };
    const Case cases[] = {
        {"", {}},
        {"000000FFFFFF", {{0, 0}, {4095, 4095}}},
        {"00A01412C004", {{10, 20}, {300, 4}}},
        {"fff000", {{4095, 0}}},
        // Long lists are read four points at a time.
        {"0010020A0B0CabcDEF123456FEDCBA000FFF",
         {{1, 2}, {0xA0, 0xB0C}, {0xABC, 0xDEF}, {0x123, 0x456}, {0xFED, 0xCBA}, {0, 0xFFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Wrapping the expected list in an optional shows that the empty text is a valid, empty
        // list and not a failure.
        EXPECT_EQ(TextToPoints(c.text), std::optional(c.points));
        EXPECT_EQ(QString::fromStdString(PointsToText(c.points)), QString(c.text).toUpper());
    }
}

// Covers lengths that are not a multiple of six, non-hex characters, and a space or minus sign. It
// also covers characters just outside the digit and letter ranges ('@', '`', ':') and non-ASCII
// bytes, placed inside lists long enough to take the four-points-at-a-time path.
TEST(QVXMLcodec, MalformedPointListsDecodeToNothing) {
    for (const char* text :
         {"00A0141", "00A01412C00", "00G014", "00A 14", "-01014", "00100200300g004005006007008009",
          "@01002003004005006007008", "00100200300400500600700`",
          "001002003004005006007008\xC3\xA5\x30\x30\x30\x30", "001002003004005006007:08009010"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TextToPoints(text).has_value());
    }
}

TEST(QVXMLcodec, CoordinatesOutsideTheCodecRangeAreClampedSoTheListStaysReadable) {
    const std::string text = PointsToText({{-5, 4096}, {70000, -1}, {12, 4095}});
    // -5 clamps to 0 and 4096 to 4095 (FFF), 70000 clamps to FFF and -1 to 000, and (12, 4095) is
    // inside the range, which gives 00C and FFF.
    EXPECT_EQ(text, "000FFFFFF000"
                    "00CFFF");
    EXPECT_EQ(TextToPoints(text)->size(), 3);
}

TEST(QVXMLcodec, ColoursKeepTheirAlpha) {
    EXPECT_EQ(ColorToText(0x66FF0000), "$66FF0000");
    EXPECT_EQ(ColorToText(0x0000000A), "$0000000A");
    struct Case {
        const char* text;
        std::optional<quint32> argb;
    };
    // "$FF" is a short hex value, and "-16777216" is read as a signed 32-bit value, which gives
    // 0xFF000000. Nine hex digits and 4294967296 do not fit in 32 bits, so they are refused.
    const Case cases[] = {
        {"$66FF0000", 0x66FF0000u},  {"$cc00ff00", 0xCC00FF00u},   {"$FF", 0xFFu},
        {"-16777216", 0xFF000000u},  {"4294967295", 0xFFFFFFFFu},  {"", std::nullopt},
        {"$", std::nullopt},         {"red", std::nullopt},        {"$1FFFFFFFF", std::nullopt},
        {"$66FF00GG", std::nullopt}, {"4294967296", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseColor(c.text), c.argb);
    }
}

TEST(QVXMLcodec, IntegersAreDecimalOrHexadecimalAndRejectEverythingElse) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // Spaces around the number and a leading '+' are accepted, along with both '$' and "0x"
    // prefixes. Hex is read as 32 bits and reinterpreted as a signed value, so "$FFFFFFFF" gives
    // -1. Decimal values outside the int range are refused.
    const Case cases[] = {
        {"42", 42},
        {" -1 ", -1},
        {"+7", 7},
        {"$FF", 255},
        {"0x10", 16},
        {"$FFFFFFFF", -1},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12x", std::nullopt},
        {"1 2", std::nullopt},
        {"3.5", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseInteger(c.text), c.value);
    }
}

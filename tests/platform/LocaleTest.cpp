/*
 * Tests qv::Locale formatting and parsing for the Swedish comma locale and a point locale built
 * from a separator and a short date pattern. It covers display masks, printf-style format,
 * shortest float text, float and date parsing, conversion from QLocale, the process-wide current
 * locale, and 8-bit text decoding. The throwing conversions raise qv::ConvertError, while the try*
 * variants return an empty optional instead.
 */
#include "platform/Locale.h"

#include <gtest/gtest.h>

namespace {

const qv::Locale sv = qv::Locale::swedish();
// The point separator with the pattern M/d/yy gives 3/4/01 for 4 March 2001.
const qv::Locale en('.', QStringLiteral("M/d/yy"));

TEST(Locale, DisplayMasksRoundHalfAwayFromZeroOnTheDecimalValue) {
    struct Case {
        const char* mask;
        double value;
        const char* swedish;
        const char* english;
    };
    // 2.675 is stored slightly below 2.675 in binary, so "2,68" shows that rounding happens on the
    // decimal value. -0.04 rounds to zero and loses its minus sign. '#' drops leading digits, so
    // "##" with 0 is empty and "##.0" with 0.5 is ",5". Quoted text is copied literally, and an
    // empty mask falls back to plain output.
    const Case cases[] = {
        {"0.00", 0.125, "0,13", "0.13"},
        {"0.0", 0.125 * 100, "12,5", "12.5"},
        {"0.00", 2.675, "2,68", "2.68"},
        {"0.0", 0.05, "0,1", "0.1"},
        {"0.0", 9.96, "10,0", "10.0"},
        {"0.0", -1.25, "-1,3", "-1.3"},
        {"0.0", -0.04, "0,0", "0.0"},
        {"#0.0", 0.5, "0,5", "0.5"},
        {"#0.0", 1234.56, "1234,6", "1234.6"},
        {"##.0", 0.5, ",5", ".5"},
        {"#0.000", 3.4567, "3,457", "3.457"},
        {"##0.0##", 3.45, "3,45", "3.45"},
        {"##0.0##", 3.0, "3,0", "3.0"},
        {"##0.0##", 3.1234567, "3,123", "3.123"},
        {"###.0##", 102.5, "102,5", "102.5"},
        {"##", 0, "", ""},
        {"##", 12.4, "12", "12"},
        {"0.##", 1, "1", "1"},
        {"#0.0 cm", 12.34, "12,3 cm", "12.3 cm"},
        {"\"v.\"0.0", 2, "v.2,0", "v.2.0"},
        {"", 0.5, "0,5", "0.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sv.formatFloat(c.mask, c.value), c.swedish) << c.mask << " " << c.value;
        EXPECT_EQ(en.formatFloat(c.mask, c.value), c.english) << c.mask << " " << c.value;
    }
}

TEST(Locale, PrintfFormatsUseTheLocaleSeparator) {
    // The separator follows the locale, while widths, flags and precision follow printf. For
    // example 1.25 in %5.1f is "  1,3", rounded half away from zero.
    EXPECT_EQ(sv.format("%2.1f SD", {-2.0}), "-2,0 SD");
    EXPECT_EQ(en.format("%2.1f SD", {-2.0}), "-2.0 SD");
    EXPECT_EQ(sv.format("%2.1f%%", {97.725}), "97,7%");
    EXPECT_EQ(sv.format("[%5.1f|%-5.1f]", {1.25, 1.25}), "[  1,3|1,3  ]");
    // %f with no precision gives two decimals. %e below gives fourteen decimals and a three-digit
    // signed exponent.
    EXPECT_EQ(sv.format("%f", {3}), "3,00");
    EXPECT_EQ(sv.format("Vas1: %d Vas2: %d %s", {3, -1, "Molande"}), "Vas1: 3 Vas2: -1 Molande");
    EXPECT_EQ(sv.format("%s%s%12.6f*X^%d", {"1,5", "+", 0.25, 2}), "1,5+    0,250000*X^2");
    EXPECT_EQ(sv.format("%0.4x%0.4x|%X|%x|%.3d", {0x41D, 0x4E4, 255, -1, 7}),
              "041d04e4|FF|ffffffff|007");
    EXPECT_EQ(sv.format("%e|%g|%.2s", {1234.5, 0.1, "Flicka"}), "1,23450000000000E+003|0,1|Fl");

    // Each of these is an error: a double for %d, too few arguments, an unknown conversion, a
    // number for %s, and a lone % at the end.
    EXPECT_THROW(sv.format("%d", {1.5}), qv::ConvertError);
    EXPECT_THROW(sv.format("%d %d", {1}), qv::ConvertError);
    EXPECT_THROW(sv.format("%q", {1}), qv::ConvertError);
    EXPECT_THROW(sv.format("%s", {1}), qv::ConvertError);
    EXPECT_THROW(sv.format("50%", {}), qv::ConvertError);
}

TEST(Locale, ShortestFloatText) {
    // Output uses at most 15 significant digits, so 0.1 + 0.2 prints as "0,3". Exponents have no
    // plus sign or leading zeros, and 1e-7 switches to exponent form while 0.0001 does not.
    const std::pair<double, const char*> cases[] = {
        {0.5, "0,5"},
        {12.0, "12"},
        {-2.5, "-2,5"},
        {0.0001, "0,0001"},
        {1e-7, "1E-7"},
        {1e20, "1E20"},
        {1.0 / 3, "0,333333333333333"},
        {0.1 + 0.2, "0,3"},
        {123456789012345678.0, "1,23456789012346E17"},
        {0, "0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(sv.floatToStr(value), text) << value;
    EXPECT_EQ(en.floatToStr(0.5), "0.5");
}

TEST(Locale, ParsingAcceptsTheLocaleSeparatorAndThePoint) {
    // Either separator is accepted, along with surrounding spaces, a sign, an exponent and a
    // trailing separator.
    const std::pair<const char*, double> good[] = {
        {"180,5", 180.5}, {"180.5", 180.5}, {" 3,45 ", 3.45}, {"-,5", -0.5},
        {"+7", 7},        {"1e3", 1000},    {"2,5E-1", 0.25}, {"5,", 5},
    };
    for (const auto& [text, value] : good)
        EXPECT_EQ(sv.tryStrToFloat(text), value) << text;
    // The rejected inputs are: blank text, grouping, units, nan and inf, hex, an incomplete or
    // overflowing exponent, and a bare separator or sign.
    for (const char* bad :
         {"", " ", "abc", "1,2,3", "1 000", "12kg", "nan", "inf", "0x10", "1e", "1e999", ",", "-"})
        EXPECT_FALSE(sv.tryStrToFloat(bad).has_value()) << bad;

    // With the point as separator a comma is not a decimal mark.
    EXPECT_EQ(en.tryStrToFloat("180.5"), 180.5);
    EXPECT_FALSE(en.tryStrToFloat("180,5").has_value());

    try {
        sv.strToFloat("abc");
        FAIL();
    } catch (const qv::ConvertError& e) {
        // The message quotes the input exactly.
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
}

TEST(Locale, DatesFollowTheShortFormat) {
    EXPECT_EQ(sv.dateToStr(QDate(2001, 3, 4)), "2001-03-04");
    EXPECT_EQ(en.dateToStr(QDate(2001, 3, 4)), "3/4/01");
    EXPECT_EQ(sv.dateToStr(QDate()), "");

    EXPECT_EQ(sv.tryStrToDate("2001-03-04"), QDate(2001, 3, 4));
    EXPECT_EQ(sv.tryStrToDate(" 2001.3.4 "), QDate(2001, 3, 4));
    // A two-digit year is expanded into a full year, here 01 becomes 2001.
    EXPECT_EQ(sv.tryStrToDate("01-03-04"), QDate(2001, 3, 4));
    EXPECT_EQ(en.tryStrToDate("3/4/01"), QDate(2001, 3, 4));
    EXPECT_EQ(en.tryStrToDate("12/31/1999"), QDate(1999, 12, 31));
    // The two digits of the year 60 years from now are read as the century before.
    const int nextCenturyStart = QDate::currentDate().year() + 60;
    EXPECT_EQ(
        sv.tryStrToDate(QString::number(nextCenturyStart % 100).rightJustified(2, '0') + "-01-01")
            ->year(),
        nextCenturyStart - 100);
    // The rejected dates include an impossible day, missing or extra fields, month 13, a time
    // suffix, year 0 and an empty field.
    for (const char* bad : {"", "2001-02-30", "2001-03", "2001-03-04-05", "2001-13-01", "igår",
                            "2001-03-04 12:00", "0000-01-01", "2001--04"})
        EXPECT_FALSE(sv.tryStrToDate(bad).has_value()) << bad;
    EXPECT_THROW(sv.strToDate("2001-02-30"), qv::ConvertError);
}

TEST(Locale, SystemLocaleWithCFallingBackToSwedishAndForcing) {
    const qv::Locale c = qv::Locale::fromQLocale(QLocale::c());
    // The C locale falls back to Swedish: a comma and yyyy-MM-dd.
    EXPECT_EQ(c.decimalSeparator(), ',');
    EXPECT_EQ(c.shortDateFormat(), "yyyy-MM-dd");
    const qv::Locale us = qv::Locale::fromQLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.decimalSeparator(), '.');
    EXPECT_EQ(us.tryStrToDate(us.dateToStr(QDate(2010, 7, 9))), QDate(2010, 7, 9));
    const qv::Locale se = qv::Locale::fromQLocale(QLocale(QLocale::Swedish, QLocale::Sweden));
    EXPECT_EQ(se.decimalSeparator(), ',');
    EXPECT_EQ(se.dateToStr(QDate(2010, 7, 9)), "2010-07-09");

    qv::Locale point = qv::Locale::swedish();
    point.setDecimalSeparator('.');
    qv::Locale::setCurrent(point);
    EXPECT_EQ(qv::Locale::current().formatFloat("0.0", 0.5), "0.5");
    // setCurrent changes process-wide state, so it is reset to the system locale to keep it from
    // leaking into later tests.
    qv::Locale::resetToSystem();
    EXPECT_EQ(qv::Locale::current().decimalSeparator(),
              qv::Locale::fromQLocale(QLocale::system()).decimalSeparator());
}

TEST(Locale, AnsiTextIsUtf8WhenValidElseWindows1252) {
    // Valid UTF-8 is decoded as UTF-8, with any BOM dropped. Otherwise Windows-1252 is used, where
    // 0x80 is € and 0x96 is –.
    EXPECT_EQ(qv::Locale::decodeAnsi("L\xC3\xA4kare"), QString::fromUtf8("Läkare"));
    EXPECT_EQ(qv::Locale::decodeAnsi("\xEF\xBB\xBFL\xC3\xA4kare"), QString::fromUtf8("Läkare"));
    EXPECT_EQ(qv::Locale::decodeAnsi("L\xE4kare \x80\x96"), QString::fromUtf8("Läkare €–"));
    // 0x81 is unassigned in Windows-1252 and comes out as U+0081. The explicit length keeps the
    // embedded NUL.
    EXPECT_EQ(qv::Locale::decodeAnsi(QByteArray("a\x81\0b", 4)),
              QString::fromUtf8("a\xC2\x81") + QChar(0) + "b");
}

} // namespace

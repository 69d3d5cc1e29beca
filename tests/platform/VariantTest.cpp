/*
 * Checks qv::Variant conversions between numbers, booleans, texts and dates, the messages of
 * impossible conversions and type-aware equality, plus how qv::captureStatus turns exceptions into
 * a qv::Status. The fixture sets the Swedish locale before each test and resets to the system one
 * after, so decimal commas and text forms are fixed. Dates are counts of days from a fixed day
 * zero, with the time of day as the fraction.
 */
#include "platform/Variant.h"
#include "platform/Locale.h"
#include "platform/Status.h"

#include <gtest/gtest.h>

using qv::Variant;

namespace {

// Conversions read and write numbers in the user's conventions; the tests use the Swedish ones.
class VariantTest : public ::testing::Test {
protected:
    void SetUp() override { qv::Locale::setCurrent(qv::Locale::swedish()); }
    void TearDown() override { qv::Locale::resetToSystem(); }
};

TEST_F(VariantTest, NumbersBetweenTypes) {
    struct Case {
        Variant value;
        int asInt;
        double asDouble;
        bool asBool;
    };
    // Integer conversion rounds half to even, so " 12,5 " parses with the comma as decimal
    // separator to 12.5 and then gives 12, while the date 36526.75 gives 36527. True converts to
    // -1.
    const Case cases[] = {
        {Variant(), 0, 0.0, false},       {Variant(42), 42, 42.0, true},
        {Variant(2.5), 2, 2.5, true}, // half to even
        {Variant(3.5), 4, 3.5, true}, // half to even
        {Variant(-2.5), -2, -2.5, true},  {Variant(2.6), 3, 2.6, true},
        {Variant(true), -1, -1.0, true},  {Variant(false), 0, 0.0, false},
        {Variant("12"), 12, 12.0, true},  {Variant(" 12,5 "), 12, 12.5, true},
        {Variant("3.75"), 4, 3.75, true}, // the decimal point is accepted too
        {Variant("0"), 0, 0.0, false},    {Variant::fromDateTime(36526.75), 36527, 36526.75, true},
    };
    for (const Case& c : cases) {
        // The trace names the value and its type, since a failed expectation alone shows only the
        // numbers.
        SCOPED_TRACE(c.value.toString().toStdString() + " of type " +
                     Variant::typeName(c.value.type()).toStdString());
        EXPECT_EQ(c.value.toInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.toDouble(), c.asDouble);
        EXPECT_EQ(c.value.toBool(), c.asBool);
    }
}

TEST_F(VariantTest, Texts) {
    EXPECT_EQ(Variant(12.5).toString(), "12,5");
    EXPECT_EQ(Variant(-7).toString(), "-7");
    EXPECT_EQ(Variant(true).toString(), "True");
    EXPECT_EQ(Variant().toString(), "");
    // A date at midnight prints without a time; any other time adds it in 24-hour form.
    EXPECT_EQ(Variant::fromDateTime(QDateTime(QDate(2001, 3, 4), QTime(0, 0))).toString(),
              "2001-03-04");
    EXPECT_EQ(Variant::fromDateTime(QDateTime(QDate(2001, 3, 4), QTime(13, 5, 9))).toString(),
              "2001-03-04 13:05:09");
    EXPECT_TRUE(Variant("TRUE").toBool());
    EXPECT_FALSE(Variant("false").toBool());
}

TEST_F(VariantTest, DatesCountDaysFromDayZero) {
    EXPECT_EQ(Variant::daysFromDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // The day here is 36526 days after day zero, and 18:00 adds 0.75 of a day.
    EXPECT_EQ(Variant::daysFromDateTime(QDateTime(QDate(2000, 1, 1), QTime(18, 0))), 36526.75);
    // Before day zero the fraction still adds the time of day.
    EXPECT_EQ(Variant::daysFromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    // The reverse mapping reads -1.25 as one day back plus six hours, not as 1.25 days back.
    EXPECT_EQ(Variant::dateTimeFromDays(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(Variant::dateTimeFromDays(36526.75), QDateTime(QDate(2000, 1, 1), QTime(18, 0)));

    EXPECT_EQ(Variant("2000-01-01").toQDateTime(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // A space or a T between date and time both parse to the same day count.
    EXPECT_EQ(Variant("2000-01-01 18:00").toDateTime(), 36526.75);
    EXPECT_EQ(Variant("2000-01-01T18:00:00").toDateTime(), 36526.75);
    EXPECT_EQ(Variant(36526).toQDateTime().date(), QDate(2000, 1, 1));
}

TEST_F(VariantTest, ImpossibleConversionsThrowWithTypeNames) {
    // Returns the VariantError text, or "no error" when the conversion succeeds, so each case
    // compares as a string.
    const auto message = [](auto&& convert) {
        try {
            convert();
        } catch (const qv::VariantError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { return Variant("abc").toInt(); }),
              "Could not convert variant of type (String) into type (Integer)");
    EXPECT_EQ(message([] { return Variant("1,2,3").toDouble(); }),
              "Could not convert variant of type (String) into type (Double)");
    EXPECT_EQ(message([] { return Variant("kanske").toBool(); }),
              "Could not convert variant of type (String) into type (Boolean)");
    EXPECT_EQ(message([] { return Variant("2000-13-45").toDateTime(); }),
              "Could not convert variant of type (String) into type (Date)");
    // A null value cannot be converted even to text, unlike the empty Variant(), which prints as
    // "".
    EXPECT_EQ(message([] { return Variant::null().toInt(); }),
              "Could not convert variant of type (Null) into type (Integer)");
    EXPECT_EQ(message([] { return Variant::null().toString(); }),
              "Could not convert variant of type (Null) into type (String)");
    // 3e10 is outside the range of int, so toInt reports overflow instead of a type mismatch.
    EXPECT_EQ(message([] { return Variant(3e10).toInt(); }), "Arithmetic overflow");
}

TEST_F(VariantTest, EqualityKeepsTypesApart) {
    EXPECT_EQ(Variant(1), Variant(1));
    // Equal numbers of different types compare unequal, and the empty value is distinct from null.
    EXPECT_FALSE(Variant(1) == Variant(1.0));
    EXPECT_FALSE(Variant() == Variant::null());
    EXPECT_EQ(Variant::null(), Variant::null());
    EXPECT_FALSE(Variant("1") == Variant(1));
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_TRUE(Variant::null().isNull());
}

TEST(Status, ExceptionsBecomeFailuresAndComeBack) {
    int calls = 0;
    // captureStatus runs the callable once and gives an ok status when it returns normally.
    EXPECT_TRUE(qv::captureStatus([&] { ++calls; }).isOk());
    EXPECT_EQ(calls, 1);

    const qv::Status failed =
        qv::captureStatus([] { throw std::runtime_error("Field Längd does not exist."); });
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.message(), "Field Längd does not exist.");
    // throwIfFailed rethrows the kept message as an AutomationError.
    try {
        failed.throwIfFailed();
        FAIL() << "no exception";
    } catch (const qv::AutomationError& e) {
        EXPECT_STREQ(e.what(), "Field Längd does not exist.");
    }

    // A thrown value that is not an exception object still yields a failed status, with a generic
    // message.
    EXPECT_EQ(qv::captureStatus([] { throw 42; }).message(), "Unknown error");
    EXPECT_EQ(qv::captureStatus([] { Variant("x").toInt(); }).message(),
              "Could not convert variant of type (String) into type (Integer)");
    EXPECT_NO_THROW(qv::Status::ok().throwIfFailed());
}

} // namespace

/*
 * Holds a Variant's value in a std::variant whose alternatives line up with Type, and converts
 * between kinds by switching on type(). Numbers and text go through Locale::current(), and dates
 * are a double day count from dayZero that daysFromDateTime and dateTimeFromDays turn to and from
 * QDateTime. Every conversion that has no rule for the stored kind ends in cannotConvert, which
 * throws VariantError naming both types.
 */
#include "platform/Variant.h"

#include "platform/Locale.h"

#include <QTimeZone>
#include <cmath>
#include <limits>

namespace qv {

namespace {

// Day 0 of the day count: 1.5 is the next day at 12:00.
const QDate dayZero(1899, 12, 30);
constexpr double msecsPerDay = 86400000.0;

// Half-way values go to the even neighbour, as the automation conversions do.
int roundToInt(double value) {
    // The limits sit half a unit past the int range because of the even rounding below:
    // 2147483647.5 would round to 2147483648 and is refused, while -2147483648.5 rounds to
    // -2147483648, which fits. NaN and infinities are refused too.
    if (!std::isfinite(value) || value >= 2147483647.5 || value < -2147483648.5)
        throw VariantError("Arithmetic overflow");
    double r = std::round(value);
    // std::round takes halves away from zero, so an exact half is rounded as its half and doubled,
    // which lands on the even neighbour: 2.5 gives 2*round(1.25) = 2, 3.5 gives 2*round(1.75) = 4,
    // -2.5 gives -2.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        r = 2.0 * std::round(value / 2.0);
    return static_cast<int>(r);
}

} // namespace

Variant Variant::null() {
    Variant v;
    v.value_ = Null{};
    return v;
}

Variant Variant::fromDateTime(double days) {
    Variant v;
    v.value_ = Date{days};
    return v;
}

Variant Variant::fromDateTime(const QDateTime& dateTime) {
    return fromDateTime(daysFromDateTime(dateTime));
}

// Before day zero the whole part counts days back while the fraction still adds the time of
// day: -1.25 is 1899-12-29 06:00.
double Variant::daysFromDateTime(const QDateTime& dateTime) {
    const qint64 day = dayZero.daysTo(dateTime.date());
    const double time = dateTime.time().msecsSinceStartOfDay() / msecsPerDay;
    return day >= 0 ? day + time : day - time;
}

QDateTime Variant::dateTimeFromDays(double days) {
    const double whole = std::trunc(days);
    // The fraction is taken by absolute value because negative counts keep the time of day as a
    // positive part: -1.25 gives whole -1 and 0.25 of a day, 21600000 ms. Rounding a fraction just
    // under 1 can reach 86400000, so the time is capped at the day's last millisecond instead of
    // rolling into the next day.
    const int msecs = static_cast<int>(std::llround(std::fabs(days - whole) * msecsPerDay));
    const QDate date = dayZero.addDays(static_cast<qint64>(whole));
    return QDateTime(date, QTime(0, 0).addMSecs(std::min(msecs, 86399999)));
}

// The enum order must match the order of value_'s alternatives, because the index of the held
// alternative is cast straight to Type; reordering either one changes what every value reports.
Variant::Type Variant::type() const {
    return static_cast<Type>(value_.index());
}

QString Variant::typeName(Type type) {
    switch (type) {
    case Type::Empty:
        return QStringLiteral("Empty");
    case Type::Null:
        return QStringLiteral("Null");
    case Type::Integer:
        return QStringLiteral("Integer");
    case Type::Float:
        return QStringLiteral("Double");
    case Type::String:
        return QStringLiteral("String");
    case Type::Boolean:
        return QStringLiteral("Boolean");
    case Type::Date:
        return QStringLiteral("Date");
    }
    return {};
}

void Variant::cannotConvert(Type to) const {
    throw VariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                           .arg(typeName(type()), typeName(to))
                           .toStdString());
}

int Variant::toInt() const {
    switch (type()) {
    case Type::Empty:
        return 0;
    case Type::Integer:
        return std::get<int>(value_);
    case Type::Float:
        return roundToInt(std::get<double>(value_));
    case Type::Boolean:
        return std::get<bool>(value_) ? -1 : 0;
    case Type::Date:
        return roundToInt(std::get<Date>(value_).days);
    case Type::String: {
        // Whole numbers are read first so they keep their exact value; other text goes through the
        // locale's float reading and the half-to-even rounding, so "2.5" gives 2.
        const QString text = std::get<QString>(value_).trimmed();
        bool ok = false;
        const int i = text.toInt(&ok);
        if (ok)
            return i;
        if (const std::optional<double> d = Locale::current().tryStrToFloat(text))
            return roundToInt(*d);
        break;
    }
    case Type::Null:
        break;
    }
    cannotConvert(Type::Integer);
}

double Variant::toDouble() const {
    switch (type()) {
    case Type::Empty:
        return 0.0;
    case Type::Integer:
        return std::get<int>(value_);
    case Type::Float:
        return std::get<double>(value_);
    case Type::Boolean:
        return std::get<bool>(value_) ? -1.0 : 0.0;
    case Type::Date:
        return std::get<Date>(value_).days;
    case Type::String:
        if (const std::optional<double> d =
                Locale::current().tryStrToFloat(std::get<QString>(value_)))
            return *d;
        break;
    case Type::Null:
        break;
    }
    cannotConvert(Type::Float);
}

QString Variant::toString() const {
    switch (type()) {
    case Type::Empty:
        return {};
    case Type::Integer:
        return QString::number(std::get<int>(value_));
    case Type::Float:
        return Locale::current().floatToStr(std::get<double>(value_));
    case Type::Boolean:
        return std::get<bool>(value_) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::String:
        return std::get<QString>(value_);
    case Type::Date: {
        const QDateTime dt = toQDateTime();
        QString text = Locale::current().dateToStr(dt.date());
        if (dt.time() != QTime(0, 0)) // midnight shows the date alone
            text += dt.time().toString(QStringLiteral(" HH:mm:ss"));
        return text;
    }
    case Type::Null:
        break;
    }
    cannotConvert(Type::String);
}

bool Variant::toBool() const {
    switch (type()) {
    case Type::Empty:
        return false;
    case Type::Integer:
        return std::get<int>(value_) != 0;
    case Type::Float:
        return std::get<double>(value_) != 0.0;
    case Type::Boolean:
        return std::get<bool>(value_);
    case Type::Date:
        return std::get<Date>(value_).days != 0.0;
    case Type::String: {
        // Text is matched as a word first, case-insensitively, then read as a number that is true
        // when not zero; anything else fails instead of giving false.
        const QString text = std::get<QString>(value_).trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (const std::optional<double> d = Locale::current().tryStrToFloat(text))
            return *d != 0.0;
        break;
    }
    case Type::Null:
        break;
    }
    cannotConvert(Type::Boolean);
}

double Variant::toDateTime() const {
    if (type() != Type::String) {
        if (type() == Type::Null)
            cannotConvert(Type::Date);
        return toDouble();
    }
    // A date in the user's short format, optionally followed by a time of day, or ISO 8601.
    const QString text = std::get<QString>(value_).simplified();
    // simplified() has collapsed runs of whitespace, so the first space separates the date from
    // the time.
    const QString datePart = text.section(' ', 0, 0);
    const QString timePart = text.section(' ', 1);
    if (const std::optional<QDate> date = Locale::current().tryStrToDate(datePart)) {
        QTime time(0, 0);
        if (!timePart.isEmpty()) {
            time = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
            if (!time.isValid())
                time = QTime::fromString(timePart, QStringLiteral("H:mm"));
        }
        // A time part that matches neither format leaves an invalid time, and the whole text is
        // then tried as ISO 8601 instead.
        if (time.isValid())
            return daysFromDateTime(QDateTime(*date, time));
    }
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    if (iso.isValid())
        return daysFromDateTime(iso);
    cannotConvert(Type::Date);
}

QDateTime Variant::toQDateTime() const {
    return dateTimeFromDays(toDateTime());
}

bool Variant::operator==(const Variant& other) const {
    return value_ == other.value_;
}

} // namespace qv

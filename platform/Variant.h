#pragma once
// A value as automation interfaces and the chart engine's fields pass it: empty, null, integer,
// float, string, boolean or date, with the conversions between them. A conversion that is not
// possible throws VariantError with the English text callers show.
#include <QDateTime>
#include <QString>
#include <stdexcept>
#include <variant>

namespace qv {

class VariantError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Variant {
public:
    enum class Type { Empty, Null, Integer, Float, String, Boolean, Date };

    Variant() = default; // empty
    Variant(int value) : value_(value) {}
    Variant(double value) : value_(value) {}
    Variant(const QString& value) : value_(value) {}
    Variant(const char* value) : value_(QString::fromUtf8(value)) {}
    Variant(bool value) : value_(value) {}

    static Variant null();
    // A date-time as a day count from 1899-12-30 with the time of day as fraction.
    static Variant fromDateTime(double days);
    static Variant fromDateTime(const QDateTime& dateTime);

    Type type() const;
    static QString typeName(Type type);
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }

    // Conversions: empty gives 0, false, "" or day 0; null fails; booleans are -1 and 0 as
    // numbers and "True"/"False" as text; floats become integers by rounding half to even;
    // text is read in the current locale (Locale::current()).
    int toInt() const;
    double toDouble() const;
    QString toString() const;
    bool toBool() const;
    double toDateTime() const; // day count as in fromDateTime
    QDateTime toQDateTime() const;

    // Same type and value (an integer and the equal float are not the same value).
    bool operator==(const Variant& other) const;

    static double daysFromDateTime(const QDateTime& dateTime);
    static QDateTime dateTimeFromDays(double days);

private:
    struct Null {
        bool operator==(const Null&) const = default;
    };
    struct Date {
        double days;
        bool operator==(const Date&) const = default;
    };
    [[noreturn]] void cannotConvert(Type to) const;

    std::variant<std::monostate, Null, int, double, QString, bool, Date> value_;
};

} // namespace qv

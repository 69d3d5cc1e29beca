#pragma once
// The user's number and date conventions, and the formatting the programs were written against:
// display masks such as "##0.0##", printf-style "%2.1f", shortest float text and short dates.
// When the system locale is C/POSIX the programs' home locale applies: Swedish, "," and
// "yyyy-MM-dd".
#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <variant>

namespace qv {

// A text that does not convert, or a format that does not fit its arguments.
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of Locale::format.
class FormatArg {
public:
    FormatArg(int v) : value_(qint64(v)) {}
    FormatArg(long v) : value_(qint64(v)) {}
    FormatArg(long long v) : value_(qint64(v)) {}
    FormatArg(unsigned v) : value_(qint64(v)) {}
    FormatArg(double v) : value_(v) {}
    FormatArg(long double v) : value_(double(v)) {}
    FormatArg(const QString& v) : value_(v) {}
    FormatArg(const char* v) : value_(QString::fromUtf8(v)) {}

    const std::variant<qint64, double, QString>& value() const { return value_; }

private:
    std::variant<qint64, double, QString> value_;
};

class Locale {
public:
    // shortDateFormat in QDate's notation ("yyyy-MM-dd", "d/M/yy" ...).
    Locale(QChar decimalSeparator, const QString& shortDateFormat);

    static Locale swedish();
    // The conventions of a Qt locale; C/POSIX gives swedish().
    static Locale fromQLocale(const QLocale& locale);

    // The process-wide conventions: the system's until setCurrent() forces others (tests, or
    // a dialog that switches the process to the decimal point).
    static Locale current();
    static void setCurrent(const Locale& locale);
    static void resetToSystem();

    QChar decimalSeparator() const { return decimalSeparator_; }
    QString shortDateFormat() const { return shortDateFormat_; }
    void setDecimalSeparator(QChar separator) { decimalSeparator_ = separator; }

    // Display masks: '0' a required digit, '#' an optional one, '.' the decimal separator
    // (written as this locale's), quoted and other characters are copied.
    // Rounds half away from zero on the value's 15-digit decimal form, so 0.125 with "0.00"
    // gives "0,13".
    QString formatFloat(const QString& mask, double value) const;

    // printf-style: %d %u %x %X %s %f %e %g %%, with "-", width and precision (%2.1f, %12.6f,
    // %0.4x). Numbers use this locale's separator; a missing or mistyped argument throws.
    QString format(const QString& pattern, std::initializer_list<FormatArg> args) const;

    // Shortest text of up to 15 significant digits ("0,5", "12", "1E-7").
    QString floatToStr(double value) const;

    // Decimal numbers with this locale's separator; "." is accepted too, since hosts and
    // older files write it. Surrounding blanks are allowed; anything else fails.
    std::optional<double> tryStrToFloat(const QString& text) const;
    double strToFloat(const QString& text) const; // throws ConvertError

    QString dateToStr(const QDate& date) const;
    // Day, month and year in the short format's order, separated by any of "-./" or the
    // format's own separator; two-digit years fall within 50 years of today.
    std::optional<QDate> tryStrToDate(const QString& text) const;
    QDate strToDate(const QString& text) const; // throws ConvertError

    // Text from Windows-era programs and files: UTF-8 when the bytes are valid UTF-8 (a BOM is
    // dropped), otherwise Windows-1252.
    static QString decodeAnsi(const QByteArray& bytes);

private:
    QChar decimalSeparator_;
    QString shortDateFormat_;
};

} // namespace qv

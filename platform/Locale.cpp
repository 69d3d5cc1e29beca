/*
 * Converts numbers and dates to and from text with a locale's decimal separator and short date
 * format, through printf-like patterns and "0"/"#" masks. Floating-point output goes through a
 * Decimal: the value is printed by snprintf to 15 significant digits, split into digits and a
 * point position, rounded half away from zero on those decimal digits, and reassembled by fixed,
 * scientific, general or formatFloat. The current locale is either one forced through setCurrent
 * or derived anew from the system locale on each call, both under one mutex. decodeAnsi turns
 * bytes into text as UTF-8 when they are valid, otherwise as Windows-1252.
 */
#include "platform/Locale.h"

#include <QList>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>

namespace qv {
namespace {

// A finite value as decimal digits: value = 0.digits × 10^point, digits without leading zeros
// ("" for zero).
struct Decimal {
    // Kept apart from digits, so rounding works on the magnitude; -0.0 is negative with empty
    // digits.
    bool negative = false;
    QByteArray digits;
    // Example: 123.45 is digits "12345" with point 3; 0.00123 is "123" with point -2.
    int point = 0;
};

// Example: 0.00123 prints as "1.23000000000000e-03"; without the '.', digits become
// "123000000000000" and trim to "123", and point = -3 + 1 = -2. Callers pass only finite values,
// so an 'e' is always present.
Decimal toDecimal(double value, int significant = 15) {
    Decimal d;
    d.negative = std::signbit(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, std::fabs(value));
    const QByteArray text(buffer);
    const int e = text.indexOf('e');
    for (int i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits.append(text[i]);
    d.point = text.mid(e + 1).toInt() + 1;
    while (!d.digits.isEmpty() && d.digits.back() == '0')
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.point = 0;
    return d;
}

// Rounds half away from zero so that at most `keep` digits remain.
void roundToDigits(Decimal& d, int keep) {
    if (keep >= d.digits.size())
        return;
    // A negative keep means the value is below half a unit of the last kept place, e.g. 0.004 with
    // one decimal, so it becomes zero.
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            d.digits[i] = char(d.digits[i] + 1);
        } else {
            d.digits.prepend('1');
            ++d.point;
        }
    }
    while (!d.digits.isEmpty() && d.digits.back() == '0')
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.point = 0;
}

// Example: 123.456 with 2 decimals has point 3, so 5 digits are kept, giving 123.46.
void roundToDecimals(Decimal& d, int decimals) {
    roundToDigits(d, d.point + decimals);
}

// Empty when point ≤ 0; missing positions become zeros, e.g. "12" with point 4 gives "1200".
QString integerDigits(const Decimal& d) {
    QString out;
    for (int i = 0; i < d.point; ++i)
        out.append(i < d.digits.size() ? QChar(d.digits[i]) : QChar('0'));
    return out;
}

// Positions before the first digit are zeros: 0.0012 (digits "12", point -2) with 4 decimals reads
// positions -2..1 and gives "0012".
QString fractionDigits(const Decimal& d, int decimals) {
    QString out;
    for (int i = 0; i < decimals; ++i) {
        const int at = d.point + i;
        out.append(at >= 0 && at < d.digits.size() ? QChar(d.digits[at]) : QChar('0'));
    }
    return out;
}

QString nonFinite(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// A value that rounds to zero loses its sign: -0.004 with 2 decimals prints "0" plus two zero
// decimals.
QString fixed(double value, int decimals, QChar separator) {
    if (!std::isfinite(value))
        return nonFinite(value);
    Decimal d = toDecimal(value);
    roundToDecimals(d, decimals);
    QString out = integerDigits(d);
    if (out.isEmpty())
        out = QStringLiteral("0");
    if (decimals > 0)
        out += separator + fractionDigits(d, decimals);
    if (d.negative && !d.digits.isEmpty())
        out.prepend('-');
    return out;
}

// The exponent always has a sign and at least three digits: 1234.5 with precision 3 gives digits
// "123" with point 4, which prints as 1<sep>23E+003. Zero prints with exponent +000.
QString scientific(double value, int precision, QChar separator) {
    if (!std::isfinite(value))
        return nonFinite(value);
    Decimal d = toDecimal(value);
    roundToDigits(d, precision);
    QString mantissa = d.digits.isEmpty() ? QStringLiteral("0") : QString(QChar(d.digits[0]));
    mantissa += separator;
    for (int i = 1; i < precision; ++i)
        mantissa.append(i < d.digits.size() ? QChar(d.digits[i]) : QChar('0'));
    const int exponent = d.digits.isEmpty() ? 0 : d.point - 1;
    QString out = mantissa + 'E' + (exponent < 0 ? '-' : '+') +
                  QStringLiteral("%1").arg(std::abs(exponent), 3, 10, QChar('0'));
    if (d.negative && !d.digits.isEmpty())
        out.prepend('-');
    return out;
}

// Uses exponent form when point > precision or point < -4: 1e20 gives "1E20", 0.00001 (point -4)
// stays positional, and 0.000001 (point -5) gives "1E-6". Trailing zeros are already gone, so no
// padding appears, and the exponent has no plus sign or fixed width.
QString general(double value, int precision, QChar separator) {
    if (!std::isfinite(value))
        return nonFinite(value);
    Decimal d = toDecimal(value);
    roundToDigits(d, precision);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    QString out;
    if (d.point > precision || d.point < -4) {
        out = QChar(d.digits[0]);
        if (d.digits.size() > 1)
            out += separator + QString::fromLatin1(d.digits.mid(1));
        out += 'E' + QString::number(d.point - 1);
    } else {
        out = integerDigits(d);
        if (out.isEmpty())
            out = QStringLiteral("0");
        const int decimals = int(d.digits.size()) - d.point;
        if (decimals > 0)
            out += separator + fractionDigits(d, decimals);
    }
    if (d.negative)
        out.prepend('-');
    return out;
}

// Shared by current, setCurrent and resetToSystem; when forcedLocale is empty, the system locale
// is used.
std::mutex currentMutex;
std::optional<Locale> forcedLocale;

[[noreturn]] void badFormat(const QString& pattern) {
    throw ConvertError("Format '" + pattern.toStdString() +
                       "' invalid or incompatible with argument");
}

// Integer arguments are accepted for float conversions; any other type throws.
double asDouble(const FormatArg& arg, const QString& pattern) {
    if (const auto* d = std::get_if<double>(&arg.value()))
        return *d;
    if (const auto* i = std::get_if<qint64>(&arg.value()))
        return double(*i);
    badFormat(pattern);
}

// Only qint64 is accepted; a double throws.
qint64 asInteger(const FormatArg& arg, const QString& pattern) {
    if (const auto* i = std::get_if<qint64>(&arg.value()))
        return *i;
    badFormat(pattern);
}

// The sign stays in front of the padding: "-5" with precision 3 gives "-005". A precision of -1
// changes nothing.
QString withMinDigits(QString digits, int precision) {
    const bool negative = digits.startsWith('-');
    if (negative)
        digits.remove(0, 1);
    if (digits.size() < precision)
        digits.prepend(QString(precision - digits.size(), '0'));
    return negative ? '-' + digits : digits;
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes map through.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

Locale::Locale(QChar decimalSeparator, const QString& shortDateFormat)
    : decimalSeparator_(decimalSeparator), shortDateFormat_(shortDateFormat) {}

Locale Locale::swedish() {
    return Locale(',', QStringLiteral("yyyy-MM-dd"));
}

// The C locale maps to the Swedish settings; an empty decimal point falls back to ','.
Locale Locale::fromQLocale(const QLocale& locale) {
    if (locale.language() == QLocale::C)
        return swedish();
    const QString point = locale.decimalPoint();
    return Locale(point.isEmpty() ? QChar(',') : point[0], locale.dateFormat(QLocale::ShortFormat));
}

Locale Locale::current() {
    std::lock_guard lock(currentMutex);
    if (forcedLocale)
        return *forcedLocale;
    return fromQLocale(QLocale::system());
}

void Locale::setCurrent(const Locale& locale) {
    std::lock_guard lock(currentMutex);
    forcedLocale = locale;
}

void Locale::resetToSystem() {
    std::lock_guard lock(currentMutex);
    forcedLocale.reset();
}

// In a mask, '0' is a required digit, '#' an optional one, and the first '.' marks where the
// separator goes. Quoted text is literal, and an unclosed quote runs to the end of the mask. All
// other characters, including later dots and commas, are copied literally.
QString Locale::formatFloat(const QString& mask, double value) const {
    if (mask.isEmpty())
        return floatToStr(value);
    if (!std::isfinite(value))
        return nonFinite(value);

    // Split the mask into literal text and digit placeholders; quoted text is literal.
    struct Piece {
        QChar c;
        bool placeholder;
    };
    QList<Piece> pieces;
    int pointAt = -1;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == '"' || c == '\'') {
            const int end = mask.indexOf(c, i + 1);
            const int stop = end < 0 ? int(mask.size()) : end;
            for (int k = i + 1; k < stop; ++k)
                pieces.append({mask[k], false});
            // Setting i to the closing quote lets the loop increment step past it.
            i = stop;
        } else if (c == '0' || c == '#') {
            pieces.append({c, true});
        } else if (c == '.' && pointAt < 0) {
            pointAt = int(pieces.size());
            pieces.append({c, false});
        } else {
            pieces.append({c, false});
        }
    }
    const int end = pointAt < 0 ? int(pieces.size()) : pointAt;
    // Once a '0' is seen, every later integer placeholder is required too: "#0#" gives intPlaces 3
    // and minInt 2.
    int intPlaces = 0, minInt = 0;
    for (int i = 0; i < end; ++i)
        if (pieces[i].placeholder) {
            ++intPlaces;
            if (pieces[i].c == '0' || minInt > 0)
                ++minInt;
        }
    int decimals = 0, minDecimals = 0;
    // minDecimals ends at the position of the last '0': "0.0#0#" gives 4 decimals and a minimum of
    // 3.
    for (int i = end + 1; i < pieces.size(); ++i)
        if (pieces[i].placeholder) {
            ++decimals;
            if (pieces[i].c == '0')
                minDecimals = decimals;
        }

    Decimal d = toDecimal(value);
    roundToDecimals(d, decimals);
    QString integer = integerDigits(d);
    if (integer.size() < minInt)
        integer.prepend(QString(minInt - integer.size(), '0'));
    QString fraction = fractionDigits(d, decimals);
    // Trailing zeros are trimmed down to the minimum: 1.5 with "0.00##" gives fraction "5000",
    // which becomes "50".
    while (fraction.size() > minDecimals && fraction.endsWith('0'))
        fraction.chop(1);

    QString out;
    int place = 0;
    for (int i = 0; i < end; ++i) {
        if (!pieces[i].placeholder) {
            out.append(pieces[i].c);
            continue;
        }
        // Placeholders are matched to integer digits from the right. Example: "7" with "##0" maps
        // the places to indices -2, -1 and 0, so only the last prints "7". "12345" with "00" puts
        // "123" before the first place, then '4' and '5'.
        const int digit = int(integer.size()) - intPlaces + place;
        if (place == 0 && digit > 0)
            out.append(integer.left(digit)); // more digits than places go in front
        if (digit >= 0)
            out.append(integer[digit]);
        ++place;
    }
    // With no integer placeholders, the whole integer part follows any literal text before the
    // point; it is empty for values below 1.
    if (intPlaces == 0)
        out.append(integer);
    // The mask's '.' piece is skipped, and the locale separator replaces it only when some
    // fraction digit remains; literals after the point are always copied.
    if (pointAt >= 0) {
        if (!fraction.isEmpty())
            out.append(decimalSeparator_);
        int k = 0;
        for (int i = end + 1; i < pieces.size(); ++i) {
            if (!pieces[i].placeholder)
                out.append(pieces[i].c);
            else if (k < fraction.size())
                out.append(fraction[k++]);
        }
    }
    if (d.negative && !d.digits.isEmpty())
        out.prepend('-');
    return out;
}

// Each % directive is [-][width][.precision] followed by d, u, x, X, f, e, g or s. The letter is
// matched without case, except that X gives upper-case hex. Each directive consumes the next
// argument; too few arguments, a wrong type or an unknown letter throws, and extra arguments are
// ignored.
QString Locale::format(const QString& pattern, std::initializer_list<FormatArg> args) const {
    QString out;
    auto next = args.begin();
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out.append(pattern[i]);
            continue;
        }
        if (++i >= pattern.size())
            badFormat(pattern);
        if (pattern[i] == '%') {
            out.append('%');
            continue;
        }
        const bool left = pattern[i] == '-';
        if (left)
            ++i;
        int width = 0, precision = -1;
        while (i < pattern.size() && pattern[i].isDigit())
            width = std::min(width * 10 + pattern[i++].digitValue(), 1000);
        if (i < pattern.size() && pattern[i] == '.') {
            precision = 0;
            ++i;
            while (i < pattern.size() && pattern[i].isDigit())
                precision = std::min(precision * 10 + pattern[i++].digitValue(), 1000);
        }
        if (i >= pattern.size() || next == args.end())
            badFormat(pattern);
        const FormatArg& arg = *next++;
        QString text;
        switch (pattern[i].toLower().unicode()) {
        case 'd':
            text = withMinDigits(QString::number(asInteger(arg, pattern)), precision);
            break;
        case 'u':
            // Reinterpreted as 32 bits: -1 prints 4294967295.
            text = withMinDigits(QString::number(quint32(asInteger(arg, pattern))), precision);
            break;
        case 'x': {
            // Negative 32-bit values print as their two's complement, as on a 32-bit int.
            const qint64 v = asInteger(arg, pattern);
            // -1 gives ffffffff, while values below INT32_MIN keep their 64-bit pattern.
            const quint64 bits = v < 0 && v >= INT32_MIN ? quint64(quint32(v)) : quint64(v);
            text = QString::number(bits, 16);
            if (pattern[i] == 'X')
                text = text.toUpper();
            text = withMinDigits(text, precision);
            break;
        }
        case 'f':
            // Two decimals by default, at most 18.
            text = fixed(asDouble(arg, pattern), precision < 0 ? 2 : std::min(precision, 18),
                         decimalSeparator_);
            break;
        case 'e':
            // A missing or zero precision means 15 significant digits.
            text = scientific(asDouble(arg, pattern), precision < 1 ? 15 : std::min(precision, 18),
                              decimalSeparator_);
            break;
        case 'g':
            text = general(asDouble(arg, pattern), precision < 1 ? 15 : std::min(precision, 18),
                           decimalSeparator_);
            break;
        case 's': {
            const auto* s = std::get_if<QString>(&arg.value());
            if (!s)
                badFormat(pattern);
            // With a precision, the string is cut to that many characters.
            text = precision >= 0 ? s->left(precision) : *s;
            break;
        }
        default:
            badFormat(pattern);
        }
        // Width pads with spaces and never truncates.
        if (text.size() < width)
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        out.append(text);
    }
    return out;
}

QString Locale::floatToStr(double value) const {
    return general(value, 15, decimalSeparator_);
}

// Builds an ASCII text for from_chars from an optional sign (a '+' is dropped), ASCII digits, the
// locale separator or '.', and an optional exponent that needs at least one digit. The whole
// trimmed text must match. Example: with ',', "1,5" becomes "1.5"; ".5" is accepted because
// fraction digits count towards the mantissa.
std::optional<double> Locale::tryStrToFloat(const QString& text) const {
    const QString t = text.trimmed();
    QByteArray canonical;
    int i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        canonical.append(t[i++] == '-' ? "-" : "");
    int mantissaDigits = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
        canonical.append(char(t[i++].unicode()));
        ++mantissaDigits;
    }
    if (i < t.size() && (t[i] == decimalSeparator_ || t[i] == '.')) {
        canonical.append('.');
        ++i;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            canonical.append(char(t[i++].unicode()));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        canonical.append('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            canonical.append(char(t[i++].unicode()));
        int exponentDigits = 0;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            canonical.append(char(t[i++].unicode()));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(canonical.constData(), canonical.constData() + canonical.size(), value);
    // An out-of-range value such as 1e999 is refused rather than becoming infinity.
    if (error != std::errc() || end != canonical.constData() + canonical.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

double Locale::strToFloat(const QString& text) const {
    if (const auto value = tryStrToFloat(text))
        return *value;
    throw ConvertError("'" + text.toStdString() + "' is not a valid floating point value");
}

// An invalid date gives an empty string.
QString Locale::dateToStr(const QDate& date) const {
    return date.isValid() ? date.toString(shortDateFormat_) : QString();
}

// The field order follows the first 'y', 'M' and 'd' in the short format. Parts may be split by
// '-', '.', '/' or the format's first non-letter character, and there must be exactly three
// non-empty parts of at most four ASCII digits each.
std::optional<QDate> Locale::tryStrToDate(const QString& text) const {
    // Field order as in the short format.
    const qsizetype y = shortDateFormat_.indexOf('y'), m = shortDateFormat_.indexOf('M'),
                    d = shortDateFormat_.indexOf('d');
    if (y < 0 || m < 0 || d < 0)
        return std::nullopt;
    QChar ownSeparator = '-';
    for (const QChar c : shortDateFormat_)
        if (!c.isLetter()) {
            ownSeparator = c;
            break;
        }

    QList<QString> parts{QString()};
    for (const QChar c : text.trimmed()) {
        if (c.isDigit() && c.unicode() < 128)
            parts.back().append(c);
        else if (c == '-' || c == '.' || c == '/' || c == ownSeparator)
            parts.append(QString());
        else
            return std::nullopt;
    }
    if (parts.size() != 3)
        return std::nullopt;
    for (const QString& part : parts)
        if (part.isEmpty() || part.size() > 4)
            return std::nullopt;

    int order[3] = {0, 1, 2}; // positions of year, month, day among the parts
    // Each field's part index is its rank by position in the format: for "dd.MM.yyyy" (y = 6, M =
    // 3, d = 0), the year is part 2, the month part 1 and the day part 0.
    order[0] = int((y > m) + (y > d));
    order[1] = int((m > y) + (m > d));
    order[2] = int((d > y) + (d > m));
    int year = parts[order[0]].toInt();
    const int month = parts[order[1]].toInt(), day = parts[order[2]].toInt();
    // One- and two-digit years are placed in a window around the current year Y, ending between Y
    // − 49 and Y + 50.
    if (parts[order[0]].size() <= 2) {
        const int thisYear = QDate::currentDate().year();
        year += thisYear - thisYear % 100;
        if (year > thisYear + 50)
            year -= 100;
        else if (year <= thisYear - 50)
            year += 100;
    }
    const QDate date(year, month, day);
    // Year 0, possible from "0000", is refused along with impossible days and months.
    if (year < 1 || !date.isValid())
        return std::nullopt;
    return date;
}

QDate Locale::strToDate(const QString& text) const {
    if (const auto date = tryStrToDate(text))
        return *date;
    throw ConvertError("'" + text.toStdString() + "' is not a valid date");
}

// A stateless decoder checks the whole array at once. The byte-order mark is removed only on the
// UTF-8 path.
QString Locale::decodeAnsi(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    // The fallback maps one byte to one character, so the text is sized to the byte count and
    // filled in place.
    text.resize(bytes.size());
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        out[i] = b >= 0x80 && b < 0xA0 ? QChar(cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

} // namespace qv

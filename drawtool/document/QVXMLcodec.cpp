#include "drawtool/document/QVXMLcodec.h"

#include <algorithm>
#include <cstdint>

namespace qvxml {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One to eight hexadecimal digits as a 32-bit pattern.
std::optional<quint32> parseHex(std::string_view digits) {
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | quint32(digit);
    }
    return value;
}

std::optional<int64_t> parseDecimal(std::string_view digits) {
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Length of a "$" or "0x" prefix, 0 for none.
size_t hexPrefix(std::string_view text) {
    if (!text.empty() && text.front() == '$')
        return 1;
    if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return 2;
    return 0;
}

// A number as a 32-bit pattern: hexadecimal patterns as they stand, decimal numbers within the
// range of a signed or an unsigned 32-bit value.
std::optional<quint32> parsePattern(std::string_view text, bool unsignedRange) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (const size_t prefix = hexPrefix(text)) {
        std::optional<quint32> value = parseHex(text.substr(prefix));
        if (!value)
            return std::nullopt;
        return negative ? quint32(0u - *value) : *value;
    }
    std::optional<int64_t> value = parseDecimal(text);
    if (!value)
        return std::nullopt;
    const int64_t signedValue = negative ? -*value : *value;
    const int64_t low = INT32_MIN;
    const int64_t high = unsignedRange ? int64_t(UINT32_MAX) : int64_t(INT32_MAX);
    if (signedValue < low || signedValue > high)
        return std::nullopt;
    return quint32(uint32_t(signedValue));
}

constexpr char upperHex[] = "0123456789ABCDEF";

} // namespace

std::optional<int> ParseInteger(std::string_view text) {
    std::optional<quint32> pattern = parsePattern(text, false);
    if (!pattern)
        return std::nullopt;
    return int(int32_t(*pattern));
}

std::optional<quint32> ParseColor(std::string_view text) {
    return parsePattern(text, true);
}

std::string ColorToText(quint32 argb) {
    std::string text(9, '$');
    for (int i = 0; i < 8; ++i)
        text[size_t(8 - i)] = upperHex[(argb >> (4 * i)) & 0xF];
    return text;
}

std::optional<QList<QPoint>> TextToPoints(std::string_view text) {
    if (text.size() % 6 != 0)
        return std::nullopt;
    QList<QPoint> points;
    points.reserve(qsizetype(text.size() / 6));
    int coordinate[2] = {0, 0};
    for (size_t at = 0; at < text.size(); at += 6) {
        for (int half = 0; half < 2; ++half) {
            const size_t start = at + size_t(3 * half);
            const int a = hexDigit(text[start]);
            const int b = hexDigit(text[start + 1]);
            const int c = hexDigit(text[start + 2]);
            if ((a | b | c) < 0)
                return std::nullopt;
            coordinate[half] = a << 8 | b << 4 | c;
        }
        points.append(QPoint(coordinate[0], coordinate[1]));
    }
    return points;
}

std::string PointsToText(const QList<QPoint>& points) {
    std::string text(size_t(points.size()) * 6, '0');
    char* out = text.data();
    for (const QPoint& point : points) {
        for (int value : {point.x(), point.y()}) {
            value = std::clamp(value, 0, MaxCoordinate);
            *out++ = upperHex[value >> 8];
            *out++ = upperHex[(value >> 4) & 0xF];
            *out++ = upperHex[value & 0xF];
        }
    }
    return text;
}

} // namespace qvxml

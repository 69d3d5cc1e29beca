#include "drawtool/document/QVXMLcodec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace qvxml {

namespace {

constexpr auto hexDigits = [] {
    std::array<signed char, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
        table['A' + i] = static_cast<signed char>(10 + i);
        table['a' + i] = static_cast<signed char>(10 + i);
    }
    return table;
}();

int hexDigit(char c) {
    return hexDigits[uchar(c)];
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

// The three upper-case digits of every coordinate.
const auto coordinateTexts = [] {
    std::array<std::array<char, 4>, MaxCoordinate + 1> texts{};
    for (int value = 0; value <= MaxCoordinate; ++value)
        texts[size_t(value)] = {upperHex[value >> 8], upperHex[(value >> 4) & 0xF],
                                upperHex[value & 0xF], '\0'};
    return texts;
}();

// What hexValues gives for text that is not six hexadecimal digits; no valid result has it.
constexpr quint64 notHexDigits = ~quint64(0);

constexpr quint64 sixBytes = 0x0000010101010101u;
constexpr quint64 eightBytes = 0x0101010101010101u;

// The values of hexadecimal digits, one per byte of `word`, for the bytes in `ones` (0x01 in
// each byte taken); notHexDigits when any of them is not a hexadecimal digit. A plain value
// rather than an optional, so that the point loop keeps it in a register.
template <quint64 ones> inline quint64 hexValues(quint64 word) {
    constexpr quint64 highs = ones * 0x80;
    const quint64 digit = (word + ones * 0x50) & ~(word + ones * 0x46) & highs;
    const quint64 lower = word | ones * 0x20;
    const quint64 letter = (lower + ones * 0x1F) & ~(lower + ones * 0x19) & highs;
    // With every byte below 0x80 the sums above never carry into the next byte.
    if ((word & highs) || (digit | letter) != highs)
        return notHexDigits;
    return (word & ones * 0x0F) + (letter >> 7) * 9;
}

// Eight digit values, one per byte, as four bytes of two digits each, first digits first.
quint32 packDigitPairs(quint64 values) {
    const quint64 pairs = ((values << 4) | (values >> 8)) & 0x00FF00FF00FF00FFu;
    const quint64 halves = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFFu;
    return quint32(halves | (halves >> 16));
}

} // namespace

std::optional<int> ParseInteger(std::string_view text) {
    // Most values are short decimal numbers.
    if (!text.empty() && text.size() <= 9) {
        const bool negative = text.front() == '-';
        size_t at = negative ? 1 : 0;
        int value = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            value = value * 10 + (text[at] - '0');
        if (at == text.size() && text.size() > (negative ? 1u : 0u))
            return negative ? -value : value;
    }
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

namespace {

// The six characters of a point from `at` in the low bytes of a word.
quint64 pointWord(std::string_view text, size_t at) {
    // Whole words where the text allows it: a six-byte copy would stall the load after it.
    quint64 word = 0;
    if (at + 8 <= text.size()) {
        std::memcpy(&word, text.data() + at, 8);
        word &= 0x0000FFFFFFFFFFFFu;
    } else {
        std::memcpy(&word, text.data() + at, 6);
    }
    return word;
}

} // namespace

std::optional<QList<QPoint>> TextToPoints(std::string_view text) {
    if (text.size() % 6 != 0)
        return std::nullopt;
    QList<QPoint> points(qsizetype(text.size() / 6));
    QPoint* out = points.data();
    size_t at = 0;
    // Four points from three words at a time: 24 digits packed into 12 bytes of two digits.
    for (; at + 24 <= text.size(); at += 24) {
        quint64 words[3];
        std::memcpy(words, text.data() + at, sizeof words);
        uchar packed[12];
        for (int i = 0; i < 3; ++i) {
            const quint64 v = hexValues<eightBytes>(words[i]);
            if (v == notHexDigits)
                return std::nullopt;
            const quint32 pairs = packDigitPairs(v);
            std::memcpy(packed + 4 * i, &pairs, 4);
        }
        for (int p = 0; p < 12; p += 3)
            *out++ = QPoint(packed[p] << 4 | packed[p + 1] >> 4,
                            (packed[p + 1] & 0xF) << 8 | packed[p + 2]);
    }
    for (; at < text.size(); at += 6) {
        const quint64 v = hexValues<sixBytes>(pointWord(text, at));
        if (v == notHexDigits)
            return std::nullopt;
        *out++ = QPoint(int((v & 0xF) << 8 | (v >> 4 & 0xF0) | (v >> 16 & 0xF)),
                        int((v >> 16 & 0xF00) | (v >> 28 & 0xF0) | (v >> 40 & 0xF)));
    }
    return points;
}

std::string PointsToText(const QList<QPoint>& points) {
    std::string text(size_t(points.size()) * 6 + 1, '0');
    WritePointsText(points, text.data());
    text.pop_back();
    return text;
}

void WritePointsText(const QList<QPoint>& points, char* out) {
    // Every coordinate is stored as four bytes, the fourth overwritten next or spare.
    for (const QPoint& point : points) {
        std::memcpy(out, coordinateTexts[size_t(std::clamp(point.x(), 0, MaxCoordinate))].data(),
                    4);
        std::memcpy(out + 3,
                    coordinateTexts[size_t(std::clamp(point.y(), 0, MaxCoordinate))].data(), 4);
        out += 6;
    }
}

} // namespace qvxml

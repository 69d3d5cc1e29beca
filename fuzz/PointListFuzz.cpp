// The value codecs of the drawing document: point lists, integers and colours. The fast point
// reader is checked against a plain digit-by-digit reading, and what is written must read back.
#include "drawtool/document/QVXMLcodec.h"
#include "fuzz/FuzzSupport.h"

#include <string>

namespace {

// This is the reference reading: the text must consist of whole six-character groups, three hex
// digits for x followed by three for y, in either letter case. Any other character rejects the
// whole text, and an empty text gives an empty list. For example, "0A1fff" reads as the point
// (161, 4095).
std::optional<QList<QPoint>> plainPoints(std::string_view text) {
    if (text.size() % 6 != 0)
        return std::nullopt;
    auto digits = [&](size_t at) -> int {
        int value = 0;
        for (size_t i = at; i < at + 3; ++i) {
            const char c = text[i];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            if (d < 0)
                return -1;
            value = value * 16 + d;
        }
        return value;
    };
    QList<QPoint> points;
    for (size_t at = 0; at < text.size(); at += 6) {
        const int x = digits(at), y = digits(at + 3);
        if (x < 0 || y < 0)
            return std::nullopt;
        points << QPoint(x, y);
    }
    return points;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::optional<QList<QPoint>> points = qvxml::TextToPoints(text);
    // The two readers must agree on every input, including which texts they reject.
    FUZZ_CHECK(points == plainPoints(text));
    if (points) {
        const std::string written = qvxml::PointsToText(*points);
        // Letter case may differ from the input, so only the length, six characters per point, and
        // the reread points are compared.
        FUZZ_CHECK(written.size() == text.size());
        FUZZ_CHECK(qvxml::TextToPoints(written) == points);
    }

    // A value that parses must parse again from its written form to the same value.
    if (const std::optional<int> integer = qvxml::ParseInteger(text))
        FUZZ_CHECK(qvxml::ParseInteger(std::to_string(*integer)) == integer);
    if (const std::optional<quint32> color = qvxml::ParseColor(text))
        FUZZ_CHECK(qvxml::ParseColor(qvxml::ColorToText(*color)) == color);
    return 0;
}

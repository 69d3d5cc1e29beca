/*
 * Measures text in millimetres from one reference font per face and lays it out in lines. faceFor
 * caches an unhinted 256-pixel font's metrics for each family and style. fontMetricsMM scales
 * those metrics by the font's height. layoutText cuts the text into TGTextLine entries that carry
 * per-character advances, and replayAdvances turns those advances into whole pixels for a given
 * target.
 */
#include "growthchart/engine/draw/GTextLay.h"

#include "growthchart/engine/draw/GDrawObj.h"

#include <QFontMetricsF>
#include <QHash>
#include <cmath>
#include <memory>

namespace {
// Metrics are taken from a large unhinted font so that they scale linearly.
constexpr int referencePixels = 256;

struct Face {
    QFontMetricsF metrics;
    // The cache is mutable so that advance can fill it through a const Face.
    mutable QHash<char16_t, qreal> advances;
    qreal advance(QChar c) const {
        auto it = advances.constFind(c.unicode());
        if (it != advances.constEnd())
            return it.value();
        const qreal a = metrics.horizontalAdvance(c);
        advances.insert(c.unicode(), a);
        return a;
    }
};

const Face& faceFor(const TGraphFont& font) {
    // Faces are held by shared_ptr so the reference returned stays valid when the hash rehashes;
    // entries are never removed.
    static QHash<QString, std::shared_ptr<Face>> faces;
    // The key has no size, since every size is scaled from the same reference metrics; for
    // example, bold italic of the default face is "Default/3".
    const QString key = font.familyName() + QChar('/') + QString::number(font.Style().toInt());
    auto it = faces.constFind(key);
    if (it != faces.constEnd())
        return *it.value();
    QFont f = font.deviceFont(72);
    // Setting the pixel size replaces the size taken from the 72-ppi device font, so every face is
    // measured at 256 pixels.
    f.setPixelSize(referencePixels);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    auto face = std::make_shared<Face>(Face{QFontMetricsF(f), {}});
    faces.insert(key, face);
    return *face;
}

bool isBlank(QChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

TGPointValue TGFontMetrics::advance(QChar c) const {
    // The reference advance in pixels, times scale, gives millimetres.
    return static_cast<const Face*>(face)->advance(c) * scale;
}

TGPointValue TGFontMetrics::width(const QString& text) const {
    TGPointValue w = 0;
    for (QChar c : text)
        w += advance(c);
    return w;
}

TGFontMetrics fontMetricsMM(const TGraphFont& font) {
    const Face& face = faceFor(font);
    TGFontMetrics m;
    m.face = &face;
    // For example, for 8 pt the scale is 2.822 mm / 256, about 0.01102 mm per reference pixel.
    m.scale = font.Height() / referencePixels;
    m.Ascent = face.metrics.ascent() * m.scale;
    m.LineHeight = (face.metrics.height() + face.metrics.leading()) * m.scale;
    return m;
}

TGTextLayout layoutText(const QString& text, const TGraphFont& font, TGPointValue extentMM,
                        int flags) {
    const TGFontMetrics metrics = fontMetricsMM(font);
    TGTextLayout layout;
    layout.Ascent = metrics.Ascent;
    const bool unlimited = flags & DT_NOCLIP;
    const bool wordBreak = flags & DT_WORDBREAK;
    const int length = int(text.size());
    int pos = 0;
    while (pos < length) {
        int hardEnd = pos;
        // hardEnd is the first CR or LF from pos, or the end of the text.
        while (hardEnd < length && text[hardEnd] != '\r' && text[hardEnd] != '\n')
            ++hardEnd;
        int candidateEnd = hardEnd;
        // Trailing blanks before the hard break do not count toward fitting the line.
        while (candidateEnd > pos && isBlank(text[candidateEnd - 1]))
            --candidateEnd;

        // How many characters fit, at least one.
        int cut = pos;
        TGPointValue running = 0;
        while (cut < candidateEnd) {
            const TGPointValue next = running + metrics.advance(text[cut]);
            // The tolerance absorbs rounding; the check on cut > pos keeps at least one character
            // even if that character alone is wider than the extent.
            if (!unlimited && next > extentMM + 1e-9L && cut > pos)
                break;
            running = next;
            ++cut;
        }
        const bool wasCut = cut < candidateEnd;
        // With word break on, a cut inside a word backs up to just after the last space in the
        // line; with no such space, the word is split where it stopped fitting.
        if (wasCut && wordBreak && !isBlank(text[cut])) {
            const int space = text.lastIndexOf(' ', cut - 1);
            if (space >= pos)
                cut = space + 1;
        }
        int lineEnd = cut;
        // Trailing spaces are left out of Count and Width, but they are still skipped when the
        // next line starts.
        while (lineEnd > pos && text[lineEnd - 1] == ' ')
            --lineEnd;

        TGTextLine line;
        line.Start = pos;
        line.Count = lineEnd - pos;
        line.Height = metrics.LineHeight;
        line.Advances.reserve(line.Count);
        for (int i = pos; i < lineEnd; ++i) {
            const TGPointValue a = metrics.advance(text[i]);
            line.Advances.append(a);
            line.Width += a;
        }
        layout.Widest = std::max(layout.Widest, line.Width);
        layout.TotalHeight += line.Height;
        layout.Lines.append(line);
        if (flags & DT_SINGLELINE)
            break;

        // The next line starts at the cut when word break is on or no hard break follows; without
        // word break, the rest of the line up to the hard break is dropped.
        int next = (wasCut && (wordBreak || hardEnd == length)) ? cut : hardEnd;
        // Skips a space, CR, LF and space in that order, so "\r\n" counts as a single break.
        for (QChar skip : {QChar(' '), QChar('\r'), QChar('\n'), QChar(' ')})
            if (next < length && text[next] == skip)
                ++next;
        // The position always moves forward at least one character, so the loop ends on any input.
        pos = std::max(next, pos + 1);
    }
    return layout;
}

QVector<int> replayAdvances(const TGTextLine& line, TGPointValue pixelsPerMM) {
    QVector<int> result;
    result.reserve(line.Advances.size());
    TGPointValue carry = 0;
    for (TGPointValue a : line.Advances) {
        // Carrying the error keeps the total close to exact: advances of 1.3 px become 1, 2, 1
        // (total 4 against 3.9).
        const TGPointValue exact = a * pixelsPerMM + carry;
        const int px = int(std::lround(double(exact)));
        carry = exact - px;
        result.append(px);
    }
    return result;
}

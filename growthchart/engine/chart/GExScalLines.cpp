// Generation and drawing of a scale's graduation lines.
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/chart/GExScal.h"
#include "platform/Locale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
// Tolerance passed to CompareWithin both when looking for an existing line and when deciding that
// a walk has gone past Min, so rounding noise neither duplicates a line nor drops the last one.
constexpr TGPointValue tiny = 1e-18L;

// Subdivisions of one step and the matching fraction.
int subdivisions(TGExGenericScaleObject::TSubGraduation g) {
    // Turns a sub-graduation into the number of parts one step is cut into; sgNone, and any other
    // value, gives 0, meaning no sub-lines. With sgOneFourth and a step of 1, the sub-lines fall
    // every 0.25.
    switch (g) {
    case TGExGenericScaleObject::sgOneTenth:
        return 10;
    case TGExGenericScaleObject::sgOneFifth:
        return 5;
    case TGExGenericScaleObject::sgOneFourth:
        return 4;
    case TGExGenericScaleObject::sgHalf:
        return 2;
    default:
        return 0;
    }
}

QString fixedText(TGPointValue v, int decimals) {
    char buffer[128];
    // The decimal count is clamped to 0..18 before formatting. The '.' is then replaced by the
    // locale separator, so 2.5 with 2 decimals becomes "2.50", or "2,50" where the separator is a
    // comma.
    std::snprintf(buffer, sizeof buffer, "%.*Lf", std::clamp(decimals, 0, 18), v);
    QString text = QString::fromLatin1(buffer);
    text.replace('.', qv::Locale::current().decimalSeparator());
    return text;
}

int drawAlignment(TAlignment a) {
    // Drawer alignment codes: 1 for right, 2 for centre, 0 for anything else.
    return a == taRightJustify ? 1 : a == taCenter ? 2 : 0;
}
} // namespace

TGPointValue TGExCustomScales::AutoStep(TGPointValue range) {
    // r is 10 to the power e, built by parsing "1E<e>". When DecimalExponent(35) gives 1, r = 10,
    // q = 3.5, d = 4, and the step is 2.5. A q outside [0, 10), or a NaN, leaves d outside 1..10
    // and throws.
    const int e = DecimalExponent(range);
    const TGPointValue r =
        std::strtold(QByteArray("1E" + QByteArray::number(e)).constData(), nullptr);
    const TGPointValue q = range / r;
    const TGPointValue d = std::trunc(q + 1);
    // Here q < 2; below 1.4 the step is a tenth of r, so q = 1.2 gives r/10, while q = 1.6 gives
    // r/5.
    if (d == 1 || d == 2)
        return q < 1.4L ? r / 10 : r / 5;
    if (d == 3)
        return r / 5;
    if (d == 4)
        return r / 4;
    if (d >= 5 && d <= 7)
        return r / 2;
    if (d >= 8 && d <= 10)
        return r;
    throw Exception("Auto scaling error");
}

TScaleLine* TGExCustomScales::LineExist(TGPointValue value) const {
    // Linear scan returning the first line within tiny of value. OnAddLines receives it so that a
    // handler can skip values already graduated.
    for (const auto& line : lines_)
        if (CompareWithin(tiny, line->Value, value) == 0)
            return line.get();
    return nullptr;
}

TScaleLine* TGExCustomScales::AddLine(TGPointValue value) {
    auto line = std::make_unique<TScaleLine>();
    line->Value = value;
    // The level is read from level_, so callers set level_ before each call.
    line->Level = level_;
    const QString text = qv::Locale::current().floatToStr(double(value));
    line->setDefaultTexts(text, text);
    line->Font1.Assign(*scale_->Font());
    line->Font2.Assign(*scale_->Font());
    // On a horizontal scale, Text1 sits right-justified and Text2 left-justified, on either side
    // of the line.
    if (scale_->Orientation() == TGExGenericScaleObject::rdHoriz) {
        line->Align1 = taRightJustify;
        line->Align2 = taLeftJustify;
    }
    bool keep = true;
    TScaleLine* handed = line.get();
    // The handler may edit the line or veto it through keep.
    if (scale_->OnCustomizeLines)
        scale_->OnCustomizeLines(scale_, handed, keep);
    // A vetoed line, a line with no pen colour, or a line whose X1 and X2 are both set and equal
    // (zero length) is freed here and reported as nullptr.
    if (!keep || line->Pen.Color() == clNone ||
        (line->X1 != TScaleLine::notSet && line->X1 == line->X2))
        return nullptr;
    // Only lines that show text widen the digit counts that later format every default text.
    if (!line->Text1().isEmpty() || !line->Text2().isEmpty()) {
        const TGDigits digits = countDigits(value);
        maxInteger_ = std::max(maxInteger_, digits.Integer);
        maxDecimals_ = std::max(maxDecimals_, digits.Decimals);
    }
    lines_.push_back(std::move(line));
    return lines_.back().get();
}

void TGExCustomScales::BuildLines() {
    lines_.clear();
    maxInteger_ = maxDecimals_ = 0;
    level_ = 0;
    // A step of 0, or a non-finite step (mgNone, or an unusable fixed value), produces no
    // graduated lines; OnAddLines still runs.
    const TGPointValue s = scale_->GetFirstGraduationValue();
    // A reversed axis (Min above Max) is graduated like the same range the usual way round; the
    // converter places each value at its end of the axis.
    const TGPointValue min = std::min(scale_->Min(), scale_->Max());
    const TGPointValue max = std::max(scale_->Min(), scale_->Max());
    if (s != 0 && std::isfinite(s)) {
        int d2 = subdivisions(scale_->SecondGraduation());
        int d3 = subdivisions(scale_->ThirdGraduation());
        if (d2 == 0) {
            // The third setting moves up when there is no second one.
            d2 = d3;
            d3 = 0;
        }
        const int decimals = countDigits(s).Decimals;
        const TGPointValue bottom = RoundTo(s, min);
        // The walk starts at top and goes down one step at a time. count is only an upper bound,
        // since the break on Min below usually ends the walk first. A non-finite step count gives
        // no lines at all.
        const TGPointValue top = bottom + s * std::trunc((RoundTo(s, max) - bottom) / s + 1);
        const TGPointValue steps = std::trunc((top - bottom) / s) + 2;
        const long long count = std::isfinite(steps) ? (long long)steps : 0;
        for (long long k = 0; k < count; ++k) {
            // Each main value is rounded to the step's own decimals, so repeated subtraction of s
            // does not accumulate error into the labels.
            const TGPointValue main = roundDecimals(top - k * s, decimals);
            if (CompareWithin(tiny, min, main) < 0)
                break;
            level_ = 1;
            AddLine(main);
            for (int i = 0; i < std::max(d2, 1); ++i) {
                TGPointValue second = main;
                if (i > 0) {
                    second = roundDecimals(main - i * s / d2, decimals + 2);
                    if (CompareWithin(tiny, min, second) < 0)
                        break;
                    level_ = 2;
                    AddLine(second);
                }
                for (int j = 1; j < d3; ++j) {
                    const TGPointValue third =
                        roundDecimals(second - j * s / (d2 * d3), decimals + 4);
                    if (CompareWithin(tiny, min, third) < 0)
                        break;
                    level_ = 3;
                    AddLine(third);
                }
            }
        }
    }
    // Lines added by the OnAddLines handler get level 0, which marks them apart from generated
    // lines.
    level_ = 0;
    if (scale_->OnAddLines)
        scale_->OnAddLines(
            scale_, [this](TGPointValue v) { return LineExist(v); },
            [this](TGPointValue v) { return AddLine(v); });
    // Every line has no more integer digits than the widest one, so the common decimals alone
    // give each value its full precision.
    for (const auto& line : lines_) {
        const QString text = fixedText(line->Value, maxDecimals_);
        line->setDefaultTexts(line->Text1Set() ? line->Text1() : text,
                              line->Text2Set() ? line->Text2() : text);
    }
}

void TGExCustomScales::DrawLines(TGCustomDrawer& drawer, const TGExUnitConv& conv,
                                 const TGPanel& area) {
    // A vertical-orientation scale draws vertical lines at x = pos. Their span comes from the area
    // height, with the X2 and X1 ends swapped in.
    const bool xScale = scale_->Orientation() == TGExGenericScaleObject::rdVert;
    for (const auto& line : lines_) {
        // Each line's position is the converter's result rounded by roundMM.
        const TGPointValue pos = roundMM(conv.ValueToPos(line->Value));
        // x1 is always the end at the smaller millimetre coordinate.
        TGPointValue x1, x2;
        if (xScale) {
            x1 = line->X2 != TScaleLine::notSet ? line->X2 : 0;
            x2 = line->X1 != TScaleLine::notSet ? line->X1 : area.Height;
        } else {
            x1 = line->X1 != TScaleLine::notSet ? line->X1 : 0;
            x2 = line->X2 != TScaleLine::notSet ? line->X2 : area.Width;
        }
        TColor color = line->Pen.Color();
        Qt::PenStyle style = line->Pen.Style();
        // The handler may move the span or change the colour and style per line. A colour of
        // clNone skips the stroke, but the labels are still drawn.
        if (scale_->OnDrawLine)
            scale_->OnDrawLine(line->Value, pos, line->Level, x1, x2, color, style);
        if (color != clNone) {
            if (xScale)
                drawer.DrawLine(color, style, line->Pen.Width(), pos, x2, pos, x1);
            else
                drawer.DrawLine(color, style, line->Pen.Width(), x1, pos, x2, pos);
        }

        QString text1 = line->Text1(), text2 = line->Text2();
        TGraphFont font;
        font.Assign(line->Font1);
        // The handler gets a copy of Font1. If its saved record differs byte-wise afterwards, that
        // single font is used for both texts; otherwise each text keeps its own font.
        const TGFont before = font.SaveToRecord();
        TGPointValue move1 = line->Move1, move2 = line->Move2;
        TAlignment align1 = line->Align1, align2 = line->Align2;
        if (scale_->OnDrawLegend)
            scale_->OnDrawLegend(line->Value, pos, line->Level, text1, text2, font, move1, move2,
                                 align1, align2);
        const TGFont after = font.SaveToRecord();
        const bool changed = std::memcmp(&before, &after, sizeof before) != 0;
        const TGraphFont& font1 = changed ? font : line->Font1;
        const TGraphFont& font2 = changed ? font : line->Font2;
        auto text = [&](const QString& t, const TGraphFont& f, TAlignment a, TGPointValue x,
                        TGPointValue y, bool centredOnY) {
            // Empty texts draw nothing. When centredOnY is set, y is moved up by half the font's
            // line height so the text is centred on the line.
            if (t.isEmpty())
                return;
            drawer.Font().Assign(f);
            const TGPointValue h = fontMetricsMM(f).LineHeight;
            drawer.TextOut(t, drawAlignment(a), x, centredOnY ? y - h / 2 : y);
        };
        if (xScale) {
            // On vertical lines, Text2 goes below the x1 end by its own line height plus 1, and
            // Text1 starts at the x2 end. Both are shifted by their Move values.
            const TGPointValue h2 = fontMetricsMM(font2).LineHeight;
            text(text2, font2, align2, pos, x1 - h2 - 1 + move2, false);
            text(text1, font1, align1, pos, x2 + move1, false);
        } else {
            text(text1, font1, align1, x1 - 1 + move1, pos, true);
            text(text2, font2, align2, x2 + 1 + move2, pos, true);
        }
    }
}

// The grid of the three main charts of the 0-2 year chart: age lines on the shared logarithmic
// age axis and the head circumference, length and weight lines, each stopping where the
// reference curves of its chart leave the grid.
#include "growthchart/pages/BvcPage1GridLines.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

constexpr TGPointValue tolerance = 1e-9L;
constexpr TGPointValue below = -std::numeric_limits<TGPointValue>::infinity();

bool near(TGPointValue a, TGPointValue b) {
    return std::fabs(a - b) <= tolerance;
}

// The value when it is whole, else 0.
long wholeValue(TGPointValue v) {
    const long k = std::lround(double(v));
    return near(v, k) ? k : 0;
}

// What a table row does to the lines whose whole value (or age in months) it lists.
enum TPenChange { pcKeep, pcSilver, pcBlack, pcNone };
struct TLineEffect {
    std::vector<long> Values = {};
    long From = 1, To = 0; // an inclusive range besides the listed values
    TPenChange Pen = pcKeep;
    const char* Text1 = nullptr; // nullptr: unchanged; "#": the value
    const char* Text2 = nullptr;
    std::optional<TGPointValue> Move1 = std::nullopt, Move2 = std::nullopt;
    bool Drop = false;

    bool holds(long k) const {
        return (k >= From && k <= To) || std::find(Values.begin(), Values.end(), k) != Values.end();
    }
};

void setPen(TScaleLine& line, TPenChange pen) {
    switch (pen) {
    case pcSilver:
        line.Pen.setColor(clSilver);
        break;
    case pcBlack:
        line.Pen.setColor(clBlack);
        break;
    case pcNone:
        // Kept, so that it still reaches the drawing hook, but drawn with nothing.
        line.Pen.setStyle(Qt::NoPen);
        break;
    case pcKeep:
        break;
    }
}

// The first row that holds k; false when that row drops the line.
bool applyEffects(std::span<const TLineEffect> table, long k, TScaleLine& line) {
    for (const TLineEffect& effect : table) {
        if (!effect.holds(k))
            continue;
        if (effect.Drop)
            return false;
        setPen(line, effect.Pen);
        auto label = [k](const char* text) {
            return QString::fromUtf8(text) == "#" ? QString::number(k) : QString::fromUtf8(text);
        };
        if (effect.Text1)
            line.setText1(label(effect.Text1));
        if (effect.Text2)
            line.setText2(label(effect.Text2));
        if (effect.Move1)
            line.Move1 = *effect.Move1;
        if (effect.Move2)
            line.Move2 = *effect.Move2;
        return true;
    }
    return true;
}

void boldLabels(TScaleLine& line) {
    line.Font1.setStyle(line.Font1.Style() | TGraphFont::fsBold);
    line.Font2.setStyle(line.Font2.Style() | TGraphFont::fsBold);
}

// Silver, solid, no labels, the two labels shifted by move: how every value line starts out.
void plainLine(TScaleLine& line, TGPointValue move) {
    line.Move1 = move;
    line.Move2 = -move;
    line.Pen.setColor(clSilver);
    line.Pen.setStyle(Qt::SolidLine);
    line.setText1("");
    line.setText2("");
}

// A range of keys with the two points whose straight line, in logarithms of both coordinates,
// gives the result at an input. A rule whose two points are one gives that point's Y throughout.
struct TRangeRule {
    TGPointValue Low, High;
    bool LowOpen; // "above Low up to High"
    TGPoint A, B;
};

// The result of the last rule whose range holds key ("the later one wins").
std::optional<TGPointValue> ruleResult(std::span<const TRangeRule> rules, TGPointValue key,
                                       TGPointValue input) {
    std::optional<TGPointValue> result;
    for (const TRangeRule& rule : rules) {
        const bool aboveLow =
            rule.LowOpen ? key > rule.Low + tolerance : key >= rule.Low - tolerance;
        if (!aboveLow || key > rule.High + tolerance)
            continue;
        result = rule.A.X == rule.B.X ? rule.A.Y : Interpolate2(3, false, input, rule.A, rule.B);
    }
    return result;
}

// The scale a published set of handlers serves, as its customisation last saw it.
struct TScaleSeen {
    QPointer<TGExGenericScaleObject> Scale;

    void see(QObject* sender) {
        if (auto* scale = qobject_cast<TGExGenericScaleObject*>(sender))
            Scale = scale;
    }
};
using TSeen = std::shared_ptr<TScaleSeen>;

// The graph whose data area a scale's lines are drawn in.
TGExGenericGraphObject* graphOf(const TGExGenericScaleObject* scale) {
    if (!scale)
        return nullptr;
    for (QObject* client : scale->clients())
        if (auto* graph = qobject_cast<TGExGenericGraphObject*>(client))
            return graph;
    return nullptr;
}

// Where age (months) lies across the graph that draws a value scale's lines.
std::optional<TGPointValue> agePosition(const TSeen& seen, TGPointValue months) {
    const TGExGenericGraphObject* graph = graphOf(seen->Scale);
    if (!graph)
        return std::nullopt;
    return graph->ConvX().ValueToPos(months / 12);
}

// The two ends of a value line: x2 where the line ends at an age, x1 where it starts at one.
void placeEnds(const TSeen& seen, std::span<const TRangeRule> ends,
               std::span<const TRangeRule> starts, TGPointValue value, TGPointValue& x1,
               TGPointValue& x2) {
    if (const auto months = ruleResult(ends, value, value))
        if (const auto pos = agePosition(seen, *months))
            x2 = *pos;
    if (const auto months = ruleResult(starts, value, value))
        if (const auto pos = agePosition(seen, *months))
            x1 = *pos;
}

// ---- Age lines -------------------------------------------------------------------------------

// By age in whole months.
const TLineEffect ageEffects[] = {
    {.Values = {1, 2, 4, 5, 7, 8, 10, 11, 15, 21}, .Pen = pcSilver, .Text1 = "#"},
    {.Values = {3, 6, 9, 12, 18, 24}, .Text1 = "#"},
    {.Values = {13, 14, 16, 17, 19, 20, 22, 23}, .Drop = true},
};

// The head circumference (cm) on which an age line starts, by whole months; interpolated at
// the line's age in months.
const TRangeRule ageLineTops[] = {
    {below, 4, false, {4, 45.3L}, {4, 45.3L}}, {3, 8, true, {4, 45.3L}, {8, 48}},
    {7, 12, true, {8, 48}, {12, 51}},          {11, 22, true, {12, 51}, {22, 55}},
    {21, 24, true, {22, 55}, {24, 56.5L}},
};

// Half a month and one and a half, a little short so that they round down to 0 and 1 months.
constexpr TGPointValue extraAgeLines[] = {0.0416665L, 0.1249995L};

void customizeAgeLine(TScaleLine& line, bool& keep) {
    boldLabels(line);
    line.setText1("");
    line.setText2("");
    const TGPointValue months = line.Value * 12;
    if (!applyEffects(ageEffects, std::lround(double(months)), line)) {
        keep = false;
        return;
    }
    if ((months > 0.3L && months < 1) || (months > 1 && months < 2))
        line.Pen.setColor(clSilver);
    if (months < 0.3L)
        line.setText1("F");
    if (months > 1.3L && months < 1.5L)
        line.setText1("");
}

void drawAgeLine(const TSeen& seen, TGPointValue value, TGPointValue& x1) {
    const TGExGenericScaleObject* ageScale = seen->Scale;
    TGExGenericGraphObject* container = graphOf(ageScale);
    TGExManager* page = ageScale ? ageScale->Manager() : nullptr;
    if (!container || !page)
        return;
    const TGExGenericGraphObject* head =
        graphOf(qobject_cast<TGExGenericScaleObject*>(page->FindByName("ScaleForYHC")));
    if (!head)
        return;
    const TGPointValue months = value * 12;
    if (const auto cm = ruleResult(ageLineTops, std::lround(double(months)), months))
        x1 = head->ValuesTo(container, value, *cm).Y;
}

// ---- Head circumference ----------------------------------------------------------------------

const TLineEffect headEffects[] = {
    {.Values = {25}, .Pen = pcNone},
    {.Values = {30, 35, 40}, .Pen = pcBlack, .Text1 = "#"},
    {.Values = {42}, .Text2 = "cm", .Move2 = 11.5L},
    {.Values = {45}, .Pen = pcBlack, .Text1 = "45", .Text2 = "45"},
    {.Values = {46}, .Text1 = "cm"},
    {.Values = {50, 55}, .Pen = pcBlack, .Text2 = "#"},
    {.Values = {56}, .Text2 = "cm"},
};

// (cm, months)
const TRangeRule headEnds[] = {
    {27, 30, false, {27, 0.01L}, {30, 1.25L}},
    {30, 35, true, {30, 1.75L}, {35, 7}},
    {35, 40, true, {35, 7}, {40, 14.5L}},
    {40, 43, true, {40, 14.5L}, {43, 24}},
};
const TRangeRule headStarts[] = {
    {47.5L, 50, true, {46, 4}, {50, 8}},
    {50, 52, true, {50, 8}, {52, 12}},
    {52, 57, true, {52, 14}, {57, 24}},
};
// Where the head circumference line of 47 cm starts, in millimetres.
constexpr TGPointValue head47Start = 33;

void customizeHeadLine(TScaleLine& line, bool& keep) {
    if (line.Value < 27 - tolerance) {
        keep = false;
        return;
    }
    plainLine(line, 0.6L);
    boldLabels(line);
    applyEffects(headEffects, wholeValue(line.Value), line);
}

void drawHeadLine(const TSeen& seen, TGPointValue value, TGPointValue& x1, TGPointValue& x2) {
    placeEnds(seen, headEnds, headStarts, value, x1, x2);
    if (std::lround(double(value)) == 47)
        x1 = head47Start;
    if (value > 57 + tolerance)
        x2 = 0;
}

// ---- Length ----------------------------------------------------------------------------------

const TLineEffect lengthEffects[] = {
    {.From = 0, .To = 45, .Pen = pcNone},
    {.Values = {46, 47, 48}, .From = 52, .To = 58, .Text1 = "#"},
    {.Values = {50, 60, 70}, .Pen = pcBlack, .Text1 = "#"},
    {.Values = {62}, .Text1 = "cm", .Move1 = 0.65L},
    {.Values = {68}, .Text2 = "kg", .Move2 = 22.75L},
    {.Values = {80, 90}, .Pen = pcBlack, .Text1 = "#", .Text2 = "#"},
    {.Values = {100}, .Pen = pcBlack, .Text2 = "#"},
    {.Values = {110}, .Text2 = "cm", .Move1 = 0.65L},
};

// (cm, months); the ranges hold both their ends.
const TRangeRule lengthEnds[] = {
    {46, 48, false, {46, 0.75L}, {48, 1.25L}}, {48, 52, false, {48, 1.25L}, {52, 2.5L}},
    {52, 58, false, {52, 2.5L}, {58, 5.75L}},  {60, 62, false, {60, 7.5L}, {62, 9.5L}},
    {62, 70, false, {62, 9.5L}, {70, 21}},
};
const TRangeRule lengthStarts[] = {
    {64, 70, false, {64, 0.5L}, {70, 2.85L}},
    {70, 80, false, {70, 2.85L}, {80, 7.9L}},
    {80, 90, false, {80, 7.9L}, {90, 15.35L}},
    {90, 100, false, {90, 15.35L}, {100, 22.7L}},
};

void customizeLengthLine(TScaleLine& line) {
    plainLine(line, 0.5L);
    applyEffects(lengthEffects, wholeValue(line.Value), line);
}

void drawLengthLine(const TSeen& seen, TGPointValue value, TGPointValue& x1, TGPointValue& x2) {
    if (near(value, 44))
        x2 = 0;
    placeEnds(seen, lengthEnds, lengthStarts, value, x1, x2);
    if (value > 100 + tolerance)
        x2 = 0;
}

// ---- Weight ----------------------------------------------------------------------------------

// By whole kilograms.
const TLineEffect weightEffects[] = {
    {.Values = {2}, .Pen = pcBlack, .Text1 = "2"},
    {.From = 3, .To = 10, .Pen = pcBlack, .Text1 = "#", .Text2 = "#"},
    {.Values = {12, 14, 16, 18, 20}, .Pen = pcBlack, .Text2 = "#"},
};

// The black line just under the weight grid, and half kilograms where only whole ones remain.
constexpr TGPointValue weightBaseLine = 1.89225L;
constexpr TGPointValue extraWeightLines[] = {weightBaseLine, 7.5L, 8.5L, 9.5L};

// (kg, months); the ranges hold both their ends.
const TRangeRule weightEnds[] = {
    {2, 3, false, {2, 0.25L}, {3, 2.5L}},  {3, 4, false, {3, 2.5L}, {4, 5.5L}},
    {4, 5, false, {4, 5.5L}, {5, 11}},     {5, 6, false, {5, 11}, {6, 20}},
    {6, 6.4L, false, {6, 20}, {6.4L, 24}},
};
const TRangeRule weightStarts[] = {
    {5.4L, 6, false, {5.4L, 0.25L}, {6, 0.75L}}, {6, 7, false, {6, 0.75L}, {7, 1.7L}},
    {7, 8, false, {7, 1.7L}, {8, 2.4L}},         {8, 9, false, {8, 2.4L}, {9, 3.2L}},
    {9, 10, false, {9, 3.2L}, {10, 4.4L}},       {10, 12, false, {10, 4.4L}, {12, 6.5L}},
    {12, 14, false, {12, 6.5L}, {14, 9.9L}},     {14, 16, false, {14, 9.9L}, {16, 13.5L}},
    {16, 18, false, {16, 13.5L}, {18, 17}},      {18, 20, false, {18, 17}, {20, 22}},
};

void customizeWeightLine(TScaleLine& line, bool& keep) {
    plainLine(line, 0.5L);
    boldLabels(line);
    if (near(line.Value, weightBaseLine))
        line.Pen.setColor(clBlack);
    if (const long k = wholeValue(line.Value))
        applyEffects(weightEffects, k, line);
    if (near(line.Value, 5.4L)) {
        line.setText1("kg");
        line.Move1 = -2.25L;
    }
    if ((line.Level == 3 && line.Value <= 7 + tolerance) ||
        (line.Value > 7 + tolerance && (line.Level == 2 || line.Level == 3)))
        keep = false;
}

// ---- Publishing ------------------------------------------------------------------------------

void addMissing(std::span<const TGPointValue> values, const TLineExistProc& lineExist,
                const TAddLineProc& addLine) {
    for (TGPointValue v : values)
        if (!lineExist(v))
            addLine(v);
}

using TCustomize = void (*)(TScaleLine& line, bool& keep);
using TDraw = void (*)(const TSeen& seen, TGPointValue value, TGPointValue& x1, TGPointValue& x2);

// The customisation and drawing hook of one scale, sharing what the customisation saw.
void publishScale(TGExHandlerTable& handlers, const QString& scale, TCustomize customize,
                  TDraw draw) {
    auto seen = std::make_shared<TScaleSeen>();
    handlers.add<TCustomizeLinesEvent>(
        scale + "CustomizeLines",
        [seen, customize](QObject* sender, TScaleLine*& line, bool& keep) {
            seen->see(sender);
            customize(*line, keep);
        });
    handlers.add<TOnDrawLineEvent>(scale + "DrawLine",
                                   [seen, draw](TGPointValue value, TGPointValue, int,
                                                TGPointValue& x1, TGPointValue& x2, TColor&,
                                                Qt::PenStyle&) { draw(seen, value, x1, x2); });
}

} // namespace

void PublishBvcPage1GridLines(TGExHandlerTable& handlers) {
    publishScale(handlers, "XGraphScale", customizeAgeLine,
                 [](const TSeen& seen, TGPointValue value, TGPointValue& x1, TGPointValue&) {
                     drawAgeLine(seen, value, x1);
                 });
    handlers.add<TAddLinesEvent>("XGraphScaleAddLines",
                                 [](QObject*, TLineExistProc lineExist, TAddLineProc addLine) {
                                     addMissing(extraAgeLines, lineExist, addLine);
                                 });
    publishScale(handlers, "ScaleForYHC", customizeHeadLine, drawHeadLine);
    publishScale(
        handlers, "ScaleForYHeight", [](TScaleLine& line, bool&) { customizeLengthLine(line); },
        drawLengthLine);
    publishScale(handlers, "ScaleForYWeight", customizeWeightLine,
                 [](const TSeen& seen, TGPointValue value, TGPointValue& x1, TGPointValue& x2) {
                     placeEnds(seen, weightEnds, weightStarts, value, x1, x2);
                 });
    handlers.add<TAddLinesEvent>("ScaleForYWeightAddLines",
                                 [](QObject*, TLineExistProc lineExist, TAddLineProc addLine) {
                                     addMissing(extraWeightLines, lineExist, addLine);
                                 });
    PublishBvcPage1PrematureGridLines(handlers);
}

// The grid of the three main charts of the 0-2 year chart: age lines on the shared logarithmic
// age axis and the head circumference, length and weight lines, each stopping where the
// reference curves of its chart leave the grid.
#include "growthchart/pages/BvcPage1GridLines.h"
#include "growthchart/pages/BvcGridRules.h"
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

using namespace bvcgrid;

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

// Both labels are cleared first, so only the effect rows and the rules below can put text on an
// age line. The age in years becomes months, and the effects are looked up by the rounded month;
// when applyEffects reports false, the line is dropped. For example, 0.5 years is 6 months.
void customizeAgeLine(TScaleLine& line, bool& keep) {
    boldLabels(line);
    line.setText1("");
    line.setText2("");
    const TGPointValue months = line.Value * 12;
    if (!applyEffects(ageEffects, std::lround(double(months)), line)) {
        keep = false;
        return;
    }
    // Lines strictly between 0.3 and 1 month, and between 1 and 2 months, are greyed. The extra
    // lines at 0.499998 and 1.499994 months fall in these bands.
    if ((months > 0.3L && months < 1) || (months > 1 && months < 2))
        line.Pen.setColor(clSilver);
    // Lines below 0.3 months get F as their first label.
    if (months < 0.3L)
        line.setText1("F");
    // This clears the first label of the extra line at 1.499994 months, whose rounded month of 1
    // picked up the month-1 effect row.
    if (months > 1.3L && months < 1.5L)
        line.setText1("");
}

// Moves an age line's start x1 to the head-circumference chart's top at that age. The centimetres
// come from ageLineTops by the rounded month, then the head graph's point is mapped into the age
// scale's graph and its Y is taken. For example, 0.5 years is 6 months, which falls in the 3-8
// rule and interpolates between 45.3 cm at 4 months and 48 cm at 8 months to 46.65 cm.
void drawAgeLine(const TSeen& seen, TGPointValue value, TGPointValue& x1) {
    const TGExGenericScaleObject* ageScale = seen->Scale;
    TGExGenericGraphObject* container = graphOf(ageScale);
    TGExManager* page = ageScale ? ageScale->Manager() : nullptr;
    // Without a scale, graph or manager, x1 stays as the hook received it.
    if (!container || !page)
        return;
    // The head chart is found by its scale's name on the same manager, because the hook is told
    // only the age scale.
    const TGExGenericGraphObject* head =
        graphOf(qobject_cast<TGExGenericScaleObject*>(page->FindByName("ScaleForYHC")));
    if (!head)
        return;
    const TGPointValue months = value * 12;
    // When no rule covers the month, x1 is left unchanged.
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
// The first range begins at 47.5 cm, so the 47 cm line's start is set separately by head47Start.
const TRangeRule headStarts[] = {
    {47.5L, 50, true, {46, 4}, {50, 8}},
    {50, 52, true, {50, 8}, {52, 12}},
    {52, 57, true, {52, 14}, {57, 24}},
};
// Where the head circumference line of 47 cm starts, in millimetres.
constexpr TGPointValue head47Start = 33;

// Lines below 27 cm, less the tolerance, are dropped before any styling; the rest take their
// effects by whole centimetre.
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
    // The two overrides run after placeEnds, so they win: the 47 cm line starts at 33 mm, and
    // lines above 57 cm get x2 = 0.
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

// A length line is never dropped here; lines from 0 to 45 cm only get the pcNone pen from the
// first effect row.
void customizeLengthLine(TScaleLine& line) {
    plainLine(line, 0.5L);
    applyEffects(lengthEffects, wholeValue(line.Value), line);
}

void drawLengthLine(const TSeen& seen, TGPointValue value, TGPointValue& x1, TGPointValue& x2) {
    // This x2 = 0 is set before placeEnds, so placeEnds may replace it. The x2 = 0 for lines above
    // 100 cm comes after placeEnds and stands.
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
// These are added by the weight scale's AddLines hook only when the scale lacks them.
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
    // A zero result from wholeValue skips the effects.
    if (const long k = wholeValue(line.Value))
        applyEffects(weightEffects, k, line);
    // The 5.4 kg line carries the unit label, shifted by -2.25.
    if (near(line.Value, 5.4L)) {
        line.setText1("kg");
        line.Move1 = -2.25L;
    }
    // At or below 7 kg only level 3 lines are dropped; above 7 kg both levels 2 and 3 go. For
    // example, a level 2 line is kept at 6.5 kg but dropped at 8.5 kg.
    if ((line.Level == 3 && line.Value <= 7 + tolerance) ||
        (line.Value > 7 + tolerance && (line.Level == 2 || line.Level == 3)))
        keep = false;
}

// ---- Publishing ------------------------------------------------------------------------------

void addMissing(std::span<const TGPointValue> values, const TLineExistProc& lineExist,
                const TAddLineProc& addLine) {
    // Only values the scale lacks are added, so a line the scale already made is not doubled.
    for (TGPointValue v : values)
        if (!lineExist(v))
            addLine(v);
}

using TCustomize = void (*)(TScaleLine& line, bool& keep);
using TDraw = void (*)(const TSeen& seen, TGPointValue value, TGPointValue& x1, TGPointValue& x2);

// The customisation and drawing hook of one scale, sharing what the customisation saw.
void publishScale(TGExHandlerTable& handlers, const QString& scale, TCustomize customize,
                  TDraw draw) {
    // One TScaleSeen per published scale is shared by both hooks: the customise hook records the
    // sender, and the draw hook reads it back to find its graph.
    auto seen = std::make_shared<TScaleSeen>();
    handlers.add<TCustomizeLinesEvent>(
        scale + "CustomizeLines",
        [seen, customize](QObject* sender, TScaleLine*& line, bool& keep) {
            // The sender is recorded before any line is customised, so a later draw of this scale
            // finds this scale.
            seen->see(sender);
            customize(*line, keep);
        });
    // The draw hook leaves its other arguments (the second value, the int, the colour and the pen
    // style) as received.
    handlers.add<TOnDrawLineEvent>(scale + "DrawLine",
                                   [seen, draw](TGPointValue value, TGPointValue, int,
                                                TGPointValue& x1, TGPointValue& x2, TColor&,
                                                Qt::PenStyle&) { draw(seen, value, x1, x2); });
}

} // namespace

void PublishBvcPage1GridLines(TGExHandlerTable& handlers) {
    // Each publishScale call makes its own seen state, so the four main scales never share one.
    // Age lines set only x1; x2 is left as received.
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
    // Weight lines take both ends from the rule tables alone, with no overrides.
    publishScale(handlers, "ScaleForYWeight", customizeWeightLine,
                 [](const TSeen& seen, TGPointValue value, TGPointValue& x1, TGPointValue& x2) {
                     placeEnds(seen, weightEnds, weightStarts, value, x1, x2);
                 });
    handlers.add<TAddLinesEvent>("ScaleForYWeightAddLines",
                                 [](QObject*, TLineExistProc lineExist, TAddLineProc addLine) {
                                     addMissing(extraWeightLines, lineExist, addLine);
                                 });
    // The premature charts' hooks are added to the same table.
    PublishBvcPage1PrematureGridLines(handlers);
}

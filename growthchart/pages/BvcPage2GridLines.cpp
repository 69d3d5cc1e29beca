/*
 * Sets, for each of the page's four scales, which graduation lines are kept, which get labels and
 * which are greyed or hidden, and where each value line starts and ends. publishScale registers
 * two handlers per scale, "<scale>CustomizeLines" and "<scale>DrawLine". Both share one TScaleSeen
 * for that scale: the customize handler passes it each sender, and the draw handler hands it to
 * placeEnds from BvcGridRules. The TRangeRule tables give placeEnds, per band of values, the
 * points in (value, years) where lines end or start. The age scale has only a customize step.
 */
#include "growthchart/pages/BvcPage2GridLines.h"
#include "growthchart/pages/BvcGridRules.h"

#include "growthchart/engine/chart/GExMan.h"

#include <cmath>
#include <functional>

namespace {

using namespace bvcgrid;

// Each range's upper end stops this far short of the next range's start. With closed upper ends, a
// boundary such as 80 cm then falls only in the range that starts at it.
constexpr TGPointValue justBelow = 1e-6L;

// The label of a value: its shortest decimal form.
QString valueText(TGPointValue v) {
    // Uses 'g' with 12 significant digits, so 80 prints as "80" and 2.5 as "2.5", with no trailing
    // zeros.
    return QString::number(double(v), 'g', 12);
}

// Uses bvcgrid's near(), so a value off an integer by no more than its tolerance still counts as
// whole.
bool isWhole(TGPointValue v) {
    return near(v, std::round(v));
}

// ---- Age ---------------------------------------------------------------------------------------

void customizeAgeLine(TScaleLine& line, bool&) {
    line.setText2("");
    // Level-2 age lines lose their label. Every other level shows its value, and level 3 is also
    // drawn in silver.
    line.setText1(line.Level == 2 ? QString() : valueText(line.Value));
    if (line.Level == 3)
        line.Pen.setColor(clSilver);
}

// ---- Length ------------------------------------------------------------------------------------

// (cm, years); a range's lower end open where marked, its upper end closed.
const TRangeRule lengthEnds[] = {
    {71, 80 - justBelow, false, {71, 2.0L}, {80, 3.9L}},
    {80, 86 - justBelow, false, {80, 3.9L}, {86, 5.7L}},
    {86, 92 - justBelow, false, {86, 5.7L}, {92, 7.0L}},
};
const TRangeRule lengthStarts[] = {
    {100, 108, false, {100, 2.2L}, {108, 3.0L}},
    {108, 118, true, {108, 3.0L}, {118, 4.0L}},
    {118, 128, true, {118, 4.0L}, {128, 5.0L}},
    {128, 142, true, {125, 5.0L}, {142, 6.82L}},
};

void customizeLengthLine(TScaleLine& line, bool& keep) {
    // Lines under 71 cm are dropped outright; the tolerance keeps 71 itself. The early return
    // skips the label rules below.
    if (line.Value < 71 - tolerance) {
        keep = false;
        return;
    }
    line.setText2("");
    // The isWhole tests guard both rules, so wholeValue of a fractional line never decides alone.
    // For example, 100 keeps its label, 102 loses it and turns silver, 105 loses it and keeps its
    // pen, and 100.5 loses it.
    const long k = wholeValue(line.Value);
    if (k % 10 != 0 || !isWhole(line.Value))
        line.setText1("");
    if (isWhole(line.Value) && k % 2 == 0 && k % 10 != 0)
        line.Pen.setColor(clSilver);
}

void drawLengthLine(const TSeen& seen, TGPointValue value, int, TGPointValue& x1,
                    TGPointValue& x2, TColor&, Qt::PenStyle&) {
    placeEnds(seen, lengthEnds, lengthStarts, value, x1, x2, 1);
}

// ---- Weight ------------------------------------------------------------------------------------

const TRangeRule weightStarts[] = {
    {20, 24, true, {20, 2.0L}, {24, 2.95L}},   {24, 30, true, {24, 2.95L}, {30, 4.2L}},
    {30, 36, true, {30, 4.2L}, {36, 6.0L}},    {36, 38, true, {36, 6.0L}, {38, 6.5L}},
    {38, 1e9L, true, {38, 6.5L}, {42, 7.0L}},
};

// Effects keyed by whole kilograms, either as a list of values or as a From/To band, and passed to
// applyEffects with the line's whole value.
const TLineEffect weightLabels[] = {
    {.Values = {8}, .Text2 = ""},
    {.Values = {11, 13, 15, 17, 19}, .Text1 = "", .Text2 = ""},
    {.Values = {22}, .Text1 = "kg", .Text2 = "", .Move1 = -17},
    {.Values = {30, 40}, .Text1 = ""},
    {.From = 21, .To = 1000, .Text1 = "", .Text2 = ""},
};

void customizeWeightLine(TScaleLine& line, bool&) {
    // Both labels start as the value, and the rules below only remove or change them.
    line.setText1(valueText(line.Value));
    line.setText2(valueText(line.Value));
    // Fractional values are all third-level lines, which carry no labels.
    if (line.Level == 3 && !isWhole(line.Value)) {
        line.setText1("");
        line.setText2("");
        return;
    }
    applyEffects(weightLabels, wholeValue(line.Value), line);
}

// True only for a whole value whose integer is in the list, so 28.5 never matches 28.
bool listed(TGPointValue v, std::initializer_list<long> values) {
    if (!isWhole(v))
        return false;
    const long k = wholeValue(v);
    return std::find(values.begin(), values.end(), k) != values.end();
}

void drawWeightLine(const TSeen& seen, TGPointValue value, int level, TGPointValue& x1,
                    TGPointValue& x2, TColor& color, Qt::PenStyle& style) {
    placeEnds(seen, {}, weightStarts, value, x1, x2, 1);
    // Later assignments win. At level 2, 30 first turns silver and then black through the last
    // list, while 28 stays silver.
    if (level == 2 || listed(value, {28, 38}))
        color = clSilver;
    if (level == 3)
        color = clSilver;
    if (listed(value, {8, 9, 10, 12, 14, 16, 18, 20, 30, 40}))
        color = clBlack;
    // Half values strictly between 10 and 20 kg, such as 12.5, and every level-3 line above 20 kg
    // are placed but drawn with no pen.
    const bool halfBetween10And20 = value > 10 && value < 20 && near(value - std::floor(value), 0.5L);
    if (halfBetween10And20 || (level == 3 && value > 20 + tolerance))
        style = Qt::NoPen;
}

// ---- Head circumference ------------------------------------------------------------------------

const TRangeRule headEnds[] = {
    {43, 46, false, {43, 2.1L}, {46, 3.25L}},
    {46, 50, true, {46, 3.25L}, {50, 4.0L}},
    {50, 57, true, {50, 4.0L}, {57, 6.0L}},
};

void customizeHeadLine(TScaleLine& line, bool&) {
    line.setText2("");
    // Only multiples of 5 cm keep their label and pen colour.
    const bool fifth = isWhole(line.Value) && wholeValue(line.Value) % 5 == 0;
    if (!fifth) {
        line.Pen.setColor(clSilver);
        line.setText1("");
    }
    if (line.Value < 43 - tolerance)
        line.Pen.setStyle(Qt::NoPen);
    // Runs after the fifth-line rule has cleared 56's label, so 56 shows "cm" in its place.
    if (near(line.Value, 56))
        line.setText1("cm");
}

void drawHeadLine(const TSeen& seen, TGPointValue value, int, TGPointValue& x1, TGPointValue& x2,
                  TColor&, Qt::PenStyle&) {
    placeEnds(seen, headEnds, {}, value, x1, x2, 1);
}

// ---- Publishing --------------------------------------------------------------------------------

using TCustomize = void (*)(TScaleLine& line, bool& keep);
using TDraw = void (*)(const TSeen& seen, TGPointValue value, int level, TGPointValue& x1,
                       TGPointValue& x2, TColor& color, Qt::PenStyle& style);

void publishScale(TGExHandlerTable& handlers, const QString& scale, TCustomize customize,
                  TDraw draw) {
    // One shared object per scale, captured by both lambdas, so it lives as long as the handlers
    // do.
    auto seen = std::make_shared<TScaleSeen>();
    handlers.add<TCustomizeLinesEvent>(
        scale + "CustomizeLines",
        [seen, customize](QObject* sender, TScaleLine*& line, bool& keep) {
            seen->see(sender);
            customize(*line, keep);
        });
    handlers.add<TOnDrawLineEvent>(
        scale + "DrawLine",
        [seen, draw](TGPointValue value, TGPointValue, int level, TGPointValue& x1,
                     TGPointValue& x2, TColor& color, Qt::PenStyle& style) {
            // The age scale passes no draw function, so its DrawLine handler leaves the line as it
            // is.
            if (draw)
                draw(seen, value, level, x1, x2, color, style);
        });
}

} // namespace

// The handler names are built from these scale names with the "CustomizeLines" and "DrawLine"
// suffixes.
void PublishBvcPage2GridLines(TGExHandlerTable& handlers) {
    publishScale(handlers, "ScaleForX", customizeAgeLine, nullptr);
    publishScale(handlers, "ScaleForY_Top", customizeLengthLine, drawLengthLine);
    publishScale(handlers, "ScaleForY_Bottom", customizeWeightLine, drawWeightLine);
    publishScale(handlers, "ScaleBackGForY_Hc", customizeHeadLine, drawHeadLine);
}

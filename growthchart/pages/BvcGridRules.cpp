#include "growthchart/pages/BvcGridRules.h"
#include "growthchart/engine/chart/GExGraph.h"

#include <algorithm>
#include <cmath>

namespace bvcgrid {

bool near(TGPointValue a, TGPointValue b) {
    return std::fabs(a - b) <= tolerance;
}

// The value when it is whole, else 0.
long wholeValue(TGPointValue v) {
    const long k = std::lround(double(v));
    return near(v, k) ? k : 0;
}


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


// The graph whose data area a scale's lines are drawn in.
TGExGenericGraphObject* graphOf(const TGExGenericScaleObject* scale) {
    if (!scale)
        return nullptr;
    for (QObject* client : scale->clients())
        if (auto* graph = qobject_cast<TGExGenericGraphObject*>(client))
            return graph;
    return nullptr;
}

// Where an age (in 1/agesPerYear years) lies across the graph that draws a value scale's lines.
std::optional<TGPointValue> agePosition(const TSeen& seen, TGPointValue age,
                                         TGPointValue agesPerYear) {
    const TGExGenericGraphObject* graph = graphOf(seen->Scale);
    if (!graph)
        return std::nullopt;
    return graph->ConvX().ValueToPos(age / agesPerYear);
}

// The two ends of a value line: x2 where the line ends at an age, x1 where it starts at one.
void placeEnds(const TSeen& seen, std::span<const TRangeRule> ends,
               std::span<const TRangeRule> starts, TGPointValue value, TGPointValue& x1,
               TGPointValue& x2, TGPointValue agesPerYear) {
    if (const auto age = ruleResult(ends, value, value))
        if (const auto pos = agePosition(seen, *age, agesPerYear))
            x2 = *pos;
    if (const auto age = ruleResult(starts, value, value))
        if (const auto pos = agePosition(seen, *age, agesPerYear))
            x1 = *pos;
}

} // namespace bvcgrid

#pragma once
// The building blocks of the child health care pages' grid rules: tables of what happens to
// the lines of listed values (pen, labels, dropped), ranges of values whose lines start or end
// at an age found on a straight line between two points, and the scale a set of handlers last
// laid out, whose graph its lines are drawn in.
#include "growthchart/engine/chart/GCusScal.h"
#include "growthchart/engine/chart/GExScal.h"

#include <QPointer>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class TGExGenericGraphObject;

namespace bvcgrid {

constexpr TGPointValue tolerance = 1e-9L;
constexpr TGPointValue below = -std::numeric_limits<TGPointValue>::infinity();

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

// A range of keys with the two points whose straight line, in logarithms of both coordinates,
// gives the result at an input. A rule whose two points are one gives that point's Y throughout.
struct TRangeRule {
    TGPointValue Low, High;
    bool LowOpen; // "above Low up to High"
    TGPoint A, B;
};

// The scale a published set of handlers serves, as its customisation last saw it.
struct TScaleSeen {
    QPointer<TGExGenericScaleObject> Scale;

    void see(QObject* sender) {
        if (auto* scale = qobject_cast<TGExGenericScaleObject*>(sender))
            Scale = scale;
    }
};
using TSeen = std::shared_ptr<TScaleSeen>;

bool near(TGPointValue a, TGPointValue b);

// The value when it is whole, else 0.
long wholeValue(TGPointValue v);

void setPen(TScaleLine& line, TPenChange pen);

// The first row that holds k changes the line; false when that row drops the line.
bool applyEffects(std::span<const TLineEffect> table, long k, TScaleLine& line);

void boldLabels(TScaleLine& line);

// Silver, solid, no labels, the two labels shifted by move: how every value line starts out.
void plainLine(TScaleLine& line, TGPointValue move);

// The result of the last rule whose range holds key ("the later one wins").
std::optional<TGPointValue> ruleResult(std::span<const TRangeRule> rules, TGPointValue key,
                                       TGPointValue input);

// The graph whose data area a scale's lines are drawn in.
TGExGenericGraphObject* graphOf(const TGExGenericScaleObject* scale);

// Where an age (in 1/agesPerYear years) lies across the graph that draws a value scale's lines.
std::optional<TGPointValue> agePosition(const TSeen& seen, TGPointValue age,
                                         TGPointValue agesPerYear);

// The two ends of a value line: x2 where the line ends at an age, x1 where it starts at one.
void placeEnds(const TSeen& seen, std::span<const TRangeRule> ends,
               std::span<const TRangeRule> starts, TGPointValue value, TGPointValue& x1,
               TGPointValue& x2, TGPointValue agesPerYear = 12);

} // namespace bvcgrid

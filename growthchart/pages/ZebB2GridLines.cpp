/*
 * Grid-line handlers for the school chart's age axis, height scale (upper y) and weight scale
 * (lower y), published under event names. Each scale has its own TSeen, shared by its
 * CustomizeLines and DrawLine handlers. The customize handler records the sending scale, and the
 * draw handlers then read the child's sex and the graph's age-to-position conversion through it.
 * Customize handlers set texts, text offsets and pens per line value; draw handlers cut height and
 * weight lines to ages taken from straight-line rules. Until a customize event has been seen,
 * male() yields true and agePosition yields nothing, so draw handlers leave line ends as they are.
 */
#include "growthchart/pages/ZebB2GridLines.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/patient/GExData.h"

#include <QPointer>
#include <cmath>
#include <memory>
#include <optional>
#include <span>

namespace {
// Values within 1e-9 count as equal, so scale steps summed in floating point still match round
// numbers.
constexpr TGPointValue tolerance = 1e-9L;

bool near(TGPointValue a, TGPointValue b) {
    return std::fabs(a - b) <= tolerance;
}
bool multipleOf(TGPointValue v, int step) {
    const long k = std::lround(double(v));
    return near(v, k) && k % step == 0;
}

// A value range ("from Low up to below High", or "above Low" when LowOpen) and the straight
// line through (age, value) points A and B that gives the age for a value in it.
struct TAgeRule {
    TGPointValue Low, High;
    bool LowOpen;
    TGPoint A, B;
};

// The age of the first rule that holds value.
std::optional<TGPointValue> ruleAge(std::span<const TAgeRule> rules, TGPointValue value) {
    // Rules are tried in order and the first whose range holds the value wins; the weight tables
    // depend on this, listing their open lows in descending order.
    for (const TAgeRule& rule : rules) {
        const bool above = rule.LowOpen ? value > rule.Low + tolerance
                                        : value >= rule.Low - tolerance;
        // The high end is exclusive, so in heightEnds a value of 120 falls to the [120, 130) rule,
        // not to [102, 120).
        if (above && value < rule.High - tolerance)
            return Interpolate2(0, true, value, rule.A, rule.B);
    }
    return std::nullopt;
}

// The scale the handlers serve and the sex of the child on its page.
struct TSeen {
    // A deleted scale reads as null through QPointer, which the other members check.
    QPointer<TGExGenericScaleObject> Scale;
    void see(QObject* sender) {
        if (auto* scale = qobject_cast<TGExGenericScaleObject*>(sender))
            Scale = scale;
    }
    bool male() const {
        TGExManager* page = Scale ? Scale->Manager() : nullptr;
        auto* data = page ? qobject_cast<TGExData*>(page->Data()) : nullptr;
        // Without a scale, manager or TGExData page, the sex defaults to male.
        return !data || data->Patient().IsMale();
    }
    std::optional<TGPointValue> agePosition(TGPointValue age) const {
        if (!Scale)
            return std::nullopt;
        // The first client that is a graph object supplies the x conversion; any later ones are
        // ignored.
        for (QObject* client : Scale->clients())
            if (auto* graph = qobject_cast<TGExGenericGraphObject*>(client))
                return graph->ConvX().ValueToPos(age);
        return std::nullopt;
    }
};
using TSeenPtr = std::shared_ptr<TSeen>;

// ---- Age ---------------------------------------------------------------------------------
void customizeAge(const TSeen& seen, TScaleLine& line, bool& keep) {
    // The scale's step runs one line past its maximum, into the nomogram's margin.
    if (seen.Scale && line.Value > seen.Scale->Max() + tolerance) {
        // Dropping the line removes it entirely, together with its text.
        keep = false;
        return;
    }
    line.setText2("");
    // Every kept age line gets Move1 1, and only level 0 and 1 lines show text; 18 is written
    // padded as "     18 År".
    line.Move1 = 1.0L;
    if (line.Level == 1 || line.Level == 0)
        line.setText1(near(line.Value, 18) ? "     " + QString::number(18) + " År"
                                           : QString::number(double(line.Value)));
    else
        line.setText1("");
}

// ---- Height ------------------------------------------------------------------------------
const std::pair<int, TGPointValue> heightSecondOffsets[] = {
    {150, -140}, {160, -125}, {170, -110}, {180, -90}, {190, -70}, {200, -50}};

void customizeHeight(const TSeen& seen, TScaleLine& line) {
    const bool male = seen.male();
    const TGPointValue max = seen.Scale ? seen.Scale->Max() : 0;
    line.Pen.setColor(clSilver);
    // Tens from 150 to 200 cm move their second text by the table's offset, from -140 at 150 to
    // -50 at 200.
    if (line.Value > 140 + tolerance && multipleOf(line.Value, 10))
        for (const auto& [value, offset] : heightSecondOffsets)
            if (near(line.Value, value))
                line.Move2 = offset;
    // Texts show only on whole tens from 100 cm, and a girl's chart also drops them above 190.
    if (!multipleOf(line.Value, 10) || line.Value < 100 - tolerance ||
        (!male && line.Value > 190 + tolerance)) {
        line.setText1("");
        line.setText2("");
    }
    if (multipleOf(line.Value, 10))
        line.Pen.setColor(clBlack);
    // The line at the scale's maximum becomes the unit label "cm" in black; with no scale, max is
    // 0.
    if (near(line.Value, max)) {
        line.setText1("cm");
        line.setText2("");
        line.Pen.setColor(clBlack);
    }
}

// Where a height line ends: (c, d, e, f, g) of a boy's and a girl's chart.
std::vector<TAgeRule> heightEnds(bool male) {
    // Per-sex ages c to f and end height g. A boy's 125 cm line ends on the line through (10.5,
    // 120) and (12.6, 130), and values from g upward match no rule, so they keep their end.
    const TGPointValue c = male ? 6.5L : 6.2L, d = male ? 12.6L : 13, e = male ? 15 : 17,
                       f = male ? 18.5L : 17.8L, g = male ? 150 : 144;
    return {{0, 102, false, {5, 92}, {c, 102}},    {102, 120, false, {c, 101}, {10.5L, 120}},
            {120, 130, false, {10.5L, 120}, {d, 130}}, {130, 140, false, {d, 130}, {e, 140}},
            {140, g, false, {e, 140}, {f, g}}};
}

// ---- Weight ------------------------------------------------------------------------------
const TAgeRule boyWeightStarts[] = {
    {100, 1e9, true, {15.2L, 100}, {17.8L, 120}}, {90, 1e9, true, {14.2L, 90}, {15.2L, 100}},
    {80, 1e9, true, {13.2L, 80}, {14.2L, 90}},    {60, 1e9, true, {10.8L, 60}, {13.2L, 80}},
    {50, 1e9, true, {9.3L, 50}, {10.8L, 60}},     {40, 1e9, true, {7.2L, 40}, {9.3L, 50}},
    {30, 1e9, true, {5.1L, 32}, {7.2L, 40}}};
// A girl's 95 kg line fails the 100 rule and starts on the line through (14.4, 90) and (16.0,
// 100); values of 30 or less match no rule in either table.
const TAgeRule girlWeightStarts[] = {
    {100, 1e9, true, {16.1L, 100}, {17.3L, 110}}, {90, 1e9, true, {14.4L, 90}, {16.0L, 100}},
    {80, 1e9, true, {12.8L, 80}, {14.4L, 90}},    {60, 1e9, true, {10.4L, 60}, {13.0L, 80}},
    {40, 1e9, true, {7.0L, 40}, {10.6L, 60}},     {30, 1e9, true, {5.1L, 32}, {7.0L, 40}}};
// Added to the weight scale when the scale's own steps do not already place them.
constexpr TGPointValue extraWeightLines[] = {30, 27.5L};

void customizeWeight(const TSeen& seen, TScaleLine& line) {
    const bool male = seen.male();
    const TGPointValue v = line.Value;
    // Texts show on multiples of 5 up to 30 and on multiples of 10 above 30.
    if ((v <= 30 + tolerance && !multipleOf(v, 5)) || (v > 30 + tolerance && !multipleOf(v, 10))) {
        line.setText1("");
        line.setText2("");
    }
    // Second texts stop above 90 for boys (and at 20) and above 80 for girls; the unit "kg" takes
    // their place at 95 or 85.
    if ((male && (v > 90 + tolerance || near(v, 20))) || (!male && v > 80 + tolerance))
        line.setText2("");
    if (near(v, male ? 95 : 85))
        line.setText2("kg");
    // 32 is above 30 and not a tenth, so its texts were cleared above; "kg" then replaces the
    // first text, moved by -1.1.
    if (near(v, 32)) {
        line.setText1("kg");
        line.Move1 = -1.1L;
    }
}

void drawWeight(const TSeen& seen, TGPointValue v, TGPointValue& x1, TGPointValue& x2,
                TColor& color, Qt::PenStyle& style) {
    const bool male = seen.male();
    // A girl's line above 110 collapses to zero length.
    if (!male && v > 110 + tolerance) {
        x1 = x2;
    } else if (const auto age = ruleAge(male ? std::span<const TAgeRule>(boyWeightStarts)
                                             : std::span<const TAgeRule>(girlWeightStarts),
                                        v)) {
        if (const auto pos = seen.agePosition(*age))
            x1 = *pos;
    }
    // From 100, only 100, 110 and 120 draw. From 70, fives draw and odd fives (75, 85, 95) are
    // silver. From 30, even values draw, silver unless a tenth. Below 30, all but multiples of 5
    // are silver, and 12 is forced black.
    if (v >= 100 - tolerance) {
        if (!near(v, 100) && !near(v, 110) && !near(v, 120))
            style = Qt::NoPen;
    } else if (v >= 70 - tolerance) {
        if (!multipleOf(v, 5))
            style = Qt::NoPen;
        else if (!multipleOf(v, 2))
            color = clSilver;
    } else if (v >= 30 - tolerance) {
        if (!multipleOf(v, 2))
            style = Qt::NoPen;
        else if (!multipleOf(v, 10))
            color = clSilver;
    } else if (!multipleOf(v, 5) || near(v, 14) || near(v, 24)) {
        color = clSilver;
    }
    if (near(v, 12))
        color = clBlack;
}
} // namespace

void PublishZebB2GridLines(TGExHandlerTable& handlers) {
    // Each scale gets its own TSeen, captured by its handlers; a draw handler knows the sex and
    // age conversion only after the customize handler has seen the sender.
    auto age = std::make_shared<TSeen>();
    handlers.add<TCustomizeLinesEvent>(
        "ScaleForXCustomizeLines", [age](QObject* sender, TScaleLine*& line, bool& keep) {
            age->see(sender);
            customizeAge(*age, *line, keep);
        });
    handlers.add<TOnDrawLineEvent>(
        "ScaleForXDrawLine", [](TGPointValue, TGPointValue, int level, TGPointValue&,
                                TGPointValue&, TColor& color, Qt::PenStyle&) {
            // Levels 0 and 1 keep the scale's colour; only they carry texts on the age axis.
            if (level == 2 || level == 3)
                color = clSilver;
        });
    auto height = std::make_shared<TSeen>();
    handlers.add<TCustomizeLinesEvent>(
        "ScaleForY_TopCustomizeLines", [height](QObject* sender, TScaleLine*& line, bool&) {
            height->see(sender);
            customizeHeight(*height, *line);
        });
    handlers.add<TOnDrawLineEvent>(
        "ScaleForY_TopDrawLine", [height](TGPointValue value, TGPointValue, int, TGPointValue&,
                                          TGPointValue& x2, TColor&, Qt::PenStyle&) {
            // The end age comes from the sex's rule; when no rule holds or the age has no
            // position, x2 stays where the scale set it.
            const auto rules = heightEnds(height->male());
            if (const auto end = ruleAge(rules, value))
                if (const auto pos = height->agePosition(*end))
                    x2 = *pos;
        });
    auto weight = std::make_shared<TSeen>();
    handlers.add<TCustomizeLinesEvent>(
        "ScaleForY_BottomCustomizeLines", [weight](QObject* sender, TScaleLine*& line, bool&) {
            weight->see(sender);
            customizeWeight(*weight, *line);
        });
    handlers.add<TOnDrawLineEvent>(
        "ScaleForY_BottomDrawLine",
        [weight](TGPointValue value, TGPointValue, int, TGPointValue& x1, TGPointValue& x2,
                 TColor& color, Qt::PenStyle& style) {
            drawWeight(*weight, value, x1, x2, color, style);
        });
    handlers.add<TAddLinesEvent>("ScaleForY_BottomAddLines",
                                 [](QObject*, TLineExistProc lineExist, TAddLineProc addLine) {
                                     // lineExist prevents a second line where the scale's step
                                     // already put one.
                                     for (TGPointValue v : extraWeightLines)
                                         if (!lineExist(v))
                                             addLine(v);
                                 });
}

// The grid of the three small charts for premature children over gestational weeks. They are
// stacked so that they overlap: the weight chart's top line lies on the length chart's 30 cm
// line, which the length chart leaves out, so the weight scale labels it.
#include "growthchart/engine/chart/GExScal.h"
#include "growthchart/pages/BvcPage1GridLines.h"

#include <algorithm>
#include <cmath>

namespace {

bool near(TGPointValue a, TGPointValue b) {
    return std::fabs(a - b) <= 1e-9L;
}

bool multipleOf5(TGPointValue v) {
    return near(v / 5, std::round(v / 5));
}

// The second label naming the SD lines' labels at the chart's right margin.
void sdLabel(TScaleLine& line) {
    line.setText2("SD");
    line.Font2.setSize(7);
    line.Move2 = -0.5L;
}

// The axis ends at 40 weeks, where the references end: the line one step beyond, which the
// scale adds, would stand alone in the chart's margin.
void customizeWeeks(QObject* sender, TScaleLine& line, bool& keep) {
    const auto* scale = qobject_cast<TGExGenericScaleObject*>(sender);
    if (scale && line.Value > std::max(scale->Min(), scale->Max()) + 1e-9L) {
        keep = false;
        return;
    }
    line.setText2("");
    line.Move1 = 1.25L;
}

void customizeWeight(TScaleLine& line) {
    if (line.Level == 2) {
        line.Pen.setColor(clSilver);
        line.setText1("");
        line.setText2("");
    }
    if (line.Level == 1)
        line.setText2("");
    if (near(line.Value, 5)) {
        line.setText1("30");
        sdLabel(line);
    }
}

// Length and head circumference: whole centimetres, labelled every five, the lowest lines
// left to the chart below.
void customizeCentimetres(TScaleLine& line, bool& keep, bool dropped, TGPointValue unlabelledAbove,
                          TGPointValue sdLine) {
    if (dropped) {
        keep = false;
        return;
    }
    if (!multipleOf5(line.Value)) {
        line.Pen.setColor(clSilver);
        line.setText1("");
    }
    line.setText2("");
    if (line.Value > unlabelledAbove + 1e-9L)
        line.setText1("");
    if (near(line.Value, sdLine))
        sdLabel(line);
}

} // namespace

void PublishBvcPage1PrematureGridLines(TGExHandlerTable& handlers) {
    handlers.add<TCustomizeLinesEvent>("XGraphLeftCustomizeLines",
                                       [](QObject* sender, TScaleLine*& line, bool& keep) {
                                           customizeWeeks(sender, *line, keep);
                                       });
    handlers.add<TCustomizeLinesEvent>(
        "YGraphLeftWeightCustomizeLines",
        [](QObject*, TScaleLine*& line, bool&) { customizeWeight(*line); });
    handlers.add<TCustomizeLinesEvent>(
        "YGraphLeftHeightCustomizeLines", [](QObject*, TScaleLine*& line, bool& keep) {
            customizeCentimetres(*line, keep, line->Value <= 30 + 1e-9L, 50, 57);
        });
    handlers.add<TCustomizeLinesEvent>(
        "YGraphLeftHCCustomizeLines", [](QObject*, TScaleLine*& line, bool& keep) {
            customizeCentimetres(*line, keep, line->Value < 20 - 1e-9L, HUGE_VALL, 40);
        });
}

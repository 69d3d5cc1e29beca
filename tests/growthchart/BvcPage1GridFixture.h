#pragma once
// The eight scales of the 0-2 year chart with their published grid handlers, built here with
// the chart's figures: the age axis over a container 146 mm wide, three charts on it (head
// circumference 144.5 mm high at the top, length from 56 mm 196.5 mm high, weight from 120.8 mm
// 139 mm high), and the three small charts' scales. Expected numbers are computed here from
// logarithms, not through the engine.
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/pages/BvcPage1GridLines.h"
#include "platform/Locale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bvcgrid {

constexpr double chartWidth = 146, headHeight = 144.5, containerHeight = 270;

// Where an age in months lies across the charts.
inline double agePos(double months) {
    return chartWidth * std::log((months / 12 + 0.731) / 0.731) / std::log(2.731 / 0.731);
}
// The straight line through a and b in logarithms of both coordinates, at x = v.
inline double logLine(double v, double ax, double ay, double bx, double by) {
    return std::exp(std::log(ay) + (std::log(v) - std::log(ax)) * (std::log(by) - std::log(ay)) /
                                       (std::log(bx) - std::log(ax)));
}
// Where a head circumference lies down the container's data area.
inline double headPos(double cm) {
    return headHeight * (1 - std::log(cm / 25) / std::log(56.0 / 25));
}

struct GridPage : ::testing::Test {
    TGExManager manager;
    TGExHandlerTable handlers;
    TGExGraphObject* container = nullptr;
    TGExGraphObject *head = nullptr, *length = nullptr, *weight = nullptr;
    TGExScaleObject *age = nullptr, *headScale = nullptr, *lengthScale = nullptr,
                    *weightScale = nullptr;
    TGExScaleObject *weeks = nullptr, *leftWeight = nullptr, *leftLength = nullptr,
                    *leftHead = nullptr;

    void SetUp() override {
        qv::Locale::setCurrent(qv::Locale::swedish());
        PublishBvcPage1GridLines(handlers);
        age = scale("XGraphScale", false, 0, 2, 0.083333L, 0.731L);
        headScale = scale("ScaleForYHC", true, 25, 56, 1, 0);
        lengthScale = scale("ScaleForYHeight", true, 30, 100, 10, 0);
        lengthScale->setSecondGraduation(TGExScaleObject::sgOneFifth);
        weightScale = scale("ScaleForYWeight", true, 2, 20, 1, 0);
        weightScale->setSecondGraduation(TGExScaleObject::sgOneFifth);
        weightScale->setThirdGraduation(TGExScaleObject::sgHalf);
        weeks = scale("XGraphLeft", false, 24, 40, 2, -1);
        leftWeight = scale("YGraphLeftWeight", true, 0, 5, 1, -1);
        leftWeight->setSecondGraduation(TGExScaleObject::sgOneFifth);
        leftLength = scale("YGraphLeftHeight", true, 25, 60, 1, -1);
        leftHead = scale("YGraphLeftHC", true, 15, 41, 1, -1);

        container = new TGExGraphObject(&manager);
        container->setObjectName("MainGraph");
        container->SetBoundsMM({0, 0, chartWidth + 10, containerHeight + 10}); // margins 5 mm
        container->setBackGroundColor(clWhite);
        container->setScalingX(age);
        head = chart("HCGraph", 0, headHeight, headScale);
        length = chart("HeightGraph", 56, 196.5L, lengthScale);
        weight = chart("WeightGraph", 120.8L, 139, weightScale);
        for (TGExScaleObject* s :
             {age, headScale, lengthScale, weightScale, weeks, leftWeight, leftLength, leftHead})
            s->BuildLines();
    }
    void TearDown() override { qv::Locale::resetToSystem(); }

    // A scale with a fixed step and no sub-graduations; logOffset < 0: linear.
    TGExScaleObject* scale(const QString& name, bool horizontal, TGPointValue min, TGPointValue max,
                           TGPointValue step, TGPointValue logOffset) {
        auto* s = new TGExScaleObject(&manager);
        s->setObjectName(name);
        s->setMax(max);
        s->setMin(min);
        if (logOffset >= 0) {
            s->setLogValueOffset(logOffset);
            s->setScaleType(TGExScaleObject::rtLogarithmic);
        }
        s->setFirstGraduationValue(step);
        s->setSecondGraduation(TGExScaleObject::sgNone);
        s->setThirdGraduation(TGExScaleObject::sgNone);
        s->setOrientation(horizontal ? TGExScaleObject::rdHoriz : TGExScaleObject::rdVert);
        for (const auto& [event, suffix] : {std::pair{"OnCustomizeLines", "CustomizeLines"},
                                            {"OnAddLines", "AddLines"},
                                            {"OnDrawLine", "DrawLine"}}) {
            if (const std::any* handler = handlers.find(name + suffix)) {
                EXPECT_EQ(s->bindEvent(event, name + suffix, *handler), TGExComponent::brBound)
                    << qPrintable(name + suffix);
            }
        }
        return s;
    }
    TGExGraphObject* chart(const QString& name, TGPointValue top, TGPointValue height,
                           TGExScaleObject* y) {
        auto* graph = new TGExGraphObject(container);
        graph->setObjectName(name);
        graph->setAlign(TGExVisualObject::gaNone);
        graph->SetBoundsMM({0, top, chartWidth, top + height});
        for (int i = 4; i < 8; ++i)
            graph->SetMM(i, 0);
        graph->setScalingXUseParent(true);
        graph->setScalingY(y);
        return graph;
    }

    // The line of a scale at a value (within 1e-6), or null.
    static const TScaleLine* line(const TGExScaleObject* s, double value) {
        for (const auto& l : s->Lines())
            if (std::fabs(double(l->Value) - value) < 1e-6)
                return l.get();
        return nullptr;
    }

    // The two ends the scale's drawing hook gives a line, from the engine's defaults.
    std::pair<double, double> ends(TGExScaleObject* s, double value) {
        const TScaleLine* l = line(s, value);
        EXPECT_TRUE(l) << value;
        const bool xScale = s->Orientation() == TGExScaleObject::rdVert;
        TGPointValue x1 = 0, x2 = xScale ? containerHeight : chartWidth;
        TColor color = clBlack;
        Qt::PenStyle style = Qt::SolidLine;
        if (l && s->OnDrawLine)
            s->OnDrawLine(l->Value, 0, l->Level, x1, x2, color, style);
        return {double(x1), double(x2)};
    }
};

} // namespace bvcgrid

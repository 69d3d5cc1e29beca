// Hints over measurement points, through the chart form's hint path on the 0-2 years page: the
// measurement, the age (also corrected for a premature child), the SD score and the reference;
// a receiver of the point-hint notification may still put its own hint.
#include "TestChartForms.h"
#include "growthchart/app/ChartGraphControl.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "support/Pixels.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/pages/BvcPage1.h"
#include "platform/Locale.h"

#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QDate birth(2024, 1, 1);

struct HintPage {
    FailOnWarnings warnings;
    TFormBvcPage1 form;

    HintPage(bool male, int gaWeeks, int days, double weight, double height) {
        qv::Locale::setCurrent(qv::Locale::swedish());
        TGExData* data = form.Data();
        data->Clear();
        TGExPatientData& patient = data->Patient();
        patient.FieldByKey(qv::Variant("IsMale"))->setAsBoolean(male);
        patient.FieldByKey(qv::Variant("BirthDate"))
            ->setValue(qv::Variant::fromDateTime(QDateTime(birth, QTime())));
        patient.FieldByKey(qv::Variant("GAWeeks"))->setAsInteger(gaWeeks);
        patient.FieldByKey(qv::Variant("CorrectedAgeCurve"))->setAsBoolean(true);
        TGExVisitData* visit = data->AddVisit();
        visit->Fixed("DateVisit")->setValue(
            qv::Variant::fromDateTime(QDateTime(birth.addDays(days), QTime())));
        visit->FieldByKey(qv::Variant("Weight"))->setAsFloat(weight);
        visit->FieldByKey(qv::Variant("Height"))->setAsFloat(height);
        data->notifyChanged();
    }
    ~HintPage() { qv::Locale::resetToSystem(); }

    // The hint over the point of value y at age x (years) in chart, and the curve it names.
    std::pair<QString, QString> hintAt(const char* chart, double x, double y) {
        auto* graph = qobject_cast<TGExGenericGraphObject*>(
            form.GraphManager()->FindByName(QString::fromLatin1(chart)));
        EXPECT_NE(graph, nullptr) << chart;
        if (!graph)
            return {};
        const TGPoint mm = graph->ValuesTo(nullptr, x, y);
        QString curve;
        form.OnPointHint = [&](const TGExNearestVisit& p, QString&) {
            curve = p.Curve->objectName();
        };
        QString hint;
        bool show = true;
        form.GraphShowHint(nullptr, nullptr, mm.X, mm.Y, hint, show);
        return {hint, curve};
    }
};

void expectHint(const QString& hint, const QString& pattern) {
    EXPECT_TRUE(QRegularExpression("^" + pattern + "$").match(hint).hasMatch())
        << hint.toStdString() << "\n  does not match " << pattern.toStdString();
}

} // namespace

// A girl at term, 6 months old: 7.3 kg is the published WHO median, 63.5 cm about -1 SD.
TEST(PointHints, TermChildsWeightAndLength) {
    HintPage page(false, 40, 183, 7.3, 63.5);
    const auto [weight, weightCurve] = page.hintAt("GraphWeight", 183 / 365.25, 7.3);
    EXPECT_EQ(weightCurve, "CurveWeight");
    expectHint(weight, "Vikt 7,30 kg · 6 mån · (0,0|[+−]0,1) SD \\(WHO 2006\\)\n2024-07-02");
    const auto [height, heightCurve] = page.hintAt("GraphHeight", 183 / 365.25, 63.5);
    EXPECT_EQ(heightCurve, "CurveHeight");
    expectHint(height, "Längd 63,5 cm · 6 mån · −(0,9|1,0|1,1) SD \\(WHO 2006\\)\n2024-07-02");

    // An automation client's own hint wins.
    page.form.OnPointHint = [](const TGExNearestVisit&, QString& hint) { hint = "Egen"; };
    const TGPoint mm = qobject_cast<TGExGenericGraphObject*>(
                           page.form.GraphManager()->FindByName("GraphWeight"))
                           ->ValuesTo(nullptr, 183 / 365.25, 7.3);
    QString hint;
    bool show = true;
    page.form.GraphShowHint(nullptr, nullptr, mm.X, mm.Y, hint, show);
    EXPECT_EQ(hint, "Egen");
}

// A boy born at 32 weeks, seen at 10 weeks of age: 2 weeks corrected. His point at corrected age
// is scored at that age, the chronological one at 10 weeks: a lower score.
TEST(PointHints, PrematureChildShowsTheCorrectedAge) {
    HintPage page(true, 32, 70, 4.5, 55);
    const auto [chronological, curve1] = page.hintAt("GraphWeight", 70 / 365.25, 4.5);
    EXPECT_EQ(curve1, "CurveWeight");
    expectHint(chronological,
               "Vikt 4,50 kg · 2 mån \\(korrigerad 14 dagar\\) · −[0-9],[0-9] SD \\(WHO 2006\\)"
               "\n2024-03-11");
    const auto [corrected, curve2] = page.hintAt("GraphWeight", 14 / 365.25, 4.5);
    EXPECT_EQ(curve2, "CurveWeightGA");
    expectHint(corrected,
               "Vikt 4,50 kg · 2 mån \\(korrigerad 14 dagar\\) · \\+[0-9],[0-9] SD \\(WHO 2006\\)"
               "\n2024-03-11");
}

// A weight of 14 kg at 6 months (beyond +5 SD, yet inside the chart) gets a warning ring on
// screen; the printed page has none, and a plausible weight has none either.
TEST(PointHints, FlaggedPointsAreRingedOnScreenOnly) {
    const QColor ring(255, 140, 0);
    for (const double weight : {14.0, 7.9}) {
        SCOPED_TRACE(weight);
        HintPage page(true, 40, 183, weight, 67);
        page.form.resize(700, 900);
        page.form.show();
        TChartGraphControl* control = page.form.Graph();
        control->grab(); // painted once: the pixel conversion of the shown zoom
        auto* curve = qobject_cast<TGExCustomCurve*>(page.form.GraphManager()->FindByName("CurveWeight"));
        ASSERT_NE(curve, nullptr);
        curve->BuildPoints();
        ASSERT_FALSE(curve->Points().isEmpty());
        const TCurvePoint& p = curve->Points().first();
        const QPointF mm = qobject_cast<TGExVisualObject*>(curve->parent())->pageOriginMM() +
                           QPointF(double(p.X), double(p.Y));
        const QPoint at = (mm * page.form.GraphBox()->pixelsPerMM()).toPoint();
        const QImage screen = control->grab().toImage();
        const QRect around(at - QPoint(20, 20), QSize(41, 41));
        EXPECT_EQ(qvtest::countPixels(screen, around, ring, 40) > 0, weight > 10);

        QImage printed(210 * 4, 297 * 4, QImage::Format_RGB32);
        printed.fill(Qt::white);
        QPainter painter(&printed);
        page.form.GraphManager()->Print(painter, TGExManager::gpsFitToPage |
                                                     TGExManager::gpsKeepProportion);
        painter.end();
        EXPECT_EQ(qvtest::countPixels(printed, printed.rect(), ring, 40), 0);
    }
}

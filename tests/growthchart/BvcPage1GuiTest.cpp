// The child health care chart 0-2 years: its stored definition, the corrected-age visits of a
// premature child, the curve pens and point symbols, the texts of the left column, the points
// of the premature charts and the page as drawn.
#include "BvcPageFixture.h"
#include "TestChartForms.h"
#include "growthchart/app/GExLinkedText.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/chart/GExScal.h"
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/pages/BvcPage1.h"
#include "support/Pixels.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using qvtest::countPixels;
using qvtest::pixelIs;
using namespace bvctest;

namespace {

using Page = BvcPage<TFormBvcPage1>;

// Visits at these ages of a child born at 32+0: 10 weeks, one year, two years.
const QList<Visit> pretermVisits = {{70, 55, 4.5, 38}, {366, 74, 9, 45}, {731, 85, 11.5, 48}};

} // namespace

TEST(BvcPage1, DefinitionHoldsTheScalesFieldsReferencesAndCurves) {
    Page page{Child{}};
    const struct {
        const char* name;
        TGExGenericScaleObject::TRefType type;
        double min, max, offset, step;
        TGExGenericScaleObject::TSubGraduation second;
        TGExGenericScaleObject::TRefDirection orientation;
    } scales[] = {
        {"XGraphScale", TGExGenericScaleObject::rtLogarithmic, 0, 2, 0.731, 0.083333,
         TGExGenericScaleObject::sgNone, TGExGenericScaleObject::rdVert},
        {"ScaleForYHC", TGExGenericScaleObject::rtLogarithmic, 25, 56, 0, 1,
         TGExGenericScaleObject::sgNone, TGExGenericScaleObject::rdHoriz},
        {"ScaleForYHeight", TGExGenericScaleObject::rtLogarithmic, 30, 100, 0, 10,
         TGExGenericScaleObject::sgOneFifth, TGExGenericScaleObject::rdHoriz},
        {"ScaleForYWeight", TGExGenericScaleObject::rtLogarithmic, 2, 20, 0, 1,
         TGExGenericScaleObject::sgOneFifth, TGExGenericScaleObject::rdHoriz},
        {"XGraphLeft", TGExGenericScaleObject::rtLinear, 24, 40, 0, 2,
         TGExGenericScaleObject::sgNone, TGExGenericScaleObject::rdVert},
        {"YGraphLeftWeight", TGExGenericScaleObject::rtLinear, 0, 5, 0, 1,
         TGExGenericScaleObject::sgOneFifth, TGExGenericScaleObject::rdHoriz},
        {"YGraphLeftHeight", TGExGenericScaleObject::rtLinear, 25, 60, 0, 1,
         TGExGenericScaleObject::sgNone, TGExGenericScaleObject::rdHoriz},
        {"YGraphLeftHC", TGExGenericScaleObject::rtLinear, 15, 41, 0, 1,
         TGExGenericScaleObject::sgNone, TGExGenericScaleObject::rdHoriz},
    };
    for (const auto& s : scales) {
        SCOPED_TRACE(s.name);
        auto* scale = page.find<TGExGenericScaleObject>(s.name);
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(scale->ScaleType(), s.type);
        EXPECT_NEAR(double(scale->Min()), s.min, 1e-9);
        EXPECT_NEAR(double(scale->Max()), s.max, 1e-9);
        EXPECT_NEAR(double(scale->LogValueOffset()), s.offset, 1e-9);
        EXPECT_EQ(scale->FirstGraduation(), TGExGenericScaleObject::mgFixed);
        EXPECT_NEAR(double(scale->FirstGraduationValue()), s.step, 1e-9);
        EXPECT_EQ(scale->SecondGraduation(), s.second);
        EXPECT_EQ(scale->Orientation(), s.orientation);
        EXPECT_EQ(scale->Font()->Size(), 9);
    }

    // The field set in its order, with the two corrected-age fields added at creation.
    const TGExData& data = page.data();
    QStringList patientFields, visitFields;
    for (int i = 0; i < data.PatientUserFields()->Count(); ++i)
        patientFields << data.PatientUserFields()->Item(i)->Name();
    for (int i = 0; i < data.VisitUserFields()->Count(); ++i)
        visitFields << data.VisitUserFields()->Item(i)->Name();
    EXPECT_EQ(patientFields.join(','),
              "ID,SurName,FirstName,Sex,GAWeeks,GADays,CorrectedAgeCurve,BL,BW,BHCirc,"
              "MotherHeight,MotherWeight,FatherHeight,FatherWeight,MotherHC,FatherHC,"
              "TargetHeight,ShowAllPubInfo");
    EXPECT_EQ(visitFields.join(','),
              "Height,Weight,HeadCirc,HeightGA,WeightGA,HeadCircGA,BMI,Menarche,PH,BG,TestisL,"
              "TestisR,PubertySelfEstimate,Comments,IsCorrectedAgeVisit,CorrectedAgeVisit");
    EXPECT_EQ(data.VisitUserFields()->Item(1)->DisplayFormat(), "##0.0##");
    EXPECT_EQ(data.VisitUserFields()->Item(15)->FieldType(), TGExFieldDef::gftInteger);

    // The references read the BVC file; the weight lines are drawn on a logarithmic axis.
    for (const char* name : {"RefWeight", "RefHeight", "RefHC"}) {
        auto* reference = page.find<TGExFileReference>(name);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(reference->ReferenceFile(), TMainGraphBvc::kReferencesFile);
        EXPECT_EQ(reference->Logarithmic(), QString(name) == "RefWeight") << name;
        ASSERT_EQ(reference->SDList()->Count(), 7);
        EXPECT_EQ(reference->SDList()->Item(3)->Text(), "M   ");
        EXPECT_EQ(double(reference->SDList()->Item(3)->PenWidth()), 6);
        EXPECT_EQ(reference->SDList()->Item(0)->PenStyle(), Qt::DotLine);
        ASSERT_NE(reference->GetContainer(), nullptr);
        EXPECT_GT(reference->GetContainer()->Count(), 0) << name;
    }
    // The footer cites the records drawn, from the file.
    EXPECT_TRUE(page.find<TGExTextObject>("TextCitation")->plainText().contains("WHO 2006"));
}

// The edge cases of a premature child's visits: corrected-age visits, made once and reused,
// and the pens of the six curves.
TEST(BvcPage1, CorrectedAgeVisitsAndCurvePens) {
    const struct {
        const char* what;
        int gaWeeks;
        bool correctedAgeCurve;
        int correctedVisits; // a visit at two years never gets one
    } cases[] = {
        {"32 weeks, corrected age curve", 32, true, 2},
        {"32 weeks, no corrected age curve", 32, false, 0},
        {"37 weeks", 37, true, 0},
        {"weeks empty", 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page page{Child{true, c.gaWeeks, 0, c.correctedAgeCurve, pretermVisits}};
        EXPECT_EQ(page.correctedVisits(), c.correctedVisits);
        const bool premature = c.correctedVisits > 0;
        for (const char* name : {"CurveHC", "CurveHeight", "CurveWeight"}) {
            auto* curve = page.find<TGExCustomCurve>(name);
            EXPECT_EQ(curve->Color(), clBlue) << name;
            EXPECT_EQ(curve->PenStyle(), premature ? Qt::DashLine : Qt::SolidLine) << name;
            EXPECT_EQ(curve->Width(), premature ? 3 : 6) << name;
        }
        for (const char* name : {"CurveHCGA", "CurveHeightGA", "CurveWeightGA"}) {
            auto* curve = page.find<TGExCustomCurve>(name);
            EXPECT_EQ(curve->PenStyle(), Qt::SolidLine) << name;
            EXPECT_EQ(curve->Width(), 6) << name;
        }
    }

    // 32+0 weeks, a visit at 10 weeks of age: corrected age 70/365.25 - 56/365.25.
    Page page{Child{false, 32, 0, true, pretermVisits}};
    TGExData& data = page.data();
    ASSERT_EQ(data.Visits().Count(), 5);
    TGExVisitData* first = data.Visits().Item(0);
    EXPECT_NEAR(first->CA(), 70 / 365.25, 1e-12);
    EXPECT_NEAR(first->BA(), 14 / 365.25, 1e-12);
    EXPECT_NEAR(first->BA(), 0.0383, 5e-5);
    const int link = first->FieldByKey(qv::Variant("CorrectedAgeVisit"))->AsInteger();
    ASSERT_EQ(link, 3);
    TGExVisitData* corrected = data.Visits().Item(link);
    EXPECT_NEAR(corrected->CA(), first->BA(), 1e-12);
    EXPECT_EQ(corrected->FieldByKey(qv::Variant("HeightGA"))->AsFloat(), 55);
    EXPECT_EQ(corrected->FieldByKey(qv::Variant("WeightGA"))->AsFloat(), 4.5);
    EXPECT_EQ(corrected->FieldByKey(qv::Variant("HeadCircGA"))->AsFloat(), 38);
    EXPECT_TRUE(corrected->FieldByKey(qv::Variant("Height"))->IsNull());
    EXPECT_EQ(page.find<TGExCustomCurve>("CurveWeightGA")->Color(), clRed);
    // The visit at two years has its age but no corrected age.
    EXPECT_NEAR(data.Visits().Item(2)->CA(), 731 / 365.25, 1e-12);
    EXPECT_TRUE(data.Visits().Item(2)->FieldByKey(qv::Variant("CorrectedAgeVisit"))->IsNull());

    // Another data change reuses the corrected-age visits and copies the values again, an
    // emptied value included.
    first->FieldByKey(qv::Variant("Weight"))->setAsFloat(4.75);
    first->FieldByKey(qv::Variant("HeadCirc"))->Clear();
    data.notifyChanged();
    EXPECT_EQ(data.Visits().Count(), 5);
    EXPECT_EQ(corrected->FieldByKey(qv::Variant("WeightGA"))->AsFloat(), 4.75);
    EXPECT_TRUE(corrected->FieldByKey(qv::Variant("HeadCircGA"))->IsNull());
    // Switched off, the page keeps them: they are the host's to remove with the next reload.
    data.Patient().FieldByKey(qv::Variant("CorrectedAgeCurve"))->setAsBoolean(false);
    data.notifyChanged();
    EXPECT_EQ(data.Visits().Count(), 5);
}

TEST(BvcPage1, PointSymbolsFollowTheTermAge) {
    const struct {
        const char* what;
        int gaWeeks;
        bool correctedAgeCurve;
        int days;
        int shape;
        double size;
        bool boneAgeMarker;
    } cases[] = {
        {"before term age at 32 weeks", 32, true, 50, 96, 1.7, true},
        {"after term age at 32 weeks", 32, true, 60, 66, 2.0, true},
        {"weeks empty: born at term", 0, false, 0, 66, 2.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Page page{Child{true, c.gaWeeks, 0, c.correctedAgeCurve, {{c.days, 50, 3, 35}}}};
        TCurvePoint point;
        point.Visit = page.data().Visits().Item(0);
        point.IsBA = true;
        point.BAShape = 0x60;
        point.BAText = "G&P";
        page.form.CurveDrawPoint(point);
        EXPECT_EQ(point.Shape, c.shape);
        EXPECT_NEAR(double(point.Size), c.size, 1e-9);
        EXPECT_EQ(point.OutlineColor, clWhite);
        EXPECT_EQ(point.IsBA, c.boneAgeMarker);
        if (c.boneAgeMarker) {
            EXPECT_EQ(point.BAShape, 1);
            EXPECT_TRUE(point.BAText.isEmpty());
        }
    }
}

TEST(BvcPage1, GestationalAgeAndAgeCorrectionTexts) {
    const struct {
        int weeks, days;
        const char* gestationalAge;
        const char* correction;
    } cases[] = {
        {34, 1, "34 veckor, 1 dag", "6 veckor"}, {34, 3, "34 veckor, 3 dagar", "6 veckor"},
        {34, 0, "34 veckor", "6 veckor"},        {40, 0, "40 veckor", ""},
        {42, 2, "42 veckor, 2 dagar", ""},       {0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.weeks) + "+" + std::to_string(c.days));
        Page page{Child{true, c.weeks, c.days, true, {}}};
        EXPECT_EQ(page.text("GraviditetstidValue"), c.gestationalAge);
        EXPECT_EQ(page.text("AlderskorrektionValue"), c.correction);
    }
}

TEST(BvcPage1, AZeroFromTheHostPrintsAsABlankBoxAndAValueAgainAfterwards) {
    Page page{Child{true, 0, 0, false, {}, 0}};
    EXPECT_EQ(page.text("MotherHeight").trimmed(), "");
    page.fill(Child{true, 0, 0, false, {}, 163});
    EXPECT_EQ(page.text("MotherHeight"), "163,0 ");
}

// Data that came from a chart with another field set (the host moves one data object from
// chart to chart): the page takes what it finds and adds the corrected-age fields.
TEST(BvcPage1, DataWithoutThePagesFieldsIsTakenAsItIs) {
    Page page{Child{}};
    TGExManager& manager = page.manager();
    auto* foreign = new TGExData(&manager);
    foreign->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat);
    delete manager.Data();
    manager.setData(foreign);
    foreign->Patient().FieldByKey(qv::Variant("IsMale"))->setAsBoolean(false);
    setDate(foreign->Patient().FieldByKey(qv::Variant("BirthDate")), birth);
    TGExVisitData* visit = foreign->AddVisit();
    setDate(visit->Fixed("DateVisit"), birth.addDays(100));
    visit->FieldByKey(qv::Variant("Weight"))->setAsFloat(6);
    foreign->notifyChanged();
    EXPECT_NEAR(visit->CA(), 100 / 365.25, 1e-12);
    EXPECT_GE(foreign->VisitUserFields()->IndexOf("CorrectedAgeVisit"), 0);
    EXPECT_EQ(foreign->Visits().Count(), 1);
    EXPECT_EQ(page.text("GraviditetstidValue"), "");
    EXPECT_EQ(page.find<TGExCustomCurve>("CurveWeight")->Color(), clRed);
    const QImage image = page.paint(2);
    EXPECT_FALSE(image.isNull());
}

TEST(BvcPage1, PrematureChartPointsEndAtFortyWeeks) {
    // Born at 30 weeks: 10 weeks later the child is at term.
    Page page{Child{true, 30, 0, true, {{7, 40, 1.5, 28}, {63, 48, 2.8, 33}, {77, 50, 3.2, 34}}}};
    const QVector<TCurvePoint> points = PrematurePoints(page.data(), "Weight", clBlue);
    ASSERT_EQ(points.size(), 3);
    EXPECT_NEAR(double(points[0].X), 7 / 365.25 * 52 + 30, 1e-9);
    EXPECT_TRUE(points[0].IsPoint);
    EXPECT_EQ(points[0].Shape, 96);
    EXPECT_EQ(points[0].Color, clBlue);
    EXPECT_TRUE(points[1].IsPoint);
    EXPECT_LT(double(points[1].X), 40);
    // The third visit lies past 40 weeks: the line ends at 40 with the value on its way there.
    EXPECT_TRUE(points[2].IsClip);
    EXPECT_FALSE(points[2].IsPoint);
    EXPECT_EQ(double(points[2].X), 40);
    const double x1 = double(points[1].X), x2 = 77 / 365.25 * 52 + 30;
    EXPECT_NEAR(double(points[2].Y), 2.8 + (3.2 - 2.8) * (40 - x1) / (x2 - x1), 1e-9);

    // Born at 23+6: nothing.
    page.fill(Child{true, 23, 6, true, {{7, 30, 0.6, 21}}});
    EXPECT_TRUE(PrematurePoints(page.data(), "Weight", clBlue).isEmpty());
}

TEST(BvcPage1, PageAsDrawn) {
    Page page{Child{true, 32, 0, true, pretermVisits, 0}};
    constexpr int px = 8;
    const QImage image = page.paint(px);
    const auto check = [&](QPoint p, QColor color, int tolerance, const char* what) {
        const bool ok = pixelIs(image, p.x(), p.y(), color, tolerance);
        if (!ok)
            qvtest::saveForInspection(image, "BvcPage1");
        EXPECT_TRUE(ok) << what;
    };
    const QColor blue(0, 0, 255), grey(128, 128, 128), shadow(240, 240, 240);

    // The weight reference's mean at one year: a grey line 0.6 mm wide.
    auto* weight = page.find<TGExFileReference>("RefWeight");
    const double mean = double(weight->MeanAt(0, 1));
    const QPoint meanAt = page.at("GraphWeight", 1.0, mean, px);
    check(meanAt, grey, 40, "weight mean");
    const auto greyRun = [&](QPoint p) {
        int run = 0;
        for (int y = p.y() - 8; y <= p.y() + 8; ++y)
            run += pixelIs(image, p.x(), y, grey, 40);
        return run;
    };
    EXPECT_GE(greyRun(meanAt), 4);
    // The -3 SD line is dotted and 0.1 mm wide: thin across, broken along.
    const QVector<TGPoint>* minus3 = weight->PointList(0);
    ASSERT_NE(minus3, nullptr);
    ASSERT_GT(minus3->size(), 10);
    const TGPoint offset = page.find<TGExGenericGraphObject>("GraphWeight")->DrawOffset();
    const TGPoint onLine = minus3->at(minus3->size() / 2);
    const QPoint dotted(int(std::lround(double(offset.X + onLine.X) * px)),
                        int(std::lround(double(offset.Y + onLine.Y) * px)));
    int greyAlong = 0, nearLine = 0;
    for (int dx = -24; dx <= 24; ++dx) {
        // The line is nearly straight here: follow its slope between the neighbouring points.
        const TGPoint a = minus3->at(minus3->size() / 2 - 1),
                      b = minus3->at(minus3->size() / 2 + 1);
        const double slope = double((b.Y - a.Y) / (b.X - a.X));
        const QPoint p(dotted.x() + dx, int(std::lround(dotted.y() + slope * dx)));
        int run = 0;
        for (int dy = -3; dy <= 3; ++dy)
            run += pixelIs(image, p.x(), p.y() + dy, grey, 60);
        greyAlong += run > 0;
        nearLine = std::max(nearLine, run);
    }
    EXPECT_GT(greyAlong, 3) << "the -3 SD line is drawn";
    EXPECT_LT(greyAlong, 45) << "the -3 SD line is dotted";
    EXPECT_LE(nearLine, 3) << "the -3 SD line is thin";

    // The child's curves are the boy's blue; the corrected curve between the first two visits
    // is solid, the chronological one dashed: along it some pixels are not blue.
    const auto blueAlong = [&](QPoint a, QPoint b) {
        int n = 0;
        for (int i = 1; i < 20; ++i) {
            const QPoint p = a + (b - a) * (i / 20.0);
            n += pixelIs(image, p.x(), p.y(), blue, 60);
        }
        return n;
    };
    const int solid = blueAlong(page.at("GraphWeight", 14 / 365.25, 4.5, px),
                                page.at("GraphWeight", 310 / 365.25, 9, px));
    const int dashed = blueAlong(page.at("GraphWeight", 70 / 365.25, 4.5, px),
                                 page.at("GraphWeight", 366 / 365.25, 9, px));
    EXPECT_GE(solid, 17) << "the corrected curve is drawn solid";
    EXPECT_GT(dashed, 3) << "the chronological curve is drawn";
    EXPECT_LT(dashed, 16) << "the chronological curve is dashed";

    // The premature area outside +-2 SD is grey, inside white.
    auto* clear = page.find<TGExCalculatedReference>("RefWeightGA");
    const double m30 = double(clear->MeanAt(0, 30)), sd30 = double(clear->SdAt(0, 30));
    check(page.at("GraphLeftWeight", 30, m30 + 2.5 * sd30, px), shadow, 8, "outside 2 SD");
    check(page.at("GraphLeftWeight", 31, m30 + 0.5 * sd30, px), Qt::white, 8, "inside 2 SD");

    // Mother's height 0: the box's value area is blank.
    auto* box = page.find<TGExGenericVisualObject>("MotherHeight");
    const QPointF origin = box->pageOriginMM();
    const QRect area(int(origin.x() * px), int(origin.y() * px), int(box->MMWidth() * px),
                     int(box->MMHeight() * px));
    EXPECT_EQ(countPixels(image, area, Qt::white, 60), area.width() * area.height());
}

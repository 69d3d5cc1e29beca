// Graph objects and curves: the layered drawing order across child graphs, curve points from
// visits with their flags, clipping and bone-age markers, and the nearest visit.
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExStream.h"
#include "platform/Locale.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A 110 x 110 mm graph whose 100 x 100 mm data area shows 0..10 on both axes, and a curve of
// the visit field "Weight" against age.
struct CurveFixture : ::testing::Test {
    // Members initialise in declaration order, so the manager exists before the data, scales and
    // graph that are built with its address.
    TGExManager manager;
    TGExData* data = new TGExData(&manager);
    TGExScaleObject* scaleX = new TGExScaleObject(&manager);
    TGExScaleObject* scaleY = new TGExScaleObject(&manager);
    TGExGraphObject* graph = new TGExGraphObject(&manager);
    // The curve stays null until SetUp, which creates it after the graph has its bounds and both
    // scales.
    TGExCustomCurve* curve = nullptr;

    void SetUp() override {
        // Each test runs under the Swedish locale, and TearDown restores the system locale so that
        // later tests are unaffected.
        qv::Locale::setCurrent(qv::Locale::swedish());
        manager.setData(data);
        // Weight is the curve's Y field; Length serves as the alternative X field in one test and
        // as the Y field of other curves.
        data->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat);
        data->VisitUserFields()->Add("Length", TGExFieldDef::gftFloat);
        scaleX->setMax(10);
        scaleY->setMax(10);
        // With both scales at 0..10 over the 100 mm data area, each unit is 10 mm: age 2 maps to X
        // 20, and weight 5 to Y 50, because Y is measured down from the top, 100 - 10 * weight.
        scaleY->setOrientation(TGExScaleObject::rdHoriz);
        graph->SetBoundsMM({0, 0, 110, 110});
        graph->setScalingX(scaleX);
        graph->setScalingY(scaleY);
        curve = new TGExCustomCurve(graph);
        curve->setFieldNameY("Weight");
    }
    void TearDown() override { qv::Locale::resetToSystem(); }

    // The age in CA is always set, while the weight and the visit date are only set when given, so
    // tests can make visits that lack them; the visit is returned so callers can add more fields.
    TGExVisitData* visit(double age, std::optional<double> weight, QDate date = QDate()) {
        TGExVisitData* v = data->AddVisit();
        v->Field("CA")->setAsFloat(age);
        if (weight)
            v->Field("Weight")->setAsFloat(*weight);
        if (date.isValid())
            v->Field("DateVisit")
                ->setValue(qv::Variant::fromDateTime(QDateTime(date, QTime(0, 0))));
        return v;
    }
    // Marks the curve for rebuild before BuildPoints, so each call recomputes the points from the
    // current visits and settings.
    const QVector<TCurvePoint>& build() {
        curve->MarkForRebuild();
        curve->BuildPoints();
        return curve->Points();
    }
};

// Gives one character per point: 'c' for a clip point (checked first), 'p' for a drawn point and
// '-' for neither, so "ppc-" reads as two points, one clip and one marker-only entry.
QString flags(const QVector<TCurvePoint>& points) {
    QString s;
    for (const TCurvePoint& p : points)
        s += p.IsClip ? 'c' : p.IsPoint ? 'p' : '-';
    return s;
}

} // namespace

// Age 2 and weight 5 give (20, 50), and weight 6 gives Y 40; the visit without a weight adds no
// point, and the legend keeps only its first six characters.
TEST_F(CurveFixture, PointsFromVisitsInMillimetres) {
    visit(2, 5);
    visit(3, std::nullopt); // no weight: skipped
    visit(4, 6)->Field("PointLegend")->setAsString("B12345678");
    const auto& points = build();
    ASSERT_EQ(flags(points), "pp");
    EXPECT_NEAR(double(points[0].X), 20, 1e-9);
    EXPECT_NEAR(double(points[0].Y), 50, 1e-9);
    EXPECT_NEAR(double(points[1].Y), 40, 1e-9);
    EXPECT_EQ(points[1].Text, "B12345");
    EXPECT_EQ(points[0].Size, -1);
    EXPECT_EQ(points[0].Color, -1);
    EXPECT_EQ(points[0].Shape, 0);

    // A named X field replaces the age; an unknown name leaves the curve empty.
    data->Visits().Item(0)->Field("Length")->setAsFloat(7);
    // The name lookup ignores case, since "length" finds Length; only the first visit has a
    // Length, so one point at X 70 remains.
    curve->setFieldNameX("length");
    ASSERT_EQ(flags(build()), "p");
    EXPECT_NEAR(double(curve->Points()[0].X), 70, 1e-9);
    curve->setFieldNameX("Height");
    EXPECT_TRUE(build().isEmpty());
}

// Trace: 5 to 15 crosses 10 at age 3, giving a top clip at X 30; 15 to 5 re-enters at age 5 (X
// 50); 5 to -5 crosses 0 at age 6.5, giving a bottom clip at (65, 100). The visits outside the
// range add no points of their own, hence "pccpc".
TEST_F(CurveFixture, LeavingAndReenteringTheYRange) {
    visit(2, 5);
    visit(4, 15);
    visit(6, 5);
    visit(7, -5);
    const auto& points = build();
    ASSERT_EQ(flags(points), "pccpc");
    EXPECT_NEAR(double(points[1].X), 30, 1e-9);
    EXPECT_NEAR(double(points[1].Y), 0, 1e-9); // on the top border
    EXPECT_EQ(points[1].ClipSide, TCurvePoint::csTop);
    EXPECT_NEAR(double(points[2].X), 50, 1e-9);
    EXPECT_NEAR(double(points[4].X), 65, 1e-9);
    EXPECT_NEAR(double(points[4].Y), 100, 1e-9);
    EXPECT_EQ(points[4].ClipSide, TCurvePoint::csBottom);
}

TEST_F(CurveFixture, BoneAgeMarkersAndTheXRange) {
    // With bone-age display on, each visit's BA value is placed on the X axis as BAX, using the
    // same 10 mm per unit as the age.
    curve->setShowBA(true);
    TGExVisitData* v1 = visit(3, 5);
    v1->Field("BA")->setAsFloat(4);
    v1->Field("BAType")->setAsInteger(1);
    TGExVisitData* v2 = visit(8, 5);
    v2->Field("BA")->setAsFloat(12); // marker beyond the maximum: moved, no symbol
    v2->Field("BATypeName")->setAsString("Egen");
    TGExVisitData* v3 = visit(11, 5);
    v3->Field("BA")->setAsFloat(9); // point beyond, marker inside: point moved
    TGExVisitData* v4 = visit(12, 5);
    v4->Field("BA")->setAsFloat(13); // both beyond: dropped
    const auto& points = build();
    // v1 gives a point and a marker at BAX 40; v2's marker at 12 is pulled to the right border at
    // 100 and loses its shape and text, even though a type name is set. v3 adds a right-side clip
    // point and a marker-only entry moved to X 100 with BAX 90. v4 adds nothing.
    ASSERT_EQ(flags(points), "ppc-");
    EXPECT_TRUE(points[0].IsBA);
    // BAType 1 yields the text "TW2" and shape 0x60.
    EXPECT_EQ(points[0].BAText, "TW2");
    EXPECT_EQ(points[0].BAShape, 0x60);
    EXPECT_NEAR(double(points[0].BAX), 40, 1e-9);
    EXPECT_TRUE(points[1].IsBA);
    EXPECT_NEAR(double(points[1].BAX), 100, 1e-9);
    EXPECT_EQ(points[1].BAShape, 0);
    EXPECT_EQ(points[1].BAText, "");
    EXPECT_EQ(points[2].ClipSide, TCurvePoint::csRight);
    EXPECT_TRUE(points[3].IsBA);
    EXPECT_NEAR(double(points[3].X), 100, 1e-9);
    EXPECT_NEAR(double(points[3].BAX), 90, 1e-9);
}

// The treatment period and the visit dates decide the flags passed to OnDrawPoint; the handler
// sees each point before it is stored and may change it.
TEST_F(CurveFixture, DrawPointFlags) {
    data->Patient().Field("GHDoseStart")->setAsString("2020-01-10");
    data->Patient().Field("GHDoseStop")->setAsString("2020-03-01");
    visit(1, 5, QDate(2020, 1, 1));
    visit(2, 5, QDate(2020, 1, 10))->Field("Puberty")->setAsBoolean(true);
    visit(3, 5, QDate(2020, 3, 1))->Field("BA")->setAsFloat(3.5);
    visit(4, 5, QDate(2020, 4, 1));
    QStringList seen;
    curve->OnDrawPoint = [&](bool isPoint, bool isBA, bool ghStart, bool ghStop, bool puberty,
                             TCurvePoint& p) {
        // Each bool converts to 0 or 1, so the flags read as isPoint, isBA, ghStart, ghStop,
        // puberty.
        seen << QString("%1%2%3%4%5").arg(isPoint).arg(isBA).arg(ghStart).arg(ghStop).arg(puberty);
        p.Shape = 0x42;
        p.Text = "x";
    };
    const auto& points = build();
    // ghStart holds from the start date on, and ghStop only after the stop date, since the visit
    // on the stop date still shows 0. Puberty stays set for every visit after the first visit that
    // marks it, and isBA follows the BA field even though bone-age display is off.
    EXPECT_EQ(seen, (QStringList{"10000", "10101", "11101", "10111"}));
    // The shape and text set in the handler are kept in the stored point.
    EXPECT_EQ(points[0].Shape, 0x42);
    EXPECT_EQ(points[0].Text, "x");

    // A treatment date that is no date counts as none and the curve still builds.
    data->Patient().Field("GHDoseStart")->setAsString("snart");
    seen.clear();
    // With an unreadable start date, ghStart is never set, while the stop date and puberty still
    // apply, so the last visit reads "10011".
    EXPECT_EQ(build().size(), 4);
    EXPECT_EQ(seen.first(), "10000");
    EXPECT_EQ(seen[3], "10011");
}

TEST_F(CurveFixture, NearestVisitWithinOneMillimetre) {
    visit(2, 5);
    TGExVisitData* near = visit(2.1, 5);
    // The two visits sit at (20, 50) and (21, 50); this query is 1.5 mm below the nearer one,
    // beyond the 1 mm limit.
    EXPECT_FALSE(graph->NearestVisit(21.5, 51.5)); // 1.5 mm off the nearest one
    // (21.2, 50.3) is about 0.36 mm from the visit at age 2.1 and about 1.24 mm from the one at
    // age 2.
    auto found = graph->NearestVisit(21.2, 50.3);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Visit, near);
    EXPECT_EQ(found->CurveIndex, 0);

    // A second curve without a field is skipped; a child graph is searched in its own area.
    new TGExCustomCurve(graph);
    auto* child = new TGExGraphObject(graph);
    // gaNone keeps the explicit bounds, so the child's data area starts 5 mm inside them, at (65,
    // 65), and is 30 mm wide, 3 mm per unit.
    child->setAlign(TGExVisualObject::gaNone);
    child->SetBoundsMM({60, 60, 100, 100}); // data area from (65, 65)
    child->setScalingX(scaleX);
    child->setScalingY(scaleY);
    auto* childCurve = new TGExCustomCurve(child);
    childCurve->setFieldNameY("Length");
    // This visit has no Weight, so only the child's Length curve can find it: age 9 gives 27, and
    // 30 - 3 * 1 also gives 27.
    TGExVisitData* far = visit(9, std::nullopt);
    far->Field("Length")->setAsFloat(1);
    // In the child's 30 x 30 mm area value (9, 1) lies at (27, 27).
    found = graph->NearestVisit(65 + 27, 65 + 27.5);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Visit, far);
    EXPECT_EQ(found->Curve, childCurve);
}

TEST_F(CurveFixture, CurveOwnerAndFieldNameAlias) {
    try {
        // A curve whose owner is not a graph is rejected in its constructor with
        // EExtentedGraphObject.
        new TGExCustomCurve(&manager);
        FAIL() << "a curve outside a graph";
    } catch (const EExtentedGraphObject& e) {
        EXPECT_EQ(e.message(), "Owner is not TGExGenericGraphObject");
    }
    // The property name FieldName sets the same value as FieldNameY.
    curve->setProperty("FieldName", "Length");
    EXPECT_EQ(curve->FieldNameY(), "Length");

    // A change of the data rebuilds the curve.
    visit(2, std::nullopt)->Field("Length")->setAsFloat(3);
    build();
    EXPECT_EQ(curve->Points().size(), 1);
    data->AddVisit()->Field("Length")->setAsFloat(4);
    // Load clears the visits, and BuildPoints alone, without MarkForRebuild, already reflects
    // this, so the change of data marked the curve for rebuild.
    data->Load();
    curve->BuildPoints();
    EXPECT_EQ(curve->Points().size(), 0); // loading starts with no visits
}

// Drawing goes layer by layer: each layer is drawn for G and then for its direct children A and B
// before the next layer starts, and the grandchildren named C log nothing.
TEST(GExGraphObject, LayersAcrossTheChildGraphs) {
    TGExManager manager;
    manager.setPageSizeX(100);
    manager.setPageSizeY(100);
    auto* age = new TGExScaleObject(&manager);
    auto* weight = new TGExScaleObject(&manager);
    weight->setOrientation(TGExScaleObject::rdHoriz);
    auto* top = new TGExGraphObject(&manager);
    top->setObjectName("G");
    top->SetBoundsMM({0, 0, 100, 100});
    top->setScalingX(age);
    QStringList log;
    // OnDraw reports background, before and after events; names[type] relies on these three event
    // values being 0, 1 and 2 in that order.
    auto onDraw = [&](QObject* sender, TGExManager*, TGExDrawEventType type) {
        const char* names[] = {"bkgnd", "before", "after"};
        log << sender->objectName() + " " + names[type];
    };
    auto onDrawEx = [&](TGExGenericGraphObject* sender, TGExManager*, TGraphDrawingKind kind,
                        bool after) {
        // value() returns an empty string for any kind not listed here.
        const QHash<int, QString> names{{TGExGraphObject::dkFillBackground, "FillBackground"},
                                        {TGExGraphObject::dkShadowReferences, "ShadowReferences"},
                                        {TGExGraphObject::dkXScale, "XScale"},
                                        {TGExGraphObject::dkYScale, "YScale"},
                                        {TGExGraphObject::dkLineReferences, "LineReferences"},
                                        {TGExGraphObject::dkCurves, "Curves"},
                                        {TGExGraphObject::dkChildren, "Children"},
                                        {TGExGraphObject::dkSelection, "Selection"}};
        log << sender->objectName() + " " + names.value(kind) + (after ? "+" : "-");
    };
    top->OnDraw = onDraw;
    top->OnDrawEx = onDrawEx;
    for (const char* name : {"A", "B"}) {
        auto* child = new TGExGraphObject(top);
        child->setObjectName(name);
        child->setAlign(TGExVisualObject::gaNone);
        // A covers the band from 0 to 45 mm and B the band from 50 to 90 mm, both 90 mm wide.
        child->SetBoundsMM({0, name[0] == 'A' ? 0.0L : 50.0L, 90, name[0] == 'A' ? 45.0L : 90.0L});
        // The children take their X scale from the parent, which is why only G logs an XScale
        // layer.
        child->setScalingXUseParent(true);
        child->setScalingY(weight);
        child->OnDraw = onDraw;
        child->OnDrawEx = onDrawEx;
        auto* deeper = new TGExGraphObject(child);
        deeper->setObjectName("C");
        deeper->OnDraw = onDraw;
        deeper->OnDrawEx = onDrawEx;
    }
    QImage image(200, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    // The repaint region covers the whole image, so every object is drawn.
    manager.Paint(painter, 0, QRegion(image.rect()), image.rect());
    // "before" comes just ahead of the line references, a child's "after" follows its Children
    // layer, and G's "after" comes last, after the Selection layer that only G draws.
    const QStringList expected{"G bkgnd",
                               "G FillBackground-",
                               "G FillBackground+",
                               "A bkgnd",
                               "A FillBackground-",
                               "A FillBackground+",
                               "B bkgnd",
                               "B FillBackground-",
                               "B FillBackground+",
                               "G ShadowReferences-",
                               "G ShadowReferences+",
                               "A ShadowReferences-",
                               "A ShadowReferences+",
                               "B ShadowReferences-",
                               "B ShadowReferences+",
                               "G XScale-",
                               "G XScale+",
                               "G YScale-",
                               "G YScale+",
                               "A YScale-",
                               "A YScale+",
                               "B YScale-",
                               "B YScale+",
                               "G before",
                               "G LineReferences-",
                               "G LineReferences+",
                               "A before",
                               "A LineReferences-",
                               "A LineReferences+",
                               "B before",
                               "B LineReferences-",
                               "B LineReferences+",
                               "G Curves-",
                               "G Curves+",
                               "A Curves-",
                               "A Curves+",
                               "B Curves-",
                               "B Curves+",
                               "G Children-",
                               "G Children+",
                               "A Children-",
                               "A Children+",
                               "A after",
                               "B Children-",
                               "B Children+",
                               "B after",
                               "G Selection-",
                               "G Selection+",
                               "G after"};
    EXPECT_EQ(log, expected);
}

TEST(GExGraphObject, PageWithScalesGraphsAndCurvesStreamsBack) {
    TGExManager manager;
    manager.setPageSizeX(110);
    manager.setPageSizeY(110);
    auto* age = new TGExScaleObject(&manager);
    age->setObjectName("Age");
    age->setMax(2);
    // Setting the first graduation value is enough to make the first graduation fixed; Weight,
    // which never sets one, reloads as automatic.
    age->setLogValueOffset(0.731L);
    age->setScaleType(TGExScaleObject::rtLogarithmic);
    age->setFirstGraduationValue(0.083333L);
    auto* weight = new TGExScaleObject(&manager);
    weight->setObjectName("Weight");
    weight->setOrientation(TGExScaleObject::rdHoriz);
    weight->setMax(20);
    weight->setMin(2);
    auto* container = new TGExGraphObject(&manager);
    container->setObjectName("Page");
    container->SetBoundsMM({0, 0, 110, 110});
    container->setScalingX(age);
    auto* child = new TGExGraphObject(container);
    child->setObjectName("Vikt");
    child->setAlign(TGExVisualObject::gaNone);
    child->SetBoundsMM({0, 0, 100, 50});
    // The child shares the parent's age axis; after streaming, this shows up as a
    // TGExLinkedScaleObject that points back to the loaded Age scale.
    child->setScalingXUseParent(true);
    child->setScalingY(weight);
    auto* curve = new TGExCustomCurve(child);
    curve->setObjectName("Kurva");
    curve->setFieldNameY("Weight");
    curve->setCurveType(TGExCustomCurve::gctStepByY);

    const QByteArray json = TGExStreamer::save(&manager);
    // The saved page must not contain the _XLinkedScale key.
    EXPECT_FALSE(json.contains("_XLinkedScale")) << json.constData();

    TGExManager copy;
    // The copy is filled from the JSON alone, and the objects are found again by their object
    // names.
    TGExStreamer::loadInto(&copy, json);
    auto* loadedAge = qobject_cast<TGExScaleObject*>(copy.FindByName("Age"));
    auto* loadedChild = qobject_cast<TGExGraphObject*>(copy.FindByName("Vikt"));
    auto* loadedCurve = qobject_cast<TGExCustomCurve*>(copy.FindByName("Kurva"));
    ASSERT_TRUE(loadedAge && loadedChild && loadedCurve);
    EXPECT_EQ(loadedAge->ScaleType(), TGExScaleObject::rtLogarithmic);
    EXPECT_EQ(loadedAge->FirstGraduation(), TGExScaleObject::mgFixed);
    EXPECT_EQ(loadedAge->FirstGraduationValue(), TGPointValue(0.083333));
    EXPECT_EQ(loadedAge->LogValueOffset(), TGPointValue(0.731));
    EXPECT_EQ(qobject_cast<TGExScaleObject*>(copy.FindByName("Weight"))->FirstGraduation(),
              TGExScaleObject::mgAuto);
    auto* linked = qobject_cast<TGExLinkedScaleObject*>(loadedChild->ScalingX());
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->Source(), loadedAge);
    EXPECT_EQ(loadedChild->ScalingY(), copy.FindByName("Weight"));
    EXPECT_EQ(loadedCurve->FieldNameY(), "Weight");
    EXPECT_EQ(loadedCurve->CurveType(), TGExCustomCurve::gctStepByY);
    // The child covers the same part of the age axis as before.
    EXPECT_NEAR(double(linked->Min()), double(child->ScalingX()->Min()), 1e-12);
    EXPECT_NEAR(double(linked->Max()), double(child->ScalingX()->Max()), 1e-12);
    EXPECT_LT(linked->Max(), 2);
}

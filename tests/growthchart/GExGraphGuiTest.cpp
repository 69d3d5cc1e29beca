// Graph objects drawn to pictures and checked by pixels: a container with two child graphs on a
// shared age axis and a visit curve, a curve leaving the data area, step curves and a moved
// graduation line.
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "platform/Locale.h"
#include "support/Pixels.h"

#include <QMap>
#include <QPainter>
#include <gtest/gtest.h>

using qvtest::countPixels;
using qvtest::pixelIs;

namespace {

constexpr int pxPerMM = 4;
const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), white(255, 255, 255);

QRect px(qreal leftMM, qreal topMM, qreal rightMM, qreal bottomMM) {
    return QRect(QPoint(int(leftMM * pxPerMM), int(topMM * pxPerMM)),
                 QPoint(int(rightMM * pxPerMM) - 1, int(bottomMM * pxPerMM) - 1));
}

int darkPixels(const QImage& image, const QRect& rect) {
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++n;
    return n;
}

struct Page : ::testing::Test {
    TGExManager manager;
    TGExData* data = new TGExData(&manager);

    void SetUp() override {
        qv::Locale::setCurrent(qv::Locale::swedish());
        manager.setData(data);
        data->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat);
    }
    void TearDown() override { qv::Locale::resetToSystem(); }

    TGExScaleObject* scale(TGPointValue max, TGPointValue step, bool horizontal, TColor color) {
        auto* s = new TGExScaleObject(&manager);
        s->setMax(max);
        s->setFirstGraduationValue(step);
        s->setSecondGraduation(TGExScaleObject::sgNone);
        s->setThirdGraduation(TGExScaleObject::sgNone);
        if (horizontal)
            s->setOrientation(TGExScaleObject::rdHoriz);
        s->OnCustomizeLines = [color](QObject*, TScaleLine*& line, bool&) {
            line->Pen.setColor(color);
            line->Pen.setWidth(5);
            line->setText1("");
            line->setText2("");
        };
        return s;
    }
    void visit(double age, double weight) {
        TGExVisitData* v = data->AddVisit();
        v->Field("CA")->setAsFloat(age);
        v->Field("Weight")->setAsFloat(weight);
    }
    QImage render(int widthMM, int heightMM) {
        manager.setPageSizeX(widthMM);
        manager.setPageSizeY(heightMM);
        QImage image(widthMM * pxPerMM, heightMM * pxPerMM, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        manager.Paint(painter, 0, QRegion(image.rect()), image.rect());
        return image;
    }
    // A single 110 x 110 mm graph whose data area (5..105 mm) shows 0..10 on both axes.
    TGExGraphObject* singleGraph(TGExCustomCurve** curve) {
        auto* graph = new TGExGraphObject(&manager);
        graph->SetBoundsMM({0, 0, 110, 110});
        graph->setBackGroundColor(clWhite);
        graph->setScalingX(scale(10, 10, false, clNone));
        graph->setScalingY(scale(10, 10, true, clNone));
        *curve = new TGExCustomCurve(graph);
        (*curve)->setFieldNameY("Weight");
        (*curve)->setWidth(6);
        return graph;
    }
};

} // namespace

TEST_F(Page, ContainerWithTwoChildGraphsOnASharedAgeAxis) {
    auto* container = new TGExGraphObject(&manager);
    container->SetBoundsMM({0, 0, 100, 100}); // data area 5..95 mm
    container->setBackGroundColor(rgbColor(220, 220, 220));
    container->setScalingX(scale(9, 1, false, clRed));
    TGExGraphObject* children[2];
    for (int i = 0; i < 2; ++i) {
        auto* child = new TGExGraphObject(container);
        child->setObjectName(i == 0 ? "Vikt" : "Langd");
        child->setAlign(TGExVisualObject::gaNone);
        child->SetBoundsMM({0, i * 50.0L, 90, 40 + i * 50.0L}); // data areas at 10..40, 60..90
        child->setBackGroundColor(clWhite);
        child->setScalingXUseParent(true);
        child->setScalingY(scale(10, 5, true, clLime));
        children[i] = child;
    }
    auto* curve = new TGExCustomCurve(children[0]);
    curve->setFieldNameY("Weight");
    curve->setWidth(10);
    visit(1, 2);
    visit(4, 8);
    visit(7, 5);

    const QImage image = render(100, 100);
    // Age 4 lies 40 mm into the container's data area: x = 45 mm on the page.
    for (qreal y : {7.0, 30.0, 50.0, 70.0, 93.0})
        EXPECT_TRUE(pixelIs(image, 45 * pxPerMM, int(y * pxPerMM), red, 40)) << y;
    // Each child draws its own weight grid (5 at the middle of its data area) and only there.
    EXPECT_TRUE(pixelIs(image, 20 * pxPerMM, 25 * pxPerMM, green, 40));
    EXPECT_TRUE(pixelIs(image, 20 * pxPerMM, 75 * pxPerMM, green, 40));
    EXPECT_EQ(countPixels(image, px(5, 45, 95, 55), green, 40), 0);
    // Child backgrounds lie under the shared grid, the container's around them.
    EXPECT_TRUE(pixelIs(image, 80 * pxPerMM, 35 * pxPerMM, white));
    EXPECT_TRUE(pixelIs(image, 20 * pxPerMM, 50 * pxPerMM, QColor(220, 220, 220)));
    // The visit (4, 8) of the weight curve: 6 mm below the top of the child's data area.
    EXPECT_TRUE(pixelIs(image, 45 * pxPerMM, 16 * pxPerMM, blue, 40));
    EXPECT_GT(countPixels(image, px(10, 10, 90, 40), blue, 40), 200);
    EXPECT_EQ(countPixels(image, px(0, 45, 100, 100), blue, 40), 0);
    if (HasFailure())
        qvtest::saveForInspection(image, "graph-container");
}

TEST_F(Page, CurveLeavingTheYRangeIsDrawnAsTwoPolylines) {
    TGExCustomCurve* curve = nullptr;
    singleGraph(&curve);
    visit(2, 5);
    visit(4, 15);
    visit(6, 5);
    const QImage image = render(110, 110);
    // Legs up to the border at 30 mm and down from it at 50 mm (page = data + 5 mm).
    EXPECT_TRUE(pixelIs(image, 30 * pxPerMM, 30 * pxPerMM, blue, 40));
    EXPECT_TRUE(pixelIs(image, 60 * pxPerMM, 30 * pxPerMM, blue, 40));
    // Nothing joins the two border points, nothing lies above the data area.
    EXPECT_EQ(countPixels(image, px(38, 4, 52, 7), blue, 40), 0);
    EXPECT_EQ(countPixels(image, px(0, 0, 110, 4), blue, 40), 0);
    if (HasFailure())
        qvtest::saveForInspection(image, "graph-clipped-curve");
}

TEST_F(Page, StepCurvesDrawNeitherSymbolsNorTexts) {
    TGExCustomCurve* curve = nullptr;
    singleGraph(&curve);
    curve->OnDrawPoint = [](bool, bool, bool, bool, bool, TCurvePoint& p) {
        p.Shape = sbSquare | sbFilled;
        p.Size = 4;
        p.Color = clRed;
        p.Text = "Å\r\nÄ";
    };
    TGExVisitData* v = data->AddVisit();
    v->Field("CA")->setAsFloat(2);
    v->Field("Weight")->setAsFloat(2);
    v->Field("BA")->setAsFloat(5);
    visit(6, 8);
    curve->setShowBA(true);
    curve->setCurveType(TGExCustomCurve::gctStepByX);
    QImage image = render(110, 110);
    // The corner (2, 8): up from (20, 80) to (20, 20), then across to (60, 20).
    EXPECT_TRUE(pixelIs(image, 25 * pxPerMM, 55 * pxPerMM, blue, 40));
    EXPECT_TRUE(pixelIs(image, 45 * pxPerMM, 25 * pxPerMM, blue, 40));
    EXPECT_EQ(countPixels(image, px(45, 40, 65, 70), blue, 40), 0); // no diagonal
    EXPECT_EQ(countPixels(image, image.rect(), red, 40), 0);
    EXPECT_EQ(darkPixels(image, px(26, 80, 40, 90)), 0);
    EXPECT_EQ(countPixels(image, px(26, 83, 54, 87), blue, 40), 0); // no bone-age line

    curve->setCurveType(TGExCustomCurve::gctStandard);
    image = render(110, 110);
    EXPECT_GT(countPixels(image, image.rect(), red, 40), 100);
    EXPECT_GT(darkPixels(image, px(26, 80, 40, 90)), 10);
    EXPECT_GT(darkPixels(image, px(26, 88.5, 32, 92)), 3); // the text's second line
    EXPECT_GT(countPixels(image, px(30, 84, 50, 86), blue, 40), 20);
    if (HasFailure())
        qvtest::saveForInspection(image, "graph-step-curve");
}

TEST_F(Page, DrawLineHandlerMovesTheEndsOfAnXScaleLine) {
    auto* graph = new TGExGraphObject(&manager);
    graph->SetBoundsMM({0, 0, 110, 120}); // data area 100 x 110 mm
    graph->setBackGroundColor(clWhite);
    auto* age = new TGExScaleObject(&manager);
    age->setMax(10);
    age->setFirstGraduation(TGExScaleObject::mgNone);
    age->OnAddLines = [](QObject*, TLineExistProc, TAddLineProc addLine) {
        addLine(5);
    };
    TGPointValue top = -1, bottom = -1;
    age->OnDrawLine = [&](TGPointValue, TGPointValue pos, int, TGPointValue& x1, TGPointValue& x2,
                          TColor&, Qt::PenStyle&) {
        EXPECT_EQ(pos, 50);
        EXPECT_EQ(x1, 0); // the top end on an X scale
        EXPECT_EQ(x2, 110);
        x1 = top >= 0 ? top : x1;
        x2 = bottom >= 0 ? bottom : x2;
    };
    graph->setScalingX(age);

    QImage image = render(110, 120);
    EXPECT_GT(darkPixels(image, px(54, 6, 56, 9)), 0);
    EXPECT_GT(darkPixels(image, px(52, 0, 58, 4.5)), 5);     // Text2 above the area
    EXPECT_GT(darkPixels(image, px(52, 115.5, 58, 120)), 5); // Text1 below it

    top = 10;
    bottom = 80;
    image = render(110, 120);
    EXPECT_EQ(darkPixels(image, px(54, 6, 56, 9)), 0);
    EXPECT_GT(darkPixels(image, px(54, 45, 56, 55)), 0);
    EXPECT_EQ(darkPixels(image, px(54, 93, 56, 97)), 0);
    EXPECT_EQ(darkPixels(image, px(52, 0, 58, 4.5)), 0);
    EXPECT_GT(darkPixels(image, px(52, 9, 58, 14.5)), 5);  // Text2 follows the top end
    EXPECT_GT(darkPixels(image, px(52, 85.5, 58, 90)), 5); // Text1 follows the bottom end
    EXPECT_EQ(darkPixels(image, px(52, 115.5, 58, 120)), 0);
    if (HasFailure())
        qvtest::saveForInspection(image, "graph-scale-line");
}

TEST_F(Page, YScaleTextsBesideTheLineAndTheLegendHandler) {
    auto* graph = new TGExGraphObject(&manager);
    graph->SetBoundsMM({0, 0, 110, 110});
    graph->setBackGroundColor(clWhite);
    auto* weight = new TGExScaleObject(&manager);
    weight->setOrientation(TGExScaleObject::rdHoriz);
    weight->setMax(10);
    weight->setFirstGraduation(TGExScaleObject::mgNone);
    weight->OnAddLines = [](QObject*, TLineExistProc, TAddLineProc addLine) {
        addLine(5);
    };
    graph->setScalingY(weight);
    // Rows of ink in a millimetre rectangle.
    auto inkRows = [](const QImage& image, const QRect& rect) {
        int rows = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            rows += darkPixels(image, QRect(rect.left(), y, rect.width(), 1)) > 0;
        return rows;
    };

    QImage image = render(110, 110);
    // The line at 5 lies 50 mm into the data area: y = 55 mm on the page.
    EXPECT_GT(darkPixels(image, px(20, 54.5, 90, 55.5)), 100);
    EXPECT_GT(darkPixels(image, px(0, 52, 4.5, 58)), 3);     // Text1 left of the area
    EXPECT_GT(darkPixels(image, px(105.5, 52, 110, 58)), 3); // Text2 right of it
    const int smallRows = inkRows(image, px(105.5, 45, 110, 65));

    weight->OnDrawLegend = [](TGPointValue, TGPointValue, int, QString& text1, QString& text2,
                              TGraphFont& font, TGPointValue&, TGPointValue&, TAlignment&,
                              TAlignment&) {
        text1.clear();
        text2 = "8";
        font.setSize(16);
    };
    image = render(110, 110);
    EXPECT_EQ(darkPixels(image, px(0, 45, 4.5, 65)), 0);
    EXPECT_GT(inkRows(image, px(105.5, 45, 110, 65)), smallRows * 3 / 2);
    if (HasFailure())
        qvtest::saveForInspection(image, "graph-y-scale");
}

TEST_F(Page, ReversedYScaleIsGraduatedAndDrawnFromItsMinimumEnd) {
    auto* graph = new TGExGraphObject(&manager);
    graph->SetBoundsMM({0, 0, 110, 120}); // data area 100 x 110 mm
    graph->setBackGroundColor(clWhite);
    auto* height = new TGExScaleObject(&manager);
    height->setOrientation(TGExScaleObject::rdHoriz);
    height->setMax(100);
    height->setMin(210);
    height->setFirstGraduation(TGExScaleObject::mgFixed);
    height->setFirstGraduationValue(5);
    height->setSecondGraduation(TGExScaleObject::sgOneFifth);
    height->setThirdGraduation(TGExScaleObject::sgNone);
    height->OnCustomizeLines = [](QObject*, TScaleLine*& line, bool&) {
        line->Pen.setColor(line->Level == 1 ? clBlue : clLime);
        line->Pen.setWidth(3);
        line->setText1("");
        line->setText2("");
    };
    QMap<int, QPair<int, double>> drawn; // tenths of the value -> level, position
    height->OnDrawLine = [&](TGPointValue value, TGPointValue pos, int level, TGPointValue&,
                             TGPointValue&, TColor&, Qt::PenStyle&) {
        drawn.insert(int(std::lround(double(value) * 10)), {level, double(pos)});
    };
    graph->setScalingY(height);
    const QImage image = render(110, 120);

    // The same lines as the range taken the usual way round, one step beyond it included.
    TGExScaleObject usual;
    usual.setMax(210);
    usual.setMin(100);
    usual.setFirstGraduation(TGExScaleObject::mgFixed);
    usual.setFirstGraduationValue(5);
    usual.setSecondGraduation(TGExScaleObject::sgOneFifth);
    usual.setThirdGraduation(TGExScaleObject::sgNone);
    usual.BuildLines();
    ASSERT_EQ(drawn.size(), int(usual.Lines().size()));
    for (const auto& line : usual.Lines())
        EXPECT_EQ(drawn.value(int(std::lround(double(line->Value) * 10))).first, line->Level)
            << double(line->Value);
    for (int v = 100; v <= 210; ++v) {
        ASSERT_TRUE(drawn.contains(v * 10)) << v;
        EXPECT_EQ(drawn[v * 10].first, v % 5 == 0 ? 1 : 2) << v;
        EXPECT_NEAR(drawn[v * 10].second, v - 100, 1e-9) << v; // 100 at the top, 210 at the bottom
    }

    // Main lines lie at 100 (top of the area), 150 and 210 (its bottom); 151 is a level-2 line.
    for (int v : {100, 150, 210})
        EXPECT_GT(countPixels(image, px(10, 5 + v - 100 - 0.3, 100, 5 + v - 100 + 0.3), blue, 60),
                  300)
            << v;
    EXPECT_GT(countPixels(image, px(10, 55.7, 100, 56.3), green, 60), 300);
    EXPECT_EQ(countPixels(image, px(10, 55.7, 100, 56.3), blue, 60), 0);
    if (HasFailure())
        qvtest::saveForInspection(image, "graph-reversed-scale");
}

// A page's own list of points, drawn from a graph's hook the way the premature charts draw the
// child against gestational age: one line, filled squares, a clip point at week 40.
TEST_F(Page, PointListDrawnFromAHookEndsAtItsClipPoint) {
    auto* graph = new TGExGraphObject(&manager);
    graph->SetBoundsMM({0, 0, 110, 110}); // data area 5..105 mm
    graph->setBackGroundColor(clWhite);
    TGExScaleObject* weeks = scale(40, 2, false, clNone);
    weeks->setMin(24);
    graph->setScalingX(weeks);
    graph->setScalingY(scale(10, 10, true, clNone));

    QVector<TCurvePoint> placed;
    graph->OnDrawEx = [&](TGExGenericGraphObject* sender, TGExManager* m, TGraphDrawingKind kind,
                          bool after) {
        if (kind != TGExGenericGraphObject::dkCurves || !after)
            return;
        QVector<TCurvePoint> points;
        for (auto [week, weight] : {std::pair{28.0, 2.0}, {34.0, 5.0}, {44.0, 9.0}}) {
            TCurvePoint p;
            p.X = week;
            p.Y = weight;
            p.IsPoint = true;
            p.Shape = sbSquare | sbFilled;
            p.Size = 3;
            p.Color = clBlue;
            points.append(p);
        }
        placed = PlaceCurvePoints(points, sender->ConvX(), sender->ConvY());
        DrawCurvePoints(*m->GDrawer(), placed, {clRed, 6, Qt::SolidLine});
    };
    const QImage image = render(110, 110);

    // 44 weeks lies beyond the axis: the line ends on the border at the interpolated 7.4 kg.
    ASSERT_EQ(placed.size(), 3);
    const struct {
        double x, y;
        bool real;
    } expected[] = {{25, 80, true}, {62.5, 50, true}, {100, 26, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(double(placed[i].X), expected[i].x, 1e-9) << i;
        EXPECT_NEAR(double(placed[i].Y), expected[i].y, 1e-9) << i;
        EXPECT_EQ(placed[i].IsPoint, expected[i].real) << i;
        EXPECT_EQ(placed[i].IsClip, !expected[i].real) << i;
    }

    // Squares on the two visits, none on the clip point; the line reaches the border only.
    EXPECT_GT(countPixels(image, px(29, 84, 31, 86), blue, 40), 20);
    EXPECT_GT(countPixels(image, px(66.5, 54, 68.5, 56), blue, 40), 20);
    EXPECT_EQ(countPixels(image, px(102, 28, 110, 34), blue, 40), 0);
    EXPECT_GT(countPixels(image, px(100, 30, 104.5, 32), red, 40), 5);
    EXPECT_GT(countPixels(image, px(45, 70, 48, 74), red, 40), 5); // between the visits
    EXPECT_EQ(countPixels(image, px(105.5, 0, 110, 110), red, 40), 0);
    if (HasFailure())
        qvtest::saveForInspection(image, "graph-point-list");
}

// The container draws an age line that must run exactly over the head-circumference chart's
// data area, whatever that child's position and margins.
TEST_F(Page, ContainerHookLineEndsOnAChildGraphsGrid) {
    auto* container = new TGExGraphObject(&manager);
    container->SetBoundsMM({0, 0, 110, 130}); // data area 5..105 x 5..125 mm
    container->setBackGroundColor(clWhite);
    container->setScalingX(scale(10, 1, false, clNone));
    auto* length = new TGExGraphObject(container);
    length->setAlign(TGExVisualObject::gaNone);
    length->SetBoundsMM({0, 0, 100, 50});
    length->setScalingXUseParent(true);
    length->setScalingY(scale(10, 5, true, clNone));
    auto* head = new TGExGraphObject(container);
    head->setAlign(TGExVisualObject::gaNone);
    head->SetBoundsMM({0, 60, 100, 120});
    head->setMMDrawMarginTop(8); // data area on the page: 10..100 x 73..120 mm
    head->setScalingXUseParent(true);
    TGExScaleObject* circumference = scale(50, 5, true, clLime);
    circumference->setMin(30);
    head->setScalingY(circumference);

    TGPoint top, bottom;
    container->OnDrawEx = [&](TGExGenericGraphObject* sender, TGExManager* m,
                              TGraphDrawingKind kind, bool after) {
        if (kind != TGExGenericGraphObject::dkChildren || !after)
            return;
        top = head->ValuesTo(sender, 6, 50);
        bottom = head->ValuesTo(sender, 6, 30);
        m->GDrawer()->DrawLine(clRed, Qt::SolidLine, 6, top.X, top.Y, bottom.X, bottom.Y);
    };
    const QImage image = render(110, 130);

    EXPECT_NEAR(double(top.X), 60, 1e-9);
    EXPECT_NEAR(double(top.Y), 68, 1e-9);
    EXPECT_NEAR(double(bottom.Y), 115, 1e-9);
    const TGPoint corner = head->MapTo(nullptr, {0, 0});
    EXPECT_NEAR(double(corner.X), 10, 1e-9);
    EXPECT_NEAR(double(corner.Y), 73, 1e-9);
    const TGPoint back = container->MapTo(head, top);
    EXPECT_NEAR(double(back.X), 55, 1e-9);
    EXPECT_NEAR(double(back.Y), 0, 1e-9);

    // The line starts on the top grid line (50 at 73 mm) and ends on the bottom one.
    EXPECT_GT(countPixels(image, px(64.5, 73.5, 65.5, 119.5), red, 40), 100);
    EXPECT_EQ(countPixels(image, px(60, 0, 70, 72.5), red, 40), 0);
    EXPECT_EQ(countPixels(image, px(60, 120.5, 70, 130), red, 40), 0);
    EXPECT_GT(countPixels(image, px(20, 72.8, 50, 73.2), green, 40), 50);
    if (HasFailure())
        qvtest::saveForInspection(image, "graph-age-line");
}

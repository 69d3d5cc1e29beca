// A small weight page drawn to a picture and checked by pixels: the shipped weight reference as
// band and SD lines with labels, for a boy and for a girl, and a visit curve on top.
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/chart/GExScal.h"
#include "platform/Locale.h"
#include "support/Pixels.h"

#include <QPainter>
#include <gtest/gtest.h>

using qvtest::countPixels;
using qvtest::pixelIs;

namespace {

constexpr int pxPerMM = 4;
const QColor yellow(255, 255, 0), green(0, 255, 0), blue(0, 0, 255), red(255, 0, 0),
    white(255, 255, 255);

// The graph's data area lies at 5..105 mm and shows ages 0..2.5 years and weights 0..16 kg.
qreal xMM(TGPointValue age) {
    return 5 + double(age) / 2.5 * 100;
}
qreal yMM(TGPointValue kg) {
    return 105 - double(kg) / 16 * 100;
}
int px(qreal mm) {
    return int(mm * pxPerMM);
}

struct WeightPage : ::testing::TestWithParam<bool> {
    TGExManager manager;
    TGExData* data = new TGExData(&manager);
    TGExGraphObject* graph = new TGExGraphObject(&manager);
    TGExFileReference* reference = nullptr;
    TGExCustomCurve* curve = nullptr;

    void SetUp() override {
        qv::Locale::setCurrent(qv::Locale::swedish());
        manager.setData(data);
        data->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat);
        graph->SetBoundsMM({0, 0, 110, 110});
        graph->setBackGroundColor(clWhite);
        graph->setScalingX(scale(2.5L, false));
        graph->setScalingY(scale(16, true));

        reference = new TGExFileReference(graph);
        reference->setOptions(TGExCustomReference::rdShadow | TGExCustomReference::rdCurves |
                              TGExCustomReference::rdText);
        reference->SDList()->BeginUpdate();
        for (int sd : {-2, 0, 2}) {
            TSdInfo* line = reference->SDList()->Add();
            line->setSDOrder(sd);
            line->setPenColor(sd == 0 ? clGray : clLime);
            line->setPenWidth(6);
            line->setPosition(TSdInfo::posNone);
        }
        // The median's label at its start, the +2 SD label after its end.
        reference->SDList()->Item(1)->setPosition(TSdInfo::posLeftAuto);
        reference->SDList()->Item(1)->setText("MMMM");
        reference->SDList()->Item(2)->setPosition(TSdInfo::posRightAuto);
        reference->SDList()->Item(2)->setText("MMMM");
        reference->SDList()->EndUpdate();
        reference->setReferenceFile(QV_BIN_DIR "/GrowthChartSEBvc.ref");
        reference->setRefName("ZEB-WLG");
        // The record runs to adult age; this page shows its first two years.
        reference->setRangeMax(2);

        curve = new TGExCustomCurve(graph);
        curve->setFieldNameY("Weight");
        curve->setWidth(8);
    }
    void TearDown() override { qv::Locale::resetToSystem(); }

    TGExScaleObject* scale(TGPointValue max, bool vertical) {
        auto* s = new TGExScaleObject(&manager);
        s->setMax(max);
        if (vertical)
            s->setOrientation(TGExScaleObject::rdHoriz);
        // No grid: only the reference and the curve paint.
        s->OnCustomizeLines = [](QObject*, TScaleLine*&, bool& keep) {
            keep = false;
        };
        return s;
    }
    void visit(double age, double weight) {
        TGExVisitData* v = data->AddVisit();
        v->Field("CA")->setAsFloat(age);
        v->Field("Weight")->setAsFloat(weight);
    }
    QImage render() {
        manager.setPageSizeX(110);
        manager.setPageSizeY(110);
        QImage image(110 * pxPerMM, 110 * pxPerMM, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        manager.Paint(painter, 0, QRegion(image.rect()), image.rect());
        return image;
    }
    TGPointValue valueAt(int group, TGPointValue age, TGPointValue sds) {
        auto* c = dynamic_cast<TMedicalReferenceContainer*>(reference->GetContainer());
        std::vector<std::uint8_t> row(std::size_t(c->RowSize()));
        c->LookupRow(row.data(), age);
        return c->ValueOfSds(group, row.data(), sds);
    }
};

} // namespace

TEST_P(WeightPage, BandLinesLabelsAndCurveOfOneSex) {
    const bool boy = GetParam();
    const int group = boy ? 0 : 1;
    data->Patient().Field("IsMale")->setAsBoolean(boy);
    curve->setColor(boy ? clBlue : clRed);
    visit(0.5, 7);
    visit(1.5, 12);
    const QImage image = render();
    const QString name = boy ? "refcurve-boy" : "refcurve-girl";

    // The +2 SD line of this sex at one year, and not the other sex's line.
    const TGPointValue upper = valueAt(group, 1, 2), otherUpper = valueAt(1 - group, 1, 2);
    ASSERT_GT(std::fabs(double(upper - otherUpper)), 0.3);
    EXPECT_TRUE(pixelIs(image, px(xMM(1)), px(yMM(upper)), green, 60));
    EXPECT_FALSE(qvtest::sameColor(image.pixel(px(xMM(1)), px(yMM(otherUpper))), green, 60));
    const TGPointValue lower = valueAt(group, 1, -2), median = valueAt(group, 1, 0);
    EXPECT_TRUE(pixelIs(image, px(xMM(1)), px(yMM(lower)), green, 60));
    EXPECT_TRUE(pixelIs(image, px(xMM(1)), px(yMM(median)), QColor(128, 128, 128), 40));
    // The band fills between the outer lines, and nothing outside them.
    EXPECT_TRUE(pixelIs(image, px(xMM(1)), px(yMM((median + upper) / 2)), yellow, 10));
    EXPECT_TRUE(pixelIs(image, px(xMM(1)), px(yMM(upper + 1.5L)), white));
    EXPECT_TRUE(pixelIs(image, px(xMM(1)), px(yMM(lower - 1.5L)), white));
    // The drawing ends at two years: no band or line beyond it.
    EXPECT_EQ(countPixels(image, QRect(px(xMM(2.05L)), px(5), px(3), px(100)), yellow, 10), 0);
    EXPECT_EQ(countPixels(image, QRect(px(xMM(2.05L)), px(5), px(3), px(100)), green, 60), 0);

    // Labels: the +2 SD text before the line's end, as the record goes on beyond it; the
    // median's after its start, which lies on the left edge.
    const auto dark = [&](qreal left, qreal right, TGPointValue kg) {
        return countPixels(
            image, QRect(QPoint(px(left), px(yMM(kg) - 1)), QPoint(px(right), px(yMM(kg) + 1))),
            QColor(0, 0, 0), 80);
    };
    EXPECT_GT(dark(xMM(2) - 6, xMM(2) - 0.5, valueAt(group, 2, 2)), 10);
    EXPECT_EQ(dark(xMM(2) + 0.5, xMM(2) + 6, valueAt(group, 2, 2)), 0);
    EXPECT_GT(dark(xMM(0) + 0.5, xMM(0) + 6, valueAt(group, 0, 0)), 10);
    EXPECT_EQ(dark(0, xMM(0) - 0.5, valueAt(group, 0, 0)), 0);

    // The visit curve on top of the band, in the child's colour.
    const QColor own = boy ? blue : red;
    EXPECT_TRUE(pixelIs(image, px(xMM(1)), px(yMM(9.5)), own, 60));
    EXPECT_EQ(countPixels(image, image.rect(), boy ? red : blue, 60), 0);
    if (HasFailure())
        qvtest::saveForInspection(image, name);
}

INSTANTIATE_TEST_SUITE_P(Sex, WeightPage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Boy" : "Girl";
                         });

// Where one outer line ends (or starts) before the other, the band is closed by a corner at the
// longer line's end on the level of the shorter one.
TEST(ReferenceBand, CornersCloseTheBandWhereOneLineIsShorter) {
    TGExManager manager;
    auto* graph = new TGExGraphObject(&manager);
    graph->SetBoundsMM({0, 0, 110, 110}); // data area 5..105 mm shows 0..10 on both axes
    graph->setBackGroundColor(clWhite);
    for (bool vertical : {false, true}) {
        auto* s = new TGExScaleObject(&manager);
        s->setMax(10);
        s->OnCustomizeLines = [](QObject*, TScaleLine*&, bool& keep) {
            keep = false;
        };
        if (vertical) {
            s->setOrientation(TGExScaleObject::rdHoriz);
            graph->setScalingY(s);
        } else {
            graph->setScalingX(s);
        }
    }
    auto* reference = new TGExUserReference(graph);
    auto* c =
        static_cast<TSdReferenceContainer*>(reference->ContainerSet()->FindOrCreate(0, "Band"));
    const TGPointValue none = refvalue::empty();
    // Median (0;2) (2;3) (6;5) (8;6); the +2 SD line only from 2 to 6: (2;5) (6;7).
    c->AddRow(0, 2, none, 2, none);
    c->AddRow(2, 3, 1, 3, 1);
    c->AddRow(6, 5, 1, 5, 1);
    c->AddRow(8, 6, none, 6, none);
    reference->SDList()->BeginUpdate();
    reference->SDList()->Add()->setSDOrder(0);
    reference->SDList()->Add()->setSDOrder(2);
    reference->SDList()->EndUpdate();
    reference->setOptions(TGExCustomReference::rdShadow);
    reference->setRefName("Band");

    manager.setPageSizeX(110);
    manager.setPageSizeY(110);
    QImage image(110 * pxPerMM, 110 * pxPerMM, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    manager.Paint(painter, 0, QRegion(image.rect()), image.rect());
    painter.end();

    const auto at = [&](double x, double y) {
        return image.pixel(px(5 + 10 * x), px(105 - 10 * y));
    };
    struct Case {
        double x, y;
        QColor color;
    } cases[] = {
        {4, 5, yellow},   // between the lines
        {7, 6.8, yellow}, // above the chord from (8;6) to (6;7): the right corner (8;7)
        {1, 4.5, yellow}, // above the chord from (2;5) to (0;2): the left corner (0;5)
        {7, 7.3, white},  {1, 5.3, white}, {9, 6.5, white},
    };
    for (const Case& k : cases)
        EXPECT_TRUE(qvtest::sameColor(at(k.x, k.y), k.color, 10)) << k.x << ";" << k.y;
    if (::testing::Test::HasFailure())
        qvtest::saveForInspection(image, "refcurve-band");
}

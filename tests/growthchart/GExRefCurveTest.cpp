// Reference curves: SD lines and their texts, name lookup and reload, points built from a
// container and clipped to the data area, the calculated and the file kinds, and streaming.
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/refs/GExLmsRef.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExScal.h"
#include "growthchart/engine/chart/GExStream.h"
#include "platform/Locale.h"

#include "growthchart/engine/refs/GExRefClasses.h"

#include <QStringList>
#include <gtest/gtest.h>

// A container class that is no growth reference.
class TPlainTestContainer : public TCustomReferenceContainer {
public:
protected:
    // Returns no streamer. The class is registered below under id 200 only so that it can be found
    // by name and then refused as a growth reference.
    std::unique_ptr<TCustomReferenceContainerStreamer> CreateDefaultStreamer() override {
        return nullptr;
    }
};

namespace {

// Runs f and returns the message of the Exception it throws, or "no exception" when f returns
// normally, so tests can compare errors as plain strings. Any other exception type passes through
// and fails the test.
template <typename F> QString messageOf(F f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return "no exception";
}

// A 110 x 110 mm graph whose data area shows 0..10 on both axes.
struct RefFixture : ::testing::Test {
    // Members are initialised in the order they are declared, so the manager exists before the
    // data, scales and graph that take it as owner.
    TGExManager manager;
    TGExData* data = new TGExData(&manager);
    TGExScaleObject* scaleX = new TGExScaleObject(&manager);
    TGExScaleObject* scaleY = new TGExScaleObject(&manager);
    TGExGraphObject* graph = new TGExGraphObject(&manager);

    // The Swedish locale gives every number in a label a decimal comma, as in "-1,0 SD". Both
    // scales get a maximum of 10, which makes the 0..10 data area that values() converts back
    // through ConvX and ConvY.
    void SetUp() override {
        qv::Locale::setCurrent(qv::Locale::swedish());
        manager.setData(data);
        scaleX->setMax(10);
        scaleY->setMax(10);
        scaleY->setOrientation(TGExScaleObject::rdHoriz);
        graph->SetBoundsMM({0, 0, 110, 110});
        graph->setScalingX(scaleX);
        graph->setScalingY(scaleY);
    }
    // Puts the system locale back so that later tests do not run under the Swedish one.
    void TearDown() override { qv::Locale::resetToSystem(); }

    // Adds one SD line per order between BeginUpdate and EndUpdate. Each line is added with its
    // default order and then moved to the order given; the list keeps itself sorted, as
    // SdListStaysSortedAndNewLinesFollowTheLast shows.
    void setSDs(TGExCustomReference* ref, std::initializer_list<double> orders) {
        ref->SDList()->BeginUpdate();
        for (double o : orders)
            ref->SDList()->Add()->setSDOrder(o);
        ref->SDList()->EndUpdate();
    }
    // A user reference named "Test" over rows (age, mean, SD), girls 1 above boys.
    TGExUserReference* userReference(std::initializer_list<std::array<double, 3>> rows,
                                     std::initializer_list<double> orders) {
        // The class 0 container named "Test" is created and filled before setRefName, so the name
        // lookup finds it instead of failing with "Reference not found". Each row gives boys
        // (group 0) the mean and SD, and girls (group 1) the mean plus 1 with the same SD: {4, 5,
        // 1} becomes AddRow(4, 5, 1, 6, 1).
        auto* ref = new TGExUserReference(graph);
        auto* c = static_cast<TSdReferenceContainer*>(ref->ContainerSet()->FindOrCreate(0, "Test"));
        for (const auto& r : rows)
            c->AddRow(r[0], r[1], r[2], r[1] + 1, r[2]);
        setSDs(ref, orders);
        ref->setRefName("Test");
        return ref;
    }
    // The points of a line back in values.
    QString values(TGExCustomReference* ref, int group, int line) {
        // PointList is called first so the points are built for the current data. Points then
        // reads one line of one group, and each position is turned back into data values with
        // three decimals, joined by spaces.
        ref->PointList(0);
        QStringList out;
        for (const TGPoint& p : ref->Points(group, line))
            out << QString("(%1;%2)")
                       .arg(double(graph->ConvX().PosToValue(p.X)), 0, 'f', 3)
                       .arg(double(graph->ConvY().PosToValue(p.Y)), 0, 'f', 3);
        return out.join(' ');
    }
};

} // namespace

// SD order 2 maps to about the 97.7th percentile, and the reverse gives back 2. The 50th
// percentile is exactly SD 0. Percentiles of 0, 100 and below 0 have no SD and throw.
TEST(SdInfo, PercentileValueConvertsBothWaysAndRejectsTheEnds) {
    TSdInfo info;
    info.setSDOrder(2);
    EXPECT_NEAR(double(info.PercentileValue()), 97.7, 0.05);
    info.setPercentileValue(97.7L);
    EXPECT_NEAR(double(info.SDOrder()), 2, 0.01);
    info.setPercentileValue(50);
    EXPECT_EQ(info.SDOrder(), 0);
    for (double p : {0.0, 100.0, -3.0})
        EXPECT_EQ(messageOf([&] { info.setPercentileValue(p); }),
                  "Invalid enter value for PercToSd function.")
            << p;
}

// The text is generated from the order until setText gives another one. At -2 SD it reads "-2,0
// SD", or "2,3%" as a percentile, but after "P2" is set the text stays the same when the order
// changes.
TEST(SdInfo, DefaultTextFollowsTheOrderOnlyWhileItIsTheDefault) {
    qv::Locale::setCurrent(qv::Locale::swedish());
    TSdInfo info;
    EXPECT_EQ(info.Text(), "0,0 SD");
    info.setSDOrder(-2);
    EXPECT_EQ(info.Text(), "-2,0 SD");
    EXPECT_EQ(info.DisplayName(), "SD definition (-2,0 SD)");
    info.setShowPercentile(true);
    EXPECT_EQ(info.Text(), "2,3%");
    info.setText("P2");
    info.setSDOrder(2);
    EXPECT_EQ(info.Text(), "P2");
    // A text differing from the default only in case is still the default.
    info.setShowPercentile(false);
    info.setText("2,0 sd");
    info.setSDOrder(3);
    EXPECT_EQ(info.Text(), "3,0 SD");
    qv::Locale::resetToSystem();
}

// Each Add takes the order after the last line, giving 0, 1 and 2. Moving the third line to -1
// re-sorts the list, so Item(0) is now that line and the lines of order 0 and 1 move to Item(1)
// and Item(2). Only an exact order is found, so 0.5 throws.
TEST_F(RefFixture, SdListStaysSortedAndNewLinesFollowTheLast) {
    auto* ref = new TGExFileReference(graph);
    TSdInfos* list = ref->SDList();
    for (int i = 0; i < 3; ++i)
        list->Add();
    EXPECT_EQ(ref->SDOrders(), (std::vector<TGPointValue>{0, 1, 2}));
    list->Item(2)->setSDOrder(-1);
    EXPECT_EQ(ref->SDOrders(), (std::vector<TGPointValue>{-1, 0, 1}));
    EXPECT_EQ(list->Item(0)->Text(), "-1,0 SD");
    EXPECT_EQ(list->FindBySDOrder(1), list->Item(2));
    EXPECT_EQ(messageOf([&] { list->FindBySDOrder(0.5); }), "Invalid SD Order");
    // An opaque label takes the background of the graph under it.
    graph->setBackGroundColor(clSilver);
    EXPECT_TRUE(list->Item(0)->TransparentText());
    list->Item(0)->setTransparentText(false);
    EXPECT_EQ(list->Item(0)->Font()->BackGroundColor(), clSilver);
    EXPECT_FALSE(list->Item(0)->TransparentText());
    // With setLoading(true), a new line keeps order 0 rather than taking 2, the order after the
    // last line at 1.
    ref->setLoading(true);
    EXPECT_EQ(list->Add()->SDOrder(), 0); // a stream sets the order itself
    ref->setLoading(false);
    EXPECT_EQ(messageOf([&] { ref->SetSDArray(nullptr, 0); }),
              "Do not use \"SetSDArray\" method with extended graph object");
}

// Both the constructor and SetOwner refuse an owner that is not a graph object, and the refused
// SetOwner leaves the reference under its first graph.
TEST_F(RefFixture, OnlyAGraphObjectMayOwnAReference) {
    EXPECT_EQ(messageOf([&] { new TGExFileReference(&manager); }),
              "Owner is not TGExGenericGraphObject");
    auto* ref = new TGExFileReference(graph);
    EXPECT_EQ(messageOf([&] { ref->SetOwner(scaleX); }), "Owner is not TGExGenericGraphObject");
    EXPECT_EQ(ref->parent(), graph);
}

// References lists a graph's references by z-order. Setting 10 on the first of three moves it to
// the end and stores 2, the last index. Setting -4 is clamped to 0, the front.
TEST_F(RefFixture, ZOrderIsThePlaceAmongTheReferencesClamped) {
    auto* a = new TGExFileReference(graph);
    auto* b = new TGExFileReference(graph);
    auto* c = new TGExCalculatedReference(graph);
    a->setZOrder(10);
    EXPECT_EQ(graph->References(), (QList<IGExGraphReference*>{b, c, a}));
    c->setZOrder(-4);
    EXPECT_EQ(graph->References(), (QList<IGExGraphReference*>{c, b, a}));
    EXPECT_EQ(a->ZOrder(), 2);
}

// Boys' means are 1, 2, 5 and 9 at ages -4, -2, 4 and 14. With both range ends at 0 the lines fill
// the data area. At x 0 the mean is 3, halfway from 2 to 5. At x 10 it is 5 + 0.4 × 6 = 7.4. The
// +3 line reaches y 10 where 5 + 0.4 × (x − 4) = 7, which is at x 9. The range 2..8 cuts the lines
// at means 4 and 6.6.
TEST_F(RefFixture, LinesAreClippedAtTheDataAreaAndTheRange) {
    // Mean line: (-4;1) (-2;2) (4;5) (14;9); SD 1 throughout.
    const auto rows = {std::array<double, 3>{-4, 1, 1}, {-2, 2, 1}, {4, 5, 1}, {14, 9, 1}};
    struct Case {
        double rangeMin, rangeMax;
        const char* lines[3]; // SD -3, 0, +3
    } cases[] = {
        // A crossing starts exactly on the border; a point on a border is no crossing; the +3
        // line leaves through the top.
        {0,
         0,
         {"(0.000;0.000) (4.000;2.000) (10.000;4.400)",
          "(0.000;3.000) (4.000;5.000) (10.000;7.400)",
          "(0.000;6.000) (4.000;8.000) (9.000;10.000)"}},
        {2,
         8,
         {"(2.000;1.000) (4.000;2.000) (8.000;3.600)", "(2.000;4.000) (4.000;5.000) (8.000;6.600)",
          "(2.000;7.000) (4.000;8.000) (8.000;9.600)"}},
    };
    // Each case gets a fresh reference that is deleted at the end, so the range set for one case
    // does not carry into the next.
    for (const Case& c : cases) {
        TGExUserReference* ref = userReference(rows, {-3, 0, 3});
        ref->setRangeMin(c.rangeMin);
        ref->setRangeMax(c.rangeMax);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(values(ref, 0, j), c.lines[j]) << c.rangeMin << " line " << j;
        delete ref;
    }
    // A line whose points all lie left of the area disappears.
    TGExUserReference* left = userReference({{-3, 5, 1}, {-1, 5, 1}}, {0});
    // PointList still returns a list here, only an empty one. By contrast, in the unreadable-file
    // test it returns null.
    ASSERT_NE(left->PointList(0), nullptr);
    EXPECT_TRUE(left->PointList(0)->isEmpty());
}

// With no sex set, PointList draws group 1, the girls; once IsMale is true it draws group 0.
// PointList(1) is null because only one SD line exists.
TEST_F(RefFixture, ThePatientsSexChoosesTheGroupDrawn) {
    TGExUserReference* ref = userReference({{0, 3, 1}, {10, 6, 1}}, {0});
    EXPECT_EQ(ref->PointList(0), &ref->Points(1, 0)); // no sex given: girls
    data->Patient().Field("IsMale")->setAsBoolean(true);
    EXPECT_EQ(ref->PointList(0), &ref->Points(0, 0));
    EXPECT_EQ(values(ref, 0, 0), "(0.000;3.000) (10.000;6.000)");
    EXPECT_EQ(values(ref, 1, 0), "(0.000;4.000) (10.000;7.000)");
    EXPECT_EQ(ref->PointList(1), nullptr);
}

// A name absent from the container set throws. The registration of id 200 is global and lasts for
// the rest of the process. "plain" finds the container named "Plain" despite the different case,
// but its class is refused.
TEST_F(RefFixture, NameLookupFailures) {
    auto* ref = new TGExUserReference(graph);
    setSDs(ref, {0});
    EXPECT_EQ(messageOf([&] { ref->setRefName("Missing"); }), "Reference not found");

    RegisterReferenceContainerClass(200, [] {
        return std::unique_ptr<TCustomReferenceContainer>(std::make_unique<TPlainTestContainer>());
    });
    auto* plain = new TGExUserReference(graph);
    plain->ContainerSet()->FindOrCreate(200, "Plain");
    EXPECT_EQ(messageOf([&] { plain->setRefName("plain"); }),
              "Reference class TPlainTestContainer not compatible with TGBasicCustomReference.");
}

// setRefName runs OnBeforeUpdateContainer, then OnUpdateContainer, which here adds the only row,
// then OnAfterUpdateContainer. Setting dd to false in the before handler skips the update step but
// still runs the after step. The girls' mean of 5 comes from the added row.
TEST_F(RefFixture, ReloadByNameRunsTheUpdateEventsOnce) {
    auto* ref = new TGExUserReference(graph);
    ref->ContainerSet()->FindOrCreate(0, "Test");
    QStringList calls;
    bool doDefault = true;
    ref->OnBeforeUpdateContainer = [&](QObject*, TCustomReferenceContainer* c, bool& dd) {
        calls << "before " + c->Name;
        dd = doDefault;
    };
    ref->OnUpdateContainer = [&](QObject*, TCustomReferenceContainer* c) {
        static_cast<TSdReferenceContainer*>(c)->AddRow(0, 5, 1, 5, 1);
        calls << "update";
    };
    ref->OnAfterUpdateContainer = [&](QObject*, TCustomReferenceContainer*) {
        calls << "after";
    };
    ref->setRefName("Test");
    EXPECT_EQ(calls, (QStringList{"before Test", "update", "after"}));
    // The same name in other case is the same container: nothing is reloaded.
    ref->SetReferenceName("TEST");
    EXPECT_EQ(calls.size(), 3);
    EXPECT_EQ(ref->MeanAt(1, 0), 5);

    calls.clear();
    doDefault = false;
    ref->ContainerSet()->FindOrCreate(0, "Other");
    ref->setRefName("Other");
    EXPECT_EQ(calls, (QStringList{"before Other", "after"}));
}

TEST_F(RefFixture, CalculatedReferenceSamplesItsFormulasAndResamplesOnChange) {
    auto* ref = new TGExCalculatedReference(graph);
    EXPECT_EQ(ref->RefName(), "No ref name needed");
    setSDs(ref, {0, 2});
    ref->setMaxCA(10);
    ref->setStepCA(1);
    ref->setP50M("2+0.5X");
    ref->setSDM("0.5");
    ref->setP50F("1+0.5X");
    EXPECT_EQ(ref->CalculatedContainer()->Count(), 0); // one formula is still missing
    ref->setSDF("0.25");
    // The last row may lie one step beyond MaxCA.
    EXPECT_EQ(ref->CalculatedContainer()->Count(), 12);
    EXPECT_EQ(ref->MeanAt(0, 2.5L), 3.25L);
    EXPECT_EQ(ref->SdAt(1, 2.5L), 0.25L);
    const QStringList line = values(ref, 1, 1).split(' ');
    EXPECT_EQ(line.size(), 11);
    EXPECT_EQ(line.first() + line.last(), "(0.000;1.500)(10.000;6.500)");
    ref->setStepCA(0.5L);
    EXPECT_EQ(ref->CalculatedContainer()->Count(), 22);
    EXPECT_EQ(messageOf([&] { ref->setStepCA(-1); }),
              "Can not calculate references with these parameters :\r\n"
              "MinCA: 0.00, MaxCA: 10.00, StepCA: -1.00");
}

// The Y scale is raised to 30 so that the +2 SD value near 12 lies inside the data area instead of
// being clipped at 10. The record is asked for in lower case. atOneYear searches one boys' line
// for the point at age 1 and returns -1 when there is none.
TEST_F(RefFixture, FileReferenceReadsTheShippedRecordByNameInAnyCase) {
    data->Patient().Field("IsMale")->setAsBoolean(true);
    scaleY->setMax(30);
    auto* ref = new TGExFileReference(graph);
    setSDs(ref, {-2, 0, 2});
    ref->setReferenceFile(QV_BIN_DIR "/GrowthChartSEBvc.ref");
    ref->setRefName("zeb-wlg");
    // The published WHO table: boys at 12 months, median 9.6 kg, -2 SD 7.7 kg, +2 SD 12.0 kg.
    EXPECT_NEAR(double(ref->MeanAt(0, 1)), 9.65, 0.01);
    const auto atOneYear = [&](int line) {
        ref->PointList(line);
        for (const TGPoint& p : ref->Points(0, line))
            if (std::fabs(double(graph->ConvX().PosToValue(p.X)) - 1) < 1e-9)
                return double(graph->ConvY().PosToValue(p.Y));
        return -1.0;
    };
    EXPECT_NEAR(atOneYear(0), 7.7, 0.05);
    EXPECT_NEAR(atOneYear(2), 12.0, 0.05);
}

// The handler collects each error shown. setRefName meets the missing file, and the later
// PointList returns null without adding a second message. The handler is cleared before the checks
// so that no other test inherits it.
TEST_F(RefFixture, UnreadableFileIsReportedOnceAndDrawsNothing) {
    QStringList shown;
    SetRefsErrorHandler([&](const EReferencesContainer& e) { shown << e.message(); });
    auto* ref = new TGExFileReference(graph);
    setSDs(ref, {0});
    ref->setReferenceFile("C:\\TEMP\\NoSuchFile.ref");
    ref->setRefName("ZEB-WLG");
    // Drawing asks again without showing the error again.
    EXPECT_EQ(ref->PointList(0), nullptr);
    SetRefsErrorHandler({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("NoSuchFile.ref")) << shown[0].toStdString();
}

// Only the middle line has a text other than its default, "M   ", so the saved JSON holds exactly
// one "Text" key. The copy is loaded into a fresh manager and found by object name, and writing
// both components must give the same output.
TEST_F(RefFixture, ReferenceStreamsWithItsSdLines) {
    graph->setObjectName("Vikt");
    auto* ref = new TGExFileReference(graph);
    ref->setObjectName("Ref");
    ref->setShadowColor(clSilver);
    ref->setOptions(TGExCustomReference::rdShadow | TGExCustomReference::rdText);
    ref->setReferenceFile(QV_BIN_DIR "/GrowthChartSEBvc.ref");
    ref->setRefName("ZEB-WLG");
    setSDs(ref, {-2, 0, 2});
    ref->SDList()->Item(1)->setText("M   ");
    ref->SDList()->Item(2)->setPenWidth(4);
    ref->SDList()->Item(2)->setPosition(TSdInfo::posLeftAuto);
    ref->SDList()->Item(2)->Font()->setSize(6);

    const QByteArray json = TGExStreamer::save(&manager);
    // A default text is left out of the stream.
    EXPECT_EQ(json.count("\"Text\""), 1) << json.constData();
    TGExManager copy;
    TGExStreamer::loadInto(&copy, json);
    auto* loaded = qobject_cast<TGExFileReference*>(copy.FindByName("Ref"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ShadowColor(), clSilver);
    EXPECT_EQ(loaded->Options(), TGExCustomReference::rdShadow | TGExCustomReference::rdText);
    EXPECT_EQ(loaded->RefName(), "ZEB-WLG");
    EXPECT_EQ(loaded->SDOrders(), (std::vector<TGPointValue>{-2, 0, 2}));
    EXPECT_EQ(loaded->SDList()->Item(0)->Text(), "-2,0 SD");
    EXPECT_EQ(loaded->SDList()->Item(1)->Text(), "M   ");
    EXPECT_EQ(loaded->SDList()->Item(2)->PenWidth(), 4);
    EXPECT_EQ(loaded->SDList()->Item(2)->Position(), TSdInfo::posLeftAuto);
    EXPECT_EQ(loaded->SDList()->Item(2)->Font()->Size(), 6);
    EXPECT_NEAR(double(loaded->MeanAt(0, 1)), 9.65, 0.01);
    EXPECT_EQ(TGExStreamer::writeComponent(loaded), TGExStreamer::writeComponent(ref));
}

// Needles on the acupuncture table, TENS electrode pairs and ultrasound marks.
#include "PainTestOwner.h"

#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainTNS.h"

#include <gtest/gtest.h>

namespace {

// ST 1 (428, 276) and ST 2 (428, 300) lie on image 1.
const QPoint st1(428, 276);
const QPoint st2(428, 300);

// Page with the acupuncture table built and image 1 selected, so needles made on it can snap to
// table points. table holds the address of the member aku, so a copied NeedlePage would point at
// the original's table.
struct NeedlePage : PainTestOwner {
    NeedlePage() {
        aku.Build();
        table = &aku;
        imageIndex = 1;
    }
    // Builds the data a mouse click gives: X and Y are the click position and Libero marks a free
    // needle. When Create refuses the click, for instance on a point the registration already
    // uses, nullptr is returned; otherwise the needle is handed to the page through add.
    TPainNeedle* click(int painID, QPoint at, bool free = false, int direction = DirLeft) {
        TNeedleData data;
        data.PainID = painID;
        data.X = at.x();
        data.Y = at.y();
        data.Libero = free;
        data.Direction = direction;
        auto needle = TPainNeedle::Create(this, data);
        return needle ? add(std::move(needle)) : nullptr;
    }
    TAkuTable aku;
};

} // namespace

// A free needle's click position is its tip, 10 pixels outside the 48 by 28 body and centred on
// the pointer side. With the body at (100, 100)-(148, 128), left gives x 90, right 148 + 10 = 158,
// up y 90 and down 128 + 10 = 138; the other coordinate is the body's centre, 124 or 114.
TEST(PainNeedle, TipPerDirection) {
    struct Case {
        int direction;
        QPoint tip;
    };
    for (const Case c : {Case{DirLeft, {90, 114}}, Case{DirRight, {158, 114}},
                         Case{DirUp, {124, 90}}, Case{DirDown, {124, 138}}}) {
        NeedlePage page;
        TPainNeedle* needle = page.click(1, c.tip, true, c.direction);
        ASSERT_TRUE(needle);
        EXPECT_EQ(QPoint(needle->StartX, needle->StartY), QPoint(100, 100)) << c.direction;
        EXPECT_EQ(needle->StartEndRect(), (TRect{100, 100, 148, 128}));
        EXPECT_EQ(needle->Tip(), c.tip);
    }
}

// A click 6 right and 4 above ST 1 snaps the tip onto it, and the needle takes meridian, point and
// a Cun of 5 from there. Points are taken per PainID, counting only needles not marked Deleted.
TEST(PainNeedle, MouseNeedlesSnapToTheNearestPointOncePerRegistration) {
    NeedlePage page;
    TPainNeedle* first = page.click(1, st1 + QPoint(6, -4));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Meridian, QStringLiteral("ST"));
    EXPECT_EQ(first->Point, 1);
    EXPECT_EQ(first->Tip(), st1);
    EXPECT_EQ(first->Cun, 5);
    // The same point again in the same registration: nothing.
    EXPECT_FALSE(page.click(1, st1 + QPoint(-3, 2)));
    // Another registration may use it.
    TPainNeedle* other = page.click(2, st1);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Tip(), st1);
    // A deleted needle holds no point.
    first->Deleted = true;
    EXPECT_TRUE(page.click(1, st1));
}

TEST(PainNeedle, DocumentNeedlesArePlacedByTheirPoint) {
    NeedlePage page;
    ASSERT_TRUE(page.click(1, st1));
    // Table needles are stored at (-1, -1); the point they name decides, not the corner.
    TNeedleData data;
    data.PainID = 1;
    data.X = -1;
    data.Y = -1;
    data.Meridian = QStringLiteral("ST");
    data.Point = 2;
    data.Direction = DirDown;
    data.Stimuli = 2;
    auto needle = TPainNeedle::Create(&page, data);
    ASSERT_TRUE(needle);
    EXPECT_EQ(needle->Tip(), st2);
    // Stimuli 2 gives the dark red label. Once this needle is added the same data is refused,
    // because ST 2 is then taken in registration 1.
    EXPECT_EQ(needle->LabelColor, QColor(128, 0, 0));
    page.add(std::move(needle));
    EXPECT_FALSE(TPainNeedle::Create(&page, data));
    // A free needle beside a taken point is kept: it stands on no point.
    data.Meridian.clear();
    data.Libero = true;
    data.X = st2.x() + 3;
    data.Y = st2.y();
    auto free = TPainNeedle::Create(&page, data);
    ASSERT_TRUE(free);
    EXPECT_EQ(free->Tip(), QPoint(st2.x() + 3, st2.y()));
    EXPECT_TRUE(free->Meridian.isEmpty());
}

TEST(PainNeedle, DropSnapsOrGoesBack) {
    NeedlePage page;
    TPainNeedle* onSt1 = page.click(1, st1);
    TPainNeedle* moving = page.click(1, st2);
    ASSERT_TRUE(onSt1 && moving);
    moving->MoveBy(0, -20); // tip now at (428, 280), nearest ST 1
    // ST 1 is held by another needle of registration 1, so Drop returns false and the needle goes
    // back to ST 2.
    EXPECT_FALSE(moving->Drop());
    EXPECT_EQ(moving->Tip(), st2);
    EXPECT_EQ(TPainNeedle::DuplicateDropMessage(),
              QStringLiteral("Det går inte att sätta två nålar i samma punkt \ni samma "
                             "registrering. Nålen flyttas tillbaka."));
    // The tip is now (433, 303). Its nearest point is ST 2, held by this needle itself, which does
    // not block it, so the drop is accepted and the tip snaps onto ST 2.
    moving->MoveBy(5, 3);
    EXPECT_TRUE(moving->Drop());
    EXPECT_EQ(moving->Tip(), st2);
    onSt1->MoveBy(0, 20);
    EXPECT_FALSE(onSt1->Drop()); // nearest is ST 2, taken by the same registration
    EXPECT_EQ(onSt1->Tip(), st1);

    // A free needle dropped by a taken point stays where it was dropped.
    TPainNeedle* free = page.click(1, QPoint(300, 300), true);
    ASSERT_TRUE(free);
    // Moves the free tip from (300, 300) by (132, -24) to (432, 276), 4 right of ST 1; a free
    // needle is not snapped.
    free->MoveBy(st1.x() - 300 + 4, st1.y() - 300);
    EXPECT_TRUE(free->Drop());
    EXPECT_EQ(free->Tip(), st1 + QPoint(4, 0));
}

// With no table there are no points: X and Y become the body corner as given, placing by name
// fails, and no position counts as a duplicate.
TEST(PainNeedle, WithoutTheTableNeedlesStayWhereTheyAre) {
    PainTestOwner page;
    TNeedleData data;
    data.X = 200;
    data.Y = 150;
    auto needle = TPainNeedle::Create(&page, data);
    ASSERT_TRUE(needle);
    EXPECT_EQ(QPoint(needle->StartX, needle->StartY), QPoint(200, 150));
    EXPECT_FALSE(needle->PlaceAtPoint(QStringLiteral("ST"), 1));
    EXPECT_EQ(needle->StartEndRect(), (TRect{200, 150, 248, 178}));
    EXPECT_FALSE(TPainNeedle::IsDuplicate(&page, 0, 200, 150, {}, -1));
}

TEST(PainNeedle, PointTakenByAnyRegistration) {
    NeedlePage page;
    ASSERT_TRUE(page.click(3, st1));
    EXPECT_TRUE(TPainNeedle::IsPointTaken(&page, QStringLiteral("ST"), 1));
    EXPECT_FALSE(TPainNeedle::IsPointTaken(&page, QStringLiteral("ST"), 2));
}

TEST(PainNeedle, DirectionChangeOffsetsAndHitArea) {
    // The offset shifts the body corner so the tip stays put. The tip lies at (-10, 14) from the
    // corner for left and (58, 14) for right, so left to right gives -10 - 58 = -68. Up is (24,
    // -10) and down (24, 38), so up to down gives -48.
    EXPECT_EQ(TPainNeedle::DirectionChangeOffset(DirLeft, DirRight), QPoint(-68, 0));
    EXPECT_EQ(TPainNeedle::DirectionChangeOffset(DirUp, DirDown), QPoint(0, -48));
    EXPECT_EQ(TPainNeedle::DirectionChangeOffset(DirDown, DirLeft), QPoint(36, 22));
    EXPECT_EQ(TPainNeedle::DirectionChangeOffset(DirRight, DirRight), QPoint(0, 0));

    NeedlePage page;
    TPainNeedle* needle = page.click(1, QPoint(90, 114), true);
    EXPECT_TRUE(needle->HitTest(100, 100));
    EXPECT_FALSE(needle->HitTest(148, 110));
    // HandleAt counts the body's far corner (148, 128) as inside and one pixel past it as outside.
    EXPECT_EQ(needle->HandleAt(148, 128), HandleBody);
    EXPECT_EQ(needle->HandleAt(149, 128), HandleNone);
    needle->UpdateHint();
    EXPECT_TRUE(needle->HintText.isEmpty());
}

// SetStimuli redraws the label bitmap: the body, sampled at (54, 34), and the left pointer at (1,
// 24) take the label colour, while the background at (2, 2) stays lime.
TEST(PainNeedle, LabelColourFollowsStimulation) {
    PainTestOwner page;
    TPainNeedle needle(&page);
    EXPECT_EQ(needle.LabelColor, QColor(128, 128, 128));
    needle.Libero = true;
    for (const auto& [stimuli, color] :
         {std::pair{2, QColor(128, 0, 0)}, std::pair{1, QColor(0, 0, 128)},
          std::pair{0, QColor(128, 128, 128)}}) {
        needle.SetStimuli(stimuli);
        EXPECT_EQ(needle.LabelColor, color);
        EXPECT_EQ(needle.LabelBitmap.pixel(54, 34), color);
        EXPECT_EQ(needle.LabelBitmap.pixel(2, 2), QColor(0, 255, 0));
        EXPECT_EQ(needle.LabelBitmap.pixel(1, 24), color); // the pointer, left
    }
    // Setting Direction alone does not redraw the label. After DrawLabel the pointer sits below
    // the body at (34, 45), and (1, 24) is background again.
    needle.Direction = DirDown;
    needle.DrawLabel();
    EXPECT_EQ(needle.LabelBitmap.pixel(34, 45), QColor(128, 128, 128));
    EXPECT_EQ(needle.LabelBitmap.pixel(1, 24), QColor(0, 255, 0));
}

TEST(PainTNS, ElectrodesAreHitAndDraggedSeparately) {
    PainTestOwner page;
    TPainTNS tens(&page);
    // The two 32 pixel electrode boxes, at (100, 100) and (124, 124), overlap from 124 to 132.
    // HandleAt includes the far edge 156 and reports the second box where both cover a pixel.
    tens.SetBoxes(100, 100, 124, 124);
    tens.BuildRegion();
    EXPECT_EQ(tens.HandleAt(110, 110), HandleBody);
    EXPECT_EQ(tens.HandleAt(130, 130), HandleSecondElectrode); // both boxes: the second wins
    EXPECT_EQ(tens.HandleAt(156, 156), HandleSecondElectrode);
    EXPECT_EQ(tens.HandleAt(157, 100), HandleNone);
    // HitTest records which electrode was hit and MoveBy moves only that one: the second box goes
    // 50 right to x 174 and the first stays.
    EXPECT_TRUE(tens.HitTest(150, 150));
    EXPECT_FALSE(tens.FirstHit);
    EXPECT_TRUE(tens.SecondHit);
    tens.MoveBy(50, 0);
    EXPECT_EQ(tens.SecondBox(), (TRect{174, 124, 206, 156}));
    EXPECT_EQ(tens.StartEndRect(), (TRect{100, 100, 132, 132}));
    // With the boxes apart, (105, 105) hits only the first, so the next MoveBy moves it to x 90
    // and X2 stays 174.
    EXPECT_TRUE(tens.HitTest(105, 105));
    tens.MoveBy(-10, 0);
    EXPECT_EQ(tens.StartEndRect(), (TRect{90, 100, 122, 132}));
    EXPECT_EQ(tens.X2, 174);
    EXPECT_FALSE(tens.HitTest(300, 300));

    tens.Pulse = 200;
    tens.Hertz = 80;
    tens.Intensity = 20;
    tens.Minutes = 30;
    // The hint lists pulse, hertz, intensity and minutes, then the comment on its own line.
    tens.SetComment(QStringLiteral("rygg"));
    EXPECT_EQ(tens.HintText, QStringLiteral("200, 80, 20, 30\nrygg"));
}

TEST(PainUltra, AlwaysThirtyTwoSquareAndHint) {
    PainTestOwner page;
    TPainUltra ultra(&page);
    ultra.SetStartPoint(40, 50);
    // The end point is ignored: the mark is 32 by 32 from the start, (40, 50)-(72, 82), and
    // HandleAt counts the far corner as inside.
    ultra.SetEndPoint(400, 3);
    ultra.BuildRegion();
    EXPECT_EQ(ultra.StartEndRect(), (TRect{40, 50, 72, 82}));
    EXPECT_EQ(ultra.HandleAt(72, 82), HandleBody);
    EXPECT_EQ(ultra.HandleAt(73, 82), HandleNone);
    ultra.SetHertz(1);
    ultra.SetPulse(1);
    ultra.SetMinutes(10);
    EXPECT_EQ(ultra.HintText, QStringLiteral("Hertz: 1, Pulse: 1, Minuter 10"));
    ultra.SetComment(QStringLiteral("knä"));
    EXPECT_EQ(ultra.HintText, QStringLiteral("Hertz: 1, Pulse: 1, Minuter 10\nknä"));
}

// On image 5 KI 1 lies at (0, 0). A click at (4, 4), right beside it, snaps to another point,
// while the stored needle reaches KI 1 by naming it.
TEST(PainNeedle, KidneyOneIsReachedByNameNotByAClickInTheCorner) {
    NeedlePage page;
    page.imageIndex = 5;
    // A click in the leg chart's empty corner snaps to a point drawn on the chart.
    TPainNeedle* clicked = page.click(1, QPoint(4, 4));
    ASSERT_TRUE(clicked);
    EXPECT_FALSE(clicked->Meridian == QStringLiteral("KI") && clicked->Point == 1);
    EXPECT_GT(clicked->Tip().x() + clicked->Tip().y(), 0);
    // A stored KI 1 is still placed on its point.
    TNeedleData data;
    data.PainID = 1;
    data.X = -1;
    data.Y = -1;
    data.Meridian = QStringLiteral("KI");
    data.Point = 1;
    auto stored = TPainNeedle::Create(&page, data);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Tip(), QPoint(0, 0));
}

// Geometry of the drawing objects: the shared helpers, hit tests, handles and hit regions.
#include "PainTestOwner.h"

#include "drawtool/objects/uPainPen.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/render/uColors.h"
#include "drawtool/render/uPenStyles.h"
#include "platform/VirtualKey.h"

#include <gtest/gtest.h>

namespace {

// Makes a two-point shape through the owner, gives it a single stored point at its start, and
// builds its region so HitTest and HandleAt work at once.
template <class T> T* shape(PainTestOwner& owner, int x1, int y1, int x2, int y2, int width = 2) {
    T* g = owner.make<T>();
    g->Width = width;
    g->SetStartPoint(x1, y1);
    g->SetEndPoint(x2, y2);
    g->AddPoint({x1, y1});
    g->BuildRegion();
    return g;
}

} // namespace

// Distance is the offset across the segment's longer axis at the point's position along it, with
// ends included; a zero-length segment is never near. On (0,0)-(4,1) the line at x 2 is at y 0.5,
// rounded to even 0, so (2,0) lies on it and (2,1) is 1 away. On (0,0)-(4,3) it is at 1.5, rounded
// to 2.
TEST(PainHelpers, NearSegmentMeasuresAlongTheLongerAxisWithBankersRounding) {
    struct Case {
        QPoint p, a, b;
        int tolerance;
        bool near;
    };
    const Case cases[] = {
        {{50, 104}, {0, 100}, {100, 100}, 5, true},   // flat, 4 beside
        {{50, 106}, {0, 100}, {100, 100}, 5, false},  // flat, 6 beside
        {{101, 100}, {0, 100}, {100, 100}, 5, false}, // beyond the end
        {{100, 100}, {0, 100}, {100, 100}, 0, true},  // ends included
        {{55, 50}, {50, 0}, {50, 100}, 5, true},      // steep
        {{50, 101}, {50, 0}, {50, 100}, 5, false},
        {{10, 10}, {10, 10}, {10, 10}, 5, false}, // no length
        {{2, 0}, {0, 0}, {4, 1}, 0, true},        // 0.5 rounds to 0 (even)
        {{2, 1}, {0, 0}, {4, 1}, 0, false},
        {{2, 2}, {0, 0}, {4, 3}, 0, true}, // 1.5 rounds to 2
    };
    for (const Case& c : cases)
        EXPECT_EQ(NearSegment(c.p, c.a, c.b, c.tolerance), c.near)
            << c.p.x() << "," << c.p.y() << " on " << c.a.x() << "," << c.a.y() << "-" << c.b.x()
            << "," << c.b.y();
}

// The corners are sorted so the smaller x and y come first.
TEST(PainHelpers, NormalizeRectOrdersCorners) {
    EXPECT_EQ(NormalizeRect({50, 40, 10, 5}), (TRect{10, 5, 50, 40}));
}

// Each point is six hex digits, three for x and three for y: "00A014" is (10, 20) and "12c004" is
// (300, 4), so lower case is read too. SetCoords appends; a length that is not a multiple of six,
// or a non-hex character, adds nothing.
TEST(PainHelpers, CoordsCodec) {
    PainTestOwner owner;
    auto* pen = owner.make<TPainPen>();
    pen->SetCoords(QStringLiteral("00A01"));
    pen->SetCoords(QStringLiteral("00A0140"));
    EXPECT_TRUE(pen->Points.isEmpty());
    pen->SetCoords(QStringLiteral("00A014"));
    pen->SetCoords(QStringLiteral("12c004"));
    EXPECT_EQ(pen->Points, (QVector<QPoint>{{10, 20}, {300, 4}}));
    pen->SetCoords(QStringLiteral("00G014"));
    pen->SetCoords(QStringLiteral("-01014"));
    EXPECT_EQ(pen->PointCount(), 2);

    // Encoding writes upper case and clamps each value to 0..4095, so -3 becomes 000 and 5000
    // becomes FFF.
    EXPECT_EQ(EncodeCoords({{10, 20}, {300, 4}}), QStringLiteral("00A01412C004"));
    EXPECT_EQ(EncodeCoords({{0, 0}, {4095, 4095}}), QStringLiteral("000000FFFFFF"));
    // Out of range is kept readable rather than spilling into the next coordinate.
    EXPECT_EQ(EncodeCoords({{-3, 5000}}), QStringLiteral("000FFF"));
}

// ArgbToColor drops alpha and puts red in the low byte, so 0x99FF0000 becomes TColor 0x0000FF.
// ColorToArgb gives alpha FF, and WithAlpha replaces the alpha byte, 153 being 60% of 255.
TEST(PainColors, ConversionsAndText) {
    EXPECT_EQ(ArgbToColor(0xCC00FF00u), RGBColor(0, 255, 0));
    EXPECT_EQ(ArgbToColor(0x99FF0000u), TColor(0x0000FF));
    EXPECT_EQ(ColorToArgb(RGBColor(255, 0, 0)), 0xFFFF0000u);
    // A red with "Transparens 40%".
    EXPECT_EQ(WithAlpha(ColorToArgb(RGBColor(255, 0, 0)), 153), 0x99FF0000u);
    EXPECT_EQ(ArgbToText(0x66FF0000u), QStringLiteral("$66FF0000"));
    // Text is "$" plus hex digits in either case; a bad digit, no digits or ten digits give no
    // value.
    EXPECT_EQ(TextToArgb(QStringLiteral("$CC00FF00")), 0xCC00FF00u);
    EXPECT_EQ(TextToArgb(QStringLiteral("$cc00ff00")), 0xCC00FF00u);
    EXPECT_FALSE(TextToArgb(QStringLiteral("$CC00FG00")));
    EXPECT_FALSE(TextToArgb(QStringLiteral("$")));
    EXPECT_FALSE(TextToArgb(QStringLiteral("$1234567890")));

    // SetColor keeps the ARGB value and derives Color from it.
    PainTestOwner owner;
    auto* g = owner.make<TPainPenLine>();
    g->SetColor(0xCC00FF00u);
    EXPECT_EQ(g->ColorArgb, 0xCC00FF00u);
    EXPECT_EQ(g->Color, RGBColor(0, 255, 0));
}

TEST(PainGraphic, InitialState) {
    PainTestOwner owner;
    TPainRgn g(&owner);
    EXPECT_EQ(g.Owner, &owner);
    EXPECT_EQ(g.Color, clBlack);
    EXPECT_EQ(g.ColorArgb, 0xFF000000u);
    EXPECT_EQ(g.Alpha, 255);
    EXPECT_TRUE(g.Visible);
    EXPECT_FALSE(g.Selected || g.ReadOnly || g.Deleted || g.Region.has_value());
    EXPECT_EQ(g.Vas1, -1);
    EXPECT_EQ(g.Vas2, -1);
    EXPECT_TRUE(g.Comment.isEmpty() && g.PainName.isEmpty() && g.FontName.isEmpty());
}

// Bounds is sorted, but the start and end fields keep the drawing order, so the start (150, 90) is
// the screen's lower right.
TEST(PainGraphic, BaseHandlesAndHitTestOnABoxDrawnUpwards) {
    PainTestOwner owner;
    // Drawn from bottom-right to top-left: the fields keep that order.
    auto* g = shape<TPainRgnRect>(owner, 150, 90, 50, 10);
    EXPECT_EQ(g->Bounds, (TRect{50, 10, 150, 90}));
    EXPECT_TRUE(g->HitTest(100, 50));
    EXPECT_FALSE(g->HitTest(160, 50));

    auto* r = shape<TPainRgnRect>(owner, 20, 20, 80, 60);
    struct Case {
        int x, y, handle;
    };
    // Corners and side midpoints take points within 2 pixels. On the box from (20,20) to (80,60),
    // (22,22) is top-left but (23,23) is body. (81,30) is beside the right edge yet 10 from its
    // midpoint (80,40), so it is nothing.
    const Case cases[] = {
        {22, 22, HandleTopLeft},     {23, 23, HandleBody},     {17, 17, HandleNone},
        {50, 21, HandleTop},         {79, 19, HandleTopRight}, {81, 40, HandleRight},
        {80, 62, HandleBottomRight}, {48, 58, HandleBottom},   {22, 60, HandleBottomLeft},
        {18, 40, HandleLeft},        {81, 30, HandleNone},     {50, 40, HandleBody},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r->HandleAt(c.x, c.y), c.handle) << c.x << "," << c.y;
    // Handles follow the fields, not the screen.
    EXPECT_EQ(g->HandleAt(150, 90), HandleTopLeft);
    EXPECT_EQ(g->HandleAt(50, 10), HandleBottomRight);
}

// A hit selects the object, while a deleted or hidden one is neither hit nor selected. Deselect
// reports whether it changed anything, so the second call is false.
TEST(PainGraphic, DeletedAndHiddenObjectsAreNeverHit) {
    PainTestOwner owner;
    auto* g = shape<TPainRgnRect>(owner, 20, 20, 80, 60);
    g->Deleted = true;
    EXPECT_FALSE(g->HitTest(50, 40));
    EXPECT_FALSE(g->Selected);
    g->Deleted = false;
    g->Visible = false;
    EXPECT_FALSE(g->HitTest(50, 40));
    g->Visible = true;
    EXPECT_TRUE(g->HitTest(50, 40));
    EXPECT_TRUE(g->Selected);
    EXPECT_TRUE(g->Deselect());
    EXPECT_FALSE(g->Deselect());
}

// A nudge moves start and end by 2 pixels, rebuilds the region so the new top edge at 18 hits, and
// sets the owner's documentChanged. F12 is ignored, and ResizeByKey moves only the end, from 78 to
// 80.
TEST(PainGraphic, NudgeMovesTwoPixelsAndMarksTheDocument) {
    PainTestOwner owner;
    auto* g = shape<TPainRgnRect>(owner, 20, 20, 80, 60);
    g->NudgeByKey(qv::VK_UP);
    EXPECT_EQ(g->StartEndRect(), (TRect{20, 18, 80, 58}));
    EXPECT_TRUE(owner.documentChanged);
    EXPECT_TRUE(g->HitTest(50, 18));
    g->NudgeByKey(qv::VK_LEFT);
    g->NudgeByKey(qv::VK_F1 + 11);
    EXPECT_EQ(g->StartEndRect(), (TRect{18, 18, 78, 58}));
    g->ResizeByKey(qv::VK_RIGHT);
    EXPECT_EQ(g->EndX, 80);
    EXPECT_TRUE(g->HitTest(79, 30));
}

// HintText is rebuilt by SetVas1 and SetComment; the comment goes on its own line, and Vas 0 is
// printed like any other value.
TEST(PainRgn, HintTextFollowsVasPainTypeAndComment) {
    PainTestOwner owner;
    TPainRgn g(&owner);
    g.PainName = QStringLiteral("Molande");
    g.SetVas1(3);
    EXPECT_EQ(g.HintText, QStringLiteral("Vas1: 3 Vas2: -1 Molande"));
    g.SetComment(QStringLiteral("x"));
    EXPECT_EQ(g.HintText, QStringLiteral("Vas1: 3 Vas2: -1 Molande\nx"));
    g.SetVas1(0);
    EXPECT_EQ(g.HintText, QStringLiteral("Vas1: 0 Vas2: -1 Molande\nx"));
}

// (60, 75) lies in the notch the fourth point cuts between (90, 80) and (30, 80), so it is outside
// the outline. The box comes from the points, so BuildRegion overwrites SetStartPoint, while
// MoveBy shifts the points themselves.
TEST(PainRgn, FreehandBoxIsTheOutlineBoundingBox) {
    PainTestOwner owner;
    auto* g = owner.make<TPainRgn>();
    for (const QPoint p :
         {QPoint(30, 35), QPoint(90, 35), QPoint(90, 80), QPoint(60, 60), QPoint(30, 80)})
        g->AddPoint(p);
    g->BuildRegion();
    EXPECT_EQ(g->StartEndRect(), (TRect{30, 35, 90, 80}));
    EXPECT_TRUE(g->HitTest(60, 50));
    EXPECT_FALSE(g->HitTest(60, 75));
    // A handle drag is undone by the rebuild that follows it.
    g->SetStartPoint(10, 10);
    g->BuildRegion();
    EXPECT_EQ(g->StartEndRect(), (TRect{30, 35, 90, 80}));

    g->MoveBy(5, 5);
    EXPECT_EQ(g->Points.front(), QPoint(35, 40));
    EXPECT_TRUE(g->HitTest(65, 55));

    // Three points on one line enclose no area: the region is empty, nothing hits and the box is
    // all zero.
    auto* flat = owner.make<TPainRgn>();
    for (const QPoint p : {QPoint(10, 10), QPoint(20, 20), QPoint(30, 30)})
        flat->AddPoint(p);
    flat->BuildRegion();
    EXPECT_TRUE(flat->Region->isEmpty());
    EXPECT_FALSE(flat->HitTest(20, 20));
    EXPECT_EQ(flat->StartEndRect(), (TRect{0, 0, 0, 0}));
}

// (22, 22) is inside the bounding box but outside the curve.
TEST(PainRgn, EllipseIsHitOnlyInsideItsCurve) {
    PainTestOwner owner;
    auto* g = shape<TPainRgnEllipse>(owner, 20, 20, 80, 60);
    EXPECT_TRUE(g->HitTest(50, 40));
    EXPECT_FALSE(g->HitTest(22, 22));
}

// The box grows by Width / 2 = 4 on each side: 100 - 4 = 96 and 200 + 4 = 204.
TEST(PainPen, FreehandBoxGrowsByHalfTheWidth) {
    PainTestOwner owner;
    auto* pen = owner.make<TPainPen>();
    pen->Width = 8;
    for (const QPoint p : {QPoint(100, 100), QPoint(200, 100), QPoint(200, 150), QPoint(100, 150)})
        pen->AddPoint(p);
    pen->BuildRegion();
    EXPECT_EQ(pen->StartEndRect(), (TRect{96, 96, 204, 154}));
}

// A point 4 pixels beside a segment hits and one 6 pixels beside does not. A freehand stroke has
// only the body handle, and ResizeByKey leaves the last point where MoveBy put it.
TEST(PainPen, FreehandHitAlongTheStroke) {
    PainTestOwner owner;
    auto* pen = owner.make<TPainPen>();
    for (const QPoint p : {QPoint(10, 10), QPoint(60, 10), QPoint(60, 60)})
        pen->AddPoint(p);
    pen->BuildRegion();
    EXPECT_TRUE(pen->HitTest(35, 14));
    EXPECT_FALSE(pen->HitTest(35, 16));
    EXPECT_TRUE(pen->HitTest(56, 35));
    EXPECT_EQ(pen->HandleAt(35, 14), HandleBody);
    EXPECT_EQ(pen->HandleAt(10, 10), HandleBody); // no resize handles
    EXPECT_EQ(pen->HandleAt(35, 30), HandleNone);
    pen->MoveBy(0, 10);
    EXPECT_TRUE(pen->HitTest(35, 20));
    EXPECT_TRUE(owner.documentChanged);
    pen->ResizeByKey(qv::VK_RIGHT);
    EXPECT_EQ(pen->Points.back(), QPoint(60, 70));
}

// At width 2 the band reaches 6 pixels either side of each edge and the inside is empty, yet
// HandleAt still answers body there.
TEST(PainPen, RectangleAndEllipseAreHitOnTheirOutlineBand) {
    PainTestOwner owner;
    auto* rect = shape<TPainPenRect>(owner, 100, 100, 300, 300, 2);
    struct Case {
        int x, y;
        bool hit;
    };
    const Case cases[] = {
        {200, 200, false},                    // the empty inside
        {94, 200, true},   {93, 200, false},  // 6 and 7 outside the left edge
        {106, 200, true},  {107, 200, false}, // 6 and 7 inside it
        {306, 200, true},  {307, 200, false}, {294, 200, true},
        {293, 200, false}, {200, 94, true},   {200, 93, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rect->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(rect->HandleAt(200, 200), HandleBody);
    EXPECT_EQ(rect->HandleAt(101, 101), HandleTopLeft);
    EXPECT_EQ(rect->HandleAt(320, 200), HandleNone);

    // Drawn toward the upper left it is the same shape.
    auto* ellipse = shape<TPainPenEllipse>(owner, 300, 300, 100, 100, 12);
    EXPECT_EQ(ellipse->Bounds, (TRect{100, 100, 300, 300}));
    EXPECT_FALSE(ellipse->HitTest(200, 200));
    EXPECT_TRUE(ellipse->HitTest(100, 200));
    EXPECT_TRUE(ellipse->HitTest(94, 200)); // band half-width 6 plus the 3-pixel square
    EXPECT_FALSE(ellipse->HitTest(110, 110));
    EXPECT_EQ(ellipse->HandleAt(200, 200), HandleBody); // inside, once selected
}

// The body takes points up to 5 pixels beside the line; the end handles take points within 2 of
// each end.
TEST(PainPen, LineEndsAndBody) {
    PainTestOwner owner;
    auto* line = shape<TPainPenLine>(owner, 10, 10, 110, 10);
    EXPECT_TRUE(line->HitTest(60, 15));
    EXPECT_FALSE(line->HitTest(60, 16));
    EXPECT_EQ(line->HandleAt(12, 12), HandleTopLeft);
    EXPECT_EQ(line->HandleAt(13, 10), HandleBody);
    EXPECT_EQ(line->HandleAt(108, 8), HandleBottomRight);
    EXPECT_EQ(line->HandleAt(60, 30), HandleNone);
    // On a very short line the end wins.
    auto* shortLine = shape<TPainPenArrow>(owner, 50, 50, 52, 50);
    EXPECT_EQ(shortLine->HandleAt(51, 50), HandleBottomRight);
}

// Length is measured from the tip at x 100 back to Base, and the base is the distance between the
// two corners. Widths 1 and 2 give 6, width 3 gives 10 and width 8 gives 18; equal ends give no
// head.
TEST(PainPen, ArrowHeadSize) {
    struct Case {
        int width, length, base;
    };
    for (const Case c : {Case{1, 6, 6}, Case{2, 6, 6}, Case{3, 10, 10}, Case{8, 18, 18}}) {
        const auto head = ArrowHeadOf({0, 50}, {100, 50}, c.width);
        ASSERT_TRUE(head);
        EXPECT_EQ(100 - head->Base.x(), c.length) << "width " << c.width;
        EXPECT_EQ(std::abs(head->Corner1.y() - head->Corner2.y()), c.base) << "width " << c.width;
        EXPECT_EQ(head->Corner1.x(), head->Base.x());
    }
    EXPECT_FALSE(ArrowHeadOf({5, 5}, {5, 5}, 2));
    // The corners lie on either side of Base, along the perpendicular (0.8, -0.6) times 3.
    const auto diagonal = ArrowHeadOf({0, 0}, {30, 40}, 2); // unit (0.6, 0.8), h = 3
    ASSERT_TRUE(diagonal);
    EXPECT_EQ(diagonal->Base, QPoint(26, 35));    // 30 - round(3.6), 40 - round(4.8)
    EXPECT_EQ(diagonal->Corner1, QPoint(28, 33)); // round(2.4), round(-1.8)
    EXPECT_EQ(diagonal->Corner2, QPoint(24, 37));
}

// Typ 3 gives a mitred solid line with flat caps, and typ 2 a rounded solid one. Dot 1 gives a 1:1
// Dot pattern with flat caps; dots 2 and 3 give 1:0.2 with round or triangle caps.
TEST(PainPen, LineStyleRules) {
    struct Case {
        int typ, dot;
        qv::LineJoin join;
        qv::LineCap cap;
        qv::DashStyle dash;
        std::vector<float> pattern;
    };
    const Case cases[] = {
        {3, 0, qv::LineJoin::Miter, qv::LineCap::Flat, qv::DashStyle::Solid, {}},
        {2, 0, qv::LineJoin::Round, qv::LineCap::Round, qv::DashStyle::Solid, {}},
        {4, 1, qv::LineJoin::Round, qv::LineCap::Flat, qv::DashStyle::Dot, {1.0f, 1.0f}},
        {5, 2, qv::LineJoin::Round, qv::LineCap::Round, qv::DashStyle::Custom, {1.0f, 0.2f}},
        {6, 3, qv::LineJoin::Round, qv::LineCap::Triangle, qv::DashStyle::Custom, {1.0f, 0.2f}},
    };
    for (const Case& c : cases) {
        qv::GPen pen(0xFF000000u, 4);
        ApplyLineStyle(pen, c.typ, c.dot);
        EXPECT_EQ(pen.lineJoin(), c.join) << c.typ << "/" << c.dot;
        EXPECT_EQ(pen.startCap(), c.cap) << c.typ << "/" << c.dot;
        EXPECT_EQ(pen.endCap(), c.cap) << c.typ << "/" << c.dot;
        EXPECT_EQ(pen.dashStyle(), c.dash) << c.typ << "/" << c.dot;
        EXPECT_EQ(pen.dashPattern(), c.pattern) << c.typ << "/" << c.dot;
    }
}

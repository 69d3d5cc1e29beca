// The image page driven by coordinates: drawing, too-small gestures, needles, registrations,
// selection, the lasso, drags, deleting and restoring, the stacking order and hover cursors.
#include "SheetFixture.h"

#include "drawtool/objects/uAkupunktur.h"
#include "drawtool/objects/uPainNeedle.h"
#include "drawtool/objects/uPainPen.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/objects/uPropertyEditor.h"
#include "platform/ResourceLibrary.h"
#include "platform/VirtualKey.h"
#include "support/Pixels.h"

#include <algorithm>
#include <gtest/gtest.h>

using qvtest::pixelIs;

namespace {

// Expected colours for pixel checks. Strokes are compared with a tolerance of 40 or 60 because of
// smoothing, while white is compared exactly.
const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor white(255, 255, 255);

// One drawing gesture: the first point of path is the press, any middle points are moves, and the
// last point is the release. kept says whether the sheet should keep an object afterwards.
struct GestureCase {
    const char* name;
    int tool;
    std::vector<QPoint> path;
    bool kept;
};

} // namespace

TEST(SheetGesture, DrawingKeepsAnObjectOnlyWhenItIsLargeEnough) {
    // The cases mark the size rule from both sides: a line moved 9 both ways is dropped, while one
    // moved 10 right and 2 down is kept. A 9 by 9 ellipse region is dropped. Freehand pens and
    // regions need four points, so three are dropped.
    const std::vector<GestureCase> cases = {
        {"rectangle pen click and release", ToolPenRect, {{50, 50}}, false},
        {"rectangle pen dragged", ToolPenRect, {{50, 50}, {90, 80}}, true},
        {"line shorter than 10 both ways", ToolPenLine, {{50, 50}, {59, 59}}, false},
        {"line 10 to the right", ToolPenLine, {{50, 50}, {60, 52}}, true},
        {"ellipse region 9 by 9", ToolRgnEllipse, {{50, 50}, {41, 41}}, false},
        {"freehand of three points", ToolPen, {{10, 10}, {20, 20}, {30, 25}}, false},
        {"freehand of four points", ToolPen, {{10, 10}, {20, 20}, {30, 25}, {40, 20}}, true},
        {"freehand region of three points", ToolRgn, {{10, 10}, {60, 10}, {60, 60}}, false},
        {"freehand region of four points", ToolRgn, {{10, 10}, {60, 10}, {60, 60}, {10, 60}}, true},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so Graphics, current and documentChanged start empty and the
        // expected count is exactly 0 or 1.
        SheetFixture f;
        f.layer(0);
        f.state.tool = c.tool;
        // path is dereferenced before the loop, so every case needs at least one point. The
        // single-point rectangle case is a press and release on the same spot.
        const QPoint* p = c.path.data();
        f.sheet.MouseDown(Qt::LeftButton, false, p->x(), p->y());
        for (std::size_t i = 1; i < c.path.size(); ++i)
            f.sheet.MouseMove(c.path[i].x(), c.path[i].y());
        f.sheet.MouseUp(c.path.back().x(), c.path.back().y());

        // An ASSERT failure inside the loop returns from the whole test, so later cases are not
        // run; SCOPED_TRACE names the case that stopped it.
        ASSERT_EQ(f.sheet.Graphics.size(), c.kept ? 1u : 0u);
        EXPECT_FALSE(f.sheet.Drawing);
        // A discarded gesture must also leave no current object behind.
        if (!c.kept) {
            EXPECT_EQ(f.state.current, nullptr);
            continue;
        }
        const TPainGraphic& g = *f.sheet.Graphics[0];
        // A kept object is marked as a change, typed by the tool, coloured with the fixture's
        // default red, selected and current.
        EXPECT_TRUE(f.state.documentChanged);
        EXPECT_EQ(g.Typ, c.tool);
        EXPECT_EQ(g.PainID, 0);
        EXPECT_EQ(g.ColorArgb, 0xFFFF0000u);
        EXPECT_TRUE(g.Selected);
        EXPECT_EQ(f.state.current, &g);
    }
}

TEST(SheetGesture, DrawnStrokeIsPaintedAndTheRubberBandLeavesNoTrace) {
    SheetFixture f;
    f.layer(0);
    f.state.tool = ToolPenRect;
    // The first move reaches 200,150, so its band covers column 200 between rows 40 and 150. The
    // second move to 120,100 must erase it, which leaves 200,100 white.
    f.sheet.MouseDown(Qt::LeftButton, false, 40, 40);
    f.sheet.MouseMove(200, 150);
    f.sheet.MouseMove(120, 100);
    // The band of the first move is erased by the second.
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 200, 100, white));
    f.sheet.MouseUp(120, 100);
    f.sheet.DeselectAll();
    // The finished rectangle runs from 40,40 to 120,100 with pen width 6. Its top edge covers
    // 80,42, and the inside point 80,70 stays white because a pen rectangle is not filled.
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 80, 42, red, 40));
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 200, 100, white));
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 80, 70, white));
}

TEST(SheetGesture, OneNeedlePerTablePointAndRegistration) {
    TAkuTable table;
    table.Build();
    const APunkt& point = table.Points().front();
    SheetFixture f(800, 800);
    // DllIndex is set to the table point's image, so that point belongs to this page and a needle
    // tool click at its coordinates picks it.
    f.sheet.DllIndex = point.Image;
    f.state.akuTable = &table;
    f.layer(1);
    f.layer(2);
    f.state.tool = ToolNeedle;

    f.state.layerID = 1;
    f.click(point.X, point.Y);
    // A click one pixel off in the same registration is refused, while the same point in
    // registration 2 gets its own needle, giving 2.
    f.click(point.X + 1, point.Y);
    EXPECT_EQ(f.sheet.Graphics.size(), 1u);
    f.state.layerID = 2;
    f.click(point.X, point.Y);
    ASSERT_EQ(f.sheet.Graphics.size(), 2u);
    // Each object must be a needle naming the table point's meridian and point.
    for (const auto& g : f.sheet.Graphics) {
        const auto* needle = dynamic_cast<const TPainNeedle*>(g.get());
        ASSERT_NE(needle, nullptr);
        EXPECT_EQ(needle->Meridian, point.Meridian);
        EXPECT_EQ(needle->Point, point.Point);
    }

    // A needle of registration 1 dragged onto its other needle's point goes back, and the page
    // says why.
    const APunkt& next = table.Points()[1];
    // The second table point must lie on the same image for the drop onto the first point to make
    // sense.
    ASSERT_EQ(next.Image, point.Image);
    f.state.layerID = 1;
    f.click(next.X, next.Y);
    auto* moved = dynamic_cast<TPainNeedle*>(f.state.current);
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(moved->Tip(), QPoint(next.X, next.Y));
    f.state.tool = ToolSelect;
    // Messages are cleared so that only what the drop reports is compared.
    f.messages.clear();
    // The drag starts at this offset from the needle's start and moves by the difference between
    // the two table points. A plain move would therefore put the tip on registration 1's other
    // needle.
    const QPoint body(moved->StartX + 24, moved->StartY + 14);
    f.drag({body, body + QPoint(point.X - next.X, point.Y - next.Y)});
    // Exactly one message, and the tip is still on the second point.
    EXPECT_EQ(f.messages, QStringList{TPainNeedle::DuplicateDropMessage()});
    EXPECT_EQ(moved->Tip(), QPoint(next.X, next.Y));
}

TEST(SheetGesture, RightClickHandsTheObjectToTheInstalledEditor) {
    // Records only the region handed over. The other edit calls are left empty because only a
    // region is right-clicked here.
    struct RecordingEditor : IPropertyEditor {
        void EditRgn(TPainRgn& region) override { edited = &region; }
        void EditSymbol(TPainSymbol&) override {}
        void EditTNS(TPainTNS&) override {}
        void EditUltra(TPainUltra&) override {}
        void EditNeedle(TPainNeedle&) override {}
        TPainGraphic* edited = nullptr;
    } editor;
    SheetFixture f;
    f.layer(1);
    f.state.layerID = 1;
    f.state.tool = ToolRgnRect;
    f.drag({{40, 40}, {120, 100}});
    TPainGraphic* region = f.state.current;
    ASSERT_NE(region, nullptr);
    // Selection and current are cleared, so the right-click at 80,70, inside the 40..120 by
    // 40..100 region, must find it by its own hit test.
    f.sheet.DeselectAll();
    f.state.current = nullptr;

    // The editor is a local object, so it is installed only around the press and removed before
    // the checks, leaving no pointer to it after the test.
    InstallPropertyEditor(&editor);
    f.sheet.MouseDown(Qt::RightButton, false, 80, 70);
    InstallPropertyEditor(nullptr);
    EXPECT_EQ(editor.edited, region);
    EXPECT_EQ(f.state.tool, ToolSelect);
}

TEST(SheetGesture, HiddenRegistrationIsNeitherPaintedNorHitAndComesBackInPlace) {
    SheetFixture f;
    TLayer* a = f.layer(1);
    f.layer(2);
    // A red line at row 50 in registration 1 and a blue one at row 120 in registration 2.
    f.line(1, 0xFFFF0000u, {20, 50}, {200, 50});
    f.line(2, 0xFF0000FFu, {20, 120}, {200, 120});
    f.state.tool = ToolSelect;
    f.sheet.DeselectAll();
    ASSERT_TRUE(pixelIs(f.sheet.Picture, 100, 50, red, 40));

    // Hiding registration 1 removes its line from the picture, leaves registration 2's line, makes
    // a click there find nothing, and gives the empty-space cursor on hover.
    f.sheet.SetLayerVisible(a, false);
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 100, 50, white));
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 100, 120, blue, 40));
    f.sheet.SelectAt(100, 50, false);
    EXPECT_EQ(f.state.current, nullptr);
    f.sheet.MouseMove(100, 50);
    EXPECT_EQ(f.sheet.HoverCursor, TSheetCursor::Tool);

    // Shown again, the line is repainted at the same place and is again found by a click.
    // Graphics[0] is this red line because it was drawn first.
    f.sheet.SetLayerVisible(a, true);
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 100, 50, red, 40));
    f.sheet.SelectAt(100, 50, false);
    EXPECT_EQ(f.state.current, f.sheet.Graphics[0].get());
}

TEST(SheetGesture, LaterRegistrationCoversEarlierWhateverTheStackingOrder) {
    SheetFixture f;
    f.layer(1);
    f.layer(2);
    // B's stroke is drawn first, so it lies at the back of the stacking order.
    f.line(2, 0xFF0000FFu, {100, 20}, {100, 180});
    f.line(1, 0xFFFF0000u, {20, 100}, {200, 100});
    f.sheet.DeselectAll();
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 100, 100, blue, 40));
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 150, 100, red, 40));
}

TEST(SheetGesture, LassoSelectsTheSameBothWaysAndSkipsSignedObjects) {
    SheetFixture f;
    f.layer(1);
    f.layer(2, true);
    // inside lies wholly within the lasso's span from 10,10 to 120,120, crossing only starts
    // inside it, and outside lies beyond it. signedLine belongs to the signed registration 2.
    TPainGraphic* inside = f.line(1, 0xFFFF0000u, {30, 30}, {60, 40});
    TPainGraphic* crossing = f.line(1, 0xFFFF0000u, {90, 90}, {250, 180});
    TPainGraphic* outside = f.line(1, 0xFFFF0000u, {200, 20}, {280, 30});
    TPainGraphic* signedLine = f.line(2, 0xFF0000FFu, {40, 60}, {80, 60});
    signedLine->ReadOnly = true;
    f.state.tool = ToolLasso;

    // The same lasso is dragged in both directions. Each run deselects first, so the results
    // cannot carry over.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "bottom-right to top-left" : "top-left to bottom-right");
        f.sheet.DeselectAll();
        if (reversed)
            f.drag({{120, 120}, {60, 60}, {10, 10}});
        else
            f.drag({{10, 10}, {60, 60}, {120, 120}});
        // A line partly inside is selected too. The signed one is never selected, the lasso sets
        // no current object, and it adds no object, so there are still 4.
        EXPECT_TRUE(inside->Selected);
        EXPECT_TRUE(crossing->Selected);
        EXPECT_FALSE(outside->Selected);
        EXPECT_FALSE(signedLine->Selected);
        EXPECT_EQ(f.state.current, nullptr);
        EXPECT_EQ(f.sheet.Graphics.size(), 4u);
    }
}

TEST(SheetGesture, DeletingThreeAndRestoringBringsAllBack) {
    SheetFixture f;
    f.layer(1);
    f.line(1, 0xFFFF0000u, {20, 30}, {200, 30});
    f.line(1, 0xFFFF0000u, {20, 60}, {200, 60});
    f.line(1, 0xFFFF0000u, {20, 90}, {200, 90});
    f.line(1, 0xFF0000FFu, {20, 150}, {200, 150});
    f.state.tool = ToolLasso;
    // The lasso from 10,10 to 250,100 takes the three red lines at rows 30, 60 and 90 and leaves
    // the blue one at row 150.
    f.drag({{10, 10}, {250, 100}});

    // With No, the question is still recorded but nothing goes, so 4 stay live.
    f.answer = qv::MessageButton::No;
    f.sheet.DeleteSelected();
    EXPECT_EQ(f.sheet.LiveCount(), 4);
    f.answer = qv::MessageButton::Yes;
    // With Yes, the three selected lines are deleted and restoring is enabled. The line at row 60
    // is no longer painted or found by a click.
    f.sheet.DeleteSelected();
    EXPECT_EQ(f.sheet.DeletedCount, 3);
    EXPECT_EQ(f.sheet.LiveCount(), 1);
    EXPECT_TRUE(f.state.restoreEnabled);
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 100, 60, white));
    f.sheet.SelectAt(100, 60, false);
    EXPECT_EQ(f.state.current, nullptr);

    // Restoring asks as well, and the fixture still answers Yes; all 4 come back and restoring is
    // disabled again.
    f.sheet.RestoreDeleted();
    EXPECT_EQ(f.sheet.DeletedCount, 0);
    EXPECT_EQ(f.sheet.LiveCount(), 4);
    EXPECT_FALSE(f.state.restoreEnabled);
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 100, 60, red, 40));
    // Two delete questions and one restore question, in the order they were asked.
    EXPECT_EQ(f.messages, QStringList({QStringLiteral("Vill du radera markerade objekt?"),
                                       QStringLiteral("Vill du radera markerade objekt?"),
                                       QStringLiteral("Vill du återställa raderade objekt?")}));
}

TEST(SheetGesture, SignedObjectDisablesEditingAndStaysPut) {
    SheetFixture f;
    f.layer(1, true);
    f.layer(2);
    // A line drawn in the signed registration 1 is read-only as soon as it is drawn.
    TPainGraphic* signedLine = f.line(1, 0xFFFF0000u, {20, 50}, {200, 50});
    TPainGraphic* open = f.line(2, 0xFF0000FFu, {20, 120}, {200, 120});
    ASSERT_TRUE(signedLine->ReadOnly);
    ASSERT_FALSE(open->ReadOnly);
    f.state.tool = ToolSelect;

    // Selecting it disables the editing buttons and properties.
    f.sheet.SelectAt(100, 50, false);
    EXPECT_EQ(f.state.current, signedLine);
    EXPECT_FALSE(f.state.buttonsEnabled);
    EXPECT_FALSE(f.state.propertiesEnabled);
    // Neither a drag nor the arrow keys move it.
    f.drag({{100, 50}, {120, 80}});
    f.sheet.KeyMoveSelected(qv::VK_DOWN);
    EXPECT_EQ(signedLine->StartY, 50);

    // Selecting the open line enables the buttons again, and one arrow key press moves it 2 pixels
    // down, from row 50+70=120 to 122.
    f.sheet.SelectAt(100, 120, false);
    EXPECT_TRUE(f.state.buttonsEnabled);
    f.sheet.KeyMoveSelected(qv::VK_DOWN);
    EXPECT_EQ(open->StartY, 122);
}

TEST(SheetGesture, ArrowKeysMoveWhatIsDrawnWithTheFrame) {
    // Rectangles paint at their normalised box on the ARGB path: it must travel with the frame
    // and the hit area. Drawn upwards, so the box is not simply the start and end point.
    const struct {
        const char* name;
        int tool;
        QPoint inside; // a painted pixel of the shape before the move
    } cases[] = {
        {"rectangle region", ToolRgnRect, {45, 60}},
        {"pen rectangle", ToolPenRect, {41, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SheetFixture f;
        // This scope switches the painting to the ARGB path for this case, on top of the fixture's
        // classicPainting scope.
        TRenderModeScope argb(true);
        f.layer(1);
        f.state.layerID = 1;
        f.state.props.Pattern = 1; // solid fill for the region
        f.state.tool = c.tool;
        // Drawn from 100,90 up to 40,40, so the normalised box is 40..100 by 40..90. The case's
        // inside pixel is either in the filled region or on the pen rectangle's left edge.
        f.drag({{100, 90}, {40, 40}});
        TPainGraphic* g = f.state.current;
        ASSERT_NE(g, nullptr);
        f.sheet.DeselectAll();
        ASSERT_TRUE(pixelIs(f.sheet.Picture, c.inside.x(), c.inside.y(), red, 40));
        // KeyMoveSelected acts on selected objects, so the flag is set directly instead of
        // clicking.
        g->Selected = true;

        // Ten presses of 2 pixels each give 20, so Bounds.Left goes from 40 to 60.
        for (int i = 0; i < 10; ++i)
            f.sheet.KeyMoveSelected(qv::VK_RIGHT);
        // The flag was changed by hand, so the picture is redrawn explicitly before the pixels are
        // read.
        g->Selected = false;
        f.sheet.Redraw();
        // 20 pixels to the right: the old place is white, the same spot of the shape is red.
        EXPECT_TRUE(pixelIs(f.sheet.Picture, c.inside.x(), c.inside.y(), white));
        EXPECT_TRUE(pixelIs(f.sheet.Picture, c.inside.x() + 20, c.inside.y(), red, 40));
        // Bounds must still equal the normalised start/end box after the move. The hit test at the
        // new spot must find the same object.
        EXPECT_EQ(g->Bounds, NormalizeRect(g->StartEndRect()));
        EXPECT_EQ(g->Bounds.Left, 60);
        f.state.tool = ToolSelect;
        f.sheet.SelectAt(c.inside.x() + 20, c.inside.y(), false);
        EXPECT_EQ(f.state.current, g);
    }
}

TEST(SheetGesture, DraggingTheBodyMovesAndAHandleResizes) {
    SheetFixture f;
    f.layer(1);
    TPainGraphic* line = f.line(1, 0xFFFF0000u, {20, 50}, {200, 50});
    f.state.tool = ToolSelect;
    f.state.documentChanged = false;

    // A drag on the body from 100,50 to 130,80 moves both ends by 30,30: 20,50 goes to 50,80 and
    // 200,50 goes to 230,80. DragHandle is reset once the mouse is released.
    f.drag({{100, 50}, {110, 60}, {130, 80}});
    EXPECT_EQ(QPoint(line->StartX, line->StartY), QPoint(50, 80));
    EXPECT_EQ(QPoint(line->EndX, line->EndY), QPoint(230, 80));
    EXPECT_TRUE(f.state.documentChanged);
    EXPECT_EQ(f.sheet.DragHandle, HandleNone);

    f.state.documentChanged = false;
    // Pressing on the end point 230,80 grabs its handle, so only the end moves, to 250,150.
    f.drag({{230, 80}, {250, 150}});
    EXPECT_EQ(QPoint(line->EndX, line->EndY), QPoint(250, 150));
    EXPECT_EQ(QPoint(line->StartX, line->StartY), QPoint(50, 80));
    EXPECT_TRUE(f.state.documentChanged);

    // A click on the object without moving it changes nothing.
    f.state.documentChanged = false;
    // 100,100 lies on the moved line, which runs from 50,80 to 250,150, so a press and release
    // there selects it without changing the document.
    f.click(100, 100);
    EXPECT_FALSE(f.state.documentChanged);
}

TEST(SheetGesture, ASettingGoesToTheSelectedObjectOnly) {
    SheetFixture f;
    f.layer(1);
    TPainGraphic* line = f.line(1, 0xFFFF0000u, {20, 50}, {200, 50});
    // Drawing leaves the line selected, so ApplySetting reaches it.
    ASSERT_TRUE(line->Selected);
    DrawProps props = f.state.props;
    props.PenWidth = 12;
    props.Shadow = true;
    props.Alpha = 102;
    props.ColorArgb = 0x660000FFu;
    f.state.documentChanged = false;

    // Width applies to the selected line and marks the document changed.
    f.sheet.ApplySetting(TSetting::Width, props);
    EXPECT_EQ(line->Width, 12);
    EXPECT_TRUE(f.state.documentChanged);
    f.sheet.ApplySetting(TSetting::Shadow, props); // texts only
    EXPECT_FALSE(line->Shadow);
    // Alpha sets both Alpha and ColorArgb; 0x66 is 102.
    f.sheet.ApplySetting(TSetting::Alpha, props);
    EXPECT_EQ(line->Alpha, 102);
    EXPECT_EQ(line->ColorArgb, 0x660000FFu);
    // The page shows the wider, bluer line.
    f.sheet.DeselectAll();
    // At width 12 around row 50, the pixel 100,55 lies on the line and must now be blue.
    EXPECT_TRUE(pixelIs(f.sheet.Picture, 100, 55, QColor(0, 0, 255), 60));

    props.PenWidth = 2;
    // Nothing is selected after DeselectAll, so width 2 is not applied.
    f.sheet.ApplySetting(TSetting::Width, props);
    EXPECT_EQ(line->Width, 12);
}

TEST(SheetGesture, StackingOrderCommandsMoveTheCurrentObject) {
    SheetFixture f;
    f.layer(1);
    TPainGraphic* a = f.line(1, 0xFFFF0000u, {20, 30}, {200, 30});
    TPainGraphic* b = f.line(1, 0xFFFF0000u, {20, 60}, {200, 60});
    TPainGraphic* c = f.line(1, 0xFFFF0000u, {20, 90}, {200, 90});
    const auto order = [&] {
        std::vector<TPainGraphic*> list;
        for (const auto& g : f.sheet.Graphics)
            list.push_back(g.get());
        return list;
    };
    // Graphics holds a, b, c in drawing order, and c is made current for the commands.
    f.state.current = c;
    f.sheet.BringToFront();
    // c is already last, so BringToFront keeps the order. SendToBack puts c first, and
    // SendBackward cannot go further back.
    EXPECT_EQ(order(), (std::vector<TPainGraphic*>{a, b, c}));
    f.sheet.SendToBack();
    EXPECT_EQ(order(), (std::vector<TPainGraphic*>{c, a, b}));
    f.sheet.SendBackward();
    EXPECT_EQ(order(), (std::vector<TPainGraphic*>{c, a, b}));
    // BringForward swaps c with the next object, a.
    f.sheet.BringForward();
    EXPECT_EQ(order(), (std::vector<TPainGraphic*>{a, c, b}));
    // Without a current object the commands change nothing.
    f.state.current = nullptr;
    f.sheet.BringToFront();
    EXPECT_EQ(order(), (std::vector<TPainGraphic*>{a, c, b}));
}

TEST(SheetGesture, HoverShowsCursorsAndTheHint) {
    SheetFixture f;
    f.layer(1, true);
    f.layer(2);
    // A red line in the signed registration 1 and, below it, a region from 50,100 to 150,180 in
    // registration 2 with a comment.
    f.line(1, 0xFFFF0000u, {20, 50}, {200, 50});
    f.state.tool = ToolRgnRect;
    f.state.layerID = 2;
    f.drag({{50, 100}, {150, 180}});
    TPainGraphic* region = f.state.current;
    ASSERT_NE(region, nullptr);
    region->SetComment(QStringLiteral("Värk"));
    f.state.tool = ToolSelect;

    // Over the signed line the cursor says no drop. Over empty space it shows the tool cursor with
    // no hint.
    f.sheet.MouseMove(100, 50);
    EXPECT_EQ(f.sheet.HoverCursor, TSheetCursor::NoDrop);
    f.sheet.MouseMove(250, 20);
    EXPECT_EQ(f.sheet.HoverCursor, TSheetCursor::Tool);
    EXPECT_TRUE(f.sheet.HoverHint.isEmpty());

    // The release ends the click, so the moves that follow are plain hovers.
    f.sheet.SelectAt(100, 140, false);
    f.sheet.MouseUp(100, 140);
    ASSERT_EQ(f.state.current, region);
    // The top edge's middle gives a vertical resize cursor and a hint with the comment. The right
    // edge's middle gives a horizontal one, and the bottom-right corner gives the all-ways cursor.
    f.sheet.MouseMove(100, 100);
    EXPECT_EQ(f.sheet.HoverCursor, TSheetCursor::SizeNS);
    EXPECT_TRUE(f.sheet.HoverHint.contains(QStringLiteral("Värk")));
    f.sheet.MouseMove(150, 140);
    EXPECT_EQ(f.sheet.HoverCursor, TSheetCursor::SizeWE);
    f.sheet.MouseMove(150, 180);
    EXPECT_EQ(f.sheet.HoverCursor, TSheetCursor::SizeAll);
    // With hints switched off, the hint stays empty even over the commented region.
    f.state.showHints = false;
    f.sheet.MouseMove(100, 100);
    EXPECT_TRUE(f.sheet.HoverHint.isEmpty());
}

TEST(SheetPage, DrawingOnOneBlankPageLeavesTheOthersAndItsBackgroundWhite) {
    // Open looks up the resource file in the program folder set here; the end of the test clears
    // it again.
    qv::ResourceLibrary::setProgramFolder(QStringLiteral(QV_BIN_DIR));
    SheetFixture f;
    // Both pages are opened from the same blank picture of the same resource.
    auto first = TPainSheetModel::Open(f.state, QStringLiteral("qdrawstd.dll"),
                                       QStringLiteral("Tom sida"), 1, 1);
    auto second = TPainSheetModel::Open(f.state, QStringLiteral("qdrawstd.dll"),
                                        QStringLiteral("Tom sida"), 1, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->AddLayer(1, QStringLiteral("2024-05-02"), QStringLiteral("PE"),
                              QStringLiteral("Per Ek"), false, true, QString()),
              nullptr);
    f.state.layerID = 1;
    f.state.tool = ToolPenRect;
    f.setColor(0xFFFF0000u);

    // The rubber band is drawn straight into the picture's memory.
    first->MouseDown(Qt::LeftButton, false, 100, 100);
    first->MouseMove(200, 200);
    ASSERT_FALSE(pixelIs(first->Picture, 150, 100, white));
    EXPECT_TRUE(pixelIs(first->Background, 150, 100, white));
    EXPECT_TRUE(pixelIs(second->ShownPicture(), 150, 100, white));
    // After release the red stroke stays in Picture, and the other two still show white.
    first->MouseUp(200, 200);
    ASSERT_TRUE(pixelIs(first->Picture, 150, 100, red, 40));
    EXPECT_TRUE(pixelIs(first->Background, 150, 100, white));
    EXPECT_TRUE(pixelIs(second->ShownPicture(), 150, 100, white));
    qv::ResourceLibrary::setProgramFolder(QString());
}

TEST(SheetPage, OpensTheBlankPageAndReportsMissingPictures) {
    qv::ResourceLibrary::setProgramFolder(QStringLiteral(QV_BIN_DIR));
    SheetFixture f;
    f.state.tool = ToolPen;
    auto blank = TPainSheetModel::Open(f.state, QStringLiteral("qdrawstd.dll"),
                                       QStringLiteral("Tom sida"), 1, 1);
    ASSERT_NE(blank, nullptr);
    // The blank page gives a 500 by 400 white picture. Opening a page switches the tool to the
    // select tool.
    EXPECT_EQ(blank->Background.size(), QSize(500, 400));
    EXPECT_TRUE(pixelIs(blank->Picture, 250, 200, white));
    EXPECT_EQ(f.state.tool, ToolSelect);

    auto body = TPainSheetModel::Open(f.state, QStringLiteral("qdrawstd.dll"),
                                      QStringLiteral("Kroppen framifrån"), 2, 1);
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->Background.isNull());

    // Each failed Open returns null and reports one message: a missing resource file, a file path
    // that cannot be read, and an image index not in the resource.
    EXPECT_EQ(TPainSheetModel::Open(f.state, QStringLiteral("qdraw_saknas.dll"),
                                    QStringLiteral("Saknas"), 3, 1),
              nullptr);
    EXPECT_EQ(TPainSheetModel::Open(f.state, QString(), QStringLiteral("/saknas/bild.jpg"), -1, 0),
              nullptr);
    EXPECT_EQ(TPainSheetModel::Open(f.state, QStringLiteral("qdrawstd.dll"),
                                    QStringLiteral("Kroppen"), 999, 1),
              nullptr);
    // The messages must arrive in the order of the three failed calls, and the successful opens
    // add none.
    EXPECT_EQ(f.messages,
              QStringList({QStringLiteral("Kan inte hitta resursfilen qdraw_saknas.dll.\r\n"
                                          "Registreringar för denna bild kan inte läsas in."),
                           QStringLiteral("LoadImage misslyckades. Fel: \nKan inte ladda filen: "
                                          "/saknas/bild.jpg\nKontrollera att sökvägen är korrekt."),
                           QStringLiteral("LoadImage misslyckades. Fel: \nInläsning av bild "
                                          "Kroppen från\nresursfil qdrawstd.dll misslyckades.\n"
                                          "Kontakta Quorvik.")}));
    qv::ResourceLibrary::setProgramFolder(QString());
}

TEST(SheetGesture, ClickPlacedObjectsAndTextsLeftEmpty) {
    qv::ResourceLibrary::setProgramFolder(QStringLiteral(QV_BIN_DIR));
    SheetFixture f;
    f.layer(1);
    f.state.layerID = 1;
    // Symbols come from image 2 of this resource.
    f.state.symbolDll = QStringLiteral("qdrawstd.dll");
    f.state.symbolIndex = 2;
    const struct {
        int tool;
        QRect box;
    } placed[] = {
        {ToolSymbol, QRect(QPoint(34, 34), QPoint(66, 66))},
        {ToolTens, QRect(QPoint(100, 50), QPoint(132, 82))},
        {ToolUltra, QRect(QPoint(200, 50), QPoint(232, 82))},
    };
    for (const auto& p : placed) {
        f.state.tool = p.tool;
        // The symbol is centred on the click, so 50,50 gives a 32-pixel box from 34 to 66. TENS
        // and ultra objects start at the click, so 100,50 gives 100..132 by 50..82.
        f.click(p.tool == ToolSymbol ? 50 : p.box.left(), p.tool == ToolSymbol ? 50 : p.box.top());
        ASSERT_NE(f.state.current, nullptr) << p.tool;
        const TPainGraphic& g = *f.state.current;
        EXPECT_EQ(QRect(QPoint(g.StartX, g.StartY), QPoint(g.EndX, g.EndY)), p.box) << p.tool;
        EXPECT_TRUE(g.Selected);
        // Each placed object is selected, and ClickPlaced is reset once the click ends.
        EXPECT_FALSE(f.sheet.ClickPlaced);
    }
    // Placing an object deselects the previous one, so only the last is still selected.
    EXPECT_EQ(std::count_if(f.sheet.Graphics.begin(), f.sheet.Graphics.end(),
                            [](const auto& g) { return g->Selected; }),
              1);

    // A text is started by a click; one left empty goes when the next gesture begins.
    f.state.tool = ToolText;
    // A click with the text tool adds a fourth object and makes it current.
    f.click(40, 150);
    ASSERT_EQ(f.sheet.Graphics.size(), 4u);
    EXPECT_EQ(f.state.current, f.sheet.Graphics.back().get());
    f.state.tool = ToolPenLine;
    // The text was left empty, so starting the line removes it. The count stays 4 and the line is
    // last.
    f.drag({{100, 150}, {200, 160}});
    ASSERT_EQ(f.sheet.Graphics.size(), 4u);
    EXPECT_EQ(f.sheet.Graphics.back()->Typ, ToolPenLine);
    qv::ResourceLibrary::setProgramFolder(QString());
}

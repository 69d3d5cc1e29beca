// Visual and text objects: geometry rounding, the alignment passes with proportional scaling,
// z-order, hit testing and auto size.
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExText.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A manager holding one main visual object the size of an A4 portrait page, 210 x 297 mm. child()
// adds a visual object of a given size and alignment under any parent.
struct Page {
    TGExManager manager;
    TGExVisualObject* main;
    Page() {
        main = new TGExVisualObject(&manager);
        main->setObjectName("MainVisualObject");
        main->setMMWidth(210);
        main->setMMHeight(297);
    }
    TGExVisualObject* child(TGExVisualObject* parent, TGExVisualObject::TGExAlign align,
                            TGPointValue w, TGPointValue h) {
        auto* c = new TGExVisualObject(parent);
        c->setMMWidth(w);
        c->setMMHeight(h);
        c->setAlign(align);
        return c;
    }
};

TGRect bounds(const TGExVisualObject* o) {
    return o->BoundsMM();
}

// Paints the whole manager into the image, using the image's rectangle as the target. The tests
// paint at 210 x 297 pixels so that the page maps at one pixel per millimetre.
void renderAt(TGExManager& manager, QImage& image) {
    QPainter painter(&image);
    manager.Paint(painter, 0, QRegion(image.rect()), image.rect());
}

// Each millimetre setter rounds to two decimals: 10.006 becomes 10.01, 3.335 becomes 3.34, and a
// margin of 0.004 becomes 0.
TEST(GExVisual, MillimetresAreRoundedToHundredths) {
    TGExVisualObject o;
    o.setMMLeft(10.006L);
    EXPECT_EQ(o.MMLeft(), 10.01L);
    o.setMMDrawMarginTop(0.004L);
    EXPECT_EQ(o.MMDrawMarginTop(), 0);
    o.setMMWidth(3.335L);
    EXPECT_EQ(o.MMWidth(), 3.34L);
}

// The panel is 20 mm high and its top and bottom children take 15 mm each. That leaves 20 - 30 =
// -10 mm for the client, whose empty region paints nothing, so its red never covers the white
// background.
TEST(GExVisual, SqueezedAndInvalidGeometryIsHarmless) {
    Page page;
    page.main->setBackGroundColor(clWhite);
    auto* panel = page.child(page.main, TGExVisualObject::gaNone, 50, 20);
    page.child(panel, TGExVisualObject::gaTop, 10, 15);
    page.child(panel, TGExVisualObject::gaBottom, 10, 15);
    auto* client = page.child(panel, TGExVisualObject::gaClient, 1, 1);
    client->setBackGroundColor(clRed);
    EXPECT_EQ(client->MMHeight(), -10); // the layout squeezes it below nothing
    EXPECT_TRUE(client->Region().isEmpty());
    QImage image(210, 297, QImage::Format_RGB32);
    image.fill(Qt::black);
    renderAt(page.manager, image);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));

    // Non-finite values are refused. A NaN left or an infinite right leaves the bounds as they
    // were, and a negative or NaN page size keeps 210 x 297.
    const TGRect before = panel->BoundsMM();
    panel->setMMLeft(std::numeric_limits<long double>::quiet_NaN());
    panel->SetBoundsMM({0, 0, std::numeric_limits<long double>::infinity(), 5});
    EXPECT_EQ(panel->BoundsMM(), before);
    page.manager.setPageSizeX(-5);
    page.manager.setPageSizeY(std::numeric_limits<long double>::quiet_NaN());
    EXPECT_EQ(page.manager.PageSizeX(), 210);
    EXPECT_EQ(page.manager.PageSizeY(), 297);
    // Far outside any device: held at a safe distance instead of overflowing.
    EXPECT_EQ(TGPixConv::toPixel(1e300L), 100000000);
    EXPECT_EQ(TGPixConv::toPixel(-1e300L), -100000000);
}

// Margins of 10, 5, 10 and 5 on a 210 x 297 page give a 190 x 287 inner area at (10, 5). The
// children's bounds below are measured from that inner area.
TEST(GExVisual, AlignmentPassesShareTheFreeArea) {
    Page page;
    page.main->setMMDrawMarginLeft(10);
    page.main->setMMDrawMarginTop(5);
    page.main->setMMDrawMarginRight(10);
    page.main->setMMDrawMarginBottom(5); // inner area 190 x 287
    const TGPanel& area = page.main->Panel();
    EXPECT_EQ((TGRect{area.Left, area.Top, area.Left + area.Width, area.Top + area.Height}),
              (TGRect{10, 5, 200, 292}));
    // Component order decides within a pass; passes run top, bottom, left, right, client.
    auto* client = page.child(page.main, TGExVisualObject::gaClient, 1, 1);
    auto* bottom1 = page.child(page.main, TGExVisualObject::gaBottom, 50, 20);
    auto* bottom2 = page.child(page.main, TGExVisualObject::gaBottom, 50, 30);
    auto* hiddenTop = page.child(page.main, TGExVisualObject::gaTop, 50, 40);
    hiddenTop->setVisible(false);
    auto* top = page.child(page.main, TGExVisualObject::gaTop, 50, 15);
    auto* left = page.child(page.main, TGExVisualObject::gaLeft, 25, 5);
    auto* right = page.child(page.main, TGExVisualObject::gaRight, 35, 5);

    // bottom1 was created first and takes the lowest 20 mm, 267 to 287. bottom2 stacks above it,
    // 237 to 267.
    EXPECT_EQ(bounds(bottom1), (TGRect{0, 267, 190, 287}));
    EXPECT_EQ(bounds(bottom2), (TGRect{0, 237, 190, 267}));
    // A hidden child still gets aligned bounds but takes no room, so the visible top child also
    // starts at 0.
    EXPECT_EQ(bounds(hiddenTop), (TGRect{0, 0, 190, 40}));
    EXPECT_EQ(bounds(top), (TGRect{0, 0, 190, 15}));
    // The left and right children fill the band between the top (15) and the bottoms (237). The
    // right child, 35 wide, starts at 190 - 35 = 155. The client takes what remains, 25..155 by
    // 15..237, and ignores its own 1 x 1 size.
    EXPECT_EQ(bounds(left), (TGRect{0, 15, 25, 237}));
    EXPECT_EQ(bounds(right), (TGRect{155, 15, 190, 237}));
    EXPECT_EQ(bounds(client), (TGRect{25, 15, 155, 237}));

    // Showing the hidden top child pushes the rest down.
    hiddenTop->setVisible(true);
    EXPECT_EQ(bounds(top), (TGRect{0, 40, 190, 55}));
    EXPECT_EQ(bounds(client), (TGRect{25, 55, 155, 237}));
}

// Under gaKeepProportions, a change in the parent's size scales the child's position, size and
// margins along that axis by the same factor.
TEST(GExVisual, KeepProportionsScalesWithTheParentUnlessSwitchedOff) {
    Page page;
    auto* panel = page.child(page.main, TGExVisualObject::gaNone, 100, 80);
    auto* kept = page.child(panel, TGExVisualObject::gaKeepProportions, 30, 20);
    kept->setMMLeft(10);
    kept->setMMTop(8);
    kept->setMMDrawMarginLeft(2);
    kept->setMMDrawMarginRight(3);
    kept->setMMDrawMarginTop(1);

    // Doubling the width from 100 to 200 doubles the horizontal values: left 10 becomes 20, width
    // 30 becomes 60 so right is 80, and the margins 2 and 3 become 4 and 6. The vertical values
    // stay: top 8, bottom 28, top margin 1.
    panel->setMMWidth(200);
    EXPECT_EQ(bounds(kept), (TGRect{20, 8, 80, 28}));
    EXPECT_EQ(kept->MMDrawMarginLeft(), 4);
    EXPECT_EQ(kept->MMDrawMarginRight(), 6);
    EXPECT_EQ(kept->MMDrawMarginTop(), 1);
    // Halving the height from 80 to 40 halves the vertical values: top 8 becomes 4, height 20
    // becomes 10 so bottom is 14, and the top margin 1 becomes 0.5.
    panel->setMMHeight(40);
    EXPECT_EQ(bounds(kept), (TGRect{20, 4, 80, 14}));
    EXPECT_EQ(kept->MMDrawMarginTop(), 0.5L);

    // With ResizeChildren off, the parent no longer scales this child, so a width of 400 leaves
    // its bounds unchanged.
    panel->setResizeChildren(false);
    panel->setMMWidth(400);
    EXPECT_EQ(bounds(kept), (TGRect{20, 4, 80, 14}));
}

// ZOrder is the index among visual siblings only. The generic object between a and b is skipped,
// so c is 2, not 3. setZOrder moves the object to that index and the others shift: c to 0 gives c,
// a, b, then a to 2 gives c, b, a.
TEST(GExVisual, ZOrderCountsOnlyVisualSiblings) {
    Page page;
    auto* a = page.child(page.main, TGExVisualObject::gaNone, 1, 1);
    new TGExGenericObject(page.main); // not visual: does not count
    auto* b = page.child(page.main, TGExVisualObject::gaNone, 1, 1);
    auto* c = page.child(page.main, TGExVisualObject::gaNone, 1, 1);
    EXPECT_EQ(c->ZOrder(), 2);
    c->setZOrder(0);
    EXPECT_EQ(page.main->visualChildren(), (QList<TGExGenericVisualObject*>{c, a, b}));
    a->setZOrder(2);
    EXPECT_EQ(page.main->visualChildren(), (QList<TGExGenericVisualObject*>{c, b, a}));
    EXPECT_EQ(b->ZOrder(), 1);
}

// HitTestPixel returns the deepest visual object under the pixel, with later siblings above
// earlier ones. With the last argument true, only selectable objects are found, so (15, 15) gives
// null until inner is made selectable.
TEST(GExVisual, HitTestFindsTheDeepestTopmostObjectAndPreciseTestingNeedsPaint) {
    Page page; // 1 px per mm when rendered at 210 x 297
    page.main->setBackGroundColor(clWhite);
    auto* panel = page.child(page.main, TGExVisualObject::gaNone, 100, 100);
    auto* inner = page.child(panel, TGExVisualObject::gaNone, 20, 20);
    inner->setMMLeft(10);
    inner->setMMTop(10);
    auto* over = page.child(page.main, TGExVisualObject::gaNone, 30, 30);
    over->setMMLeft(50);
    over->setMMTop(50);
    QImage image(210, 297, QImage::Format_RGB32);
    renderAt(page.manager, image);

    EXPECT_EQ(page.manager.HitTestPixel(15, 15, false), inner);
    // over (50..80) was created after panel (0..100), so it wins at (60, 60) even though that
    // point is inside panel.
    EXPECT_EQ(page.manager.HitTestPixel(60, 60, false), over);
    EXPECT_EQ(page.manager.HitTestPixel(5, 50, false), panel);
    EXPECT_EQ(page.manager.HitTestPixel(150, 200, false), page.main);
    EXPECT_EQ(page.manager.HitTestPixel(15, 15, true), nullptr);
    inner->setSelectable(true);
    EXPECT_EQ(page.manager.HitTestPixel(15, 15, true), inner);

    // A transparent object with precise testing is hit only where it paints.
    over->setPreciseHitTest(true);
    EXPECT_EQ(page.manager.HitTestPixel(60, 60, false), panel);
    over->setBorderSize(20); // 2 mm border
    // (51, 60) lies in over's 2 mm border band from 50 to 52, so over is hit there. (60, 60) is in
    // its unpainted interior and falls through to panel.
    EXPECT_EQ(page.manager.HitTestPixel(51, 60, false), over);
    EXPECT_EQ(page.manager.HitTestPixel(60, 60, false), panel);
    // A handler that sets hit to 1 makes over count as hit at (60, 60), where precise testing
    // alone found nothing.
    over->OnHitTest = [](QObject*, int& hit) {
        hit = 1;
    };
    EXPECT_EQ(page.manager.HitTestPixel(60, 60, false), over);
}

// HitTestHandles returns the index of the handle within three pixels of the point, or -1. The
// cases give 0 for the left edge, 1 right, 2 top, 3 top-left, 4 top-right, 5 bottom, 6 bottom-left
// and 7 bottom-right. (24, 45) is four pixels from the left edge, so it misses.
TEST(GExVisual, HandlesAreFoundWithinThreePixels) {
    Page page;
    auto* o = page.child(page.main, TGExVisualObject::gaNone, 100, 50);
    o->setMMLeft(20);
    o->setMMTop(20);
    QImage image(210, 297, QImage::Format_RGB32);
    renderAt(page.manager, image); // 1 px per mm: edges at x 20 and 120, y 20 and 70
    struct Case {
        QPoint p;
        int handle;
    } cases[] = {{{20, 45}, 0},  {{123, 45}, 1}, {{70, 17}, 2},  {{22, 22}, 3},
                 {{118, 21}, 4}, {{70, 70}, 5},  {{17, 73}, 6},  {{120, 70}, 7},
                 {{70, 45}, -1}, {{24, 45}, -1}, {{300, 45}, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(o->HitTestHandles(c.p), c.handle) << c.p.x() << "," << c.p.y();
}

// asHeight keeps the width and sets the height to the text height plus the top and bottom margins.
// asAll sizes both sides to the text.
TEST(GExText, AutoSizeFollowsTheText) {
    Page page;
    auto* height = new TGExTextObject(page.main);
    height->setAlign(TGExVisualObject::gaNone);
    height->setMMWidth(40);
    height->setMMDrawMarginTop(1);
    height->setMMDrawMarginBottom(1);
    height->setAutoSizeType(TGExTextObject::asHeight);
    const TGPointValue oneLine = height->MMHeight();
    EXPECT_GT(oneLine, 2);
    height->setText({"Vikt", "Längd"});
    // With the 2 mm of margins taken away, two lines measure twice one line, within a tolerance
    // that covers hundredth-millimetre rounding.
    EXPECT_NEAR(double(height->MMHeight() - 2), double(2 * (oneLine - 2)), 0.011);
    EXPECT_EQ(height->MMWidth(), 40);

    auto* all = new TGExTextObject(page.main);
    all->setAlign(TGExVisualObject::gaNone);
    all->setAutoSizeType(TGExTextObject::asAll);
    all->setText({"kg"});
    const TGRect small = all->BoundsMM();
    all->setText({"kg", "Huvudomfång"});
    EXPECT_GT(all->MMWidth(), small.width());
    EXPECT_GT(all->MMHeight(), small.height());
    // asAll keeps its size and only moves.
    const TGPointValue w = all->MMWidth();
    all->SetBoundsMM({5, 5, 200, 200});
    EXPECT_EQ(all->BoundsMM(), (TGRect{5, 5, 5 + w, 5 + all->MMHeight()}));
    // asHeight keeps the new width and recomputes the height.
    height->SetBoundsMM({0, 0, 200, 100});
    EXPECT_EQ(height->MMWidth(), 200);
    // The height recomputed for a 200 mm width comes out below the 100 mm that was asked for.
    EXPECT_LT(height->MMHeight(), 100);
}

} // namespace

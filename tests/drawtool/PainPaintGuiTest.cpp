// Painting of strokes and regions, checked by pixels in both painting paths.
#include "PainTestOwner.h"

#include "drawtool/objects/uPainPen.h"
#include "drawtool/objects/uPainRgn.h"
#include "drawtool/render/uRenderMode.h"
#include "support/Pixels.h"

#include <QPainter>
#include <gtest/gtest.h>

using qvtest::countPixels;
using qvtest::pixelIs;

namespace {

// Builds an object of type T on the owner with both corners, a first point at the start corner,
// the colour, and an alpha taken from the colour's top byte. It then builds the region, so Paint
// can be called at once. Pattern defaults to 1 and dot style to 0.
template <class T>
T* make(PainTestOwner& owner, int x1, int y1, int x2, int y2, TArgb argb, int width = 1,
        int pattern = 1, int dot = 0) {
    T* g = owner.make<T>();
    g->SetStartPoint(x1, y1);
    g->SetEndPoint(x2, y2);
    g->AddPoint({x1, y1});
    g->SetColor(argb);
    g->Alpha = std::uint8_t(argb >> 24);
    g->Width = width;
    g->Pattern = pattern;
    g->Dot = dot;
    g->BuildRegion();
    return g;
}

const QColor red(255, 0, 0);
const QColor white(255, 255, 255);

} // namespace

// Each case runs once per painting path; the scope object selects the path for one iteration.
TEST(PainPaint, SeeThroughRegionTintsInArgbPathAndIsOutlinedInClassicPath) {
    for (const bool gdiPlus : {true, false}) {
        TRenderModeScope mode(gdiPlus);
        PainTestOwner owner;
        // "Transparens 60%".
        auto* rgn = make<TPainRgn>(owner, 0, 0, 0, 0, 0x66FF0000u);
        // These points replace the single point that make added, so the region is built again from
        // them before painting.
        rgn->Points = {{20, 20}, {80, 20}, {80, 70}, {20, 70}};
        rgn->BuildRegion();
        rgn->Paint();
        // 0x66 is 102 of 255, so red over white gives 255 - 102 = 153 in green and blue. The
        // tinted corner pixel at (20, 20) shows that the fill reaches the edge, and the tolerance
        // of 2 absorbs rounding.
        if (gdiPlus) {
            EXPECT_TRUE(pixelIs(owner.image, 50, 45, QColor(255, 153, 153), 2));
            EXPECT_TRUE(pixelIs(owner.image, 20, 20, QColor(255, 153, 153), 2));
        } else {
            // In the classic path only the outline column x = 20 turns red, and the inside stays
            // white.
            EXPECT_TRUE(pixelIs(owner.image, 50, 45, white));
            EXPECT_TRUE(pixelIs(owner.image, 20, 45, red));
            EXPECT_TRUE(pixelIs(owner.image, 21, 45, white));
        }
        EXPECT_TRUE(pixelIs(owner.image, 10, 10, white));
    }
}

TEST(PainPaint, HatchedRegionsLeaveThePictureVisible) {
    for (const bool gdiPlus : {true, false}) {
        TRenderModeScope mode(gdiPlus);
        PainTestOwner owner;
        // Patterns 6 and 2 are two hatch styles. Finding both red and white pixels inside each
        // shape shows that lines are drawn with gaps between them.
        auto* rect = make<TPainRgnRect>(owner, 10, 10, 60, 60, 0xFFFF0000u, 1, 6);
        auto* ellipse = make<TPainRgnEllipse>(owner, 60, 10, 110, 60, 0xFFFF0000u, 1, 2);
        rect->Paint();
        ellipse->Paint();
        const QRect inside(20, 20, 30, 30);
        EXPECT_GT(countPixels(owner.image, inside, red), 100) << gdiPlus;
        EXPECT_GT(countPixels(owner.image, inside, white), 400) << gdiPlus;
        const QRect ellipseInside(75, 25, 20, 20);
        EXPECT_GT(countPixels(owner.image, ellipseInside, red), 20) << gdiPlus;
        EXPECT_GT(countPixels(owner.image, ellipseInside, white), 200) << gdiPlus;
        // No outline for hatches, nothing outside.
        EXPECT_EQ(countPixels(owner.image, QRect(0, 0, 120, 9), red), 0);
    }
}

TEST(PainPaint, ClassicPathIsOpaqueAndSolid) {
    TRenderModeScope mode(false);
    PainTestOwner owner;
    // The colour has alpha 0x33 and a dot-dash style, yet all 100 columns in both rows of the
    // 2-pixel line come out red, 200 in all, so this path applies neither.
    auto* line = make<TPainPenLine>(owner, 10, 50, 110, 50, 0x33FF0000u, 2, 1, DotDashed);
    line->Paint();
    EXPECT_EQ(countPixels(owner.image, QRect(10, 49, 100, 2), red), 200);
    auto* rect = make<TPainPenRect>(owner, 20, 10, 60, 40, 0x66FF0000u, 1, 1, DotDots);
    rect->Paint();
    // The rectangle is a stroke: its top edge at y = 10 is red while the inside at y = 25 stays
    // white.
    EXPECT_TRUE(pixelIs(owner.image, 40, 10, red));
    EXPECT_TRUE(pixelIs(owner.image, 40, 25, white));
}

TEST(PainPaint, ArgbPathShowsTransparencyAndDashes) {
    TRenderModeScope mode(true);
    PainTestOwner owner;
    auto* line = make<TPainPenLine>(owner, 10, 50, 110, 50, 0xFFFF0000u, 2, 1, DotDashed);
    line->Paint();
    // A 2-pixel line over 100 columns covers 200 pixels, so a count between 60 and 140 means
    // dashes with gaps.
    const int dashed = countPixels(owner.image, QRect(10, 49, 100, 2), red);
    EXPECT_GT(dashed, 60);
    EXPECT_LT(dashed, 140);
    auto* see = make<TPainPenLine>(owner, 10, 20, 110, 20, 0x66FF0000u, 4);
    see->Paint();
    // This is the same blend as the see-through region: alpha 102 over white gives (255, 153,
    // 153).
    EXPECT_TRUE(pixelIs(owner.image, 60, 20, QColor(255, 153, 153), 2));
}

// Dragging from (100, 80) to (20, 20) must give exactly the same picture as dragging from (20, 20)
// to (100, 80).
TEST(PainPaint, EllipseDrawnTowardTheUpperLeftIsTheSameEllipse) {
    for (const bool gdiPlus : {true, false}) {
        TRenderModeScope mode(gdiPlus);
        PainTestOwner down;
        PainTestOwner up;
        make<TPainPenEllipse>(down, 20, 20, 100, 80, 0xFF0000FFu, 2)->Paint();
        make<TPainPenEllipse>(up, 100, 80, 20, 20, 0xFF0000FFu, 2)->Paint();
        // Requiring more than 200 blue pixels keeps the equality from passing on two blank
        // pictures.
        EXPECT_GT(countPixels(up.image, up.image.rect(), QColor(0, 0, 255)), 200);
        EXPECT_EQ(up.image, down.image) << gdiPlus;
    }
}

TEST(PainPaint, ArrowHeadAndDegenerateArrow) {
    TRenderModeScope mode(false);
    PainTestOwner owner;
    make<TPainPenArrow>(owner, 40, 40, 40, 40, 0xFFFF0000u, 2)->Paint();
    // A zero-length arrow draws nothing, so all 120 × 100 pixels of the default picture stay
    // white.
    EXPECT_EQ(countPixels(owner.image, owner.image.rect(), white), 120 * 100);
    make<TPainPenArrow>(owner, 10, 50, 100, 50, 0xFFFF0000u, 2)->Paint();
    // The head is 6 long and 6 wide at its base (94, 47)-(94, 53).
    EXPECT_TRUE(pixelIs(owner.image, 95, 48, red));
    EXPECT_TRUE(pixelIs(owner.image, 95, 44, white));
    EXPECT_TRUE(pixelIs(owner.image, 50, 50, red));
    // This second scope switches to the ARGB path while the first is still alive; both end with
    // the test.
    TRenderModeScope argb(true);
    PainTestOwner other;
    // The plain line at y = 20 is the baseline for the cap check. Both bands cover columns 85 to
    // 100, in the four rows from 6 to 3 above each line.
    make<TPainPenLine>(other, 10, 20, 100, 20, 0xFFFF0000u, 2)->Paint();
    make<TPainPenArrow>(other, 10, 50, 100, 50, 0xFFFF0000u, 2)->Paint();
    // The anchor cap is wider than the shaft; a plain line is not.
    EXPECT_EQ(countPixels(other.image, QRect(85, 14, 16, 4), red), 0);
    EXPECT_GT(countPixels(other.image, QRect(85, 44, 16, 4), red), 0);
}

TEST(PainPaint, SelectionMarksAreNotXorAndHandlesFollowReadOnly) {
    TRenderModeScope mode(true);
    PainTestOwner owner;
    auto* rect = make<TPainRgnRect>(owner, 20, 20, 80, 60, 0xFFFF0000u, 1, 1);
    rect->Selected = true;
    const QImage before = owner.image;
    // Drawing the marks changes the picture and drawing them again restores it exactly, so the
    // marks invert what lies under them. (80, 40) is the middle of the right edge, halfway between
    // y = 20 and y = 60; (50, 40) is the box centre.
    rect->DrawSelection(SelBoxHandles, true);
    EXPECT_NE(owner.image, before);
    EXPECT_TRUE(pixelIs(owner.image, 80, 40, QColor(0, 0, 0))); // right handle, inverted white
    EXPECT_TRUE(pixelIs(owner.image, 50, 40, QColor(0, 0, 0))); // centre mark
    rect->DrawSelection(SelBoxHandles, true);
    EXPECT_EQ(owner.image, before);

    // With ReadOnly set, the pixel two to the right of the right edge stays white. Once the object
    // is deselected, DrawSelection leaves the picture untouched.
    rect->ReadOnly = true;
    rect->DrawSelection(SelBoxHandles, false);
    EXPECT_TRUE(pixelIs(owner.image, 82, 40, white));
    rect->Selected = false;
    const QImage unselected = owner.image;
    rect->DrawSelection(SelBoxHandles, true);
    EXPECT_EQ(owner.image, unselected);
}

TEST(PainPaint, StrokesDrawOnTheTargetAloneAndEllipseRegionsOnBoth) {
    for (const bool gdiPlus : {true, false}) {
        TRenderModeScope mode(gdiPlus);
        PainTestOwner owner;
        // series is a second target, painted through a QPainter handed to Paint, separate from the
        // owner's page picture.
        QImage series(120, 100, QImage::Format_RGB32);
        series.fill(Qt::white);
        QPainter painter(&series);
        auto* pen = make<TPainPenLine>(owner, 10, 10, 100, 10, 0xFFFF0000u, 2);
        pen->Selected = true;
        pen->Paint(&painter);
        auto* ellipse = make<TPainRgnEllipse>(owner, 20, 30, 100, 90, 0xFF0000FFu, 1, 1);
        ellipse->Paint(&painter);
        painter.end();
        EXPECT_TRUE(pixelIs(series, 50, 10, red));
        EXPECT_TRUE(pixelIs(owner.image, 50, 11, white)); // stroke only on the target
        // The stroke is selected and its red went only to the target, yet more than 20 black
        // pixels appear on row 10 of the page.
        EXPECT_GT(countPixels(owner.image, QRect(10, 10, 90, 1), QColor(0, 0, 0)), 20);
        const QColor blue(0, 0, 255);
        EXPECT_GT(countPixels(series, QRect(20, 30, 80, 60), blue), 50);
        // The ellipse region puts exactly as many blue pixels on the page as on the target.
        EXPECT_EQ(countPixels(owner.image, QRect(20, 30, 80, 60), blue),
                  countPixels(series, QRect(20, 30, 80, 60), blue));
    }
}

// Each selection kind is drawn twice on a three-point stroke. The first call must mark more than
// 20 black pixels, and the second must give back the original picture.
TEST(PainPaint, EverySelectionKindMarksAndUnmarks) {
    for (const int kind : {SelBox, SelBoxHandles, SelLine, SelPolyline, SelBoxPlain, SelEllipse,
                           SelRoundRect, SelUnderline}) {
        PainTestOwner owner;
        auto* pen = make<TPainPen>(owner, 20, 20, 90, 70, 0xFFFF0000u);
        pen->Points = {{20, 20}, {60, 40}, {90, 70}};
        pen->SetStartPoint(20, 20);
        pen->SetEndPoint(90, 70);
        pen->Selected = true;
        const QImage before = owner.image;
        pen->DrawSelection(kind, false);
        EXPECT_GT(countPixels(owner.image, owner.image.rect(), QColor(0, 0, 0)), 20) << kind;
        pen->DrawSelection(kind, false);
        EXPECT_EQ(owner.image, before) << kind;
    }
}

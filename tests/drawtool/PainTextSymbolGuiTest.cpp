// Texts and symbols painted: shadow, underline and its selection line, recoloured symbols.
#include "PainTestOwner.h"

#include "drawtool/objects/uPainSymbol.h"
#include "drawtool/objects/uPainText.h"
#include "drawtool/render/uRenderMode.h"
#include "support/Pixels.h"

#include <QPainter>
#include <gtest/gtest.h>

using qvtest::countPixels;
using qvtest::pixelIs;

namespace {

// Makes a 14-point red text "HHHH" at (10, 10) with the given style flags and shadow, and builds
// its region so that it is measured before painting.
TPainText* paintedText(PainTestOwner& owner, std::uint8_t style, bool shadow) {
    auto* text = owner.make<TPainText>();
    text->FontName = QStringLiteral("DejaVu Sans");
    text->FontSize = 14;
    text->FontStyle = style;
    text->Shadow = shadow;
    text->SetColor(0xFFFF0000u);
    text->SetStartPoint(10, 10);
    text->SetText(QStringLiteral("HHHH"));
    text->BuildRegion();
    return text;
}

// The lowest row of the text box holding red.
int lowestRedRow(const QImage& image, const TPainText& text) {
    // Scans from the top of the box down to three rows past its bottom, counting red within a
    // tolerance of 60 across the box width on each row. Returns -1 when no row holds red.
    int lowest = -1;
    for (int y = text.StartY; y < text.EndY + 4; ++y)
        if (qvtest::countPixels(image, QRect(text.StartX, y, text.EndX - text.StartX, 1),
                                QColor(255, 0, 0), 60) > 0)
            lowest = y;
    return lowest;
}

} // namespace

TEST(PainTextPaint, ShadowAndUnderlineInBothPaths) {
    for (const bool gdiPlus : {true, false}) {
        TRenderModeScope mode(gdiPlus);
        PainTestOwner plain(160, 60);
        const TPainText* a = paintedText(plain, 0, false);
        // a is held as const, so painting needs the cast.
        const_cast<TPainText*>(a)->Paint();
        // The box is widened by 2 so that pixels on its far edges are included.
        const QRect box(a->StartX, a->StartY, a->EndX - a->StartX + 2, a->EndY - a->StartY + 2);
        EXPECT_GT(countPixels(plain.image, box, QColor(255, 0, 0), 60), 30) << gdiPlus;
        // A plain text must leave no dark grey near (32, 32, 32); the shadowed text below must add
        // black pixels inside the same box.
        EXPECT_EQ(countPixels(plain.image, box, QColor(32, 32, 32), 40), 0) << gdiPlus;

        PainTestOwner shadowed(160, 60);
        paintedText(shadowed, 0, true)->Paint();
        EXPECT_GT(countPixels(shadowed.image, box, QColor(0, 0, 0), 90), 5) << gdiPlus;

        PainTestOwner underlined(160, 60);
        TPainText* u = paintedText(underlined, fsUnderline, false);
        u->Paint();
        // An underline pushes the lowest red row below that of the plain text, and that row must
        // carry at least 30 red pixels in its first 40 columns.
        EXPECT_GT(lowestRedRow(underlined.image, *u), lowestRedRow(plain.image, *a)) << gdiPlus;
        EXPECT_GE(countPixels(underlined.image,
                              QRect(u->StartX, lowestRedRow(underlined.image, *u), 40, 1),
                              QColor(255, 0, 0), 60),
                  30);

        // Selected: the dotted line at the bottom of the box as well.
        u->Selected = true;
        const QImage before = underlined.image;
        u->DrawSelection(SelUnderline, false);
        // The row at EndY, inset 4 pixels at each end, holds black only after the selection is
        // drawn.
        const QRect bottom(u->StartX + 4, u->EndY, u->EndX - u->StartX - 8, 1);
        EXPECT_GT(countPixels(underlined.image, bottom, QColor(0, 0, 0)), 5);
        EXPECT_EQ(countPixels(before, bottom, QColor(0, 0, 0)), 0);
    }
}

TEST(PainSymbolPaint, RecolouredSilhouetteAndWhiteBecomesCream) {
    // A 20 × 20 white glyph with a 10 × 10 green square from (5, 5) to (14, 14).
    qv::Bitmap glyph(20, 20, Qt::white);
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            glyph.setPixel(x, y, QColor(10, 200, 30));
    // Blue ink stays blue and white ink is painted as (255, 251, 240), while the stored colour
    // keeps the value that was set.
    for (const auto& [argb, ink] : {std::pair{0xFF0000FFu, QColor(0, 0, 255)},
                                    std::pair{0xFFFFFFFFu, QColor(255, 251, 240)}}) {
        PainTestOwner owner(80, 80, QColor(100, 100, 100));
        owner.symbol = glyph;
        auto* symbol = owner.make<TPainSymbol>();
        symbol->SetColor(argb);
        symbol->SetStartPoint(10, 10);
        symbol->SetEndPoint(10, 10);
        symbol->BuildRegion();
        symbol->Paint();
        // 20 x 20 centred in the 32 x 32 box: from (16, 16); white is transparent.
        EXPECT_TRUE(pixelIs(owner.image, 26, 26, ink));
        // The glyph starts at 16, so the square spans 21 to 30. (26, 26) lies inside it, and (18,
        // 18) lies in the glyph's white border, which shows the grey background.
        EXPECT_TRUE(pixelIs(owner.image, 18, 18, QColor(100, 100, 100)));
        // Exactly 100 pixels, the 10 × 10 square, carry the ink.
        EXPECT_EQ(countPixels(owner.image, owner.image.rect(), ink), 100);
        EXPECT_EQ(symbol->ColorArgb, argb);
    }
}

// Unlike a stroke, a symbol painted through a target painter appears both on the target and on the
// page.
TEST(PainSymbolPaint, DrawnOnThePageAndOnTheTarget) {
    PainTestOwner owner(80, 80);
    qv::Bitmap glyph(32, 32, Qt::black);
    owner.symbol = glyph;
    auto* symbol = owner.make<TPainSymbol>();
    symbol->SetColor(0xFFFF0000u);
    symbol->SetStartPoint(0, 0);
    symbol->SetEndPoint(0, 0);
    QImage series(80, 80, QImage::Format_RGB32);
    series.fill(Qt::white);
    QPainter painter(&series);
    symbol->Paint(&painter);
    painter.end();
    EXPECT_TRUE(pixelIs(owner.image, 16, 16, QColor(255, 0, 0)));
    EXPECT_TRUE(pixelIs(series, 16, 16, QColor(255, 0, 0)));
}

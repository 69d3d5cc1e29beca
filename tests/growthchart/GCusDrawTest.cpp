// The drawing layer: pixel conversion, physical pen widths, colour modes, fonts, symbols,
// line emulation and the engine's text layout.
#include "growthchart/engine/draw/GCusDraw.h"
#include "support/Pixels.h"

#include <QPainter>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Returns the message of an Exception thrown by f, or an empty string when nothing is thrown, so
// the check fails by comparison. Other exception types propagate.
template <typename F> QString thrownMessage(F f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

// A 100 x 100 mm page drawn on a white picture at a given number of pixels per millimetre.
struct Canvas {
    QImage image;
    TGPixConv conv;
    TGCustomDrawer drawer;
    QPainter painter;
    // Setup takes the height before the width, as in the A4 case below.
    explicit Canvas(int pxPerMM, TGRenderMode mode = rmScreen, qreal dpi = 96) {
        image = QImage(100 * pxPerMM, 100 * pxPerMM, QImage::Format_RGB32);
        image.fill(Qt::white);
        conv.SetPageSize(100, 100);
        conv.Setup(mode, image.height(), image.width(), dpi, dpi);
        drawer.setPixConv(&conv);
        painter.begin(&image);
        drawer.setCanvas(&painter, mode);
        drawer.Reset();
    }
    QImage done() {
        // The painter is ended before the picture is returned, so all drawing is in it.
        painter.end();
        return image;
    }
};

// Bounding box of the pixels that are not white.
QRect inkBox(const QImage& image) {
    // The bounds start inverted so that the first ink pixel sets them. right staying below 0 means
    // no ink and yields a null QRect.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST(GPixConv, ConvertsBothWaysWithTheObjectOffset) {
    TGPixConv conv;
    // 594 px high and 420 px wide is 297 x 210 mm, so both factors are 2.
    conv.Setup(rmScreen, 594, 420); // A4 at 2 px per mm
    EXPECT_EQ(conv.sx(), 2);
    EXPECT_EQ(conv.sy(), 2);
    EXPECT_EQ(conv.MMToPixel(10, 20), QPoint(20, 40));
    conv.SetOffsetMM(5, 1.2L);
    // The offset is added before scaling: (10 + 5) * 2 = 30 and (20 + 1.2) * 2 = 42.4.
    EXPECT_EQ(conv.MMToPixel(10, 20), QPoint(30, 42)); // 42.4 truncated
    // The inverse conversion: 30 / 2 - 5 = 10 and 44 / 2 - 1.2 = 20.8.
    EXPECT_EQ(conv.PixelToMM(30, 44), QPointF(10, 20.8));
    // Metafile: the reference device's resolution, zoom 1.
    conv.Setup(rmMetafile, 0, 0, 254, 254);
    EXPECT_EQ(conv.sx(), 10);
    EXPECT_EQ(conv.zoom(), 1);
}

TEST(GCusDrawer, PhysicalPenWidthsOnA600DpiPrinter) {
    TGPixConv conv;
    // 600 dpi is about 23.62 px per mm, so a width of 2 covers 0.2 mm.
    conv.Setup(rmPrinter, 0, 0, 600, 600);
    TGraphPen pen;
    pen.setPhysical(true);
    pen.setFontScale(conv.fontScale());
    pen.setWidth(2);
    EXPECT_EQ(pen.pixelWidth(), 4); // trunc(0.2 * 23.62)
    pen.setWidth(0.3L);
    EXPECT_EQ(pen.pixelWidth(), 1); // 0.71 would truncate to nothing
    pen.setWidth(0);
    // A zero width stays zero; the one-pixel minimum applies only to widths above zero.
    EXPECT_EQ(pen.pixelWidth(), 0);
    pen.setPhysical(false);
    pen.setWidth(1.9L);
    // A non-physical width is taken in pixels and truncated.
    EXPECT_EQ(pen.pixelWidth(), 1);

    // Drawn: a horizontal curve of width 2 is four pixels thick.
    Canvas c(1, rmPrinter, 600);
    // Resets the printer conversion at 600 dpi, so the width of 2 maps to 4 pixels as above.
    c.conv.Setup(rmPrinter, 0, 0, 600, 600);
    c.drawer.DrawPolyline({{1, 2}, {3, 2}}, 2, clBlack, 2, Qt::SolidLine);
    const QImage image = c.done();
    // Column 40 crosses the line, and exactly four black pixels make up its thickness.
    EXPECT_EQ(qvtest::countPixels(image, QRect(40, 0, 1, 100), Qt::black), 4);
}

TEST(GCusDrawer, ColourModes) {
    TGCustomDrawer drawer;
    // Red's share of luminance is 0.299 * 255, about 76.
    EXPECT_EQ(TGCustomDrawer::greyLevel(clRed, 1), rgbColor(76, 76, 76));
    // White stays white under any gamma.
    EXPECT_EQ(TGCustomDrawer::greyLevel(clWhite, 0.5), clWhite);
    // Gamma 2 brightens: round(sqrt(76) * 255 / sqrt(255)) = 139.
    EXPECT_EQ(TGCustomDrawer::greyLevel(clRed, 2), rgbColor(139, 139, 139));
    // Mode 1 turns colours to grey, mode 2 turns every non-white colour black, and mode 0 leaves
    // them unchanged. clNone passes through.
    drawer.setColorMode(1);
    EXPECT_EQ(drawer.ConvertColor(clRed, true), rgbColor(76, 76, 76));
    EXPECT_EQ(drawer.ConvertColor(clNone, true), clNone);
    drawer.setColorMode(2);
    EXPECT_EQ(drawer.ConvertColor(clYellow, false), clBlack);
    EXPECT_EQ(drawer.ConvertColor(clWhite, false), clWhite);
    drawer.setColorMode(0);
    EXPECT_EQ(drawer.ConvertColor(clRed, false), clRed);
}

TEST(GCusDrawer, FontSizesHeightsAndTheSavedRecord) {
    TGraphFont font;
    font.setSize(7);
    // 7 pt is 7 * 25.4 / 72, about 2.469 mm.
    EXPECT_NEAR(double(font.Height()), 2.47, 0.005);
    font.setHeight(25.4L);
    // 25.4 mm is one inch, which is 72 points.
    EXPECT_EQ(font.Size(), 72);
    // Device height: trunc(size * ppi / 72), at least one pixel.
    font.setSize(7.5L);
    // 7.5 * 96 / 72 = 10 pixels.
    EXPECT_EQ(font.deviceFont(96).pixelSize(), 10);
    font.setSize(0.1L);
    // 0.1 * 96 / 72 is about 0.13, which truncates to 0 and is raised to 1.
    EXPECT_EQ(font.deviceFont(96).pixelSize(), 1);

    font.setName("Times New Roman");
    font.setSize(9.5L);
    font.setStyle(TGraphFont::fsBold | TGraphFont::fsUnderline);
    font.setColor(clBlue);
    font.setOrientation(900);
    font.setBackGroundColor(clYellow);
    const TGFont record = font.SaveToRecord();
    TGraphFont copy;
    copy.LoadFromRecord(record);
    EXPECT_EQ(copy.Name(), "Times New Roman");
    EXPECT_EQ(copy.Size(), 9.5L);
    EXPECT_EQ(copy.Style(), TGraphFont::fsBold | TGraphFont::fsUnderline);
    EXPECT_EQ(copy.Color(), clBlue);
    EXPECT_EQ(copy.Orientation(), 900);
    EXPECT_EQ(copy.BackGroundColor(), clYellow);
    // An over-long name is cut, never overrun.
    font.setName(QString(300, 'x'));
    // The 128-byte name field holds 127 characters and the terminator.
    EXPECT_EQ(qstrnlen(font.SaveToRecord().Name, 128), 127u);
    // An empty name and "Default" are mapped to fixed families.
    EXPECT_EQ(TGraphFont().familyName(), "Arial");
    font.setName("Default");
    EXPECT_EQ(font.familyName(), "MS Sans Serif");
}

TEST(GCusDrawer, FailuresCarryTheirMessages) {
    TGCustomDrawer drawer;
    // The drawer refuses to hand out a canvas before setCanvas.
    EXPECT_EQ(thrownMessage([&] { drawer.Canvas(); }), "Drawer canvas not initialized!");
    TLineDrawer line;
    line.Pattern().Add(3, 1, clBlack);
    EXPECT_EQ(thrownMessage([&] { line.Draw(0, 0, 5, 5); }),
              "You have to set Canvas property before using Draw method of TLineDrawer object");
    // A pattern item of zero length is refused when it is added.
    EXPECT_EQ(thrownMessage([&] { line.Pattern().Add(0, 1, clBlack); }),
              "Line pattern item length should be greater than 0");
}

TEST(GCusDrawer, SymbolsHaveTheirSizes) {
    const TShapes& shapes = TShapes::Instance();
    // Shape heights are in millimetres.
    EXPECT_NEAR(double(shapes.Shape(shMale).Height()), 2.658, 1e-9);
    EXPECT_NEAR(double(shapes.Shape(shSmallCircle).Height()), 2 * 0.786, 0.002);
    EXPECT_NEAR(double(shapes.Shape(shBar).Height()), 2.4, 1e-9);

    struct Case {
        int flags;
        TGPointValue size;
        double expectedMM;
    } cases[] = {
        {sbSmallCircle | sbFilled, 3, 3}, {sbSmallCircle | sbFilled, -1, 2 * 0.786},
        {sbLargeCircle | sbFilled, 3, 3}, // sized symbols look the same
        {sbLargeCircle, -1, 2 * 1.143},   {sbSquare, -1, 1.6},
    };
    // A size of -1 draws a symbol at its own height, while a positive size sets the height in
    // millimetres.
    for (const Case& k : cases) {
        // At 20 px/mm the 0.1 mm tolerance is 2 pixels, and the centre (50, 50) mm is pixel (1000,
        // 1000), which the fill check samples.
        Canvas c(20);
        c.drawer.DrawPointSymbol(k.flags, clRed, clNone, k.size, 50, 50);
        const QImage image = c.done();
        const QRect box = inkBox(image);
        EXPECT_NEAR(box.height() / 20.0, k.expectedMM, 0.1) << k.flags << " " << double(k.size);
        EXPECT_NEAR(box.center().y() / 20.0, 50, 0.1);
        // Filled symbols are solid in the middle, outlines are not.
        const bool filled = k.flags & sbFilled;
        EXPECT_EQ(qvtest::pixelIs(image, 1000, 1000, Qt::red, 0), filled);
    }

    // The male sign drawn at size 7 is 7 mm high.
    Canvas c(10);
    c.drawer.DrawShape(shMale, false, clBlue, 7, 30, 22);
    const QRect box = inkBox(c.done());
    EXPECT_NEAR(box.height() / 10.0, 7, 0.15);
    // The anchor sits 1.815 of the shape's 2.658 below its top, so at 7 mm the top is 30 - 4.78 =
    // 25.22 mm.
    EXPECT_NEAR(box.top() / 10.0, 30 - 1.815 * 7 / 2.658, 0.15);
}

TEST(GCusDrawer, LinesSkipEmptySegmentsAndClearPens) {
    Canvas c(10);
    c.drawer.MoveTo(10, 10);
    // 10.05 mm is 100.5 px, which lands on the same pixel as 10 mm, so the segment is skipped.
    c.drawer.LineTo(10.05L, 10.05L); // the same pixel
    c.drawer.Pen().setStyle(Qt::NoPen);
    c.drawer.LineTo(50, 50);
    // A line drawn with NoPen still moves the pen position, but leaves no ink.
    EXPECT_EQ(c.drawer.penPixel(), QPoint(500, 500));
    EXPECT_TRUE(inkBox(c.done()).isNull());
}

TEST(GCusDrawer, StyledAndDitheredLinesAreEmulated) {
    {
        Canvas c(10);
        c.drawer.Pen().setStyle(Qt::DashLine);
        // At 10 px/mm the line is 100 pixels long, starting at row 10.
        c.drawer.Line(0, 1, 10, 1); // dash 10 px, gap 4 px on screen
        const QImage image = c.done();
        EXPECT_EQ(qvtest::countPixels(image, QRect(0, 10, 10, 1), Qt::black), 10);
        EXPECT_EQ(qvtest::countPixels(image, QRect(10, 10, 4, 1), Qt::white), 4);
        EXPECT_EQ(qvtest::countPixels(image, QRect(14, 10, 10, 1), Qt::black), 10);
    }
    {
        Canvas c(10);
        c.drawer.setLineMode(lmDithered);
        c.drawer.Pen().setColor(rgbColor(128, 128, 128));
        // Error diffusion along the line decides each pixel; grey 128 starts below the threshold,
        // so pixel 0 is white.
        c.drawer.Line(0, 1, 10, 1);
        const QImage image = c.done();
        // Grey 128: the error sum alternates white and black pixels.
        EXPECT_EQ(qvtest::countPixels(image, QRect(0, 10, 100, 1), Qt::black), 50);
        EXPECT_TRUE(qvtest::pixelIs(image, 0, 10, Qt::white));
        EXPECT_TRUE(qvtest::pixelIs(image, 1, 10, Qt::black));
        // White lines are never emulated.
        EXPECT_EQ(qvtest::countPixels(image, QRect(0, 10, 100, 1), QColor(128, 128, 128)), 0);
    }
}

TEST(GTextLayout, BreaksAtWordsAndHardLineEnds) {
    TGraphFont font;
    font.setSize(10);
    // Metrics are in millimetres, so extents and widths below are millimetres too.
    const TGFontMetrics m = fontMetricsMM(font);
    // The width includes the trailing space, so 2.5 words fit two words with their spaces but not
    // a third.
    const TGPointValue wordWidth = m.width("Tillväxt ");
    struct Case {
        QString text;
        int flags;
        TGPointValue extent;
        QStringList lines;
    } cases[] = {
        {"Tillväxt Tillväxt Tillväxt",
         DT_WORDBREAK,
         wordWidth * 2.5L,
         {"Tillväxt Tillväxt", "Tillväxt"}},
        {"Rad ett\r\nRad två  \n\nslut", 0, 100, {"Rad ett", "Rad två", "", "slut"}},
        {"Rad ett\r\nRad två", DT_SINGLELINE, 100, {"Rad ett"}},
        {"Tillväxt Tillväxt", DT_NOCLIP | DT_WORDBREAK, 1, {"Tillväxt Tillväxt"}},
        // A word longer than the line is cut where it stops fitting.
        {"Huvudomfång", DT_WORDBREAK, m.width("Huvudomf") + 0.001L, {"Huvudomf", "ång"}},
    };
    for (const Case& k : cases) {
        // Each line is a Start and Count into the text. The cases show that trailing spaces are
        // dropped, "\r\n" counts as a single break, an empty line is kept and DT_SINGLELINE stops
        // at the first break.
        const TGTextLayout layout = layoutText(k.text, font, k.extent, k.flags);
        QStringList lines;
        for (const TGTextLine& line : layout.Lines)
            lines.append(k.text.mid(line.Start, line.Count));
        EXPECT_EQ(lines, k.lines) << k.text.toStdString();
        // The total height is the line height times the number of lines.
        EXPECT_NEAR(double(layout.TotalHeight), double(m.LineHeight * k.lines.size()), 1e-9);
    }
}

TEST(GTextLayout, ReplayKeepsTheLineLengthAtAnyScale) {
    TGraphFont font;
    font.setSize(8);
    // An extent of 0 with DT_NOCLIP keeps the whole text on one line.
    const TGTextLayout layout = layoutText("Längd, vikt och huvudomfång", font, 0, DT_NOCLIP);
    const TGTextLine& line = layout.Lines.first();
    // The scales are pixels per millimetre at 25.4, 96, 300 and 600 dpi.
    for (TGPointValue scale : {1.0L, 3.7795L, 11.81L, 23.622L}) {
        const QVector<int> px = replayAdvances(line, scale);
        int total = 0;
        for (int a : px)
            total += a;
        // The replayed advances add up to within half a pixel of the width times the scale, so
        // rounding does not pile up along the line.
        EXPECT_LE(std::abs(total - double(line.Width * scale)), 0.5) << double(scale);
    }
}

TEST(GCusDrawer, TextIsPlacedByAlignmentAndRotation) {
    auto draw = [](int flags, int orientation) {
        Canvas c(10);
        c.drawer.Font().setSize(20);
        c.drawer.Font().setOrientation(orientation);
        // The rectangle is pixels 100 to 900 across and starts at pixel 400 down.
        c.drawer.DrawText("Vikt", {10, 40, 90, 60}, flags);
        return inkBox(c.done());
    };
    const QRect left = draw(0, 0), centre = draw(DT_CENTER, 0), right = draw(DT_RIGHT, 0);
    EXPECT_NEAR(left.left(), 100, 10);
    EXPECT_NEAR(right.right(), 900, 10);
    EXPECT_NEAR(centre.center().x(), 500, 10);
    EXPECT_EQ(left.width(), centre.width());
    EXPECT_GT(left.top(), 400);
    // 20 pt is about 7.06 mm, which fits in the 8 mm below the top.
    EXPECT_LT(left.bottom(), 400 + 80);
    // Turned a quarter counter-clockwise, the text runs upwards from the anchor.
    const QRect up = draw(0, 900);
    EXPECT_GT(up.height(), up.width());
    // Rotated text rises from the anchor, so its lowest ink stays near the rectangle's top.
    EXPECT_LE(up.bottom(), 400 + 5);
    EXPECT_GE(up.left(), 100);
}

} // namespace

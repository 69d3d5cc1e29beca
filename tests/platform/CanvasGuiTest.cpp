/*
 * Pixel-level tests of qv::Canvas drawing on Bitmap pictures, and also on a widget, a QPicture
 * recording, a PDF writer and a printer. Most tests open a Canvas in an inner block and read
 * pixels only after that block ends. They check how far figures, lines and frames reach, that
 * hatch patterns keep their origin, that NotXor drawing undoes itself, and that a FigureCache
 * gives the same pixels as painting directly. They also cover transparent bitmaps, text measuring
 * and placement, and extreme or empty geometry. noisePicture gives the backgrounds where a wrong
 * pixel cannot hide.
 */
#include "platform/Canvas.h"
#include "support/Pixels.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

using qv::Bitmap;
using qv::BrushStyle;
using qv::Canvas;
using qvtest::pixelIs;

// The tests treat a new Bitmap as white and the default pen as black, as their checks of untouched
// pixels and outlines show.
const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor lime(0, 255, 0);

// A picture where every pixel differs, so that a lost or doubled inversion shows.
Bitmap noisePicture(int width, int height) {
    // Neighbours differ in each channel. For example, (0,0) is (0, 0, 91) and (1,0) is (37, 7,
    // 91).
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(
                x, y, QColor((x * 37 + y * 11) % 256, (x * 7 + y * 53) % 256, (x * y + 91) % 256));
    return picture;
}

// rectangle(2, 2, 10, 8) covers x 2–9 and y 2–7, and giving the corners swapped must draw the
// same.
TEST(Canvas, RectangleAndEllipseLeaveOutTheRightAndBottomEdge) {
    for (bool swapped : {false, true}) {
        Bitmap picture(20, 20);
        {
            Canvas canvas(picture);
            canvas.pen().color = black;
            canvas.brush().color = red;
            if (swapped)
                canvas.rectangle(10, 8, 2, 2);
            else
                canvas.rectangle(2, 2, 10, 8);
        }
        EXPECT_TRUE(pixelIs(picture.image(), 2, 2, black)) << swapped;
        EXPECT_TRUE(pixelIs(picture.image(), 9, 7, black)) << swapped;
        EXPECT_TRUE(pixelIs(picture.image(), 9, 2, black)) << swapped;
        EXPECT_TRUE(pixelIs(picture.image(), 10, 7, white)) << swapped;
        EXPECT_TRUE(pixelIs(picture.image(), 9, 8, white)) << swapped;
        EXPECT_TRUE(pixelIs(picture.image(), 5, 5, red)) << swapped;
        // The outline has 24 pixels: 8 each in the top and bottom rows, plus 4 each in the left
        // and right columns between them.
        EXPECT_EQ(qvtest::countPixels(picture.image(), picture.image().rect(), black),
                  2 * 8 + 2 * 4);
    }

    // An unfilled ellipse in the box (0,0)–(16,10) touches columns 0 and 15 and row 9, but nothing
    // at x ≥ 16 or y ≥ 10.
    Bitmap picture(20, 20);
    {
        Canvas canvas(picture);
        canvas.brush().style = BrushStyle::Clear;
        canvas.ellipse(0, 0, 16, 10);
    }
    const QImage& image = picture.image();
    EXPECT_EQ(qvtest::countPixels(image, QRect(0, 10, 20, 10), black), 0);
    EXPECT_EQ(qvtest::countPixels(image, QRect(16, 0, 4, 20), black), 0);
    EXPECT_GT(qvtest::countPixels(image, QRect(15, 0, 1, 10), black), 0);
    EXPECT_GT(qvtest::countPixels(image, QRect(0, 9, 16, 1), black), 0);
    EXPECT_GT(qvtest::countPixels(image, QRect(0, 0, 1, 10), black), 0);
    EXPECT_TRUE(pixelIs(image, 10, 5, white));
    EXPECT_TRUE(pixelIs(image, 0, 0, white));
}

TEST(Canvas, OnePixelLinesLeaveOutTheirLastPixel) {
    Bitmap picture(20, 20);
    {
        Canvas canvas(picture);
        canvas.moveTo(2, 3);
        canvas.lineTo(9, 3);
        EXPECT_EQ(canvas.penPos(), QPoint(9, 3));
        canvas.polyline({{2, 10}, {9, 10}, {9, 16}});
    }
    const QImage& image = picture.image();
    // lineTo(9, 3) from (2, 3) inks x 2–8, which is 7 pixels, and leaves the pen at (9, 3).
    EXPECT_EQ(qvtest::countPixels(image, QRect(0, 3, 20, 1), black), 7);
    EXPECT_TRUE(pixelIs(image, 2, 3, black));
    EXPECT_TRUE(pixelIs(image, 8, 3, black));
    EXPECT_TRUE(pixelIs(image, 9, 3, white));
    // The joint is drawn, only the very last point is left out.
    EXPECT_TRUE(pixelIs(image, 9, 10, black));
    EXPECT_TRUE(pixelIs(image, 9, 15, black));
    EXPECT_TRUE(pixelIs(image, 9, 16, white));
}

// A 4-pixel geometric pen, with flat ends that stop exactly at the end points. The rectangle is
// drawn with the same pen and a clear brush.
TEST(Canvas, GeometricPenEndsFlatAtItsEndPointsAndStaysInsideFrames) {
    Bitmap picture(40, 40);
    {
        Canvas canvas(picture);
        canvas.setPen(qv::Pen::geometricPen(black, 4));
        canvas.moveTo(10, 10);
        canvas.lineTo(30, 10);
        canvas.brush().style = BrushStyle::Clear;
        canvas.rectangle(10, 20, 30, 35);
    }
    const QImage& image = picture.image();
    EXPECT_TRUE(pixelIs(image, 10, 10, black));
    EXPECT_TRUE(pixelIs(image, 29, 10, black));
    EXPECT_TRUE(pixelIs(image, 9, 10, white));
    EXPECT_TRUE(pixelIs(image, 30, 10, white));
    // The line is 20 pixels long (x 10–29) and 4 rows thick, which gives 80 pixels.
    EXPECT_EQ(qvtest::countPixels(image, QRect(0, 0, 40, 16), black), 20 * 4);
    // Inside frame: all four pixels of the stroke lie within the box.
    for (QPoint inside : {QPoint(10, 20), QPoint(13, 23), QPoint(29, 34), QPoint(26, 31)})
        EXPECT_TRUE(pixelIs(image, inside.x(), inside.y(), black));
    // (14, 24) is just inside the 4-pixel stroke, and the others are just outside the box
    // (10,20)–(30,35).
    for (QPoint outside : {QPoint(9, 19), QPoint(30, 34), QPoint(29, 35), QPoint(14, 24)})
        EXPECT_TRUE(pixelIs(image, outside.x(), outside.y(), white));
}

TEST(Canvas, HatchBrushesPaintTheirEightPixelPatternInTheBrushColour) {
    // Each of the 6 hatch styles is checked in both background modes. fillRect(3, 5, 17, 16)
    // covers x 3–19 and y 5–20.
    for (BrushStyle style : {BrushStyle::Horizontal, BrushStyle::Vertical, BrushStyle::FDiagonal,
                             BrushStyle::BDiagonal, BrushStyle::Cross, BrushStyle::DiagCross}) {
        for (auto mode : {qv::BackgroundMode::Transparent, qv::BackgroundMode::Opaque}) {
            Bitmap picture(24, 24, blue);
            {
                Canvas canvas(picture);
                canvas.setBackgroundMode(mode);
                canvas.brush() = {red, style};
                canvas.fillRect(QRect(3, 5, 17, 16));
            }
            const auto rows = qv::hatchRows(style);
            // In opaque mode the gaps take white, since no background colour is set. Transparent
            // gaps keep the blue underneath.
            const QColor gap = mode == qv::BackgroundMode::Opaque ? white : blue;
            int mismatches = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    const bool inside = x >= 3 && x < 20 && y >= 5 && y < 21;
                    // The pattern is tied to the picture's origin, not to the figure.
                    const bool ink = rows[y % 8] & (0x80 >> (x % 8));
                    const QColor expected = !inside ? blue : ink ? red : gap;
                    if (picture.pixel(x, y) != expected)
                        ++mismatches;
                }
            EXPECT_EQ(mismatches, 0) << int(style) << " " << int(mode);
        }
    }
    // Each style has ink in every row or column it promises and leaves gaps.
    EXPECT_EQ(qv::hatchRows(BrushStyle::Horizontal)[7], 0xFF);
    EXPECT_EQ(qv::hatchRows(BrushStyle::FDiagonal)[0], 0x80);
}

TEST(Canvas, HatchedRegionFillKeepsThePictureVisibleAndFramesFollowTheEdge) {
    // The noise background makes any pixel the hatch changes show. Every changed pixel must lie
    // inside the region and be exactly red.
    Bitmap picture = noisePicture(40, 40);
    const Bitmap original = picture;
    const qv::Region region = qv::Region::fromEllipse(4, 4, 36, 36);
    {
        Canvas canvas(picture);
        canvas.brush() = {red, BrushStyle::DiagCross};
        canvas.fillRegion(region);
    }
    int painted = 0;
    int kept = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            if (picture.pixel(x, y) == original.pixel(x, y)) {
                ++kept;
                continue;
            }
            EXPECT_TRUE(region.contains(x, y)) << x << "," << y;
            EXPECT_EQ(picture.pixel(x, y), red);
            ++painted;
        }
    EXPECT_GT(painted, 100);
    EXPECT_GT(kept, 40 * 40 - 2 * painted);

    Bitmap framed(20, 20);
    {
        Canvas canvas(framed);
        canvas.brush().color = black;
        // Frame of the 10 x 8 rectangle at (2, 2), 2 pixels wide at the sides and 1 pixel at top
        // and bottom. That leaves a 6 x 6 hole, so 80 − 36 = 44 pixels are inked.
        canvas.frameRegion(qv::Region::fromRect(2, 2, 12, 10), 2, 1);
    }
    const QImage& image = framed.image();
    EXPECT_EQ(qvtest::countPixels(image, image.rect(), black), 10 * 8 - 6 * 6);
    // Columns 2–3 and row 2 are frame. Column 4 and row 3 are already inside the hole.
    EXPECT_TRUE(pixelIs(image, 3, 5, black));
    EXPECT_TRUE(pixelIs(image, 4, 5, white));
    EXPECT_TRUE(pixelIs(image, 7, 2, black));
    EXPECT_TRUE(pixelIs(image, 7, 3, white));
}

// Dotted outlines, self-crossing lines, hatched fills and an overlapping outline and fill are all
// drawn twice in NotXor mode. Every pixel must return to the noise it started as.
TEST(Canvas, NotXorDrawnTwiceRestoresEveryPixel) {
    Bitmap picture = noisePicture(60, 50);
    const QImage original = picture.image().copy();
    const auto drawMarks = [](Canvas& canvas) {
        canvas.pen().mode = qv::PenMode::NotXor;
        canvas.pen().style = qv::PenStyle::Dot;
        canvas.brush().style = BrushStyle::Clear;
        canvas.rectangle(5, 5, 40, 30);
        canvas.ellipse(10, 10, 55, 45);
        canvas.roundRect(2, 2, 30, 20, 8, 8);
        canvas.polyline({{0, 0}, {59, 49}, {0, 49}, {59, 0}}); // crosses itself
        canvas.pen().style = qv::PenStyle::Solid;
        canvas.brush() = {black, BrushStyle::Solid};
        canvas.rectangle(17, 17, 24, 24); // a handle: outline and fill overlap
        canvas.brush() = {red, BrushStyle::Cross};
        canvas.polygon({{30, 5}, {55, 40}, {5, 40}});
        canvas.fillRegion(qv::Region::fromEllipse(20, 0, 50, 30));
        canvas.moveTo(0, 25);
        canvas.lineTo(59, 25);
    };
    {
        Canvas canvas(picture);
        // canNotXor reports whether the device can combine with existing pixels. Bitmaps can, and
        // the QPicture test below checks a device that cannot.
        ASSERT_TRUE(canvas.canNotXor());
        drawMarks(canvas);
    }
    EXPECT_NE(picture.image(), original);
    // A black mark inverts the pixel it covers.
    EXPECT_EQ(picture.image().pixel(18, 18) & RGB_MASK, ~original.pixel(18, 18) & RGB_MASK);
    {
        Canvas canvas(picture);
        drawMarks(canvas);
    }
    EXPECT_EQ(picture.image(), original);
}

// Each outline is painted once without a cache and twice through one cache, on the same noise. The
// second round reuses what the first one stored, and both must equal the direct paint.
TEST(Canvas, OutlinesFromTheFigureCacheHaveTheSamePixels) {
    struct Figure {
        int width;
        bool geometric;
        std::function<void(Canvas&)> draw;
    };
    const QVector<QPoint> zigzag = {{3, 40}, {20, 5}, {31, 44}, {33, 6}, {58, 30}, {59, 31}};
    const std::vector<Figure> figures = {
        {2, false,
         [&](Canvas& c) {
             c.polyline(zigzag);
         }},
        {5, false,
         [&](Canvas& c) {
             c.polyline(zigzag);
         }},
        {8, false,
         [&](Canvas& c) {
             c.polyline(zigzag.mid(1, 3));
         }},
        {9, true,
         [&](Canvas& c) {
             c.polyline(zigzag);
         }},
        {3, false,
         [](Canvas& c) {
             c.rectangle(50, 45, 8, 9);
         }},
        {6, false,
         [](Canvas& c) {
             c.ellipse(5, 7, 52, 41);
         }},
        {7, false,
         [](Canvas& c) {
             c.ellipse(-10, 30, 25, 70);
         }}, // over the edge
        {4, true,
         [](Canvas& c) {
             c.rectangle(10, 10, 40, 30);
         }},
    };
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const auto paint = [&](Bitmap& picture, qv::FigureCache* cache) {
            Canvas canvas(picture);
            canvas.setFigureCache(cache);
            qv::Pen pen;
            pen.color = QColor(20, 120, 200);
            pen.width = figures[i].width;
            pen.geometric = figures[i].geometric;
            pen.join = qv::PenJoin::Bevel;
            pen.endCap = qv::PenEndCap::Square;
            // insideFrame follows geometric, so only the geometric pens keep their stroke inside
            // the figure's box.
            pen.insideFrame = figures[i].geometric;
            canvas.setPen(pen);
            canvas.brush().style = BrushStyle::Clear;
            figures[i].draw(canvas);
        };
        Bitmap direct = noisePicture(64, 50);
        paint(direct, nullptr);
        qv::FigureCache cache;
        for (int round = 0; round < 2; ++round) {
            Bitmap cached = noisePicture(64, 50);
            paint(cached, &cache);
            EXPECT_EQ(cached.image(), direct.image()) << "figure " << i << " round " << round;
        }
    }
}

TEST(Canvas, FilledFiguresFromTheFigureCacheHaveTheSamePixels) {
    // Each figure is painted four times through one cache, its brush or pen changed between
    // the second and third paint, so that a kept layer is made, laid, and then made again.
    struct Figure {
        const char* name;
        BrushStyle style;
        bool opaqueBackground;
        int penWidth; // 0: no outline
        std::function<void(Canvas&)> draw;
    };
    // The star's points cross each other, so the alternate and winding fill rules give different
    // interiors.
    const QVector<QPoint> star = {{5, 5}, {55, 12}, {13, 44}, {30, 2}, {48, 40}};
    const qv::Region blob(QRegion(3, 13, 30, 20) + QRegion(17, 5, 9, 40) + QRegion(29, 27, 33, 9));
    const std::vector<Figure> figures = {
        {"hatched rectangle", BrushStyle::Cross, false, 0,
         [](Canvas& c) {
             c.rectangle(13, 5, 50, 41);
         }},
        {"hatched ellipse, opaque background", BrushStyle::DiagCross, true, 0,
         [](Canvas& c) {
             c.ellipse(7, 3, 58, 47);
         }},
        {"solid ellipse over the edge", BrushStyle::Solid, false, 0,
         [](Canvas& c) {
             c.ellipse(-9, 21, 30, 70);
         }},
        {"outlined hatched rectangle", BrushStyle::BDiagonal, false, 5,
         [](Canvas& c) {
             c.rectangle(9, 11, 47, 39);
         }},
        {"polygon, alternate", BrushStyle::FDiagonal, false, 3,
         [&](Canvas& c) {
             c.polygon(star);
         }},
        {"polygon, winding", BrushStyle::Solid, false, 0,
         [&](Canvas& c) {
             c.polygon(star, qv::FillRule::Winding);
         }},
        {"fill rect", BrushStyle::Vertical, true, 0,
         [](Canvas& c) {
             c.fillRect({11, 3, 41, 37});
         }},
        {"hatched region", BrushStyle::Horizontal, false, 0,
         [&](Canvas& c) {
             c.fillRegion(blob);
         }},
        {"region frame", BrushStyle::Solid, false, 0,
         [&](Canvas& c) {
             c.frameRegion(blob, 2, 1);
         }},
        {"clipped, painted directly", BrushStyle::Cross, false, 0,
         [](Canvas& c) {
             // A clip region is set before drawing; the figure name says it bypasses the cache,
             // and the pixels must still match.
             c.setClipRegion(qv::Region(QRegion(0, 0, 30, 30)));
             c.ellipse(5, 5, 50, 45);
         }},
    };
    const QColor inks[] = {QColor(20, 120, 200), QColor(200, 30, 60)};
    for (const Figure& figure : figures) {
        const auto paint = [&](Bitmap& picture, qv::FigureCache* cache, int round) {
            Canvas canvas(picture);
            canvas.setFigureCache(cache);
            qv::Pen pen;
            // Rounds 0 and 1 use the first ink for the pen and the second for the brush. Rounds 2
            // and 3 swap them, so the cache must notice the change.
            pen.color = inks[round / 2];
            pen.width = figure.penWidth;
            pen.style = figure.penWidth ? qv::PenStyle::Solid : qv::PenStyle::Clear;
            pen.join = qv::PenJoin::Round;
            canvas.setPen(pen);
            canvas.setBrush(qv::Brush{inks[1 - round / 2], figure.style});
            canvas.setBackgroundColor(QColor(250, 240, 100));
            if (figure.opaqueBackground)
                canvas.setBackgroundMode(qv::BackgroundMode::Opaque);
            figure.draw(canvas);
        };
        qv::FigureCache cache;
        for (int round = 0; round < 4; ++round) {
            Bitmap direct = noisePicture(64, 50);
            paint(direct, nullptr, round);
            Bitmap kept = noisePicture(64, 50);
            paint(kept, &cache, round);
            EXPECT_EQ(kept.image(), direct.image()) << figure.name << ", paint " << round;
            // Guards against both paths drawing nothing, which would also make them equal.
            EXPECT_NE(kept.image(), noisePicture(64, 50).image()) << figure.name;
        }
    }
}

// A QPicture only records, so canNotXor is false there. The NotXor rectangle must be left out
// while the Copy one stays.
TEST(Canvas, NotXorOnADeviceWithoutPixelsDrawsNothing) {
    QPicture recording;
    {
        Canvas canvas(&recording);
        ASSERT_TRUE(canvas.isActive());
        EXPECT_FALSE(canvas.canNotXor());
        canvas.pen().mode = qv::PenMode::NotXor;
        canvas.brush().color = black;
        canvas.rectangle(0, 0, 10, 10);
        canvas.pen().mode = qv::PenMode::Copy;
        canvas.rectangle(12, 0, 20, 10);
    }
    Bitmap replay(20, 10);
    {
        QPainter painter(&replay.image());
        recording.play(&painter);
    }
    EXPECT_TRUE(pixelIs(replay.image(), 5, 5, white));
    // The second rectangle spans x 12–19 with a black brush, so its inside replays black.
    EXPECT_TRUE(pixelIs(replay.image(), 15, 5, black));
}

TEST(Canvas, TransparentBitmapsLeaveOutTheirKeyColour) {
    // Both lime and white are tried as the key. The pixel at (2,1) gets the other key's colour,
    // which must be drawn like any colour.
    for (QColor key : {lime, white}) {
        Bitmap glyph(4, 4, key);
        glyph.setPixel(1, 2, red);
        glyph.setPixel(2, 1, key == lime ? white : lime); // the other key is just a colour
        glyph.setTransparentColor(key);
        for (bool transparent : {true, false}) {
            glyph.setTransparent(transparent);
            Bitmap picture(10, 10, blue);
            {
                Canvas canvas(picture);
                canvas.draw(3, 3, glyph);
            }
            EXPECT_TRUE(pixelIs(picture.image(), 4, 5, red));
            EXPECT_TRUE(pixelIs(picture.image(), 5, 4, key == lime ? white : lime));
            // Glyph pixel (0,0) lands at (3,3) and (3,3) at (6,6). These key-coloured corners show
            // the background only when transparency is on.
            EXPECT_TRUE(pixelIs(picture.image(), 3, 3, transparent ? blue : key));
            EXPECT_TRUE(pixelIs(picture.image(), 6, 6, transparent ? blue : key));
            EXPECT_TRUE(pixelIs(picture.image(), 7, 7, blue));
        }
    }
}

// Checks that a bitmap edited after being drawn, by a pixel or by a new key colour, is drawn from
// its current state on the next draw.
TEST(Canvas, ABitmapChangedSinceItWasDrawnIsDrawnAsItIsNow) {
    Bitmap glyph(4, 4, lime);
    glyph.setTransparentColor(lime);
    glyph.setTransparent(true);
    const auto drawn = [&] {
        Bitmap picture(10, 10, blue);
        Canvas(picture).draw(3, 3, glyph);
        return picture.image();
    };
    EXPECT_TRUE(pixelIs(drawn(), 3, 3, blue));
    glyph.setPixel(0, 0, red);
    EXPECT_TRUE(pixelIs(drawn(), 3, 3, red));
    glyph.setTransparentColor(red);
    const QImage rekeyed = drawn();
    EXPECT_TRUE(pixelIs(rekeyed, 3, 3, blue));
    EXPECT_TRUE(pixelIs(rekeyed, 4, 4, lime));
}

// A 2 x 1 black-and-white source stretched to 40 x 4 must blend at the middle. The red there
// between 60 and 200 rules out a hard nearest-pixel edge.
TEST(Canvas, StretchDrawSmoothsAndCopyRectCopiesExactly) {
    Bitmap source(2, 1);
    source.setPixel(0, 0, black);
    source.setPixel(1, 0, white);
    Bitmap picture(40, 4, blue);
    {
        Canvas canvas(picture);
        canvas.stretchDraw(QRect(0, 0, 40, 4), source);
    }
    EXPECT_TRUE(pixelIs(picture.image(), 0, 1, black, 8));
    EXPECT_TRUE(pixelIs(picture.image(), 39, 1, white, 8));
    const int middle = picture.pixel(20, 1).red();
    EXPECT_GT(middle, 60);
    EXPECT_LT(middle, 200);

    const Bitmap noise = noisePicture(16, 16);
    Bitmap copy(10, 10, blue);
    {
        Canvas canvas(copy);
        // Copies the 5 x 4 block at (8, 9) of the noise to (2, 3) without scaling. Its neighbours
        // (7, 3) and (2, 7) must keep the blue.
        canvas.copyRect(QRect(2, 3, 5, 4), noise, QRect(8, 9, 5, 4));
    }
    EXPECT_EQ(copy.image().copy(2, 3, 5, 4), noise.image().copy(8, 9, 5, 4));
    EXPECT_TRUE(pixelIs(copy.image(), 7, 3, blue));
    EXPECT_TRUE(pixelIs(copy.image(), 2, 7, blue));
}

TEST(Canvas, TextExtentGrowsWithBoldAndSize) {
    Bitmap picture(10, 10);
    Canvas canvas(picture);
    const QString text = QStringLiteral("Smärta vänster knä");
    canvas.font().size = 10;
    const QSize regular = canvas.textExtent(text);
    canvas.font().bold = true;
    const QSize bold = canvas.textExtent(text);
    canvas.font().size = 20;
    const QSize large = canvas.textExtent(text);
    EXPECT_GT(regular.width(), 50);
    EXPECT_GT(bold.width(), regular.width());
    EXPECT_GT(large.width(), bold.width() * 3 / 2);
    EXPECT_GT(large.height(), regular.height() * 3 / 2);
    // 10 points at 96 pixels per inch: a line about 13 pixels of em plus leading.
    EXPECT_GE(regular.height(), 13);
    EXPECT_LE(regular.height(), 20);
    // An empty string measures 0 wide.
    EXPECT_EQ(canvas.textWidth(QString()), 0);
}

TEST(Canvas, TextOutDrawsInsideItsExtentInTheFontColour) {
    Bitmap picture(120, 40);
    QSize extent;
    {
        Canvas canvas(picture);
        canvas.font().color = red;
        // Without antialiasing every text pixel is exactly red or white, which the exact sums
        // below need.
        canvas.font().antialias = false;
        extent = canvas.textExtent(QStringLiteral("Xy"));
        canvas.textOut(10, 8, QStringLiteral("Xy"));
        canvas.setBackgroundMode(qv::BackgroundMode::Opaque);
        canvas.setBackgroundColor(blue);
        canvas.textOut(60, 8, QStringLiteral("Xy"));
    }
    const QImage& image = picture.image();
    const QRect box(10, 8, extent.width(), extent.height());
    EXPECT_GT(qvtest::countPixels(image, box, red), 10);
    EXPECT_EQ(qvtest::countPixels(image, box, red) + qvtest::countPixels(image, box, white),
              box.width() * box.height());
    // All red in the left 60 columns lies inside the extent box, so the text stays within its
    // measured extent.
    EXPECT_EQ(qvtest::countPixels(image, QRect(0, 0, 60, 40), red),
              qvtest::countPixels(image, box, red));
    // Opaque text fills its whole cell.
    const QRect opaqueBox = box.translated(50, 0);
    EXPECT_EQ(qvtest::countPixels(image, opaqueBox, white), 0);
    EXPECT_GT(qvtest::countPixels(image, opaqueBox, blue), 10);
}

TEST(Canvas, DrawTextAlignsBreaksAndMeasures) {
    Bitmap picture(200, 100);
    Canvas canvas(picture);
    canvas.font().antialias = false;
    const QString words = QStringLiteral("ett två tre fyra fem sex sju");
    const int lineHeight = canvas.textHeight(words);
    const int oneLine = canvas.textWidth(words);

    QRect measured(5, 5, 0, 0);
    // With TextCalcRect, drawText only measures. It widens the rectangle to the text and returns
    // the height.
    EXPECT_EQ(canvas.drawText(measured, words, qv::TextCalcRect | qv::TextSingleLine), lineHeight);
    EXPECT_EQ(measured, QRect(5, 5, oneLine, lineHeight));

    QRect narrow(5, 5, oneLine / 3, 0);
    // A third of the one-line width forces at least 3 lines when breaking at words. The rectangle
    // gets the measured height, and its width stays within the limit.
    const int height = canvas.drawText(narrow, words, qv::TextCalcRect | qv::TextWordBreak);
    EXPECT_GE(height, 3 * lineHeight);
    EXPECT_EQ(narrow.height(), height);
    EXPECT_LE(narrow.width(), oneLine / 3);
    QRect twoLines(0, 0, 200, 0);
    // "\r\n" breaks the line when TextSingleLine is not given, which gives two line heights.
    EXPECT_EQ(canvas.drawText(twoLines, QStringLiteral("ett\r\ntvå"), qv::TextCalcRect),
              2 * lineHeight);
    // Measuring draws nothing.
    EXPECT_EQ(qvtest::countPixels(picture.image(), picture.image().rect(), white), 200 * 100);
}

TEST(Canvas, DrawTextPlacesLinesByTheAlignmentFlags) {
    struct Case {
        unsigned flags;
        QRect inkArea; // where all ink must lie inside the 200 x 60 rectangle at (0, 0)
    };
    const QString text = QStringLiteral("Höger");
    for (const Case& c :
         {Case{qv::TextLeft | qv::TextSingleLine, QRect(0, 0, 70, 25)},
          Case{qv::TextRight | qv::TextSingleLine, QRect(130, 0, 70, 25)},
          Case{qv::TextCenter | qv::TextVCenter | qv::TextSingleLine, QRect(65, 15, 70, 30)},
          Case{qv::TextRight | qv::TextBottom | qv::TextSingleLine, QRect(130, 35, 70, 25)}}) {
        Bitmap picture(200, 60);
        {
            Canvas canvas(picture);
            canvas.font().antialias = false;
            ASSERT_LT(canvas.textWidth(text), 70);
            QRect rect(0, 0, 200, 60);
            canvas.drawText(rect, text, c.flags);
        }
        const QImage& image = picture.image();
        const int ink = 200 * 60 - qvtest::countPixels(image, image.rect(), white);
        EXPECT_GT(ink, 20) << c.flags;
        // Ink inside inkArea equals its area minus its white pixels. Equality with the total ink
        // means no pixel outside the area is inked.
        EXPECT_EQ(200 * 60 - qvtest::countPixels(image, c.inkArea, white) -
                      (200 * 60 - c.inkArea.width() * c.inkArea.height()),
                  ink)
            << c.flags;
    }

    // Clipping keeps a long line inside its rectangle unless told otherwise.
    for (bool clip : {true, false}) {
        Bitmap picture(200, 30);
        {
            Canvas canvas(picture);
            QRect rect(0, 0, 30, 30);
            // With flags 0, the text is clipped to the 30-pixel-wide rectangle. TextNoClip lets
            // the long line spill into x ≥ 30.
            canvas.drawText(rect, QStringLiteral("Långt ord utan brytning"),
                            clip ? 0u : unsigned(qv::TextNoClip));
        }
        const int outside =
            30 * 170 - qvtest::countPixels(picture.image(), QRect(30, 0, 170, 30), white);
        EXPECT_EQ(outside == 0, clip);
    }
}

TEST(Canvas, WorksOnAWidgetAndOnPrinters) {
    // Painted by the widget's paintEvent, then grabbed.
    struct Surface : QWidget {
        // Drawn through a Canvas wrapped around the widget's own painter.
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            Canvas canvas(painter);
            canvas.brush().color = red;
            canvas.rectangle(5, 5, 25, 25);
        }
    } widget;
    widget.resize(40, 40);
    const QImage shot = widget.grab().toImage();
    EXPECT_TRUE(pixelIs(shot, 5, 5, black));
    EXPECT_TRUE(pixelIs(shot, 15, 15, red));
    // (25, 15) lies on the excluded right edge of the rectangle from 5 to 25.
    EXPECT_FALSE(pixelIs(shot, 25, 15, red));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdfPath = dir.filePath(QStringLiteral("canvas.pdf"));
    {
        QPdfWriter writer(pdfPath);
        Canvas canvas(&writer);
        ASSERT_TRUE(canvas.isActive());
        // Coordinates on the PDF are device pixels at 300 or more per inch, so the figures below
        // are sized for that resolution.
        EXPECT_GE(canvas.pixelsPerInch(), 300);
        canvas.brush() = {red, BrushStyle::Cross};
        canvas.polygon({{100, 100}, {2000, 300}, {900, 2500}}, qv::FillRule::Winding);
        canvas.textOut(200, 200, QStringLiteral("Utskrift"));
        canvas.stretchDraw(QRect(100, 3000, 800, 400), noisePicture(8, 4));
    }
    // The size checks show only that the files received content.
    EXPECT_GT(QFileInfo(pdfPath).size(), 500);

    const QString printPath = dir.filePath(QStringLiteral("printer.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printPath);
        Canvas canvas(&printer);
        ASSERT_TRUE(canvas.isActive());
        canvas.rectangle(100, 100, 1000, 1000);
    }
    EXPECT_GT(QFileInfo(printPath).size(), 300);
}

TEST(Canvas, BadGeometryNeitherCrashesNorDrawsNonsense) {
    Bitmap picture(30, 30);
    {
        Canvas canvas(picture);
        // Each of these is empty or degenerate: no points, one point, zero or negative width or
        // height, an empty bitmap, and a frame 0 pixels wide. The whole picture must stay white.
        canvas.polygon({});
        canvas.polygon({{5, 5}});
        canvas.polyline({{5, 5}});
        canvas.rectangle(10, 10, 10, 20);
        canvas.ellipse(QRect(10, 10, -5, 5));
        canvas.roundRect(3, 3, 3, 9, 4, 4);
        canvas.fillRect(QRect(4, 4, 0, 8));
        canvas.stretchDraw(QRect(0, 0, -4, 4), noisePicture(2, 2));
        canvas.draw(3, 3, Bitmap());
        canvas.frameRegion(qv::Region::fromRect(0, 0, 30, 30), 0, 0);
        QRect rect(5, 5, -10, -10);
        canvas.drawText(rect, QStringLiteral("x"), 0);
    }
    EXPECT_EQ(qvtest::countPixels(picture.image(), picture.image().rect(), white), 30 * 30);

    // Far-away figures still cover what they cover on the picture.
    {
        Canvas canvas(picture);
        canvas.pen().color = red;
        canvas.brush().color = blue;
        // Coordinates at the int limits must neither wrap nor be dropped. The picture still shows
        // the blue fill at (3, 3) and the red line across row 15.
        canvas.rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        canvas.polygon({{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {0, INT_MAX}});
        canvas.ellipse(-2000000000, -2000000000, 2000000000, 2000000000);
        canvas.moveTo(INT_MIN, 15);
        canvas.lineTo(INT_MAX, 15);
        canvas.textOut(INT_MAX, INT_MIN, QStringLiteral("x"));
        canvas.font().size = INT_MAX;
        // Even at the largest font size, the measured width stays positive.
        EXPECT_GT(canvas.textWidth(QStringLiteral("x")), 0);
    }
    EXPECT_TRUE(pixelIs(picture.image(), 3, 3, blue));
    EXPECT_TRUE(pixelIs(picture.image(), 20, 15, red));

    Bitmap none(0, 0);
    // A zero-size bitmap gives an inactive canvas, and drawing on it must not crash.
    Canvas inactive(none);
    EXPECT_FALSE(inactive.isActive());
    inactive.rectangle(0, 0, 5, 5);
    EXPECT_TRUE(Bitmap(-1, 5).isNull());
    // A negative size and a 100000 x 100000 size both give a null bitmap.
    EXPECT_TRUE(Bitmap(100000, 100000).isNull());
}

} // namespace

// A small page rendered to pictures at two zooms, printed with the scaling options and
// exported as PDF and SVG; all checked by pixels.
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExText.h"
#include "support/Pixels.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 100 x 60 mm: a blue 10 mm header with white text, a red-bordered box holding a filled green
// symbol, and a half-transparent red panel.
struct SmallPage {
    // note is kept so the tests can read the wrapped text's font height.
    TGExManager manager;
    TGExTextObject* note;
    // A 100 x 60 mm page whose main object is filled white; the header is docked to the top at 10
    // mm high, and every other child uses gaNone with bounds in millimetres.
    SmallPage() {
        manager.setPageSizeX(100);
        manager.setPageSizeY(60);
        auto* main = new TGExVisualObject(&manager);
        main->SetBoundsMM({0, 0, 100, 60});
        main->setBackGroundColor(clWhite);
        auto* header = new TGExTextObject(main);
        header->setMMHeight(10);
        header->setAlign(TGExVisualObject::gaTop);
        header->setBackGroundColor(clBlue);
        header->Font()->setColor(clWhite);
        header->Font()->setSize(14);
        header->setText({"Vikt"});
        header->setAlignHorz(TGExTextObject::taCenter);
        auto* box = new TGExVisualObject(main);
        box->setAlign(TGExVisualObject::gaNone);
        box->SetBoundsMM({10, 20, 40, 50});
        box->setBorderColor(clRed);
        box->setBorderSize(10); // 1 mm
        // expectPage finds green at (25, 35) and (25, 39.5) mm but white at (25, 41), so the
        // symbol is 10 mm high and placed 15, 15 mm from the box's corner at (10, 20).
        box->OnDraw = [](QObject*, TGExManager* m, TGExDrawEventType type) {
            if (type == deAfterDraw)
                m->GDrawer()->DrawPointSymbol(sbSmallCircle | sbFilled, clLime, clNone, 10, 15, 15);
        };
        auto* veil = new TGExVisualObject(main);
        veil->setAlign(TGExVisualObject::gaNone);
        veil->SetBoundsMM({60, 20, 90, 30});
        veil->setBackGroundColor(clRed);
        // A blend of 128 over the white page gives (255, 127, 127), as expectPage checks; with
        // blend mode 0 the panel stays pure red.
        veil->setBackGroundBlend(128);
        note = new TGExTextObject(main);
        note->setAlign(TGExVisualObject::gaNone);
        note->SetBoundsMM({60, 35, 90, 58});
        // Wrapping within the 30 mm wide box puts the 9 pt sentence on several lines, whose ink
        // the tests compare across zooms and targets.
        note->setWordBreak(true);
        note->Font()->setSize(9);
        note->setText({"Längd och vikt mäts vid varje besök på mottagningen"});
    }
};

QImage render(TGExManager& manager, int pxPerMM) {
    QImage image(100 * pxPerMM, 60 * pxPerMM, QImage::Format_RGB32);
    // Black marks any pixel the page leaves unpainted, telling it apart from the white page.
    image.fill(Qt::black);
    QPainter painter(&image);
    manager.Paint(painter, 0, QRegion(image.rect()), image.rect());
    return image;
}

// Ink (dark pixels) inside a millimetre rectangle, as a box in millimetres.
QRectF inkMM(const QImage& image, qreal pxPerMM, QRectF areaMM) {
    // The millimetre rectangle is truncated to pixels: at 4 px/mm, {60, 35, 30, 23} becomes x 240,
    // y 140, 120 x 92. Each dark pixel is united into box, which stays a null rectangle, giving a
    // zero box, when there is no ink.
    const QRect area(int(areaMM.left() * pxPerMM), int(areaMM.top() * pxPerMM),
                     int(areaMM.width() * pxPerMM), int(areaMM.height() * pxPerMM));
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    // Pixel counts are divided by pxPerMM, so one dark pixel is 0.25 mm wide at 4 px/mm.
    return QRectF(box.left() / pxPerMM, box.top() / pxPerMM, box.width() / pxPerMM,
                  box.height() / pxPerMM);
}

// s is pixels per millimetre and tolerance is passed to pixelIs; at s = 4 the border point (10.5,
// 35) mm is pixel (42, 140).
void expectPage(const QImage& image, qreal s, int tolerance = 0) {
    auto at = [&](qreal xmm, qreal ymm, QColor c) {
        return qvtest::pixelIs(image, int(xmm * s), int(ymm * s), c, tolerance);
    };
    EXPECT_TRUE(at(2, 2, Qt::blue));    // header background
    EXPECT_TRUE(at(50, 15, Qt::white)); // page
    EXPECT_TRUE(at(10.5, 35, Qt::red)); // 1 mm border, inside the box
    EXPECT_TRUE(at(12, 35, Qt::white)); // inside the border
    EXPECT_TRUE(at(25, 35, Qt::green)); // the symbol, 10 mm high around (25, 35)
    EXPECT_TRUE(at(25, 39.5, Qt::green));
    EXPECT_TRUE(at(25, 41, Qt::white));
    EXPECT_TRUE(at(75, 25, QColor(255, 127, 127))); // red at half opacity over white
}

// Failing images are saved for inspection only when a check has failed.
TEST(GExPage, RendersTheSamePageAtTwoZooms) {
    SmallPage page;
    const QImage small = render(page.manager, 4);
    const QImage large = render(page.manager, 10);
    expectPage(small, 4, 2);
    expectPage(large, 10, 2);
    if (HasFailure()) {
        qvtest::saveForInspection(small, "page-4px");
        qvtest::saveForInspection(large, "page-10px");
    }
    // The header text is centred and white on blue at both zooms.
    for (const auto& [image, s] : {std::pair{&small, 4}, std::pair{&large, 10}}) {
        // White text pixels must exist in the header's middle, 40 to 60 mm across and 1 to 9 mm
        // down, and none in its left 30 mm, so the text is centred, not left-aligned.
        const int white =
            qvtest::countPixels(*image, QRect(40 * s, 1 * s, 20 * s, 8 * s), Qt::white, 60);
        EXPECT_GT(white, 4 * s) << s;
        EXPECT_EQ(qvtest::countPixels(*image, QRect(0, 0, 30 * s, 10 * s), Qt::white, 60), 0);
    }
    // Word-wrapped text breaks into the same lines: the ink covers the same millimetres.
    const QRectF a = inkMM(small, 4, {60, 35, 30, 23});
    const QRectF b = inkMM(large, 10, {60, 35, 30, 23});
    // Ink taller than two font heights means the sentence wrapped; near-equal ink sizes at both
    // zooms mean the breaks fall at the same words.
    EXPECT_GT(a.height(), 2 * page.note->Font()->Height());
    EXPECT_NEAR(a.height(), b.height(), 0.8);
    EXPECT_NEAR(a.width(), b.width(), 1.0);
}

TEST(GExPage, TextSitsWhereItsAlignmentSays) {
    struct Case {
        TGExTextObject::TAlignment horz;
        TGExTextObject::TVertAlignment vert;
        QPointF centreMM; // expected middle of the ink, roughly
    } cases[] = {
        {TGExTextObject::taLeftJustify, TGExTextObject::taTop, {0, 0}},
        {TGExTextObject::taCenter, TGExTextObject::taMiddle, {50, 30}},
        {TGExTextObject::taRightJustify, TGExTextObject::taBottom, {100, 60}},
    };
    for (const Case& c : cases) {
        TGExManager manager;
        manager.setPageSizeX(100);
        manager.setPageSizeY(60);
        // The text fills the whole page with 5 mm margins, so it may only draw within 5 to 95 mm
        // across and 5 to 55 mm down.
        auto* text = new TGExTextObject(&manager);
        text->SetBoundsMM({0, 0, 100, 60});
        text->setMMDrawMarginLeft(5);
        text->setMMDrawMarginRight(5);
        text->setMMDrawMarginTop(5);
        text->setMMDrawMarginBottom(5);
        text->setBackGroundColor(clWhite);
        text->Font()->setSize(20);
        text->setText({"Vikt"});
        text->setAlignHorz(c.horz);
        text->setAlignVert(c.vert);
        const QImage image = render(manager, 4);
        const QRectF ink = inkMM(image, 4, {0, 0, 100, 60});
        // Inside the 5 mm margins, pushed to the side the alignment names.
        EXPECT_GE(ink.left(), 5 - 0.5);
        EXPECT_LE(ink.right(), 95 + 0.5);
        EXPECT_GE(ink.top(), 5 - 0.5);
        EXPECT_LE(ink.bottom(), 55 + 0.5);
        // Offset from the aligned place: the ink's left edge from the left margin, its centre from
        // the page centre at 50 mm, or its right edge from 95 mm.
        const qreal x = c.horz == TGExTextObject::taLeftJustify ? ink.left() - 5
                        : c.horz == TGExTextObject::taCenter    ? ink.center().x() - 50
                                                                : 95 - ink.right();
        EXPECT_NEAR(x, 0, 1.5) << c.horz;
        // The ink sits within the line box: near its edge, not at the far side.
        const qreal y = c.vert == TGExTextObject::taTop      ? ink.top() - 5
                        : c.vert == TGExTextObject::taMiddle ? ink.center().y() - 30
                                                             : 55 - ink.bottom();
        // The vertical tolerance is wider because the line box also holds space above and below
        // the glyphs.
        EXPECT_NEAR(y, 0, 3) << c.vert;
    }
}

TEST(GExPage, PaintKeepsProportionsAndCentres) {
    SmallPage page;
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // With flags 1 | 2 | 4 the page is scaled to the 400 pixel width at 4 px/mm, giving 240 rows,
    // and centred vertically: (400 - 240) / 2 = 80.
    page.manager.Paint(painter, 1 | 2 | 4, QRegion(image.rect()), image.rect());
    painter.end();
    // 400 x 240 pixels, centred vertically: rows 80 to 319.
    EXPECT_TRUE(qvtest::pixelIs(image, 200, 79, Qt::black));
    // Row 88 is 2 mm into the header: 80 + 2 * 4.
    EXPECT_TRUE(qvtest::pixelIs(image, 8, 88, Qt::blue));
    EXPECT_TRUE(qvtest::pixelIs(image, 200, 320, Qt::black));
    // Row 318 still lies on the page, where the white page shows below the children.
    EXPECT_TRUE(qvtest::pixelIs(image, 200, 318, Qt::white));
}

TEST(GExPage, PrintsFittedCentredAndWithPrinterPenWidths) {
    SmallPage page;
    QImage sheet(1754, 1240, QImage::Format_RGB32); // A4 landscape at 150 dpi
    // 5906 dots per metre is the resolution of a 150 dpi sheet, 150 / 0.0254.
    sheet.setDotsPerMeterX(5906);
    sheet.setDotsPerMeterY(5906);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    // Fitting the width gives 1754 / 100 = 17.54 px/mm, so the page is 60 * 17.54 = 1052 rows high
    // and centred from (1240 - 1052) / 2 = 94.
    page.manager.Print(painter, TGExManager::gpsFitToPage | TGExManager::gpsKeepProportion |
                                    TGExManager::gpsCenterH | TGExManager::gpsCenterV);
    painter.end();
    // 1754 x 1052 pixels from row 94: 17.54 pixels per millimetre.
    EXPECT_TRUE(qvtest::pixelIs(sheet, 100, 92, Qt::black));
    EXPECT_TRUE(qvtest::pixelIs(sheet, 10, 97, Qt::blue));
    // The page ends at row 94 + 1052 = 1146: row 1142 is white page, row 1147 is black sheet.
    EXPECT_TRUE(qvtest::pixelIs(sheet, 10, 1142, Qt::white));
    EXPECT_TRUE(qvtest::pixelIs(sheet, 10, 1147, Qt::black));
    // The 1 mm border is trunc(0.1 * 10 * 17.54) = 17 pixels wide.
    const int borderRow = 94 + int(35 * 17.54);
    EXPECT_EQ(qvtest::countPixels(sheet, QRect(int(10 * 17.54) - 2, borderRow, 24, 1), Qt::red),
              17);
    // Without fitting, the given rectangle is used as it is.
    QImage plain(200, 200, QImage::Format_RGB32);
    plain.fill(Qt::black);
    QPainter p2(&plain);
    // With flags 0 the 100 x 60 rectangle maps one millimetre to one pixel, so row 100 lies below
    // the page and stays black.
    page.manager.Print(p2, 0, QRect(0, 0, 100, 60));
    p2.end();
    EXPECT_TRUE(qvtest::pixelIs(plain, 2, 2, Qt::blue));
    EXPECT_TRUE(qvtest::pixelIs(plain, 50, 100, Qt::black));
}

TEST(GExPage, BlendModeZeroFillsPlainly) {
    SmallPage page;
    // The blend mode is shared drawer state, so it is restored right after rendering, before any
    // check runs.
    const int previous = TGCustomDrawer::BlendMode();
    TGCustomDrawer::SetBlendMode(0);
    const QImage image = render(page.manager, 4);
    TGCustomDrawer::SetBlendMode(previous);
    // With mode 0 the half-transparent panel fills as plain red, its blend ignored.
    EXPECT_TRUE(qvtest::pixelIs(image, 75 * 4, 25 * 4, Qt::red));
}

TEST(GExPage, ExportsPdfAndSvgThatShowThePage) {
    SmallPage page;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("page.pdf");
    const QString svg = dir.filePath("page.svg");
    // Both formats must be written, chosen by the file's extension; a path in a directory that
    // does not exist must fail.
    ASSERT_TRUE(page.manager.ExportMetafile(pdf));
    ASSERT_TRUE(page.manager.ExportMetafile(svg));
    EXPECT_FALSE(page.manager.ExportMetafile(dir.filePath("missing/dir/page.pdf")));

    // PDF: 100 x 60 mm, rasterised at 254 dpi = 10 pixels per millimetre.
    const QString rasteriser = QStandardPaths::findExecutable("pdftoppm");
    // Without pdftoppm on the search path this test fails rather than being skipped; -singlefile
    // names the output pdfpage.png.
    ASSERT_FALSE(rasteriser.isEmpty()) << "pdftoppm (poppler-utils) is needed";
    ASSERT_EQ(QProcess::execute(rasteriser,
                                {"-r", "254", "-png", "-singlefile", pdf, dir.filePath("pdfpage")}),
              0);
    const QImage fromPdf(dir.filePath("pdfpage.png"));
    ASSERT_FALSE(fromPdf.isNull());
    EXPECT_NEAR(fromPdf.width(), 1000, 2);
    EXPECT_NEAR(fromPdf.height(), 600, 2);
    // The wider tolerance allows for colour shifts from rasterising.
    expectPage(fromPdf.convertToFormat(QImage::Format_RGB32), 10, 8);

    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // A 1000 x 600 target gives the same 10 px/mm as the PDF raster.
    QImage fromSvg(1000, 600, QImage::Format_RGB32);
    fromSvg.fill(Qt::black);
    QPainter painter(&fromSvg);
    renderer.render(&painter);
    painter.end();
    expectPage(fromSvg, 10, 8);
    // The wrapped text breaks as it does on screen, on both vector targets.
    const QRectF screenInk = inkMM(render(page.manager, 10), 10, {60, 35, 30, 23});
    // The cast gives the initializer list a single element type.
    for (const QImage* vector : {&fromPdf, static_cast<const QImage*>(&fromSvg)}) {
        const QRectF ink =
            inkMM(vector->convertToFormat(QImage::Format_RGB32), 10, {60, 35, 30, 23});
        EXPECT_NEAR(ink.height(), screenInk.height(), 0.5);
        EXPECT_NEAR(ink.width(), screenInk.width(), 0.5);
    }
    if (HasFailure()) {
        qvtest::saveForInspection(fromPdf, "page-pdf");
        qvtest::saveForInspection(fromSvg, "page-svg");
    }
}

} // namespace

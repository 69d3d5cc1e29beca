// Printing and saving an image page: the header's layout and the composed size, the paper's
// orientation and the picture's place on it, JPEG and BMP files read back, formats that are
// refused, selection marks kept out, and a print into a PDF file checked by its pixels.
#include "drawtool/sheet/SheetFixture.h"

#include "drawtool/shell/uPagePrint.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Jpeg.h"
#include "platform/Printer.h"
#include "support/Pixels.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qvtest::countPixels;
using qvtest::pixelIs;

namespace {

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor white(255, 255, 255);
const QColor black(0, 0, 0);

const TPrintHeader header{QStringLiteral("19121212-1212 Tolvan Tolvansson"), QDate(2024, 5, 2)};

// The height of the header's text lines, as the header measures them.
int lineHeight() {
    qv::Bitmap bitmap(1, 1);
    qv::Canvas canvas(bitmap);
    canvas.font().name = QStringLiteral("Arial");
    return canvas.textHeight(QStringLiteral("Xy"));
}

// Pixels darker than mid grey in a rectangle: text and rules.
int inked(const QImage& image, const QRect& rect) {
    int count = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

TEST(PagePrint, HeaderHasThePatientLineDateAndOneLinePerRegistration) {
    const int L = lineHeight();
    for (int registrations : {0, 2}) {
        SCOPED_TRACE(registrations);
        SheetFixture page(300, 200);
        for (int i = 0; i < registrations; ++i)
            page.layer(101 + i);
        page.line(101, 0xFF0000FFu, {20, 100}, {280, 100});

        const auto composed = PagePrint::ComposePage(page.sheet, &header);
        ASSERT_TRUE(composed);
        const int used = 3 * L + 5 + registrations * L + L + 3;
        ASSERT_EQ(composed->size(), QSize(300, used + 200));

        // Rules across the full width at the top and below the last registration line.
        for (int x : {0, 150, 298}) {
            EXPECT_TRUE(pixelIs(*composed, x, 2, black, 40)) << x;
            EXPECT_TRUE(pixelIs(*composed, x, used - 3, black, 40)) << x;
        }
        // "Patient: " and the patient text on the first line, the date ending 5 pixels from
        // the right border.
        EXPECT_GT(inked(*composed, QRect(5, 5, 40, L)), 0);
        EXPECT_GT(inked(*composed, QRect(60, 5, 100, L)), 0);
        EXPECT_GT(inked(*composed, QRect(230, 5, 65, L)), 0);
        EXPECT_EQ(inked(*composed, QRect(296, 4, 4, L)), 0);
        // Nothing on the empty second line; "Registreringar:" on the third.
        EXPECT_EQ(inked(*composed, QRect(0, L + 5, 300, L)), 0);
        EXPECT_GT(inked(*composed, QRect(5, 2 * L + 5, 80, L)), 0);
        // Each registration: date and clinician at the left, the comment from x = 205.
        for (int i = 0; i < registrations; ++i) {
            const QRect row(0, 3 * L + 5 + i * L, 300, L);
            EXPECT_GT(inked(*composed, row.adjusted(5, 0, -200, 0)), 0) << i;
            EXPECT_GT(inked(*composed, row.adjusted(205, 0, 0, 0)), 0) << i;
            EXPECT_EQ(inked(*composed, QRect(180, row.top(), 24, L)), 0) << i;
        }
        // The page below the header, unchanged (the line shows only with its registration).
        EXPECT_TRUE(pixelIs(*composed, 150, used + 100, registrations ? blue : white));
        EXPECT_TRUE(pixelIs(*composed, 150, used + 150, white));
    }
}

TEST(PagePrint, WithoutHeaderTheComposedPageIsThePictureAsDisplayed) {
    SheetFixture page(320, 240);
    page.layer(101);
    TLayer* hidden = page.layer(102);
    page.line(101, 0xFFFF0000u, {20, 50}, {300, 50});
    page.line(102, 0xFF0000FFu, {20, 150}, {300, 150});
    page.sheet.SetLayerVisible(hidden, false);

    const auto composed = PagePrint::ComposePage(page.sheet, nullptr);
    ASSERT_TRUE(composed);
    EXPECT_EQ(composed->size(), QSize(320, 240));
    EXPECT_TRUE(pixelIs(*composed, 160, 50, red));
    EXPECT_TRUE(pixelIs(*composed, 160, 150, white)) << "hidden registration printed";
}

TEST(PagePrint, SelectionMarksNeverReachPrintOrFile) {
    SheetFixture page(300, 200);
    page.layer(101);
    TPainGraphic* line = page.line(101, 0xFFFF0000u, {40, 60}, {260, 140});
    ASSERT_TRUE(line && line->Selected);
    // Everything on the page that is neither background nor stroke is a mark.
    const auto marks = [](const QImage& image) {
        return image.width() * image.height() - countPixels(image, image.rect(), white, 8) -
               countPixels(image, image.rect(), red, 8);
    };
    ASSERT_GT(marks(page.sheet.Picture), 0) << "the selected line shows no marks to begin with";

    const auto composed = PagePrint::ComposePage(page.sheet, nullptr);
    ASSERT_TRUE(composed);
    EXPECT_EQ(marks(*composed), 0);
    EXPECT_GT(countPixels(*composed, composed->rect(), red, 8), 100);
}

TEST(PagePrint, OrientationFollowsThePictureShape) {
    struct Case {
        QSize picture;
        QPageLayout::Orientation expected;
    };
    for (const Case& c :
         {Case{{500, 400}, QPageLayout::Landscape}, Case{{400, 500}, QPageLayout::Portrait},
          Case{{400, 400}, QPageLayout::Portrait}})
        EXPECT_EQ(PagePrint::OrientationFor(c.picture), c.expected) << c.picture.width();
}

TEST(PagePrint, TargetTakesTenTwoAndEightyPercentAndStaysOnThePaper) {
    // Width 80 %, height by the picture's own shape.
    EXPECT_EQ(PagePrint::TargetRect({1000, 2000}, {500, 400}), QRect(100, 40, 800, 640));
    // A very tall picture is made smaller to fit below the top margin, keeping its shape.
    EXPECT_EQ(PagePrint::TargetRect({1000, 2000}, {100, 1000}), QRect(100, 40, 196, 1960));
    EXPECT_TRUE(PagePrint::TargetRect({1000, 2000}, {0, 0}).isEmpty());
}

class PageFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        page.layer(101);
        page.line(101, 0xFFFF0000u, {20, 60}, {220, 60});
        // A blue block, large enough to survive JPEG compression unchanged in its middle.
        page.line(101, 0xFF0000FFu, {60, 120}, {180, 120});
    }
    QTemporaryDir dir;
    SheetFixture page{240, 180};
};

TEST_F(PageFile, JpegIsWrittenAtQuality80AndReadsBackAsThePage) {
    for (const char* name : {"sida.jpg", "SIDA2.JPG"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(name);
        ASSERT_TRUE(PagePrint::SavePageTo(page.sheet, nullptr, path));
        EXPECT_TRUE(page.messages.isEmpty()) << page.messages.join("|").toStdString();

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes, qv::Jpeg::encode(page.sheet.Picture, 80));
        const QImage back = qv::Jpeg::decode(bytes);
        ASSERT_EQ(back.size(), QSize(240, 180));
        EXPECT_TRUE(pixelIs(back, 120, 60, red, 40));
        EXPECT_TRUE(pixelIs(back, 120, 120, blue, 40));
        EXPECT_TRUE(pixelIs(back, 120, 20, white, 12));
    }
}

TEST_F(PageFile, BmpIsAWindowsBitmapWithEveryPixelOfThePage) {
    const QString path = dir.filePath("sida.bmp");
    ASSERT_TRUE(PagePrint::SavePageTo(page.sheet, &header, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(2) == "BM");

    const QImage back(path, "BMP");
    const auto composed = PagePrint::ComposePage(page.sheet, &header);
    ASSERT_TRUE(composed);
    ASSERT_EQ(back.size(), composed->size());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32),
              composed->convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(back.height(), 180) << "the header is missing";
}

TEST_F(PageFile, OtherFormatsAndFailuresAreRefusedWithAMessageAndNoFile) {
    struct Case {
        const char* name;
        const char* message;
    };
    const QString formats = QStringLiteral(" Bilder kan bara sparas som JPEG (.jpg) eller Bitmap "
                                           "(.bmp).");
    for (const Case& c : {Case{"sida.gif", "format"}, Case{"sida.png", "format"},
                          Case{"sida", "format"}, Case{"saknas/sida.jpg", ""}}) {
        SCOPED_TRACE(c.name);
        page.messages.clear();
        const QString path = dir.filePath(c.name);
        EXPECT_FALSE(PagePrint::SavePageTo(page.sheet, nullptr, path));
        EXPECT_FALSE(QFile::exists(path));
        const QString expected = QStringLiteral("Kunde inte skapa bildfilen ") + path +
                                 QStringLiteral(".") + (*c.message ? formats : QString());
        EXPECT_EQ(page.messages, QStringList{expected});
    }
}

TEST_F(PageFile, FailedWriteLeavesAnEarlierFileAsItWas) {
    // A page without a picture cannot be composed; the file that was there stays.
    const QString path = dir.filePath("sida.bmp");
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("tidigare");
    }
    TPlainDrawToolState state;
    TPainSheetModel empty(state);
    EXPECT_FALSE(PagePrint::SavePageTo(empty, nullptr, path));
    EXPECT_EQ(page.messages, QStringList{"Kunde inte skapa bildfilen " + path + "."});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("tidigare"));
}

// Renders one page of a PDF at 30 dots per inch.
QImage renderPdfPage(const QString& pdf, int number, const QString& base) {
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {"-r", "30", "-f", QString::number(number), "-l", QString::number(number), "-png",
                   "-singlefile", pdf, base});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QImage(base + ".png");
}

// A page filled with one colour, so that the whole target rectangle shows it.
struct FilledPage : SheetFixture {
    FilledPage(int width, int height, QColor colour) : SheetFixture(width, height) {
        sheet.Background.fill(colour);
        sheet.Redraw();
    }
};

TEST(PagePrintPdf, AllPagesGoOnAfterAFailingPageEachTurnedByItsShape) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("utskrift.pdf");
    const QByteArray saved = qgetenv("QUORVIK_PRINT_PDF");
    qputenv("QUORVIK_PRINT_PDF", pdf.toUtf8());

    FilledPage wide(500, 400, blue);
    TPlainDrawToolState state;
    TPainSheetModel noPicture(state);
    FilledPage tall(400, 500, red);
    QStringList activated;
    int printed = 0;
    QPageLayout layout;
    {
        qv::Printer printer;
        ASSERT_TRUE(printer.printsToFile());
        printed = PagePrint::PrintPages(
            {&wide.sheet, &noPicture, &tall.sheet}, printer.device(), nullptr,
            [&](TPainSheetModel& page) { activated << QString::number(page.Picture.width()); });
        layout = printer.device().pageLayout();
    }
    if (saved.isNull())
        qunsetenv("QUORVIK_PRINT_PDF");
    else
        qputenv("QUORVIK_PRINT_PDF", saved);

    EXPECT_EQ(printed, 2);
    EXPECT_EQ(activated, (QStringList{"500", "0", "400"}));
    EXPECT_EQ(wide.messages + tall.messages, QStringList{"Kunde inte skapa bild för utskrift!"});

    struct Expected {
        int page;
        QPageLayout::Orientation orientation;
        QSize picture;
        QColor colour;
    };
    for (const Expected& e : {Expected{1, QPageLayout::Landscape, {500, 400}, blue},
                              Expected{2, QPageLayout::Portrait, {400, 500}, red}}) {
        SCOPED_TRACE(e.page);
        const QImage image = renderPdfPage(pdf, e.page, dir.filePath(QString::number(e.page)));
        ASSERT_FALSE(image.isNull()) << "pdftoppm could not render the page";
        EXPECT_EQ(image.width() > image.height(), e.orientation == QPageLayout::Landscape);

        // The target in the printable area, in fractions of the whole sheet.
        layout.setOrientation(e.orientation);
        const QRectF full = layout.fullRectPoints();
        const QRectF paint = layout.paintRectPoints();
        const double targetWidth = paint.width() * 0.8;
        const QRectF target(paint.left() + paint.width() * 0.1, paint.top() + paint.height() * 0.02,
                            targetWidth, targetWidth * e.picture.height() / e.picture.width());
        const auto at = [&](double x, double y) {
            return QPoint(int(x / full.width() * image.width()),
                          int(y / full.height() * image.height()));
        };
        const QPoint centre = at(target.center().x(), target.center().y());
        const QPoint inside = at(target.left() + 3 * 72 / 30.0, target.top() + 3 * 72 / 30.0);
        const QPoint leftMargin = at(target.left() - 3 * 72 / 30.0, target.center().y());
        const QPoint below = at(target.center().x(), target.bottom() + 3 * 72 / 30.0);
        EXPECT_TRUE(pixelIs(image, centre.x(), centre.y(), e.colour, 16));
        EXPECT_TRUE(pixelIs(image, inside.x(), inside.y(), e.colour, 16));
        EXPECT_TRUE(pixelIs(image, leftMargin.x(), leftMargin.y(), white, 16));
        EXPECT_TRUE(pixelIs(image, below.x(), below.y(), white, 16));
    }
    EXPECT_TRUE(renderPdfPage(pdf, 3, dir.filePath("3")).isNull()) << "a third page was printed";
}

} // namespace

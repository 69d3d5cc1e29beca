/*
 * Tests qv::Printer printing to PDF. The fixture points HOME and XDG_CONFIG_HOME at a temporary
 * folder and clears the print-to-PDF variable, and restores all three afterwards. Pages are
 * printed into the named PDF, rendered back with pdftoppm and checked pixel by pixel. Further
 * tests cover default-path numbering and the fallback to a PDF when no system printer exists.
 */
#include "platform/Printer.h"

#include "support/Pixels.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test has its own home folder, so default prints land in a throw-away Documents folder.
class PrinterGui : public ::testing::Test {
protected:
    // Each variable's presence and value are saved before it is changed, and TearDown restores
    // them. A failed ASSERT here skips the test body.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* name : {"QUORVIK_PRINT_PDF", "HOME", "XDG_CONFIG_HOME"})
            saved_.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qunsetenv("QUORVIK_PRINT_PDF");
        qputenv("HOME", dir_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(".config").toUtf8());
    }
    void TearDown() override {
        for (const Saved& s : saved_) {
            // A variable that was unset is removed again instead of being left empty.
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

    // wasSet tells an unset variable apart from one set to an empty value.
    struct Saved {
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    QTemporaryDir dir_;
    QList<Saved> saved_;
};

// Renders page `page` of a PDF at 20 dots per inch with pdftoppm.
QImage renderPdfPage(const QString& pdf, int page, const QString& outBase) {
    QProcess p;
    // Passing the same page to -f and -l renders just that page. -singlefile names the output
    // outBase.png with no page suffix.
    p.start("pdftoppm", {"-r", "20", "-f", QString::number(page), "-l", QString::number(page),
                         "-png", "-singlefile", pdf, outBase});
    // A start failure, a 30-second timeout or a non-zero exit all give a null image.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QImage(outBase + ".png");
}

TEST_F(PrinterGui, PrintsPagesIntoTheNamedPdfWithoutADialog) {
    const QString pdf = dir_.filePath("ut/utskrift.pdf"); // the folder is created
    qputenv("QUORVIK_PRINT_PDF", pdf.toUtf8());
    {
        // The printer's scope ends before the file is checked.
        qv::Printer printer;
        EXPECT_TRUE(printer.printsToFile());
        EXPECT_EQ(printer.pdfPath(), pdf);
        // When printing to a file, choose succeeds without a dialog, even with no parent.
        EXPECT_TRUE(printer.choose(nullptr)) << "no dialog when printing to a file";
        printer.setDocumentName("Test");
        printer.setOrientation(QPageLayout::Landscape);

        QPainter painter;
        ASSERT_TRUE(painter.begin(&printer.device()));
        // The viewport is the page in device pixels. Its size from page 1 is reused for page 2.
        const QRect page = painter.viewport();
        EXPECT_GT(page.width(), page.height()) << "landscape";
        // Page 1: the left half red; page 2: a blue bottom half.
        painter.fillRect(QRect(0, 0, page.width() / 2, page.height()), Qt::red);
        printer.device().newPage();
        painter.fillRect(QRect(0, page.height() / 2, page.width(), page.height() / 2), Qt::blue);
        ASSERT_TRUE(painter.end());
    }
    ASSERT_TRUE(QFile::exists(pdf));

    const QImage first = renderPdfPage(pdf, 1, dir_.filePath("p1"));
    ASSERT_FALSE(first.isNull()) << "pdftoppm could not render the file";
    EXPECT_GT(first.width(), first.height());
    // A4 landscape at 20 dpi is about 234 x 165 pixels.
    EXPECT_NEAR(first.width(), 234, 3);
    // Page 2 has the same size, so page 1's width and height are reused to place its samples.
    const int w = first.width(), h = first.height();
    EXPECT_TRUE(qvtest::pixelIs(first, w / 4, h / 2, QColor(Qt::red), 10));
    EXPECT_TRUE(qvtest::pixelIs(first, w * 3 / 4, h / 2, QColor(Qt::white), 10));

    const QImage second = renderPdfPage(pdf, 2, dir_.filePath("p2"));
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(qvtest::pixelIs(second, w / 2, h / 4, QColor(Qt::white), 10));
    EXPECT_TRUE(qvtest::pixelIs(second, w / 2, h * 3 / 4, QColor(Qt::blue), 10));
}

TEST_F(PrinterGui, DefaultPdfNeverOverwritesAnEarlierPrint) {
    const QString first = qv::Printer::defaultPdfPath();
    EXPECT_EQ(first, dir_.filePath("Documents/Quorvik-utskrift.pdf"));
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("Documents")));
    // With the plain name and " (2)" taken, the next free number is 3.
    for (const QString& taken : {first, dir_.filePath("Documents/Quorvik-utskrift (2).pdf")}) {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(qv::Printer::defaultPdfPath(), dir_.filePath("Documents/Quorvik-utskrift (3).pdf"));
}

TEST_F(PrinterGui, WithoutPrinterOrSettingItPrintsToTheDefaultPdf) {
    // Only a machine without a printer falls back to the default PDF.
    if (qv::Printer::hasSystemPrinter())
        GTEST_SKIP() << "this machine has a printer";
    qv::Printer printer;
    EXPECT_TRUE(printer.printsToFile());
    EXPECT_EQ(printer.pdfPath(), dir_.filePath("Documents/Quorvik-utskrift.pdf"));
    EXPECT_EQ(printer.device().outputFormat(), QPrinter::PdfFormat);
    EXPECT_TRUE(printer.choose(nullptr));
}

} // namespace

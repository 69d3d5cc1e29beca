// Ymra2000 started as the host starts it, on a copy of a sample patient: the window and its chart
// list, a chart number beyond the catalogue, printing with the print flag, Esc closing, and the
// INI file gone afterwards.
#include "support/E2e.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace qvtest;

namespace {

// The main window is found by this title, both in closeWithEscape and in the tests; messageTitle
// does the same for the message box.
const QString mainTitle = QStringLiteral("Tillväxt Zyl");
const QString messageTitle = QStringLiteral("Tillväxt Kesmo");

// Each instance runs the program on its own copy of the sample INI in a temporary directory, so
// checking that the file was deleted touches only the copy.
struct Ymra {
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir must stay declared before ini, whose
    // path is built from it.
    QString ini = dir.filePath("patient.ini");
    E2eApp app{"Ymra2000"};
    QString output;

    Ymra() {
        const QString sample = QDir::cleanPath(
            QStringLiteral(QV_FIXTURES_DIR "/../../../samples/growthchart/girl-term.ini"));
        EXPECT_TRUE(QFile::copy(sample, ini));
        // Set before start: the state lines the tests wait for ("charts: …", "selected: …",
        // "message: …") are read from the program's output with this variable set.
        app.setEnv("YMRA2000_REPORT_STATE", "1");
    }
    // Output is added to the member buffer on every pass, so a line that arrived in the same chunk
    // as an earlier awaited line is still found by a later call. Returns false once the deadline
    // passes or the process has stopped.
    bool waitForLine(const QString& line, int timeoutMs = 20000) {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            output += app.output();
            // Only whole lines match, so a line still missing its newline at the end of the buffer
            // is not found until the rest arrives.
            if (output.split('\n').contains(line))
                return true;
            // Checked after reading, so output printed just before the program exits is still
            // matched.
            if (deadline.hasExpired() || !app.running())
                return false;
            QThread::msleep(50);
        }
    }
    // Esc in the main window ends the program.
    void closeWithEscape() {
        const QString window = waitForWindow(mainTitle);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(activateWindow(window));
        ASSERT_TRUE(sendKeys(window, {"Escape"}));
        ASSERT_TRUE(app.waitForExit(10000));
        EXPECT_EQ(app.exitCode(), 0);
    }
};

} // namespace

// Chart 0 brings up the BVC list and chart 10 the school list. In both cases the first entry is
// selected, and the INI file is deleted only when the program closes.
TEST(YmraE2e, ShowsTheChartListAndClosesWithEscapeDeletingTheIni) {
    QV_REQUIRE_DISPLAY();
    const struct {
        const char* chart;
        const char* list;
    } cases[] = {
        {"0", "charts: 0-2 år|2-7 år|0-2 år, 2-7 år"},
        {"10", "charts: Längd och vikt 5-18 år|Tabell och BMI 5-18 år|Nomogram"},
    };
    for (const auto& c : cases) {
        Ymra ymra;
        ASSERT_TRUE(ymra.app.start({ymra.ini, c.chart}));
        EXPECT_TRUE(ymra.waitForLine(QString::fromUtf8(c.list))) << ymra.output.toStdString();
        EXPECT_TRUE(ymra.waitForLine("selected: 0")) << ymra.output.toStdString();
        EXPECT_TRUE(QFile::exists(ymra.ini));
        ymra.closeWithEscape();
        EXPECT_FALSE(QFile::exists(ymra.ini));
    }
}

TEST(YmraE2e, AChartBeyondTheCatalogueShowsTheMessageThenTheWindow) {
    QV_REQUIRE_DISPLAY();
    Ymra ymra;
    // Chart 13 has no entry. The program reports index -1 and still opens its window, with nothing
    // selected.
    ASSERT_TRUE(ymra.app.start({ymra.ini, "13"}));
    ASSERT_TRUE(ymra.waitForLine("message: List index out of bounds (-1)"))
        << ymra.output.toStdString();
    const QString box = waitForWindow(messageTitle);
    ASSERT_FALSE(box.isEmpty());
    ASSERT_TRUE(activateWindow(box));
    // Return dismisses the message box. The selection line is awaited only after that.
    ASSERT_TRUE(sendKeys(box, {"Return"}));
    EXPECT_TRUE(ymra.waitForLine("selected: -1")) << ymra.output.toStdString();
    ymra.closeWithEscape();
    EXPECT_FALSE(QFile::exists(ymra.ini));
}

TEST(YmraE2e, ThePrintFlagPrintsWithoutDialogAndEnds) {
    QV_REQUIRE_DISPLAY();
    Ymra ymra;
    const QString pdf = ymra.dir.filePath("utskrift.pdf");
    // The test reads the PDF from this path afterwards, so the print has to land here without any
    // dialog.
    ymra.app.setEnv("QUORVIK_PRINT_PDF", pdf);
    // The third argument "p" is the print flag. The program is expected to end on its own, so no
    // Esc is sent.
    ASSERT_TRUE(ymra.app.start({ymra.ini, "0", "p"}));
    ASSERT_TRUE(ymra.app.waitForExit(30000));
    EXPECT_EQ(ymra.app.exitCode(), 0) << ymra.app.output().toStdString();
    EXPECT_FALSE(QFile::exists(ymra.ini));
    // One page that a PDF reader renders.
    QString info;
    // Uses the poppler command-line tools, which must be on the path.
    ASSERT_EQ(runCommand("pdfinfo", {pdf}, &info), 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    // Chart 0 is the child health care page 0-2 years, printed with the child's data.
    QString text;
    ASSERT_EQ(runCommand("pdftotext", {pdf, "-"}, &text), 0) << text.toStdString();
    for (const char* expected : {"HUVUDOMFÅNG", "Födelseuppgifter", "Exempelsson", "Alva"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

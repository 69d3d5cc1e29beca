// The drawing tool as the host drives it: started on a document, drawn on with the mouse,
// closed by the toolbar, the menu or the host's clipboard request; the written document and
// the token the host reads are checked.
#include "support/E2e.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

using namespace qvtest;

namespace {

// The main window shows the patient; the save question has the program's caption.
const QString MainTitle = QStringLiteral("^Testperson$");
const QString QuestionTitle = QStringLiteral("^Quorvik Rita$");

// Lets the test's own events run for a moment between two looks at a state; never a wait
// for a result by itself.
void processEventsFor(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

// The tool started as the host starts it on a copy of the test patient's document.
class DrawTool {
public:
    DrawTool() : app(QStringLiteral("qvdraw2")) {
        app.setEnv(QStringLiteral("QVDRAW_REPORT_LAYOUT"), QStringLiteral("1"));
        app.setEnv(QStringLiteral("QVDRAW_REPORT_STATE"), QStringLiteral("1"));
        path = dir.filePath(QStringLiteral("patient.xml"));
        QFile::copy(QStringLiteral(QV_FIXTURES_DIR "/shell-patient.xml"), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        original = fileBytes();
    }
    ~DrawTool() {
        if (app.running())
            app.kill();
    }

    // Started, shown and its controls reported.
    bool start() {
        if (!app.start({path}))
            return false;
        window = waitForWindow(MainTitle);
        if (window.isEmpty())
            return false;
        const QRegularExpression line(
            QStringLiteral("^qvdraw2-widget (\\S+) (-?\\d+) (-?\\d+) (\\d+) (\\d+)$"),
            QRegularExpression::MultilineOption);
        // The layout is printed at once; its page line comes last of what the tests use.
        if (!waitForState(QRegularExpression(QStringLiteral("^qvdraw2-widget page0 "),
                                             QRegularExpression::MultilineOption)))
            return false;
        for (auto match = line.globalMatch(output); match.hasNext();) {
            const auto m = match.next();
            places[m.captured(1)] = QRect(m.captured(2).toInt(), m.captured(3).toInt(),
                                          m.captured(4).toInt(), m.captured(5).toInt());
        }
        return places.contains(QStringLiteral("page0"));
    }

    // Waits until the tool has printed a line matching the pattern since the last wait (the
    // state lines of QVDRAW_REPORT_STATE, the layout lines of QVDRAW_REPORT_LAYOUT); the
    // lines read stay in `output`.
    bool waitForState(const QRegularExpression& pattern, int timeoutMs = 10000) {
        QDeadlineTimer deadline(timeoutMs);
        while (true) {
            output += app.output();
            const auto found = pattern.match(output, seen);
            if (found.hasMatch()) {
                seen = int(found.capturedEnd());
                return true;
            }
            if (deadline.hasExpired())
                return false;
            processEventsFor(50);
        }
    }
    // Later waits look only at what the tool prints from now on.
    void skipOutput() {
        output += app.output();
        seen = int(output.size());
    }
    bool waitForState(const QString& line, int timeoutMs = 10000) {
        return waitForState(QRegularExpression(QStringLiteral("^qvdraw2-state ") +
                                                   QRegularExpression::escape(line) +
                                                   QLatin1Char('$'),
                                               QRegularExpression::MultilineOption),
                            timeoutMs);
    }

    bool click(const QString& control) {
        if (!places.contains(control)) {
            ADD_FAILURE() << "no control " << control.toStdString();
            return false;
        }
        const QPoint centre = places[control].center();
        return clickAt(window, centre.x(), centre.y());
    }
    // A path on the page given in picture coordinates; done when the page has taken the
    // release and holds `objects` objects.
    bool drawOnPage(const QList<QPoint>& points, int objects) {
        const QPoint corner = places[QStringLiteral("page0")].topLeft();
        QList<QPoint> path;
        for (const QPoint& p : points)
            path << corner + p;
        return dragInWindow(window, path) &&
               waitForState(QStringLiteral("released objects=%1").arg(objects));
    }
    // The fixture's page holds two strokes; each drawing adds one.
    void drawStroke() {
        ASSERT_TRUE(click(QStringLiteral("sbtnPen")));
        ASSERT_TRUE(waitForState(QStringLiteral("tool=2")));
        ASSERT_TRUE(drawOnPage({{60, 100}, {80, 110}, {100, 120}, {120, 130}, {140, 135}}, 3));
    }
    void drawRegion() {
        ASSERT_TRUE(click(QStringLiteral("sbtnRgn")));
        ASSERT_TRUE(waitForState(QStringLiteral("tool=7")));
        ASSERT_TRUE(drawOnPage({{200, 200}, {260, 200}, {260, 260}, {200, 260}, {200, 205}}, 4));
    }
    // "Arkiv" → "&Stäng", the last item of the menu.
    void closeFromMenu() {
        ASSERT_TRUE(click(QStringLiteral("menu-Arkiv")));
        // The open menu has the keyboard; focusing the window first would close it.
        ASSERT_EQ(runCommand("xdotool", {"key", "--delay", "100", "Up", "Return"}), 0);
    }
    // Draws, closes from the menu and answers the save question with a key.
    void drawCloseAndAnswer(const QString& key) {
        drawStroke();
        closeFromMenu();
        const QString question = waitForQuestion();
        ASSERT_FALSE(question.isEmpty());
        ASSERT_TRUE(sendKeys(question, {key}));
    }
    // The save question, a window of its own.
    QString waitForQuestion() {
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QString out;
            runCommand("xdotool", {"search", "--onlyvisible", "--name", QuestionTitle}, &out);
            for (const QString& id : out.split('\n', Qt::SkipEmptyParts)) {
                if (id.trimmed() != window)
                    return id.trimmed();
            }
            processEventsFor(100);
        }
        return {};
    }

    QByteArray fileBytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The token is on the clipboard once the tool has gone (held there by its keeper).
    QString tokenAfterExit() {
        EXPECT_TRUE(app.waitForExit(15000)) << app.output().toStdString();
        QDeadlineTimer deadline(5000);
        QString text = clipboardText();
        while (!text.startsWith(QStringLiteral("QVDRAW_")) && !deadline.hasExpired()) {
            processEventsFor(50);
            text = clipboardText();
        }
        return text;
    }

    E2eApp app;
    QTemporaryDir dir;
    QString path;
    QByteArray original;
    QString window;
    QString output;
    // How much of `output` the waits have read.
    int seen = 0;
    QHash<QString, QRect> places;
};

bool toolBuilt() {
    return QFileInfo(programPath(QStringLiteral("qvdraw2"))).isExecutable();
}

#define REQUIRE_TOOL()                                                                             \
    do {                                                                                           \
        QV_REQUIRE_DISPLAY();                                                                      \
        ASSERT_TRUE(toolBuilt());                                                                  \
        setClipboardText(QStringLiteral("test börjar"));                                           \
    } while (0)

TEST(DrawToolE2e, StrokeAndRegionSavedBySaveAndClose) {
    REQUIRE_TOOL();
    DrawTool tool;
    ASSERT_TRUE(tool.start()) << tool.app.output().toStdString();
    tool.drawStroke();
    tool.drawRegion();
    ASSERT_TRUE(tool.click(QStringLiteral("tbtnSaveAndClose")));
    EXPECT_EQ(tool.tokenAfterExit(), QStringLiteral("QVDRAW_CHANGED#"));
    const QByteArray saved = tool.fileBytes();
    EXPECT_EQ(saved.count("<Pen "), 3) << saved.toStdString();
    EXPECT_EQ(saved.count("<Rgn "), 1) << saved.toStdString();
    // New objects join the registration the tool selected: the unsigned one.
    EXPECT_TRUE(saved.contains("<Rgn PainID=\"102\" Typ=\"7\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("PatientID=\"402117\""));
}

TEST(DrawToolE2e, HostRequestForThisPatientSavesWithoutAsking) {
    REQUIRE_TOOL();
    DrawTool tool;
    ASSERT_TRUE(tool.start()) << tool.app.output().toStdString();
    tool.drawStroke();
    ASSERT_TRUE(setClipboardText(QStringLiteral("QVDRAW_QUIT#402117")));
    EXPECT_EQ(tool.tokenAfterExit(), QStringLiteral("QVDRAW_CHANGED#"));
    EXPECT_EQ(tool.fileBytes().count("<Pen "), 3);
}

TEST(DrawToolE2e, RequestForAnotherPatientIsIgnoredAndLookingWritesNothing) {
    REQUIRE_TOOL();
    DrawTool tool;
    ASSERT_TRUE(tool.start()) << tool.app.output().toStdString();
    // Three looks at the clipboard from here: at least two see the request.
    tool.skipOutput();
    ASSERT_TRUE(setClipboardText(QStringLiteral("QVDRAW_QUIT#999999")));
    for (int look = 0; look < 3; ++look)
        ASSERT_TRUE(tool.waitForState(QStringLiteral("polled")));
    ASSERT_TRUE(tool.app.running());
    EXPECT_EQ(clipboardText(), QStringLiteral("QVDRAW_QUIT#999999"));
    tool.closeFromMenu();
    EXPECT_EQ(tool.tokenAfterExit(), QStringLiteral("QVDRAW_NOCHANGE#"));
    EXPECT_EQ(tool.fileBytes(), tool.original);
}

TEST(DrawToolE2e, AnsweringNoWritesNothing) {
    REQUIRE_TOOL();
    DrawTool tool;
    ASSERT_TRUE(tool.start()) << tool.app.output().toStdString();
    tool.drawCloseAndAnswer(QStringLiteral("alt+n"));
    EXPECT_EQ(tool.tokenAfterExit(), QStringLiteral("QVDRAW_NOCHANGE#"));
    EXPECT_EQ(tool.fileBytes(), tool.original);
}

TEST(DrawToolE2e, AnsweringCancelKeepsTheToolOpenAndPolling) {
    REQUIRE_TOOL();
    DrawTool tool;
    ASSERT_TRUE(tool.start()) << tool.app.output().toStdString();
    tool.drawCloseAndAnswer(QStringLiteral("Escape"));
    ASSERT_TRUE(tool.waitForState(QStringLiteral("close refused")));
    ASSERT_TRUE(tool.app.running());
    EXPECT_EQ(tool.fileBytes(), tool.original);
    EXPECT_EQ(clipboardText(), QStringLiteral("test börjar"));
    // Still polling: the host's request ends it, with the drawing saved.
    ASSERT_TRUE(setClipboardText(QStringLiteral("QVDRAW_QUIT#402117")));
    EXPECT_EQ(tool.tokenAfterExit(), QStringLiteral("QVDRAW_CHANGED#"));
    EXPECT_EQ(tool.fileBytes().count("<Pen "), 3);
}

TEST(DrawToolE2e, WithoutArgumentTellsWhyAndEnds) {
    REQUIRE_TOOL();
    E2eApp app(QStringLiteral("qvdraw2"));
    ASSERT_TRUE(app.start({}));
    const QString box = waitForWindow(QStringLiteral("^QVdraw2 - Quorvik Ritmodul$"));
    ASSERT_FALSE(box.isEmpty());
    const QImage shot = screenshot(box);
    EXPECT_FALSE(shot.isNull());
    ASSERT_TRUE(sendKeys(box, {"Return"}));
    ASSERT_TRUE(app.waitForExit(10000));
    EXPECT_NE(app.exitCode(), 0);
    // No token: nothing was opened.
    EXPECT_EQ(clipboardText(), QStringLiteral("test börjar"));
}

TEST(DrawToolE2e, UnreadableDocumentEndsWithoutClaimingAChange) {
    REQUIRE_TOOL();
    DrawTool tool;
    {
        QFile file(tool.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<?xml version=\"1.0\"?><QVDraw><Images></QVDraw>");
    }
    const QByteArray before = tool.fileBytes();
    ASSERT_TRUE(tool.app.start({tool.path}));
    const QString box = waitForWindow(QStringLiteral("^Felmeddelande$"));
    ASSERT_FALSE(box.isEmpty()) << tool.app.output().toStdString();
    ASSERT_TRUE(sendKeys(box, {"Return"}));
    EXPECT_NE(tool.tokenAfterExit(), QStringLiteral("QVDRAW_CHANGED#"));
    EXPECT_NE(tool.app.exitCode(), 0);
    EXPECT_EQ(tool.fileBytes(), before);
}

} // namespace

/*
 * End-to-end tests that start the browser program on a display, serve pages from a loopback server
 * and judge it by the state lines it prints and by screenshots of its window. Browser wraps the
 * started process. It collects its output and keeps an offset past the last matched line, so
 * successive waits consume lines in order. settledWindow finds the window once it stops changing,
 * and pageShows polls screenshots until the middle shows a page colour. Recorder scripts and
 * desktop entries capture what the browser hands to other programs. Every test skips without a
 * display or the built program.
 */
#include "LoopbackServer.h"
#include "platform/Registry.h"
#include "support/E2e.h"
#include "support/Pixels.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

using namespace qvtest;

namespace {

// The window is found by this title, both when waiting for it and when counting visible windows.
const QString WindowTitle = QStringLiteral("Quorvik Webbläsare");
// These equal the backgrounds in Pages: #2050c0 is 32, 80, 192, and #30a040 below is 48, 160, 64.
const QColor FirstPageColour(32, 80, 192);
const QColor SecondPageColour(48, 160, 64);

// Each page is one colour from edge to edge; the first is a single link to the second.
const QHash<QString, QByteArray> Pages{
    {"/ett.html",
     "<!DOCTYPE html><html><head><title>Ett</title></head><body style='margin:0'>"
     "<a href='/tva.html' style='display:block;position:fixed;left:0;top:0;right:0;bottom:0;"
     "background:#2050c0'></a></body></html>"},
    {"/tva.html", "<!DOCTYPE html><html><head><title>Två</title></head>"
                  "<body style='margin:0;background:#30a040'></body></html>"},
    {"/nytt.html",
     "<!DOCTYPE html><html><head><title>Nytt</title></head><body style='margin:0'>"
     "<a href='/tva.html' target='_blank' style='display:block;position:fixed;left:0;top:0;"
     "right:0;bottom:0;background:#2050c0'></a></body></html>"},
    {"/hamta.html",
     "<!DOCTYPE html><html><head><title>Hämta</title></head><body style='margin:0'>"
     "<a href='/journal.txt' style='display:block;position:fixed;left:0;top:0;right:0;bottom:0;"
     "background:#2050c0'></a></body></html>"},
    {"/journal.txt", "rad 1\nrad 2\n"},
    {"/post.html",
     "<!DOCTYPE html><html><head><title>Post</title></head><body style='margin:0'>"
     "<a href='mailto:mottagning@example.se?subject=Remiss' style='display:block;position:fixed;"
     "left:0;top:0;right:0;bottom:0;background:#2050c0'></a></body></html>"},
    {"/langsam.html", "<!DOCTYPE html><html><body style='background:#30a040'></body></html>"},
};
// Only the slow page is delayed, which keeps the busy state on long enough to be seen and
// photographed.
const QHash<QString, int> Delays{{"/langsam.html", 5000}};

// Skips rather than fails when the program file is missing or not executable.
bool browserBuilt() {
    return QFileInfo(programPath("qvbrows")).isExecutable();
}

// The do-while(0) makes the macro a single statement. GTEST_SKIP returns from the function it is
// in, so the macro must be used directly in a test body.
#define REQUIRE_BROWSER()                                                                          \
    do {                                                                                           \
        QV_REQUIRE_DISPLAY();                                                                      \
        if (!browserBuilt())                                                                       \
            GTEST_SKIP() << "qvbrows is not built (no Qt WebEngine)";                              \
    } while (0)

// The browser started as the host starts it, telling its state on every change.
class Browser {
public:
    // Set in the constructor because the tests call app.start only afterwards, and the settings
    // must be in place before the process starts.
    Browser() {
        app.setEnv("QVBROWS_REPORT_STATE", "1");
        // No GPU on the test display.
        app.setEnv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }

    // Waits for a state line after those already seen; the text of the last one matched.
    bool waitForState(const QString& pattern, int timeoutMs = 20000) {
        return waitForLine("qvbrows-state " + pattern, timeoutMs);
    }
    // The same for the text of a page that finished loading, and a message of the status bar.
    bool waitForText(const QString& pattern, int timeoutMs = 20000) {
        return waitForLine("qvbrows-text " + pattern, timeoutMs);
    }
    bool waitForMessage(const QString& pattern, int timeoutMs = 20000) {
        return waitForLine("qvbrows-message " + pattern, timeoutMs);
    }

    bool waitForLine(const QString& pattern, int timeoutMs) {
        // Anchored with ^ and $ under MultilineOption, the pattern must match one whole line. It
        // is a regular expression, so callers must escape literal text, as state() does.
        const QRegularExpression expected("^" + pattern + "$", QRegularExpression::MultilineOption);
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // Adds whatever app.output() returns now to the collected text before searching it.
            output += app.output();
            // The search starts at seen, and a match moves seen to its end. A line can therefore
            // satisfy only one wait, and two waits for the same state need two lines.
            const QRegularExpressionMatch match = expected.match(output, seen);
            if (match.hasMatch()) {
                seen = match.capturedEnd();
                return true;
            }
            QThread::msleep(50);
        }
        // On timeout this records a failure that does not stop the test, shows only the unmatched
        // output and returns false, so callers wrap it in ASSERT.
        ADD_FAILURE() << "no state " << pattern.toStdString() << " in:\n"
                      << output.mid(seen).toStdString();
        return false;
    }

    E2eApp app{"qvbrows"};
    QString output;
    qsizetype seen = 0;
};

// Builds the pattern of an idle state line. The address is escaped because its dots and other
// signs would act as regex syntax. busy=0 means the load has finished.
QString state(const QString& address, int back, int forward) {
    return QStringLiteral("status=%1 back=%2 forward=%3 busy=0")
        .arg(QRegularExpression::escape(address))
        .arg(back)
        .arg(forward);
}

// The web view replaces the first native window of the browser right after it appears: wait
// until the same window has been there for a second.
QString settledWindow() {
    QString last;
    int seen = 0;
    QDeadlineTimer deadline(30000);
    // A reading counts only when it is non-empty and equal to the previous one. Returning needs
    // five equal readings in a row, about 250 ms apart. An empty window id is returned if 30 s
    // pass first.
    while (seen < 4 && !deadline.hasExpired()) {
        const QString now = waitForWindow(WindowTitle, 30000);
        seen = !now.isEmpty() && now == last ? seen + 1 : 0;
        last = now;
        QThread::msleep(250);
    }
    return seen >= 4 ? last : QString();
}

// The page fills the window below the cool bar and above the status bar: its middle must show
// the page's colour (painting may follow the end of loading by a moment).
::testing::AssertionResult pageShows(const QString& windowId, QColor colour, const char* name) {
    QImage shot;
    int matching = 0;
    QRect middle;
    QDeadlineTimer deadline(10000);
    do {
        shot = screenshot(windowId);
        if (shot.isNull())
            return ::testing::AssertionFailure() << "no screenshot";
        // The centre half of the width and the middle third of the height stay clear of the bars.
        // For an 800 x 600 shot this is (200, 200, 400, 200), or 80000 pixels.
        middle = QRect(shot.width() / 4, shot.height() / 3, shot.width() / 2, shot.height() / 3);
        matching = countPixels(shot, middle, colour, 8);
        // Needs at least 90 percent of the region in integer arithmetic: for 80000 pixels, 72000
        // matching.
        if (matching * 10 >= middle.width() * middle.height() * 9)
            return ::testing::AssertionSuccess();
        QThread::msleep(200);
    } while (!deadline.hasExpired());
    // The last shot is kept only when the deadline passes without a match.
    saveForInspection(shot, QStringLiteral("browser-%1").arg(name));
    return ::testing::AssertionFailure()
           << name << ": " << matching << " of " << middle.width() * middle.height() << " pixels";
}

// A stand-in program that writes each of its arguments on one line of a file.
QString writeRecorder(const QString& folder, const QString& name, const QString& record) {
    const QString path = QDir(folder).filePath(name);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // The script writes to a .tmp file and then renames it. waitForRecord returns as soon as the
    // record opens, so it never sees a half-written list.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                 record.toUtf8() + ".tmp'\nmv '" + record.toUtf8() + ".tmp' '" + record.toUtf8() +
                 "'\n");
    script.close();
    // Owner-executable, so that it can be run through PATH or an Exec line.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Returns the lines of the record once it can be opened, or an empty list after the timeout.
// SkipEmptyParts drops the piece after the final newline.
QStringList waitForRecord(const QString& record, int timeoutMs = 10000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QFile f(record);
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        QThread::msleep(100);
    }
    return {};
}

// Makes the recorder the desktop's program for web pages, seen only by this browser.
void makeDefaultBrowser(Browser& b, const QTemporaryDir& dir, const QString& program) {
    // The desktop entry goes under the folder that becomes XDG_DATA_HOME. In its Exec line, %u
    // passes the address as a single argument.
    QDir(dir.path()).mkpath("data/applications");
    QFile entry(dir.filePath("data/applications/testwebb.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Testwebb\nExec=" + program.toUtf8() +
                " %u\n");
    entry.close();
    // The mimeapps.list in the browser's config home maps both http and HTML to the entry.
    QFile list(QDir(b.app.configHome()).filePath("mimeapps.list"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Default Applications]\nx-scheme-handler/http=testwebb.desktop\n"
               "text/html=testwebb.desktop\n");
    list.close();
    // Set only for the browser process, so the test process keeps its own associations.
    b.app.setEnv("XDG_DATA_HOME", dir.filePath("data"));
}

// Hides the machine's own file associations from the browser.
void isolateDesktop(Browser& b, const QTemporaryDir& dir) {
    QDir(dir.path()).mkpath("empty");
    // All three point at an empty folder, so no desktop entries or associations from the machine
    // are found.
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"})
        b.app.setEnv(name, dir.filePath("empty"));
}

} // namespace

TEST(BrowserE2e, FollowsALinkAndGoesBackAndForward) {
    REQUIRE_BROWSER();
    LoopbackServer server(Pages);
    ASSERT_TRUE(server.startListening());
    const QString first = server.address("/ett.html");
    const QString second = server.address("/tva.html");

    Browser b;
    // Passes the address and the mode argument as the browser is started in every test.
    ASSERT_TRUE(b.app.start({first, "VISA"}));
    ASSERT_TRUE(b.waitForState(state(first, 0, 0)));
    const QString window = settledWindow();
    ASSERT_FALSE(window.isEmpty()) << b.app.output().toStdString();
    // EXPECT rather than ASSERT, so that a wrong colour is reported and navigation is still tried.
    EXPECT_TRUE(pageShows(window, FirstPageColour, "first"));

    // The link covers the whole first page.
    ASSERT_TRUE(activateWindow(window));
    const QImage shot = screenshot(window);
    // Clicks the centre of the window, which the full-page link covers.
    ASSERT_TRUE(clickAt(window, shot.width() / 2, shot.height() / 2));
    // After following the link there is one entry to go back to and none forward.
    ASSERT_TRUE(b.waitForState(state(second, 1, 0)));
    EXPECT_TRUE(pageShows(window, SecondPageColour, "after-link"));

    ASSERT_TRUE(sendKeys(window, {"alt+Left"}));
    ASSERT_TRUE(b.waitForState(state(first, 0, 1)));
    EXPECT_TRUE(pageShows(window, FirstPageColour, "after-back"));

    ASSERT_TRUE(sendKeys(window, {"alt+Right"}));
    ASSERT_TRUE(b.waitForState(state(second, 1, 0)));
    EXPECT_TRUE(pageShows(window, SecondPageColour, "after-forward"));

    // Forward is disabled at the end of the list: the key does nothing.
    ASSERT_TRUE(sendKeys(window, {"alt+Right", "alt+Left"}));
    ASSERT_TRUE(b.waitForState(state(first, 0, 1)));
    // Two requests come from the click and the first forward step. A third would mean the last
    // alt+Right loaded the page again.
    EXPECT_EQ(server.requestedPaths().count("/tva.html"), 2)
        << server.requestedPaths().join(' ').toStdString();
}

TEST(BrowserE2e, LinkAskingForANewWindowOpensInThisWindow) {
    REQUIRE_BROWSER();
    LoopbackServer server(Pages);
    ASSERT_TRUE(server.startListening());
    const QString start = server.address("/nytt.html");

    Browser b;
    ASSERT_TRUE(b.app.start({start, "VISA"}));
    ASSERT_TRUE(b.waitForState(state(start, 0, 0)));
    const QString window = settledWindow();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(pageShows(window, FirstPageColour, "new-window-start"));
    ASSERT_TRUE(activateWindow(window));
    // A point taken to lie inside the full-page link.
    ASSERT_TRUE(clickAt(window, 400, 300));
    ASSERT_TRUE(b.waitForState(state(server.address("/tva.html"), 1, 0)));
    EXPECT_TRUE(pageShows(window, SecondPageColour, "new-window-followed"));
    QString windows;
    // Counts visible windows with the title: a link asking for a new window must not have made a
    // second one.
    runCommand("xdotool", {"search", "--onlyvisible", "--name", WindowTitle}, &windows);
    EXPECT_EQ(windows.split('\n', Qt::SkipEmptyParts).size(), 1) << windows.toStdString();
}

TEST(BrowserE2e, DownloadAsksWhereToSaveAndKeepsThePage) {
    REQUIRE_BROWSER();
    LoopbackServer server(Pages);
    ASSERT_TRUE(server.startListening());
    const QString start = server.address("/hamta.html");
    QTemporaryDir dir;
    const QString target = dir.filePath("sparad.txt");

    Browser b;
    ASSERT_TRUE(b.app.start({start, "VISA"}));
    ASSERT_TRUE(b.waitForState(state(start, 0, 0)));
    const QString window = settledWindow();
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(pageShows(window, FirstPageColour, "download-start"));
    ASSERT_TRUE(activateWindow(window));
    ASSERT_TRUE(clickAt(window, 400, 300));

    // The save dialog is found by its own title.
    const QString dialog = waitForWindow("Spara hämtad fil", 15000);
    ASSERT_FALSE(dialog.isEmpty()) << b.output.toStdString();
    // The file name field has the focus with the offered name selected.
    ASSERT_TRUE(typeText(dialog, target));
    ASSERT_TRUE(sendKeys(dialog, {"Return"}));

    QDeadlineTimer deadline(15000);
    // Polls for up to 15 s, because the file appears some time after Return.
    while (!QFileInfo::exists(target) && !deadline.hasExpired())
        QThread::msleep(100);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << "nothing saved";
    EXPECT_EQ(saved.readAll(), QByteArray("rad 1\nrad 2\n"));
    // The file was no page: the window still shows where it was, with nothing to go back to.
    ASSERT_TRUE(b.waitForState(state(start, 0, 0)));
    EXPECT_TRUE(pageShows(window, FirstPageColour, "download-end"));
}

TEST(BrowserE2e, AnimationRunsOnlyWhileAPageLoads) {
    REQUIRE_BROWSER();
    LoopbackServer server(Pages, Delays);
    ASSERT_TRUE(server.startListening());
    const QString slow = server.address("/langsam.html");

    Browser b;
    ASSERT_TRUE(b.app.start({slow, "VISA"}));
    // Matches any address while busy, so it does not depend on how the address is shown during
    // loading. The screenshot below is taken in that busy time.
    ASSERT_TRUE(b.waitForState("status=\\S+ back=0 forward=0 busy=1"));
    const QString window = settledWindow();
    ASSERT_FALSE(window.isEmpty());
    const QImage loading = screenshot(window);
    ASSERT_FALSE(loading.isNull());
    ASSERT_TRUE(b.waitForState(state(slow, 0, 0)));

    // The panel sits at the right end of the cool bar; the animation's lit dot has its own blue.
    // The busy stop image has a yellow rim.
    const QRect panel(loading.width() - 140, 0, 140, 90);
    const QRect buttons(0, 0, loading.width() / 3, 90);
    const QColor litDot(31, 127, 208);
    const QColor rim(255, 212, 0);
    // The lit dot is matched with a tolerance of 12 and the rim with 40, as passed to countPixels.
    EXPECT_GT(countPixels(loading, panel, litDot, 12), 0);
    EXPECT_GT(countPixels(loading, buttons, rim, 40), 0);
    // The window repaints a moment after the state changed.
    QImage idle;
    QDeadlineTimer deadline(5000);
    // Retakes the screenshot until both colours are gone or 5 s pass, because repainting trails
    // the state change.
    do {
        idle = screenshot(window);
    } while (
        (countPixels(idle, panel, litDot, 12) > 0 || countPixels(idle, buttons, rim, 40) > 0) &&
        !deadline.hasExpired());
    // The same pixel regions are compared in both shots, so their sizes must agree.
    ASSERT_EQ(loading.size(), idle.size());
    EXPECT_EQ(countPixels(idle, panel, litDot, 12), 0);
    EXPECT_EQ(countPixels(idle, buttons, rim, 40), 0);
    // The shots are saved only when some check has failed.
    if (HasFailure()) {
        saveForInspection(loading, "browser-loading");
        saveForInspection(idle, "browser-idle");
    }
}

TEST(BrowserE2e, KeepsTheWindowPlaceInTheUserSettings) {
    REQUIRE_BROWSER();
    const struct {
        int left, top, width, height;
        bool keptInPlace;
    } cases[] = {
        {100, 60, 700, 500, true},
        {9000, 9000, 640, 480, false}, // a screen that is no longer there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Browser b;
        // Points the test's own config home at the browser's, so that qv::Registry here writes and
        // reads the same settings the browser uses. The old value is put back at the end of each
        // case.
        const QByteArray savedHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", b.app.configHome().toUtf8());
        qv::Registry settings("Software\\Quorvik\\QuorvikBrowser");
        settings.writeInteger("Left", c.left);
        settings.writeInteger("Top", c.top);
        settings.writeInteger("Width", c.width);
        settings.writeInteger("Height", c.height);

        // Starts with an empty address, so only the saved window place matters.
        ASSERT_TRUE(b.app.start({"", "VISA"}));
        const QString window = settledWindow();
        ASSERT_FALSE(window.isEmpty());
        QString geometry;
        runCommand("xdotool", {"getwindowgeometry", window}, &geometry);
        // Position and size are taken from the window-geometry report, across its lines.
        const QRegularExpressionMatch place =
            QRegularExpression("Position: (-?\\d+),(-?\\d+).*Geometry: (\\d+)x(\\d+)",
                               QRegularExpression::DotMatchesEverythingOption)
                .match(geometry);
        ASSERT_TRUE(place.hasMatch()) << geometry.toStdString();
        const QRect shown(place.captured(1).toInt(), place.captured(2).toInt(),
                          place.captured(3).toInt(), place.captured(4).toInt());
        EXPECT_EQ(shown.size(), QSize(c.width, c.height));
        if (c.keptInPlace) {
            EXPECT_EQ(shown.topLeft(), QPoint(c.left, c.top));
        } else {
            // A saved place off every screen must be moved fully inside the 1280 x 1024 area the
            // test assumes for its display.
            EXPECT_TRUE(QRect(0, 0, 1280, 1024).contains(shown)) << geometry.toStdString();
        }

        // Arkiv > Avsluta writes where the window was.
        ASSERT_TRUE(sendKeys(window, {"alt+a", "a"}));
        ASSERT_TRUE(b.app.waitForExit(15000));
        EXPECT_EQ(b.app.exitCode(), 0);
        // After exit the settings must hold where the window actually was.
        EXPECT_EQ(settings.integer("Left"), shown.left());
        EXPECT_EQ(settings.integer("Top"), shown.top());
        EXPECT_EQ(settings.integer("Width"), shown.width());
        EXPECT_EQ(settings.integer("Height"), shown.height());
        qputenv("XDG_CONFIG_HOME", savedHome);
    }
}

TEST(BrowserE2e, HelpFileOpensWithTheDesktopAndShowsNoWindow) {
    REQUIRE_BROWSER();
    QTemporaryDir dir;
    const QString help = dir.filePath("hjälp.html");
    // The help file only has to exist; it stays empty.
    QFile(help).open(QIODevice::WriteOnly);
    const QString opened = dir.filePath("opened.txt");
    const QString browsed = dir.filePath("browsed.txt");
    // Named xdg-open and put first on PATH below, so the browser's call to the desktop opener runs
    // this recorder.
    writeRecorder(dir.path(), "xdg-open", opened);
    const QString fakeBrowser = writeRecorder(dir.path(), "testwebb", browsed);

    { // the contents: the file goes to the desktop's opener
        Browser b;
        isolateDesktop(b, dir);
        b.app.setEnv("PATH", dir.path() + ":" + qEnvironmentVariable("PATH"));
        ASSERT_TRUE(b.app.start({"CONTENTS", "VUVO", help}));
        ASSERT_TRUE(b.app.waitForExit(15000));
        EXPECT_EQ(b.app.exitCode(), 0) << b.app.output().toStdString();
        EXPECT_EQ(waitForRecord(opened), QStringList{help});
        // A short wait is enough to confirm that no window ever appeared.
        EXPECT_TRUE(waitForWindow(WindowTitle, 500).isEmpty());
    }
    { // a topic: the web browser opens the file at the topic's anchor
        Browser b;
        makeDefaultBrowser(b, dir, fakeBrowser);
        // The topic number must reach the web browser as the URL fragment.
        ASSERT_TRUE(b.app.start({"42", "VUVO", help}));
        ASSERT_TRUE(b.app.waitForExit(15000));
        EXPECT_EQ(b.app.exitCode(), 0) << b.app.output().toStdString();
        const QStringList args = waitForRecord(browsed);
        ASSERT_EQ(args.size(), 1);
        EXPECT_EQ(QUrl(args[0]).toLocalFile(), help);
        EXPECT_EQ(QUrl(args[0]).fragment(), "42");
    }
    { // a missing help file fails without a window
        Browser b;
        ASSERT_TRUE(b.app.start({"CONTENTS", "VUVO", dir.filePath("saknas.html")}));
        ASSERT_TRUE(b.app.waitForExit(15000));
        EXPECT_NE(b.app.exitCode(), 0);
        // The failure must be told in the output, which has to contain the missing-file message.
        EXPECT_TRUE(b.app.output().contains("finns inte"));
    }
}

TEST(BrowserE2e, DefaultModeHandsTheAddressOverOrFallsBackToTheOwnWindow) {
    REQUIRE_BROWSER();
    QTemporaryDir dir;
    const QString record = dir.filePath("browsed.txt");
    const QString fakeBrowser = writeRecorder(dir.path(), "testwebb", record);
    // Spaces, ampersands and non-ASCII letters test that the address reaches the other program as
    // one intact argument.
    const QString address = "http://127.0.0.1:9/sida?a=1&b=två ord";

    {
        Browser b;
        makeDefaultBrowser(b, dir, fakeBrowser);
        ASSERT_TRUE(b.app.start({address, "DEFAULT"}));
        ASSERT_TRUE(b.app.waitForExit(15000));
        EXPECT_EQ(b.app.exitCode(), 0);
        const QStringList args = waitForRecord(record);
        ASSERT_EQ(args.size(), 1); // one argument, however many spaces and ampersands
        // Compared as QUrl, so that percent-encoding differences do not count.
        EXPECT_EQ(QUrl(args[0]), QUrl(address));
    }
    { // no program for web pages: the own window shows the address
        LoopbackServer server(Pages);
        ASSERT_TRUE(server.startListening());
        Browser b;
        // With the desktop isolated there is no program for http, so the browser falls back to its
        // own window.
        isolateDesktop(b, dir);
        ASSERT_TRUE(b.app.start({server.address("/tva.html"), "DEFAULT"}));
        ASSERT_TRUE(b.waitForState(state(server.address("/tva.html"), 0, 0)));
        const QString window = settledWindow();
        ASSERT_FALSE(window.isEmpty()) << b.app.output().toStdString();
        EXPECT_TRUE(pageShows(window, SecondPageColour, "default-fallback"));
    }
}

// A mail link opens the desktop's mail program; the window stays on its page with nothing to go
// back to. Without a mail program the status bar says so.
TEST(BrowserE2e, MailLinkGoesToTheDesktopAndLeavesTheHistoryAlone) {
    REQUIRE_BROWSER();
    LoopbackServer server(Pages);
    ASSERT_TRUE(server.startListening());
    const QString start = server.address("/post.html");
    const QString mail = "mailto:mottagning@example.se?subject=Remiss";
    QTemporaryDir dir;
    const QString record = dir.filePath("opened.txt");
    const QString opener = writeRecorder(dir.path(), "xdg-open", record);

    for (const bool hasMailProgram : {true, false}) {
        SCOPED_TRACE(hasMailProgram ? "with a mail program" : "without one");
        // Removes the record from the previous pass, so the case without a mail program does not
        // see it.
        QFile::remove(record);
        Browser b;
        isolateDesktop(b, dir);
        if (hasMailProgram) {
            QDir(dir.path()).mkpath("post/applications");
            QFile entry(dir.filePath("post/applications/testpost.desktop"));
            ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
            entry.write("[Desktop Entry]\nType=Application\nName=Testpost\nExec=" +
                        opener.toUtf8() + " %u\n");
            entry.close();
            QFile list(QDir(b.app.configHome()).filePath("mimeapps.list"));
            ASSERT_TRUE(list.open(QIODevice::WriteOnly));
            list.write("[Default Applications]\nx-scheme-handler/mailto=testpost.desktop\n");
            list.close();
            b.app.setEnv("XDG_DATA_HOME", dir.filePath("post"));
        }
        // Both cases put the recorder first on PATH, so any direct use of xdg-open is recorded.
        b.app.setEnv("PATH", dir.path() + ":" + qEnvironmentVariable("PATH"));
        ASSERT_TRUE(b.app.start({start, "VISA"}));
        ASSERT_TRUE(b.waitForState(state(start, 0, 0)));
        const QString window = settledWindow();
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(pageShows(window, FirstPageColour, "mail-start"));
        ASSERT_TRUE(activateWindow(window));
        ASSERT_TRUE(clickAt(window, 400, 300));

        // The position after the start state; the later check looks only at output from here on.
        const qsizetype afterStart = b.seen;
        // These are regular expressions; the first escapes its final dot.
        const QString said = hasMailProgram ? "öppnas i datorns program för sådana adresser\\."
                                            : "kunde inte öppnas: datorn har inget program .*";
        EXPECT_TRUE(b.waitForMessage(QRegularExpression::escape(mail) + " " + said));
        if (hasMailProgram)
            EXPECT_EQ(waitForRecord(record), QStringList{mail});
        else
            EXPECT_FALSE(QFileInfo::exists(record));
        // No navigation was recorded: the engine may flag a load for a moment, but every state
        // since the page's own shows its address with nothing to go back or forward to.
        const QRegularExpression otherState("^qvbrows-state (?!" + state(start, 0, 0).chopped(1) +
                                                "[01]$)",
                                            QRegularExpression::MultilineOption);
        EXPECT_FALSE(otherState.match(b.output, afterStart).hasMatch()) << b.output.toStdString();
        EXPECT_TRUE(pageShows(window, FirstPageColour, "mail-after"));
    }
}

// The engine's own pages follow the program's language, not the system's.
TEST(BrowserE2e, EnginePagesAreSwedishOnAnEnglishSystem) {
    REQUIRE_BROWSER();
    quint16 closedPort = 0;
    {
        // The probe takes a free local port and releases it when the block ends, so connecting to
        // that port is refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort);
    Browser b;
    // Every locale variable says English, so a Swedish error page can come only from the program's
    // own language setting.
    for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES"})
        b.app.setEnv(name, "en_US.UTF-8");
    b.app.setEnv("LANGUAGE", "en_US:en");
    ASSERT_TRUE(b.app.start({refused, "VISA"}));
    // The error page is in Swedish; its English counterpart is "This site can't be reached".
    EXPECT_TRUE(b.waitForText(".*Webbplatsen .*127\\.0\\.0\\.1.*"));
    // Checks that no English wording appears anywhere in the output.
    EXPECT_FALSE(b.output.contains("reached")) << b.output.toStdString();
}

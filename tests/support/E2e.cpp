/*
 * Drives the programs under test and the X display for end-to-end tests by running outside tools
 * (xdpyinfo, xdotool, xclip, import) through runCommand, which waits for each tool to finish and
 * turns a failed start, a timeout or a crash into -1. Every child process, whether a one-shot tool
 * or an E2eApp, gets the test's environment without QT_QPA_PLATFORM, so it draws on the real
 * display and not on the offscreen platform of the test process. An E2eApp owns one QProcess and a
 * temporary settings folder, and setEnv must be called before start. The window helpers poll
 * xdotool every 100 ms until a deadline.
 */
#include "support/E2e.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace qvtest {

QString binDir() {
    return QStringLiteral(QV_BIN_DIR);
}

QString programPath(const QString& name) {
    return binDir() + "/" + name;
}

bool hasDisplay() {
    const QByteArray display = qgetenv("DISPLAY");
    // An unset or empty DISPLAY counts as no display without starting any process; otherwise
    // xdpyinfo must connect and exit with 0 within 5 seconds.
    if (display.isEmpty())
        return false;
    return runCommand("xdpyinfo", {}, nullptr, 5000) == 0;
}

static QProcessEnvironment displayEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM"); // the test process itself runs offscreen
    return env;
}

int runCommand(const QString& program, const QStringList& args, QString* output, int timeoutMs,
               const QByteArray& input) {
    QProcess p;
    p.setProcessEnvironment(displayEnvironment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // A program that cannot start, for example because it is not installed, gives -1 after at most
    // 5 seconds, the same value as a timeout.
    if (!p.waitForStarted(5000))
        return -1;
    // A null input leaves stdin alone. Any non-null array, even an empty one, is written and stdin
    // is then closed, so a reader such as xclip or base64 sees end of file.
    if (!input.isNull()) {
        p.write(input);
        p.closeWriteChannel();
    }
    // On timeout the child is killed and reaped, for up to one more second, so it does not outlive
    // the call; its output is then dropped.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return -1;
    }
    // Output is read only after the child has finished, and with merged channels it holds stdout
    // and stderr together.
    if (output)
        *output = QString::fromUtf8(p.readAll());
    // A crash gives -1 whatever exitCode holds, so callers only have to test for 0.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Each instance sets a fresh temporary folder as XDG_CONFIG_HOME, so settings written in one test
// are not seen in another; configDir_ is declared before env_ and already exists here.
E2eApp::E2eApp(const QString& program) : program_(program), env_(displayEnvironment()) {
    env_.insert("XDG_CONFIG_HOME", configDir_.path());
    process_.setProcessChannelMode(QProcess::MergedChannels);
}

// Killing the program here keeps a failed test from leaving it running.
E2eApp::~E2eApp() {
    kill();
}

void E2eApp::setEnv(const QString& name, const QString& value) {
    env_.insert(name, value);
}

// The environment is copied in at this point, so a setEnv after start only affects a later start.
// Returns false if the program has not started within 10 seconds.
bool E2eApp::start(const QStringList& args) {
    process_.setProcessEnvironment(env_);
    process_.start(programPath(program_), args);
    return process_.waitForStarted(10000);
}

// A process that has already exited, or was never started, counts as finished at once.
bool E2eApp::waitForExit(int timeoutMs) {
    if (process_.state() == QProcess::NotRunning)
        return true;
    return process_.waitForFinished(timeoutMs);
}

bool E2eApp::running() const {
    return process_.state() != QProcess::NotRunning;
}

int E2eApp::exitCode() const {
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

// Returns what has collected since the previous call, so each call gives only new output.
QString E2eApp::output() {
    return QString::fromUtf8(process_.readAll());
}

void E2eApp::kill() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

// xdotool exits with non-zero when nothing matches, so a miss just sleeps 100 ms and searches
// again. When several windows match, the last id listed is returned. One search can take up to 5
// seconds, so the call can run past timeoutMs by that much.
QString waitForWindow(const QString& titleRegex, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QString out;
        if (runCommand("xdotool", {"search", "--onlyvisible", "--name", titleRegex}, &out, 5000) ==
            0) {
            const QStringList ids = out.split('\n', Qt::SkipEmptyParts);
            if (!ids.isEmpty())
                return ids.last().trimmed();
        }
        QThread::msleep(100);
    }
    return {};
}

// The exit code is ignored here and only empty output means gone, so a search that prints an error
// keeps the loop waiting.
bool waitForWindowGone(const QString& titleRegex, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QString out;
        runCommand("xdotool", {"search", "--onlyvisible", "--name", titleRegex}, &out, 5000);
        if (out.trimmed().isEmpty())
            return true;
        QThread::msleep(100);
    }
    return false;
}

QString clipboardText() {
    QString out;
    // If xclip fails, the result is empty and none of its merged error text is returned.
    if (runCommand("xclip", {"-selection", "clipboard", "-o"}, &out, 5000) != 0)
        return {};
    return out;
}

bool setClipboardText(const QString& text) {
    // xclip forks and keeps owning the selection until another client takes it.
    return runCommand("xclip", {"-selection", "clipboard", "-i"}, nullptr, 5000, text.toUtf8()) ==
           0;
}

bool activateWindow(const QString& windowId) {
    // The test display has no window manager: raise the window and give it the focus directly.
    runCommand("xdotool", {"windowraise", windowId});
    // Only the focus step decides the result, and --sync waits until the window really has the
    // focus.
    return runCommand("xdotool", {"windowfocus", "--sync", windowId}) == 0;
}

bool sendKeys(const QString& windowId, const QStringList& keys) {
    activateWindow(windowId);
    // Each entry of keys is a separate argument, so {"ctrl+s", "Return"} sends two presses 50 ms
    // apart. --clearmodifiers releases modifiers that are held at that moment.
    return runCommand("xdotool", QStringList{"key", "--clearmodifiers", "--delay", "50"} + keys) ==
           0;
}

bool typeText(const QString& windowId, const QString& text) {
    activateWindow(windowId);
    return runCommand("xdotool", {"type", "--delay", "30", text}) == 0;
}

bool clickAt(const QString& windowId, int x, int y, int button) {
    return runCommand("xdotool", {"mousemove", "--window", windowId, QString::number(x),
                                  QString::number(y), "click", QString::number(button)}) == 0;
}

// An empty path gives false without running anything. For the path (10,10), (20,10), (30,10), one
// xdotool call moves to (10,10), presses, moves to (20,10), sleeps 30 ms, moves to (30,10), sleeps
// 30 ms and releases. One call keeps the button held between moves, and the 20 s timeout allows
// for long paths.
bool dragInWindow(const QString& windowId, const QList<QPoint>& path, int button) {
    if (path.isEmpty())
        return false;
    QStringList args{"mousemove",
                     "--window",
                     windowId,
                     QString::number(path.first().x()),
                     QString::number(path.first().y()),
                     "mousedown",
                     QString::number(button)};
    for (const QPoint& p : path.mid(1))
        args << "mousemove"
             << "--window" << windowId << QString::number(p.x()) << QString::number(p.y())
             << "sleep"
             << "0.03";
    args << "mouseup" << QString::number(button);
    return runCommand("xdotool", args, nullptr, 20000) == 0;
}

QImage screenshot(const QString& windowId) {
    QString out;
    // The process id in the file name keeps test executables running side by side from overwriting
    // each other's shot.
    const QString file = QDir::tempPath() + "/qv-shot-" +
                         QString::number(QCoreApplication::applicationPid()) + ".png";
    const QString target = windowId.isEmpty() ? QStringLiteral("root") : windowId;
    if (runCommand("import", {"-window", target, file}, &out, 15000) != 0)
        return {};
    QImage image(file);
    QFile::remove(file);
    // Converting to ARGB32 gives the pixel checks one format whatever import wrote; a failed
    // import has already returned a null image.
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace qvtest

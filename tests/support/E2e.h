#pragma once
// Helpers for end-to-end tests: start a program of the suite on the X display that scripts/test
// provides, play the host through the X clipboard, and use keyboard and mouse through xdotool.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qvtest {

// The program folder of the build and the fixtures folder of the test's source folder.
QString binDir();
QString programPath(const QString& name);

// True when an X display answers; e2e tests skip (and say so) without one.
bool hasDisplay();
#define QV_REQUIRE_DISPLAY()                                                                       \
    do {                                                                                           \
        if (!qvtest::hasDisplay())                                                                 \
            GTEST_SKIP() << "no X display; scripts/test starts one";                               \
    } while (0)

// Runs a command to completion; returns its exit code (-1 when it could not start or timed out).
int runCommand(const QString& program, const QStringList& args, QString* output = nullptr,
               int timeoutMs = 10000, const QByteArray& input = {});

// A program of the suite started as the host would start it, with its own empty per-user
// settings folder (XDG_CONFIG_HOME) and the real display.
class E2eApp {
public:
    explicit E2eApp(const QString& program);
    ~E2eApp();

    QString configHome() const { return configDir_.path(); }
    void setEnv(const QString& name, const QString& value);
    bool start(const QStringList& args);
    bool waitForExit(int timeoutMs = 10000);
    bool running() const;
    int exitCode() const;
    QString output(); // stdout and stderr so far
    void kill();

private:
    QString program_;
    QTemporaryDir configDir_;
    QProcess process_;
    QProcessEnvironment env_;
};

// Waits until a visible window whose title matches the regular expression exists; returns its
// X window id, or an empty string on timeout.
QString waitForWindow(const QString& titleRegex, int timeoutMs = 15000);
bool waitForWindowGone(const QString& titleRegex, int timeoutMs = 10000);

// The X clipboard (the CLIPBOARD selection), as the host reads and writes it.
QString clipboardText();
bool setClipboardText(const QString& text);

// Keyboard and mouse through xdotool. Keys use xdotool's names ("Return", "ctrl+s", "Escape").
bool activateWindow(const QString& windowId);
bool sendKeys(const QString& windowId, const QStringList& keys);
bool typeText(const QString& windowId, const QString& text);
bool clickAt(const QString& windowId, int x, int y, int button = 1); // window coordinates
bool dragInWindow(const QString& windowId, const QList<QPoint>& path, int button = 1);

// A screenshot of one window (or the whole screen for an empty id).
QImage screenshot(const QString& windowId = {});

} // namespace qvtest

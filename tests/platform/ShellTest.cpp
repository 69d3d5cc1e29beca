/*
 * Tests a helper that starts programs detached, opens files and addresses with the desktop's
 * default opener, and finds default programs from freedesktop association and desktop-entry files.
 * A recorder program, given an output file as its first argument, stores the arguments it receives
 * so they can be compared. Other tests put a recording script named xdg-open ahead of the real one
 * on PATH, or point all XDG folders into a temporary directory with hand-written association
 * files.
 */
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString recorder = QStringLiteral(QV_TEST_PROGRAMS_DIR "/qvtest-argument-recorder");

// Waits for the recorder's output file and splits it at its NUL separators.
QStringList recordedArguments(const QString& file) {
    // The detached program runs on its own schedule, so the output is polled every 50 ms for up to
    // ten seconds.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QFile f(file);
        if (f.exists()) {
            // A file that exists but cannot be opened yet is tried again on the next round.
            if (f.open(QIODevice::ReadOnly)) {
                QStringList args;
                const QByteArray bytes = f.readAll();
                for (const QByteArray& arg : bytes.split('\0'))
                    args << QString::fromUtf8(arg);
                // Each argument ends with a NUL, so splitting leaves one empty piece at the end.
                // For example "a\0\0" splits into "a", "", "", and dropping the last piece keeps
                // the real empty argument.
                args.removeLast(); // after the last separator
                return args;
            }
        }
        QThread::msleep(50);
    }
    // This placeholder never equals the expected list, so a timeout fails the comparison instead
    // of waiting forever.
    return {"<no output>"};
}

TEST(Shell, ProgramFolderIsTheExecutablesFolder) {
    EXPECT_EQ(QDir(qv::Shell::programFolder()).canonicalPath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
}

TEST(Shell, ArgumentsArriveUnchanged) {
    QTemporaryDir dir;
    const QString out = dir.filePath("args");
    // The list holds shell metacharacters, spaces, quotes, an empty string and an option-like
    // "-n". Any shell interpretation would change the recorded list or create the "injected" file.
    const QStringList args{"http://exempel.se/sida?a=1&b=2",
                           "med mellanslag",
                           "; touch " + dir.filePath("injected"),
                           "$(touch " + dir.filePath("injected") + ")",
                           "`id` | cat > x",
                           "'enkla' \"dubbla\" \\ * ?",
                           "åäö",
                           "",
                           "-n"};
    QString error;
    ASSERT_TRUE(qv::Shell::startDetached(recorder, QStringList{out} + args, &error))
        << error.toStdString();
    EXPECT_EQ(recordedArguments(out), args);
    EXPECT_FALSE(QFile::exists(dir.filePath("injected"))) << "nothing went through a shell";
}

TEST(Shell, MissingProgramsAndFilesAreErrorsNotLaunches) {
    QTemporaryDir dir;
    QString error;
    // The error for a missing absolute path names that path.
    EXPECT_FALSE(qv::Shell::startDetached(dir.filePath("finns-inte"), {}, &error));
    EXPECT_TRUE(error.contains("finns-inte")) << error.toStdString();

    error.clear();
    // A bare name found nowhere on PATH fails with a message.
    EXPECT_FALSE(qv::Shell::startDetached("qvtest-no-such-program-anywhere", {}, &error));
    EXPECT_FALSE(error.isEmpty());

    const QString notExecutable = dir.filePath("data.txt");
    QFile f(notExecutable);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An existing file without execute permission is not started.
    EXPECT_FALSE(qv::Shell::startDetached(notExecutable, {}, &error));

    // A missing absolute file, a file URL to a missing file, a relative path that does not exist,
    // and an empty string are each refused before any opener runs.
    for (const QString& missing :
         {dir.filePath("ritman.pdf"), QUrl::fromLocalFile(dir.filePath("x.htm")).toString(),
          QString("relativ/ritman.pdf"), QString()}) {
        error.clear();
        EXPECT_FALSE(qv::Shell::openWithDefaultProgram(missing, &error)) << missing.toStdString();
        EXPECT_FALSE(error.isEmpty()) << missing.toStdString();
    }
}

// The desktop's opener is replaced by a script that records its arguments.
TEST(Shell, OpensFilesByAbsolutePathAndAddressesAsTheyAre) {
    QTemporaryDir dir;
    const QString log = dir.filePath("opened");
    QFile opener(dir.filePath("xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // The script appends the argument count and first argument for each call, so the log shows
    // whether the opener got exactly one argument.
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$#:$1\" >> \"" + log.toUtf8() + "\"\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH");
    // Putting the temporary folder first makes this script the xdg-open that gets found.
    qputenv("PATH", dir.path().toUtf8() + ":" + savedPath);

    // The name begins with a dash and holds shell syntax, so it must reach the opener as one
    // untouched argument.
    const QString oddName = dir.filePath("-ritman $(id) ; x.pdf");
    QFile odd(oddName);
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.close();
    const QString address = "https://exempel.se/a b?x=1&y=$(id)";
    QString error;
    // A relative path is given, yet the expected log line holds the absolute path.
    const QString relative = QDir::current().relativeFilePath(oddName);
    EXPECT_TRUE(qv::Shell::openWithDefaultProgram(relative, &error)) << error.toStdString();
    EXPECT_TRUE(qv::Shell::openWithDefaultProgram(address, &error)) << error.toStdString();
    qputenv("PATH", savedPath);

    QStringList lines;
    QDeadlineTimer deadline(10000);
    while (lines.size() < 2 && !deadline.hasExpired()) {
        QThread::msleep(50);
        QFile f(log);
        if (f.open(QIODevice::ReadOnly))
            lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Both openers run detached, so the log lines can come in either order.
    lines.sort(); // the two openers run detached, in any order
    const QStringList expected{"1:" + QFileInfo(oddName).absoluteFilePath(), "1:" + address};
    EXPECT_EQ(lines, expected);
}

// A desktop whose default web browser is the recorder, described the freedesktop way.
class DefaultBrowser : public ::testing::Test {
protected:
    // All four XDG variables point into the temporary folder, so the desktop settings of the
    // machine running the tests cannot affect the results. Only the config home and the data
    // home's applications folder are created.
    void SetUp() override {
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            saved_.append({name, qgetenv(name)});
            qputenv(name, dir_.filePath(name).toUtf8());
        }
        QDir().mkpath(dir_.filePath("XDG_CONFIG_HOME"));
        QDir().mkpath(dir_.filePath("XDG_DATA_HOME/applications"));
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            qputenv(name, value);
    }
    // Paths are relative to the temporary folder, and the file is closed when it goes out of
    // scope.
    void write(const QString& relative, const QByteArray& text) {
        QFile f(dir_.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QTemporaryDir dir_;
    QList<QPair<const char*, QByteArray>> saved_;
};

TEST_F(DefaultBrowser, NoneConfiguredGivesEmpty) {
    EXPECT_EQ(qv::Shell::defaultBrowserProgram(), QString());
}

TEST_F(DefaultBrowser, ExecProgramOfTheDefaultDesktopEntry) {
    // Only the Default Applications group is used. Its first entry has no desktop file, so the
    // next one, webbl.desktop, must be chosen.
    write("XDG_CONFIG_HOME/mimeapps.list",
          "[Added Associations]\nx-scheme-handler/http=other.desktop;\n"
          "[Default Applications]\nx-scheme-handler/http=missing.desktop;webbl.desktop;\n");
    // The Exec line comes from the Desktop Entry group, not from the action group. Its quotes and
    // the %u field code are dropped, leaving the recorder's path.
    write("XDG_DATA_HOME/applications/webbl.desktop", "[Desktop Action New]\nExec=/bin/false\n"
                                                      "[Desktop Entry]\nName=Webbläsare\nExec=\"" +
                                                          recorder.toUtf8() + "\" %u\n");
    EXPECT_EQ(qv::Shell::defaultBrowserProgram(), recorder);
}

TEST_F(DefaultBrowser, HtmlFilesAssociationAndProgramFromPath) {
    // An association list in the data home's applications folder is read as well, and the
    // text/html association is used when no http handler is set. A bare program name from Exec is
    // resolved on PATH to an absolute path.
    write("XDG_DATA_HOME/applications/mimeapps.list",
          "[Default Applications]\ntext/html=viewer.desktop\n");
    write("XDG_DATA_HOME/applications/viewer.desktop", "[Desktop Entry]\nExec=sh -c true\n");
    EXPECT_EQ(qv::Shell::defaultBrowserProgram(), QStandardPaths::findExecutable("sh"));
}

TEST_F(DefaultBrowser, ProgramForAnotherSchemeComesFromItsOwnAssociation) {
    // With no association files at all, the result is empty.
    EXPECT_EQ(qv::Shell::defaultProgramForScheme("mailto"), QString());
    write("XDG_CONFIG_HOME/mimeapps.list",
          "[Default Applications]\nx-scheme-handler/http=webbl.desktop\n"
          "x-scheme-handler/mailto=post.desktop\n");
    write("XDG_DATA_HOME/applications/webbl.desktop", "[Desktop Entry]\nExec=sh %u\n");
    write("XDG_DATA_HOME/applications/post.desktop",
          "[Desktop Entry]\nExec=\"" + recorder.toUtf8() + "\" %u\n");
    EXPECT_EQ(qv::Shell::defaultProgramForScheme("mailto"), recorder);
    // A scheme without its own association gives an empty result, even though an http handler is
    // configured.
    EXPECT_EQ(qv::Shell::defaultProgramForScheme("tel"), QString());
}

} // namespace

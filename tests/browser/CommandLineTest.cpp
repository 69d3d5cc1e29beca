/*
 * Checks how start arguments pick a start mode, and how help files and web addresses are handed to
 * other programs. RecordingDesktop implements Desktop by recording every open and start request
 * and returning the results a test sets. Each case can then check what would be launched, and with
 * which arguments, without launching anything. openHelpFile and handToDefaultBrowser take the
 * desktop as a parameter, so each block builds its own and reads its lists afterwards.
 */
#include "browser/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qvbrows;

namespace {

// Records what the start asks of the desktop instead of starting anything.
class RecordingDesktop : public Desktop {
public:
    // Returned as the default browser. Left empty, handToDefaultBrowser fails with a message, and
    // openHelpFile sends a topic address to the desktop opener instead.
    QString browser;
    // Returned as the program folder, where openHelpFile looks up a help file given by bare name.
    QString folder;
    // Returned by the start and open calls, so the failure paths can be reached.
    bool startSucceeds = true;
    bool openSucceeds = true;
    // Every target and every program with its arguments, in call order; tests compare them whole
    // to prove which route was taken and that only one launch happened.
    QStringList opened;
    QList<QPair<QString, QStringList>> started;

    // The error out-parameter is ignored, so a failure here comes with no text.
    bool openWithDefaultProgram(const QString& target, QString*) override {
        opened << target;
        return openSucceeds;
    }
    QString defaultBrowserProgram() override { return browser; }
    bool startDetached(const QString& program, const QStringList& args, QString*) override {
        started.append({program, args});
        return startSucceeds;
    }
    QString programFolder() override { return folder; }
};

} // namespace

// The second argument alone picks the mode, compared exactly: "VUVO" gives HelpFile whatever comes
// first, and "DEFAULT" gives DefaultBrowser. A case change, a leading space, another word or no
// second argument all give OwnWindow.
TEST(CommandLine, ModeWordsAreExactAndCaseSensitive) {
    const struct {
        QStringList args;
        StartMode mode;
    } cases[] = {
        {{"CONTENTS", "VUVO", "help.html"}, StartMode::HelpFile},
        {{"12", "VUVO"}, StartMode::HelpFile},
        {{"http://x/", "DEFAULT"}, StartMode::DefaultBrowser},
        {{"http://x/", "vuvo"}, StartMode::OwnWindow},
        {{"http://x/", "Default"}, StartMode::OwnWindow},
        {{"http://x/", " DEFAULT"}, StartMode::OwnWindow},
        {{"http://x/", "ANNAT"}, StartMode::OwnWindow},
        {{"http://x/"}, StartMode::OwnWindow},
        {{}, StartMode::OwnWindow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::fromArguments(c.args).startMode(), c.mode)
            << c.args.join(' ').toStdString();

    // wantsHelpContents needs the first argument to be exactly "CONTENTS"; lower case does not
    // count.
    const CommandLine lower = CommandLine::fromArguments({"contents", "VUVO", "h.html"});
    EXPECT_FALSE(lower.wantsHelpContents());
    EXPECT_TRUE(CommandLine::fromArguments({"CONTENTS", "VUVO", "h.html"}).wantsHelpContents());
}

// helpTarget always gives a local file address. It adds a fragment only for an .html or .HTM file
// with a numeric topic, trimmed, so " 7 " becomes #7, while "fyrtio", "contents" or an .hlp or
// .pdf file give none.
TEST(CommandLine, HelpTargetAddsTheTopicOnlyWhereTheFormatHasOne) {
    const struct {
        const char* file;
        const char* topic;
        const char* fragment; // nullptr: opens at the start
    } cases[] = {
        {"/h/hjalp.html", "CONTENTS", nullptr}, {"/h/hjalp.html", "42", "42"},
        {"/h/hjalp.HTM", " 7 ", "7"},           {"/h/hjalp.hlp", "42", nullptr},
        {"/h/hjalp.pdf", "42", nullptr},        {"/h/hjalp.html", "fyrtio", nullptr},
        {"/h/hjalp.html", "contents", nullptr},
    };
    for (const auto& c : cases) {
        const QUrl url = helpTarget(c.file, c.topic);
        SCOPED_TRACE(std::string(c.file) + " " + c.topic);
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_EQ(url.toLocalFile(), QString(c.file));
        EXPECT_EQ(url.hasFragment(), c.fragment != nullptr);
        if (c.fragment) {
            EXPECT_EQ(url.fragment(), QString(c.fragment));
        }
    }
    // An empty file name gives an invalid address, and a relative name is made absolute.
    EXPECT_FALSE(helpTarget("", "42").isValid());
    EXPECT_TRUE(helpTarget("hjalp.html", "1").toLocalFile().startsWith('/'));
}

// The HTML name holds a space and a non-ASCII letter, to check that the path survives the trip
// through a file address.
TEST(CommandLine, HelpFileOpensWithTheDesktop) {
    QTemporaryDir dir;
    const QString html = dir.filePath("hjälp fil.html");
    const QString hlp = dir.filePath("gammal.hlp");
    for (const QString& name : {html, hlp}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    { // the contents: the file itself, as an absolute path
        RecordingDesktop desktop;
        desktop.browser = "/usr/bin/webb";
        // The contents go to the desktop opener as a plain path even when a browser is known.
        EXPECT_TRUE(openHelpFile({"CONTENTS", "VUVO", html}, desktop, nullptr));
        EXPECT_EQ(desktop.opened, QStringList{html});
        EXPECT_TRUE(desktop.started.isEmpty());
    }
    { // a topic of an HTML file: the browser keeps the anchor
        RecordingDesktop desktop;
        desktop.browser = "/usr/bin/webb";
        EXPECT_TRUE(openHelpFile({"42", "VUVO", html}, desktop, nullptr));
        ASSERT_EQ(desktop.started.size(), 1);
        EXPECT_EQ(desktop.started[0].first, "/usr/bin/webb");
        ASSERT_EQ(desktop.started[0].second.size(), 1);
        const QUrl sent(desktop.started[0].second[0]);
        EXPECT_EQ(sent.toLocalFile(), html);
        EXPECT_EQ(sent.fragment(), "42");
        EXPECT_TRUE(desktop.opened.isEmpty());
    }
    { // no browser: the desktop opener gets the address with its anchor
        RecordingDesktop desktop;
        EXPECT_TRUE(openHelpFile({"42", "VUVO", html}, desktop, nullptr));
        ASSERT_EQ(desktop.opened.size(), 1);
        EXPECT_EQ(QUrl(desktop.opened[0]).fragment(), "42");
    }
    { // a format without topics opens as a whole
        RecordingDesktop desktop;
        desktop.browser = "/usr/bin/webb";
        EXPECT_TRUE(openHelpFile({"42", "VUVO", hlp}, desktop, nullptr));
        EXPECT_EQ(desktop.opened, QStringList{hlp});
    }
    { // a bare name is found in the program folder
        RecordingDesktop desktop;
        desktop.folder = dir.path();
        // "gammal.hlp" has no folder, so it is resolved against programFolder and opened by its
        // full path.
        EXPECT_TRUE(openHelpFile({"CONTENTS", "VUVO", "gammal.hlp"}, desktop, nullptr));
        EXPECT_EQ(desktop.opened, QStringList{hlp});
    }
    { // the desktop's failure is passed on
        RecordingDesktop desktop;
        desktop.openSucceeds = false;
        EXPECT_FALSE(openHelpFile({"CONTENTS", "VUVO", html}, desktop, nullptr));
    }
}

// An empty name, a path that does not exist and a folder instead of a file all fail before the
// desktop is asked for anything, and each sets a message.
TEST(CommandLine, MissingHelpFileFailsWithAMessageAndStartsNothing) {
    const CommandLine cases[] = {{"CONTENTS", "VUVO", ""},
                                 {"CONTENTS", "VUVO", "/finns/inte/hjalp.html"},
                                 {"3", "VUVO", QDir::tempPath()}};
    for (const CommandLine& c : cases) {
        RecordingDesktop desktop;
        desktop.browser = "/usr/bin/webb";
        QString error;
        EXPECT_FALSE(openHelpFile(c, desktop, &error)) << c.helpFile.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(desktop.opened.isEmpty());
        EXPECT_TRUE(desktop.started.isEmpty());
    }
}

TEST(CommandLine, DefaultBrowserGetsTheAddressAsOneArgument) {
    const struct {
        const char* argument;
        const char* handed;
    } cases[] = {
        {"https://vard.example/sida?a=1&b=2", "https://vard.example/sida?a=1&b=2"},
        {"www.example.com", "http://www.example.com"},
        {"http://x/a b;c|d", "http://x/a%20b;c%7Cd"},
    };
    for (const auto& c : cases) {
        RecordingDesktop desktop;
        desktop.browser = "/usr/bin/webb";
        EXPECT_TRUE(handToDefaultBrowser(c.argument, desktop, nullptr));
        ASSERT_EQ(desktop.started.size(), 1);
        EXPECT_EQ(desktop.started[0].first, "/usr/bin/webb");
        EXPECT_EQ(desktop.started[0].second, QStringList{c.handed});
    }
}

TEST(CommandLine, DefaultBrowserFailuresLeadToTheOwnWindow) {
    { // no program for web pages
        RecordingDesktop desktop;
        QString error;
        EXPECT_FALSE(handToDefaultBrowser("http://x/", desktop, &error));
        EXPECT_TRUE(desktop.started.isEmpty());
        EXPECT_FALSE(error.isEmpty());
    }
    { // the program does not start
        RecordingDesktop desktop;
        desktop.browser = "/usr/bin/webb";
        desktop.startSucceeds = false;
        // A failed start is still recorded once, so the false comes from the desktop's answer.
        EXPECT_FALSE(handToDefaultBrowser("http://x/", desktop, nullptr));
        EXPECT_EQ(desktop.started.size(), 1);
    }
    { // nothing to hand over
        RecordingDesktop desktop;
        desktop.browser = "/usr/bin/webb";
        EXPECT_FALSE(handToDefaultBrowser("  ", desktop, nullptr));
        EXPECT_TRUE(desktop.started.isEmpty());
    }
}

// externalAddress returns either nothing or an address with a scheme, never text starting with a
// dash, so no argument can reach the browser as an option.
TEST(CommandLine, AddressCanNeverBecomeABrowserOption) {
    for (const char* argument :
         {"--renderer-cmd-prefix=/bin/sh", "-new-instance", "--", "-P x http://y/"}) {
        const QString handed = externalAddress(argument);
        SCOPED_TRACE(argument);
        EXPECT_FALSE(handed.startsWith('-'));
        if (!handed.isEmpty()) {
            EXPECT_FALSE(QUrl(handed).scheme().isEmpty());
        }
    }
}

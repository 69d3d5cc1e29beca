#pragma once
// What the host asks for on the command line: qvbrows ADDRESS-OR-TOPIC MODE [HELPFILE].
// "VUVO" opens a help file, "DEFAULT" hands the address to the default web browser, anything
// else shows the own window. The words are compared exactly, case included.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace qvbrows {

enum class StartMode { HelpFile, DefaultBrowser, OwnWindow };

struct CommandLine {
    QString address; // or the help topic: "CONTENTS" or a context number
    QString mode;
    QString helpFile;

    // The arguments after the program name; missing ones are empty.
    static CommandLine fromArguments(const QStringList& args);
    StartMode startMode() const;
    bool wantsHelpContents() const { return address == QLatin1String("CONTENTS"); }
};

// The desktop services a start needs: the platform's in the program, a recording double in tests.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool openWithDefaultProgram(const QString& target, QString* error) = 0;
    virtual QString defaultBrowserProgram() = 0;
    virtual bool startDetached(const QString& program, const QStringList& args, QString* error) = 0;
    virtual QString programFolder() = 0;
};

// A help file named without a folder that is not in the current folder is looked for in the
// program folder, where the suite keeps its help.
QString locateHelpFile(const QString& helpFile, const QString& programFolder);

// Where the help file opens: the file itself for its contents, an HTML file at the anchor named
// by the context number. Invalid when no help file was named.
QUrl helpTarget(const QString& helpFile, const QString& topic);

// Opens the help file of the command line with the desktop. On failure *error says why.
bool openHelpFile(const CommandLine& commandLine, Desktop& desktop, QString* error);

// The address as an absolute URL for another program: it always begins with its scheme, so a
// browser can never take it for one of its options. Empty when it is not an address.
QString externalAddress(const QString& argument);

// Starts the default web browser with the address as its only argument. False when there is
// no such program or it did not start; the caller then shows the own window.
bool handToDefaultBrowser(const QString& address, Desktop& desktop, QString* error);

} // namespace qvbrows

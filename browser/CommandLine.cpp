/*
 * Reads the start request and carries it out through a Desktop. fromArguments and startMode choose
 * the mode. The help path runs locateHelpFile, helpTarget and then openHelpFile; the browser path
 * runs externalAddress and then handToDefaultBrowser. A failing step returns false and writes its
 * reason to error when one is passed.
 */
#include "browser/CommandLine.h"

#include <QDir>
#include <QFileInfo>

namespace qvbrows {

CommandLine CommandLine::fromArguments(const QStringList& args) {
    // QStringList::value gives an empty string for a missing index, so a short command line leaves
    // the later fields empty.
    return {args.value(0), args.value(1), args.value(2)};
}

StartMode CommandLine::startMode() const {
    if (mode == QLatin1String("VUVO"))
        return StartMode::HelpFile;
    if (mode == QLatin1String("DEFAULT"))
        return StartMode::DefaultBrowser;
    return StartMode::OwnWindow;
}

static bool isHtmlFile(const QString& path) {
    // The suffix is lowered first, so "Guide.HTM" counts as HTML.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html") ||
           suffix == QLatin1String("xhtml");
}

QUrl helpTarget(const QString& helpFile, const QString& topic) {
    if (helpFile.trimmed().isEmpty())
        return {};
    QUrl url = QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
    bool isNumber = false;
    // Trimming accepts " 42 ". For topic "007" with manual.html the fragment becomes "7", because
    // QString::number rewrites the number; a .chm file with the same topic opens without a
    // fragment.
    const int context = topic.trimmed().toInt(&isNumber, 10);
    // Other formats have no address for a topic; they open at their start.
    if (topic != QLatin1String("CONTENTS") && isNumber && isHtmlFile(helpFile))
        url.setFragment(QString::number(context));
    return url;
}

QString locateHelpFile(const QString& helpFile, const QString& programFolder) {
    // Empty, absolute, or already present relative to the current folder: the name is used as it
    // stands.
    if (helpFile.trimmed().isEmpty() || QFileInfo(helpFile).isAbsolute() ||
        QFileInfo::exists(helpFile))
        return helpFile;
    const QString besideProgram = QDir(programFolder).filePath(helpFile);
    // Without a file in the program folder the original name comes back, and openHelpFile then
    // reports it as missing.
    return !programFolder.isEmpty() && QFileInfo(besideProgram).isFile() ? besideProgram : helpFile;
}

bool openHelpFile(const CommandLine& commandLine, Desktop& desktop, QString* error) {
    const QUrl target = helpTarget(locateHelpFile(commandLine.helpFile, desktop.programFolder()),
                                   commandLine.address);
    // helpTarget returns an invalid URL only for an empty name.
    if (!target.isValid()) {
        if (error)
            *error = QStringLiteral("Ingen hjälpfil angavs.");
        return false;
    }
    // toLocalFile drops the fragment, so the check below tests the file itself.
    const QString path = target.toLocalFile();
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error =
                QStringLiteral("Hjälpfilen %1 finns inte.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!target.hasFragment())
        return desktop.openWithDefaultProgram(path, error);
    // Desktop openers drop the fragment of a file address; the web browser keeps it.
    const QString browser = desktop.defaultBrowserProgram();
    const QString address = target.toString(QUrl::FullyEncoded);
    // No error text is collected here: when the browser fails, the default opener still opens the
    // file without the anchor, and only its error is reported.
    if (!browser.isEmpty() && desktop.startDetached(browser, {address}, nullptr))
        return true;
    return desktop.openWithDefaultProgram(address, error);
}

QString externalAddress(const QString& argument) {
    const QString trimmed = argument.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Resolves a relative path against the current folder and lets Qt supply a scheme for bare
    // input.
    const QUrl url = QUrl::fromUserInput(trimmed, QDir::currentPath());
    // Anything left without a scheme is refused, which keeps the header's promise that the result
    // begins with its scheme.
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

bool handToDefaultBrowser(const QString& address, Desktop& desktop, QString* error) {
    const QString target = externalAddress(address);
    if (target.isEmpty()) {
        if (error)
            *error = QStringLiteral("Adressen \"%1\" är ingen webbadress.").arg(address);
        return false;
    }
    const QString browser = desktop.defaultBrowserProgram();
    if (browser.isEmpty()) {
        if (error)
            *error = QStringLiteral("Ingen webbläsare är vald för webbsidor på den här datorn.");
        return false;
    }
    return desktop.startDetached(browser, {target}, error);
}

} // namespace qvbrows

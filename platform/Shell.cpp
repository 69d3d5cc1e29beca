/*
 * Opens files and addresses with the desktop's opener, and finds which program the desktop uses
 * for a MIME type or an address scheme. Files are made absolute and passed to xdg-open, or to
 * QDesktopServices when xdg-open is not on the path. Default programs come first from xdg-mime's
 * answer, then from the mimeapps.list and defaults.list files of the XDG folders. Each desktop id
 * found is turned into the program of its Exec line. Failures return false or empty and put a
 * Swedish message in the optional error text.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace qv::Shell {

namespace {

// Callers may pass null when they do not want the message.
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// "http://x", "mailto:y": a scheme of two letters or more, so that "C:\x" stays a path.
bool looksLikeAddress(const QString& text) {
    const QUrl url(text, QUrl::TolerantMode);
    // The text must also begin with the scheme and a colon, as in "mailto:y", not merely parse as
    // an address.
    return url.isValid() && url.scheme().size() >= 2 && text.startsWith(url.scheme() + ':');
}

// A colon-separated XDG list; empty entries are dropped, so "a::b" gives two folders.
QStringList envDirs(const char* name, const QString& fallback) {
    const QString value = qEnvironmentVariable(name);
    return (value.isEmpty() ? fallback : value).split(':', Qt::SkipEmptyParts);
}

QString dataHome() {
    const QString value = qEnvironmentVariable("XDG_DATA_HOME");
    return value.isEmpty() ? QDir::homePath() + "/.local/share" : value;
}

QString configHome() {
    const QString value = qEnvironmentVariable("XDG_CONFIG_HOME");
    return value.isEmpty() ? QDir::homePath() + "/.config" : value;
}

QStringList applicationDirs() {
    // The user's folder comes first, so its desktop entries win over the system's in
    // programOfDesktopId.
    QStringList dirs{dataHome() + "/applications"};
    for (const QString& dir : envDirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        dirs << dir + "/applications";
    return dirs;
}

// The value of `key` in the group `group` of a desktop-entry style file.
QString iniValue(const QString& file, const QString& group, const QString& key) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Only lines after the matching [group] header count, and a later header ends the group. The
    // first line whose key matches exactly, case included, wins.
    bool inGroup = false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.startsWith('[')) {
            inGroup = line == '[' + group + ']';
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (inGroup && eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// Desktop ids that the mimeapps.list files name as default for the type, in priority order.
QStringList defaultsFromLists(const QString& mimeType) {
    // Lists are read in this order: user config, system config folders, then each applications
    // folder's mimeapps.list and defaults.list. The ids keep that order, and duplicates stay.
    QStringList lists{configHome() + "/mimeapps.list"};
    for (const QString& dir : envDirs("XDG_CONFIG_DIRS", "/etc/xdg"))
        lists << dir + "/mimeapps.list";
    for (const QString& dir : applicationDirs())
        lists << dir + "/mimeapps.list" << dir + "/defaults.list";
    QStringList ids;
    for (const QString& list : lists) {
        // One value may list several ids separated by ';'.
        ids += iniValue(list, "Default Applications", mimeType).split(';', Qt::SkipEmptyParts);
    }
    return ids;
}

QStringList defaultsFromXdgMime(const QString& mimeType) {
    const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
    if (xdgMime.isEmpty())
        return {};
    QProcess p;
    p.start(xdgMime, {"query", "default", mimeType});
    // An answer taking longer than five seconds is given up; the process is killed and waited for
    // up to one more second.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    const QString id = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return id.isEmpty() ? QStringList{} : QStringList{id};
}

// The program of an Exec line: its first word, quoted or not.
QString execProgram(const QString& exec) {
    // In a quoted program a backslash takes the next character literally and the next quote ends
    // the word. Unquoted, the first space-separated word is taken, e.g. "viewer %u" gives
    // "viewer".
    QString word;
    if (exec.startsWith('"')) {
        for (qsizetype i = 1; i < exec.size(); ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size())
                word += exec[++i];
            else if (exec[i] == '"')
                break;
            else
                word += exec[i];
        }
    } else {
        word = exec.section(' ', 0, 0, QString::SectionSkipEmpty);
    }
    if (word.isEmpty())
        return {};
    // An absolute program must be an executable file; a bare word is looked up on PATH, and an
    // empty result means it was not found.
    if (QDir::isAbsolutePath(word)) {
        const QFileInfo info(word);
        return info.isFile() && info.isExecutable() ? word : QString();
    }
    return QStandardPaths::findExecutable(word);
}

QString programOfDesktopId(const QString& id) {
    // The first folder holding the id decides, even when its Exec line yields no program.
    for (const QString& dir : applicationDirs()) {
        const QString file = dir + '/' + id;
        if (QFileInfo::exists(file))
            return execProgram(iniValue(file, "Desktop Entry", "Exec"));
    }
    return {};
}

} // namespace

bool openWithDefaultProgram(const QString& pathOrAddress, QString* error) {
    // Blank text is refused before anything is started.
    if (pathOrAddress.trimmed().isEmpty()) {
        setError(error, QStringLiteral("Ingen fil eller adress angiven."));
        return false;
    }
    QString argument = pathOrAddress;
    QUrl url(pathOrAddress, QUrl::TolerantMode);
    // A file of that name wins over an address-like reading ("a:b.txt").
    const bool isAddress = looksLikeAddress(pathOrAddress) && !QFileInfo::exists(pathOrAddress);
    // Paths, and file: addresses, must name an existing file; they are passed on as absolute
    // paths, and the url is rebuilt for the fallback.
    if (!isAddress || url.isLocalFile()) {
        const QFileInfo info(url.isLocalFile() ? url.toLocalFile() : pathOrAddress);
        if (!info.exists()) {
            setError(error, QStringLiteral("Filen finns inte: ") + info.filePath());
            return false;
        }
        // An absolute path never starts with "-", so the opener cannot take it for an option.
        argument = info.absoluteFilePath();
        url = QUrl::fromLocalFile(argument);
    }
    // xdg-open is preferred when it is on the path; the call reports only whether the opener
    // started, not whether the file opened.
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    const bool started = opener.isEmpty() ? QDesktopServices::openUrl(url)
                                          : QProcess::startDetached(opener, {argument});
    if (!started)
        setError(error, QStringLiteral("Det finns inget program som kan öppna ") + pathOrAddress);
    return started;
}

// The program of the first default desktop entry, for the first type that has one.
QString defaultProgramFor(const QStringList& mimeTypes) {
    // Types are tried in the given order, and for each one the xdg-mime answer comes before the
    // list files; the first id with a usable program wins.
    for (const QString& mimeType : mimeTypes) {
        for (const QString& id : defaultsFromXdgMime(mimeType) + defaultsFromLists(mimeType)) {
            const QString program = programOfDesktopId(id);
            if (!program.isEmpty())
                return program;
        }
    }
    return {};
}

QString defaultBrowserProgram() {
    return defaultProgramFor(
        {QStringLiteral("x-scheme-handler/http"), QStringLiteral("text/html")});
}

QString defaultProgramForScheme(const QString& scheme) {
    if (scheme.isEmpty())
        return {};
    // The scheme is lowercased, e.g. "HTTPS" asks for x-scheme-handler/https.
    return defaultProgramFor({QStringLiteral("x-scheme-handler/") + scheme.toLower()});
}

bool startDetached(const QString& program, const QStringList& args, QString* error) {
    // A name containing '/' is taken as a path, a relative one against the working folder; any
    // other name is looked up on PATH.
    const QString resolved =
        program.contains('/') ? program : QStandardPaths::findExecutable(program);
    const QFileInfo info(resolved);
    if (resolved.isEmpty() || !info.isFile() || !info.isExecutable()) {
        setError(error, QStringLiteral("Programmet finns inte: ") + program);
        return false;
    }
    if (!QProcess::startDetached(info.absoluteFilePath(), args)) {
        setError(error, QStringLiteral("Programmet kunde inte startas: ") + program);
        return false;
    }
    return true;
}

} // namespace qv::Shell

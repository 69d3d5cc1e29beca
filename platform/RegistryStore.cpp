/*
 * Reads and writes settings files in a text format modelled on .reg exports. A "[A\B\C]" line
 * opens a key, and each following line holds one value, either "name"=dword:hex or "name"="text",
 * with @ standing for the unnamed value. parse and serialize convert between this text and a
 * Store, and load reads a file. update runs load, the caller's change and an atomic save while
 * holding a lock file shared with other processes.
 */
#include "platform/RegistryStore.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>

namespace qv::registry {

namespace {

const QString fileSuffix = QStringLiteral(".reg");
constexpr int lockTimeoutMs = 5000;

// Only backslash, quote, newline, carriage return and NUL are escaped, which keeps each value on
// one line; a"b becomes "a\"b".
QString quote(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case 0:
            out += QStringLiteral("\\0");
            break;
        default:
            out += c;
        }
    }
    return out + '"';
}

// Reads a quoted string starting at `pos`; leaves `pos` after the closing quote.
bool unquote(const QString& line, qsizetype& pos, QString& out) {
    if (pos >= line.size() || line[pos] != '"')
        return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end leaves the string unterminated; an unknown escape such as \x
        // gives the character itself.
        if (++pos >= line.size())
            return false;
        switch (line[pos].unicode()) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '0':
            out += QChar(0);
            break;
        default:
            out += line[pos];
        }
    }
    return false;
}

bool parseValueLine(const QString& line, Value& value) {
    qsizetype pos = 0;
    if (line.startsWith('@')) {
        value.name.clear();
        pos = 1;
    } else if (!unquote(line, pos, value.name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != '=')
        return false;
    ++pos;
    if (line.mid(pos).startsWith(QStringLiteral("dword:"))) {
        bool ok = false;
        // The hex digits are read as unsigned and then cast, so dword:ffffffff gives -1; bad
        // digits or more than 32 bits fail the line.
        const uint bits = line.mid(pos + 6).trimmed().toUInt(&ok, 16);
        value.isInteger = true;
        value.integer = static_cast<int>(bits);
        return ok;
    }
    value.isInteger = false;
    return unquote(line, pos, value.string) && line.mid(pos).trimmed().isEmpty();
}

bool samePath(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

} // namespace

Store parse(const QByteArray& text) {
    Store store;
    KeyData* current = nullptr;
    for (QString line : QString::fromUtf8(text).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('[') && line.endsWith(']')) {
            QString inner = line.mid(1, line.size() - 2);
            const QStringList path = inner.split('\\', Qt::SkipEmptyParts);
            // A header with no names, such as "[]", clears the current key, so the value lines
            // after it are skipped until the next header.
            current = nullptr;
            if (path.isEmpty())
                continue;
            // A repeated header, in any case, continues the earlier entry instead of adding a
            // second one.
            for (KeyData& k : store.keys) {
                if (samePath(k.path, path))
                    current = &k;
            }
            if (!current) {
                store.keys.append(KeyData{path, {}});
                current = &store.keys.last();
            }
            continue;
        }
        Value value;
        // Blank lines and lines before the first header are dropped in the same way.
        if (!current || !parseValueLine(line, value))
            continue; // damaged or foreign line: keep what is readable
        const bool known =
            std::any_of(current->values.begin(), current->values.end(), [&](const Value& v) {
                return v.name.compare(value.name, Qt::CaseInsensitive) == 0;
            });
        // The first occurrence of a name wins.
        if (!known)
            current->values.append(value);
    }
    return store;
}

QByteArray serialize(const Store& store) {
    QString out;
    for (const KeyData& k : store.keys) {
        // Keys without values are still written as headers, so an emptied key survives a save.
        out += '[' + k.path.join('\\') + "]\n";
        for (const Value& v : k.values) {
            out += v.name.isEmpty() ? QStringLiteral("@") : quote(v.name);
            out += '=';
            // The unsigned bits are written as eight zero-padded hex digits; 255 becomes
            // dword:000000ff.
            if (v.isInteger)
                out +=
                    QStringLiteral("dword:%1").arg(static_cast<uint>(v.integer), 8, 16, QChar('0'));
            else
                out += quote(v.string);
            out += '\n';
        }
        out += '\n';
    }
    return out.toUtf8();
}

Store load(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parse(f.readAll());
}

bool update(const QString& file, const std::function<bool(Store&)>& change) {
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QLockFile lock(file + ".lock");
    // A lock left for more than 30 seconds is taken over as stale, and after five seconds of
    // waiting update gives up and returns false.
    lock.setStaleLockTime(30000);
    if (!lock.tryLock(lockTimeoutMs))
        return false;
    // The file is loaded only once the lock is held, so each change applies to the latest saved
    // contents.
    Store store = load(file);
    // When the change reports nothing changed, the save is skipped and update still returns true;
    // the lock is released when `lock` is destroyed.
    if (!change(store))
        return true;
    // When no keys are left, the file is removed rather than written empty.
    if (store.keys.isEmpty())
        return !QFile::exists(file) || QFile::remove(file);
    return bool(writeFileAtomically(file, serialize(store)));
}

QString fileInFolder(const QString& folder, const QString& baseName) {
    const QString wanted = baseName + fileSuffix;
    // Existing files are matched without case, so a key spelled "qvdraw" reuses "QVDraw.reg"; if
    // none matches, the requested spelling is used.
    const QStringList existing = QDir(folder).entryList({"*" + fileSuffix}, QDir::Files);
    for (const QString& name : existing) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder + '/' + name;
    }
    return folder + '/' + wanted;
}

QStringList allFiles(const QString& folder) {
    QStringList files;
    // The "*.reg" filter leaves out the ".reg.lock" files that update creates.
    for (const QString& name : QDir(folder).entryList({"*" + fileSuffix}, QDir::Files))
        files << folder + '/' + name;
    return files;
}

} // namespace qv::registry

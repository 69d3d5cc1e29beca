/*
 * Implements Registry on top of the .reg file store. Each call splits the key path into names and
 * picks the file or files that can hold the key, then either loads them or rewrites one file
 * through registry::update, which holds a lock across load, change and save. Nothing is cached, so
 * each read reloads its file and sees writes from other processes. Parent keys get no entries of
 * their own: a key exists when it or any key below it is stored.
 */
#include "platform/Registry.h"

#include "platform/RegistryStore.h"

#include <QDir>

namespace qv {

using registry::KeyData;
using registry::Store;

namespace {

// Either separator is accepted and empty parts are dropped, so "\Software\\Quorvik/" gives
// ["Software", "Quorvik"]; an empty path gives an empty list, the root.
QStringList splitPath(const QString& path) {
    QString unified = path;
    unified.replace('/', '\\');
    return unified.split('\\', Qt::SkipEmptyParts);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// True when the key `path` is `ancestor` itself or lies below it.
bool isAtOrBelow(const QStringList& path, const QStringList& ancestor) {
    if (path.size() < ancestor.size())
        return false;
    for (qsizetype i = 0; i < ancestor.size(); ++i) {
        if (!sameName(path[i], ancestor[i]))
            return false;
    }
    return true;
}

// Each program keeps its keys in a file of its own, so that programs running at the same time
// rewrite only their own file. "Software\Quorvik\QVDraw\Layers" lives in "QVDraw.reg"; keys
// elsewhere use their first three levels as the file name.
QString fileBaseName(const QStringList& key) {
    // For example, ["Software", "Other", "App", "X"] is not a suite key and maps to
    // "Software.Other.App"; a key of one or two levels uses what it has, so ["Software"] maps to
    // "Software".
    const bool suiteKey =
        key.size() >= 3 && sameName(key[0], "Software") && sameName(key[1], "Quorvik");
    const QString base = suiteKey ? key[2] : key.mid(0, 3).join('.');
    QString safe;
    for (const QChar c : base)
        safe += (c.isLetterOrNumber() || c == '-' || c == '_' || c == '.') ? c : QChar('_');
    // An empty base, as from the root key, falls back to "_".
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

QString fileForKey(const QStringList& key) {
    return registry::fileInFolder(Registry::storageFolder(), fileBaseName(key));
}

// Files that may hold the key or keys below it: a key with fewer than three levels is the
// parent of keys in any file.
QStringList filesForTree(const QStringList& key) {
    if (key.size() >= 3)
        return {fileForKey(key)};
    return registry::allFiles(Registry::storageFolder());
}

// Matches the exact path, with names compared without case; the pointer refers into `store` and is
// valid only while `store` lives.
const KeyData* findKey(const Store& store, const QStringList& key) {
    for (const KeyData& k : store.keys) {
        if (k.path.size() == key.size() && isAtOrBelow(k.path, key))
            return &k;
    }
    return nullptr;
}

// The value is returned by copy because the store loaded here dies at return.
std::optional<registry::Value> findValue(const QStringList& key, const QString& name) {
    const Store store = registry::load(fileForKey(key));
    if (const KeyData* k = findKey(store, key)) {
        for (const registry::Value& v : k->values) {
            if (sameName(v.name, name))
                return v;
        }
    }
    return std::nullopt;
}

// Only this exact path is added; its parents need no entries because keyExists counts keys below
// them.
KeyData& ensureKey(Store& store, const QStringList& key) {
    for (KeyData& k : store.keys) {
        if (k.path.size() == key.size() && isAtOrBelow(k.path, key))
            return k;
    }
    store.keys.append(KeyData{key, {}});
    return store.keys.last();
}

bool writeValue(const QStringList& key, const QString& name, const registry::Value& value) {
    // The change always reports true, so the file is rewritten on every write, even when the value
    // is unchanged.
    return registry::update(fileForKey(key), [&](Store& store) {
        KeyData& k = ensureKey(store, key);
        for (registry::Value& v : k.values) {
            // A name that differs only in case replaces the stored value; writing "width" over
            // "Width" keeps the name "Width".
            if (sameName(v.name, name)) {
                const QString spelling = v.name; // the first write's spelling stays
                v = value;
                v.name = spelling;
                return true;
            }
        }
        k.values.append(value);
        return true;
    });
}

} // namespace

Registry::Registry(const QString& keyPath) : keyPath_(keyPath) {}

QString Registry::storageFolder() {
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require, and
    // ~/.config is used instead.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + "/.config";
    return base + "/Quorvik";
}

bool Registry::keyExists() const {
    const QStringList key = splitPath(keyPath_);
    if (key.isEmpty())
        return true; // the root always exists
    for (const QString& file : filesForTree(key)) {
        for (const KeyData& k : registry::load(file).keys) {
            if (isAtOrBelow(k.path, key))
                return true;
        }
    }
    return false;
}

bool Registry::valueExists(const QString& name) const {
    return findValue(splitPath(keyPath_), name).has_value();
}

QStringList Registry::valueNames() const {
    const QStringList key = splitPath(keyPath_);
    const Store store = registry::load(fileForKey(key));
    QStringList names;
    if (const KeyData* k = findKey(store, key)) {
        for (const registry::Value& v : k->values)
            names << v.name;
    }
    return names;
}

QStringList Registry::subKeyNames() const {
    const QStringList key = splitPath(keyPath_);
    QStringList names;
    for (const QString& file : filesForTree(key)) {
        for (const KeyData& k : registry::load(file).keys) {
            // Only deeper keys contribute, each through the name one level below this key; for
            // "Software\Quorvik", a stored "Software\Quorvik\QVDraw\Layers" gives "QVDraw".
            if (k.path.size() <= key.size() || !isAtOrBelow(k.path, key))
                continue;
            const QString child = k.path[key.size()];
            // Names repeated across files or differing in case are listed once, in the spelling
            // met first.
            if (!names.contains(child, Qt::CaseInsensitive))
                names << child;
        }
    }
    return names;
}

std::optional<int> Registry::integer(const QString& name) const {
    const std::optional<registry::Value> v = findValue(splitPath(keyPath_), name);
    // A value of the other type counts as missing, so the read functions fall back to their
    // default.
    if (!v || !v->isInteger)
        return std::nullopt;
    return v->integer;
}

std::optional<QString> Registry::string(const QString& name) const {
    const std::optional<registry::Value> v = findValue(splitPath(keyPath_), name);
    if (!v || v->isInteger)
        return std::nullopt;
    return v->string;
}

int Registry::readInteger(const QString& name, int defaultValue) const {
    return integer(name).value_or(defaultValue);
}

QString Registry::readString(const QString& name, const QString& defaultValue) const {
    return string(name).value_or(defaultValue);
}

bool Registry::readBool(const QString& name, bool defaultValue) const {
    const std::optional<int> v = integer(name);
    // Any non-zero integer reads as true; a string value gives the default.
    return v ? *v != 0 : defaultValue;
}

bool Registry::writeInteger(const QString& name, int value) {
    return writeValue(splitPath(keyPath_), name, registry::Value{name, true, value, {}});
}

bool Registry::writeString(const QString& name, const QString& value) {
    return writeValue(splitPath(keyPath_), name, registry::Value{name, false, 0, value});
}

bool Registry::writeBool(const QString& name, bool value) {
    return writeInteger(name, value ? 1 : 0);
}

bool Registry::deleteValue(const QString& name) {
    const QStringList key = splitPath(keyPath_);
    // When the value is absent, success is returned before any lock is taken, so the delete
    // creates neither the file nor the key.
    if (!findValue(key, name))
        return true;
    return registry::update(fileForKey(key), [&](Store& store) {
        // The key's entry stays even after its last value is removed, so keyExists still reports
        // it.
        KeyData& k = ensureKey(store, key);
        k.values.removeIf([&](const registry::Value& v) { return sameName(v.name, name); });
        return true;
    });
}

bool Registry::deleteKey() {
    // An empty path, the root, matches every key in every file, so all of them are removed.
    const QStringList key = splitPath(keyPath_);
    bool ok = true;
    for (const QString& file : filesForTree(key)) {
        // update is evaluated before `&& ok`, so one failing file does not stop the others from
        // being processed; the result is false if any file failed.
        ok = registry::update(file,
                              [&](Store& store) {
                                  const qsizetype removed = store.keys.removeIf(
                                      [&](const KeyData& k) { return isAtOrBelow(k.path, key); });
                                  // Reporting whether anything was removed leaves untouched files
                                  // unwritten, and update deletes a file once all its keys are
                                  // gone.
                                  return removed > 0;
                              }) &&
             ok;
    }
    return ok;
}

} // namespace qv

#pragma once
// Per-user settings in the manner of the registry's HKEY_CURRENT_USER: keys named by paths such
// as "\Software\Quorvik\QVDraw" (leading separator optional, "\" or "/", compared without case),
// typed values (integer, string) whose names compare without case. On Linux the values live in
// files under $XDG_CONFIG_HOME/Quorvik/ (~/.config/Quorvik/ when unset).
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

class Registry {
public:
    // Refers to a key; nothing is created until a value is written.
    explicit Registry(const QString& keyPath);

    const QString& keyPath() const { return keyPath_; }
    bool keyExists() const;
    bool valueExists(const QString& name) const;
    QStringList valueNames() const;
    QStringList subKeyNames() const;

    // Reads give the default when the key or value is missing or has the other type.
    std::optional<int> integer(const QString& name) const;
    std::optional<QString> string(const QString& name) const;
    int readInteger(const QString& name, int defaultValue) const;
    QString readString(const QString& name, const QString& defaultValue = {}) const;
    bool readBool(const QString& name, bool defaultValue) const; // integer 0/1 in storage

    // Writes create the key (and its parents). They return false when storage fails.
    bool writeInteger(const QString& name, int value);
    bool writeString(const QString& name, const QString& value);
    bool writeBool(const QString& name, bool value);
    bool deleteValue(const QString& name);
    bool deleteKey(); // the key with its values and sub-keys

    // The folder that holds the settings files of this user.
    static QString storageFolder();

private:
    QString keyPath_;
};

} // namespace qv

#pragma once
// Read-only INI files with the rules Windows applies: section and key names without case, keys
// in file order, the first value of a repeated key, a repeated section continuing the first,
// ";" comment lines, names and values trimmed, no quote processing. The bytes are UTF-8 when
// valid, otherwise Windows-1252.
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qv {

class IniFile {
public:
    IniFile() = default;
    // A missing or unreadable file reads as an empty one; errorString() tells why.
    explicit IniFile(const QString& path);
    static IniFile fromBytes(const QByteArray& bytes);

    // Larger files are refused as unreadable.
    static constexpr qint64 maxFileSize = 16 * 1024 * 1024;

    QString fileName() const { return fileName_; }
    bool isLoaded() const { return errorString_.isEmpty(); }
    QString errorString() const { return errorString_; }

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // Decimal, or hexadecimal after "0x"/"0X" (at most eight digits, read as a 32-bit
    // pattern); anything else, an empty value or an overflow gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // An integer: 0 is false, any other number true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    // Decimal number and date in the current locale's conventions (see Locale).
    double readFloat(const QString& section, const QString& key, double defaultValue) const;
    QDate readDate(const QString& section, const QString& key, const QDate& defaultValue) const;

    // The integer rule of readInteger on a bare text.
    static std::optional<int> toInteger(const QString& text);

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> entries; // key, value in file order
        QHash<QString, qsizetype> index;                  // folded key -> entry
    };
    void parse(const QString& text);
    const Section* find(const QString& section) const;
    const QString* value(const QString& section, const QString& key) const;

    QString fileName_;
    QString errorString_;
    std::vector<Section> sections_;
    QHash<QString, qsizetype> sectionIndex_; // folded name -> section
};

} // namespace qv

/*
 * Reads INI text into named sections of key/value entries, looked up without regard to case. The
 * constructor reads a file within maxFileSize, and fromBytes takes bytes already in memory; both
 * decode the text with Locale::decodeAnsi and hand it to parse. parse fills sections_ in file
 * order, with sectionIndex_ mapping case-folded names to positions; each Section has its own
 * entries and index in the same way. find and value resolve a lookup, and the read functions parse
 * the text they return, falling back to the caller's default when the key is absent or cannot be
 * parsed.
 */
#include "platform/IniFile.h"

#include "platform/Locale.h"

#include <QFile>

namespace qv {
namespace {

QString folded(const QString& name) {
    return name.toCaseFolded();
}

} // namespace

IniFile::IniFile(const QString& path) : fileName_(path) {
    QFile file(path);
    // On any failure errorString_ is set and the object has no sections, so every read returns its
    // default.
    if (!file.open(QIODevice::ReadOnly)) {
        errorString_ = file.errorString();
        return;
    }
    if (file.size() > maxFileSize) {
        errorString_ = QStringLiteral("The file is larger than %1 bytes").arg(maxFileSize);
        return;
    }
    // Reading one byte past the limit catches a file that reports a small size but yields more
    // data.
    const QByteArray bytes = file.read(maxFileSize + 1);
    if (bytes.size() > maxFileSize) {
        errorString_ = QStringLiteral("The file is larger than %1 bytes").arg(maxFileSize);
        return;
    }
    parse(Locale::decodeAnsi(bytes));
}

IniFile IniFile::fromBytes(const QByteArray& bytes) {
    IniFile ini;
    ini.parse(Locale::decodeAnsi(bytes));
    return ini;
}

void IniFile::parse(const QString& text) {
    Section* current = nullptr;
    qsizetype start = 0;
    // The test uses <= so that a last line without a line break is still read; the extra pass at
    // the very end sees an empty line and skips it.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const QString line = text.mid(start, end - start).trimmed();
        start = end + 1;
        // \n, \r and \r\n each end a line; \r\n is counted as a single break.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++start;

        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype close = line.lastIndexOf(']');
            // The name is the text between [ and the last ], or the rest of the line if there is
            // no ]. For example, "[ Main ] x" gives Main.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            const QString key = folded(name);
            const auto found = sectionIndex_.constFind(key);
            if (found != sectionIndex_.cend()) {
                // A repeated header, compared case-folded, continues the earlier section and keeps
                // that section's first spelling of the name.
                current = &sections_[size_t(*found)];
            } else {
                sectionIndex_.insert(key, qsizetype(sections_.size()));
                sections_.push_back(Section{name, {}, {}});
                // current is reassigned right after every push_back, so it never points into
                // storage that growth of sections_ has replaced.
                current = &sections_.back();
            }
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Lines before the first section, lines with no =, and lines starting with = are ignored.
        if (!current || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (key.isEmpty())
            continue;
        const QString foldedKey = folded(key);
        if (current->index.contains(foldedKey))
            continue; // the first value wins
        current->index.insert(foldedKey, qsizetype(current->entries.size()));
        // The key keeps its spelling; the value is everything after the first =, trimmed, so it
        // may itself contain =.
        current->entries.emplace_back(key, line.mid(equals + 1).trimmed());
    }
}

const IniFile::Section* IniFile::find(const QString& section) const {
    // Names are trimmed and case-folded in the same way as during parsing.
    const auto found = sectionIndex_.constFind(folded(section.trimmed()));
    return found == sectionIndex_.cend() ? nullptr : &sections_[size_t(*found)];
}

const QString* IniFile::value(const QString& section, const QString& key) const {
    const Section* s = find(section);
    if (!s)
        return nullptr;
    const auto found = s->index.constFind(folded(key.trimmed()));
    return found == s->index.cend() ? nullptr : &s->entries[size_t(*found)].second;
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Section& s : sections_)
        names.append(s.name);
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    if (const Section* s = find(section))
        for (const auto& entry : s->entries)
            names.append(entry.first);
    return names;
}

bool IniFile::sectionExists(const QString& section) const {
    return find(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return value(section, key) != nullptr;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const QString* v = value(section, key);
    return v ? *v : defaultValue;
}

std::optional<int> IniFile::toInteger(const QString& text) {
    const QString t = text.trimmed();
    // The hex form is 0x followed by 1 to 8 digits; the bits are taken as signed, so 0xFFFFFFFF
    // gives -1. A bare "0x" falls through to the decimal path and fails there.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        if (t.size() > 10)
            return std::nullopt;
        quint32 bits = 0;
        for (qsizetype i = 2; i < t.size(); ++i) {
            // Non-ASCII characters become -1 and are refused.
            const int digit = t[i].unicode() < 128 ? QChar(t[i]).toLower().unicode() : -1;
            int v = -1;
            if (digit >= '0' && digit <= '9')
                v = digit - '0';
            else if (digit >= 'a' && digit <= 'f')
                v = digit - 'a' + 10;
            if (v < 0)
                return std::nullopt;
            bits = bits * 16 + quint32(v);
        }
        return int(qint32(bits));
    }
    qsizetype i = 0;
    const bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    if (i == t.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        if (!t[i].isDigit() || t[i].unicode() >= 128)
            return std::nullopt;
        value = value * 10 + t[i].digitValue();
        // The magnitude is allowed up to 2^31, so "-2147483648" is accepted while "2147483648" is
        // refused below; stopping early also keeps long digit strings from overflowing.
        if (value > qint64(INT32_MAX) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > INT32_MAX)
        return std::nullopt;
    return int(value);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString* v = value(section, key);
    if (!v)
        return defaultValue;
    return toInteger(*v).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // Any non-zero integer is true; text that is not an integer, such as "yes", gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const {
    const QString* v = value(section, key);
    if (!v)
        return defaultValue;
    // The text is parsed in the current locale's number format; failure gives the default, as it
    // does in readDate.
    return Locale::current().tryStrToFloat(*v).value_or(defaultValue);
}

QDate IniFile::readDate(const QString& section, const QString& key,
                        const QDate& defaultValue) const {
    const QString* v = value(section, key);
    if (!v)
        return defaultValue;
    return Locale::current().tryStrToDate(*v).value_or(defaultValue);
}

} // namespace qv

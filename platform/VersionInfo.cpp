/*
 * Reads the version entries a build places in an ELF section of a program file and looks up single
 * strings in them. read has ElfFile check the identification bytes, find the named section through
 * the section header table and read its bytes, and parseEntries splits those into key and value
 * pairs. Every offset and size taken from the file is checked against the file's size before use;
 * any failure gives nothing.
 */
#include "platform/VersionInfo.h"

#include "platform/ResourceLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cstring>

namespace qv {

namespace {

// Reads ELF fields of either class and byte order from a file, refusing every read outside it.
class ElfFile {
public:
    explicit ElfFile(QFile& file) : file_(file), size_(file.size()) {}

    // Must run before any other read: field and section depend on the class (32- or 64-bit) and
    // byte order set here from identification bytes 4 and 5, where only 1 and 2 are accepted for
    // each.
    bool readHeader() {
        QByteArray ident;
        if (!bytes(0, 16, ident) || !ident.startsWith("\x7f"
                                                      "ELF"))
            return false;
        wide_ = ident[4] == 2;
        bigEndian_ = ident[5] == 2;
        if ((ident[4] != 1 && !wide_) || (ident[5] != 1 && !bigEndian_))
            return false;
        return true;
    }

    // The section's file offset and size, when a section of that name holds file data.
    std::optional<std::pair<qint64, qint64>> findSection(const char* wanted) {
        quint64 shoff = 0, shentsize = 0, shnum = 0, shstrndx = 0;
        if (!field(wide_ ? 0x28 : 0x20, wide_ ? 8 : 4, shoff) ||
            !field(wide_ ? 0x3a : 0x2e, 2, shentsize) || !field(wide_ ? 0x3c : 0x30, 2, shnum) ||
            !field(wide_ ? 0x3e : 0x32, 2, shstrndx))
            return std::nullopt;
        // An entry must be at least the ELF section header size of its class (64 or 40 bytes), so
        // the fixed field offsets read from each entry stay inside it.
        if (shnum == 0 || shstrndx >= shnum || shentsize < (wide_ ? 64u : 40u))
            return std::nullopt;
        // A table that runs out of the file means a damaged file.
        if (shoff > quint64(size_) || shnum * shentsize > quint64(size_) - shoff)
            return std::nullopt;
        const auto names = section(shoff, shentsize, shstrndx);
        if (!names)
            return std::nullopt;
        const qint64 wantedLength = qint64(std::strlen(wanted));
        for (quint64 i = 0; i < shnum; ++i) {
            quint64 nameOffset = 0, type = 0;
            const quint64 header = shoff + i * shentsize;
            if (!field(header, 4, nameOffset) || !field(header + 4, 4, type))
                return std::nullopt;
            // SHT_NOBITS sections have no bytes in the file.
            if (type == 8 || qint64(nameOffset) + wantedLength + 1 > names->second)
                continue;
            // Names whose bytes would run past the end of the name table were skipped above, so
            // reading wantedLength + 1 bytes stays inside it; comparing the terminating NUL too
            // keeps a longer name such as ".qv_version2" from matching. The first matching section
            // is returned.
            QByteArray name;
            if (!bytes(names->first + qint64(nameOffset), wantedLength + 1, name))
                return std::nullopt;
            if (std::memcmp(name.constData(), wanted, std::size_t(wantedLength) + 1) == 0)
                return section(shoff, shentsize, i);
        }
        return std::nullopt;
    }

    bool bytes(qint64 offset, qint64 length, QByteArray& out) {
        // Written as length > size_ - offset so that a large offset plus length cannot overflow;
        // the size check after reading catches a short read.
        if (offset < 0 || length < 0 || offset > size_ || length > size_ - offset)
            return false;
        if (!file_.seek(offset))
            return false;
        out = file_.read(length);
        return out.size() == length;
    }

private:
    bool field(quint64 offset, int width, quint64& value) {
        QByteArray raw;
        // Offsets past the file end are refused before the cast to qint64. Bytes are then joined
        // most significant first: little-endian takes the last byte first, so the bytes 34 12 read
        // as 0x1234.
        if (offset > quint64(size_) || !bytes(qint64(offset), width, raw))
            return false;
        value = 0;
        for (int i = 0; i < width; ++i) {
            const int index = bigEndian_ ? i : width - 1 - i;
            value = (value << 8) | quint8(raw[index]);
        }
        return true;
    }

    std::optional<std::pair<qint64, qint64>> section(quint64 shoff, quint64 shentsize,
                                                     quint64 index) {
        const quint64 header = shoff + index * shentsize;
        quint64 offset = 0, size = 0;
        if (!field(header + (wide_ ? 0x18 : 0x10), wide_ ? 8 : 4, offset) ||
            !field(header + (wide_ ? 0x20 : 0x14), wide_ ? 8 : 4, size))
            return std::nullopt;
        if (offset > quint64(size_) || size > quint64(size_) - offset)
            return std::nullopt;
        return std::make_pair(qint64(offset), qint64(size));
    }

    QFile& file_;
    qint64 size_;
    bool wide_ = false;
    bool bigEndian_ = false;
};

// Entries are key and value, each ending with a NUL; the whole ends with one more NUL.
std::optional<VersionInfo::Entries> parseEntries(QByteArray data) {
    // The data is a copy, so chopping leaves the caller's bytes alone. The last value's NUL and
    // the closing NUL are removed and the rest split at each NUL, which must give an even count:
    // "k\0v\0\0" becomes "k" and "v". A later duplicate key replaces the earlier one.
    if (!data.endsWith(QByteArray(2, '\0')))
        return std::nullopt;
    data.chop(2);
    const QList<QByteArray> parts = data.split('\0');
    if (parts.size() % 2 != 0)
        return std::nullopt;
    VersionInfo::Entries entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries.insert(QString::fromUtf8(parts[i]), QString::fromUtf8(parts[i + 1]));
    return entries;
}

} // namespace

std::optional<VersionInfo::Entries> VersionInfo::read(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    ElfFile elf(file);
    if (!elf.readHeader())
        return std::nullopt;
    const auto found = elf.findSection(sectionName);
    if (!found || found->second == 0 || found->second > maxSectionSize)
        return std::nullopt;
    QByteArray data;
    if (!elf.bytes(found->first, found->second, data))
        return std::nullopt;
    return parseEntries(data);
}

QString VersionInfo::locate(const QString& file) {
    if (file.isEmpty())
        return {};
    // A name with a folder is not searched for; it is returned only when it is an existing file.
    if (!ResourceLibrary::isBareName(file))
        return QFileInfo(file).isFile() ? file : QString();
    const QString inProgramFolder = ResourceLibrary::locate(file);
    if (!inProgramFolder.isEmpty())
        return inProgramFolder;
    const QStringList folders =
        qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString GetVersionString(const QString& file, const QString& name) {
    const QString path = VersionInfo::locate(file);
    if (path.isEmpty())
        return {};
    const auto entries = VersionInfo::read(path);
    if (!entries)
        return {};
    // The first translation, 4 hex digits of language and 4 of code page.
    const QString translation =
        entries->value(QStringLiteral("\\VarFileInfo\\Translation")).section(' ', 0, 0);
    bool languageOk = false, codePageOk = false;
    const uint language = translation.left(4).toUInt(&languageOk, 16);
    const uint codePage = translation.mid(4).toUInt(&codePageOk, 16);
    // The translation must be exactly 8 hex digits. The key is rebuilt with %04x, so "041d04e4"
    // gives language 0x041d and code page 0x04e4 and the key "\StringFileInfo\041d04e4\" plus the
    // name, always in lowercase hex.
    if (translation.size() != 8 || !languageOk || !codePageOk)
        return {};
    const QString key =
        QString::asprintf("\\StringFileInfo\\%04x%04x\\", language, codePage) + name;
    return entries->value(key);
}

} // namespace qv

/*
 * Loads a resource library with dlopen from a folder and records the address ranges of its loaded
 * segments. After that it accepts an export address, the resource table, and each entry's name and
 * data block only where they lie inside those ranges. load() must succeed before resolve, the
 * catalogue calls or the resource lookups can return anything. The table is checked once, and the
 * outcome, good or bad, is cached until unload(). A library found handing out an outside address
 * is marked damaged, and every later resolve fails with that message. Resources are copied out and
 * picture types decoded into QImage; each failure leaves a Swedish message in error_.
 */
#include "platform/ResourceLibrary.h"

#include "platform/Jpeg.h"
#include "platform/Locale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <utility>

namespace qv {
namespace {

// Guards folderOverride against concurrent calls of the static programFolder and setProgramFolder.
std::mutex folderMutex;
QString folderOverride;

// Limits for tables that come from foreign code.
constexpr quint32 maxEntries = 100000;
// Entries larger than this are skipped by find, so one entry cannot make it copy more than 256
// MiB.
constexpr quint32 maxResourceSize = 256u * 1024 * 1024;
// A name may have 255 characters, so nameInside looks for its terminating NUL within 256 bytes.
constexpr size_t maxNameLength = 255;

// The Swedish word for a resource type, used in error messages; an unknown type shows as its
// number, e.g. 7 gives "7".
QString typeName(quint32 type) {
    switch (type) {
    case QV_RT_CURSOR:
        return QStringLiteral("markör");
    case QV_RT_BITMAP:
        return QStringLiteral("bitmapp");
    case QV_RT_ICON:
        return QStringLiteral("ikon");
    case QV_RT_RCDATA:
        return QStringLiteral("data");
    case QV_RT_JPEG:
        return QStringLiteral("JPEG");
    default:
        return QString::number(type);
    }
}

// The first byte is the length, so at most 255 characters follow, and the 256-byte buffer always
// holds them; the bytes are decoded as ANSI text by Locale.
QString nameFromBuffer(const unsigned char* buffer) {
    return Locale::decodeAnsi(QByteArray(reinterpret_cast<const char*>(buffer + 1), buffer[0]));
}

// True when the address is a multiple of T's alignment; for an 8-byte alignment, 0x1004 fails and
// 0x1008 passes.
template <class T> bool aligned(const T* address) {
    return reinterpret_cast<quintptr>(address) % alignof(T) == 0;
}

// A device-independent bitmap without the file header gets one, so the BMP reader takes it.
QByteArray withFileHeader(const QByteArray& dib) {
    // 16 bytes hold the header size and, for either header kind, the bit count read below.
    if (dib.size() < 16)
        return {};
    const auto* p = reinterpret_cast<const uchar*>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(p);
    // A header size below 12 (the core header, the smallest) or beyond the data means the bytes
    // are not a DIB.
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    // A 12-byte core header stores the bit count at offset 10 and uses 3-byte colour entries; the
    // larger headers store it at 14 and use 4-byte entries.
    const bool core = headerSize == 12;
    const quint32 bitCount = qFromLittleEndian<quint16>(p + (core ? 10 : 14));
    quint32 colours = 0;
    // The number of colours used sits at offset 32 in headers of 36 bytes or more; zero there
    // means the full table for the bit count.
    if (!core && headerSize >= 36)
        colours = qFromLittleEndian<quint32>(p + 32);
    if (colours == 0 && bitCount <= 8)
        colours = 1u << bitCount;
    // With a 40-byte header and compression 3, three 4-byte colour masks follow the header, before
    // the colour table.
    quint32 masks = 0;
    if (headerSize == 40 && qFromLittleEndian<quint32>(p + 16) == 3) // BI_BITFIELDS
        masks = 12;
    // This is where the pixels start in the finished file. E.g. a 40-byte header with 8 bits and
    // colours 0 gives 14 + 40 + 256 × 4 = 1078; a 24-bit core header gives 14 + 12 = 26.
    const quint64 offset = 14ull + headerSize + masks + quint64(colours) * (core ? 3 : 4);
    // The pixels may not start past the end of the finished file, whose size is the DIB plus the
    // 14-byte header.
    if (offset > quint64(dib.size()) + 14)
        return {};
    // The 14-byte file header holds "BM", the whole file's size at offset 2 and the pixel offset
    // at 10; the reserved bytes stay zero.
    QByteArray file(14, '\0');
    auto* h = reinterpret_cast<uchar*>(file.data());
    h[0] = 'B';
    h[1] = 'M';
    qToLittleEndian<quint32>(quint32(dib.size() + 14), h + 2);
    qToLittleEndian<quint32>(quint32(offset), h + 10);
    return file + dib;
}

} // namespace

ResourceLibrary::ResourceLibrary(const QString& folder) : folder_(folder) {}

ResourceLibrary::~ResourceLibrary() {
    unload();
}

// Takes over the library with std::exchange, so that other's destructor finds a null handle and
// does not close what this object now owns.
ResourceLibrary::ResourceLibrary(ResourceLibrary&& other) noexcept
    : folder_(std::move(other.folder_)), fileName_(std::move(other.fileName_)),
      error_(std::move(other.error_)), handle_(std::exchange(other.handle_, nullptr)),
      segments_(std::move(other.segments_)),
      tableChecked_(std::exchange(other.tableChecked_, false)),
      table_(std::exchange(other.table_, nullptr)), tableError_(std::move(other.tableError_)),
      damage_(std::move(other.damage_)) {}

ResourceLibrary& ResourceLibrary::operator=(ResourceLibrary&& other) noexcept {
    if (this != &other) {
        // Releases this object's own library before taking over the other's.
        unload();
        folder_ = std::move(other.folder_);
        fileName_ = std::move(other.fileName_);
        error_ = std::move(other.error_);
        handle_ = std::exchange(other.handle_, nullptr);
        segments_ = std::move(other.segments_);
        tableChecked_ = std::exchange(other.tableChecked_, false);
        table_ = std::exchange(other.table_, nullptr);
        tableError_ = std::move(other.tableError_);
        damage_ = std::move(other.damage_);
    }
    return *this;
}

// An override wins. Otherwise the result is the application's folder, or, before a
// QCoreApplication exists, the folder of /proc/self/exe's target with its last path component cut
// off.
QString ResourceLibrary::programFolder() {
    {
        std::lock_guard lock(folderMutex);
        if (!folderOverride.isEmpty())
            return folderOverride;
    }
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

void ResourceLibrary::setProgramFolder(const QString& folder) {
    std::lock_guard lock(folderMutex);
    folderOverride = folder;
}

bool ResourceLibrary::isBareName(const QString& name) {
    // ".." is refused anywhere in the name, so "a..b" fails too.
    if (name.isEmpty() || name == "." || name.contains(QStringLiteral("..")))
        return false;
    // Separators of either platform, a drive colon, control characters and DEL each make the name
    // not bare.
    for (const QChar c : name)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

QString ResourceLibrary::locate(const QString& bareName, const QString& folder) {
    if (!isBareName(bareName))
        return {};
    const QDir dir(folder.isEmpty() ? programFolder() : folder);
    const QString exact = dir.filePath(bareName);
    // The exact spelling is tried first. Only when it is no file are the entries scanned, hidden
    // ones included, and the first one equal without case is taken.
    if (QFileInfo(exact).isFile())
        return exact;
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(bareName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

bool ResourceLibrary::load(const QString& bareName) {
    // Any library held before is closed first, and fileName_ is set before the checks so that each
    // error message can name it.
    unload();
    fileName_ = bareName;
    error_.clear();
    if (!isBareName(bareName)) {
        error_ = QStringLiteral("Ogiltigt namn på resursfil: \"%1\". Endast ett filnamn utan "
                                "sökväg är tillåtet.")
                     .arg(bareName);
        return false;
    }
    const QString folder = folder_.isEmpty() ? programFolder() : folder_;
    const QString path = locate(bareName, folder);
    if (path.isEmpty()) {
        error_ = QStringLiteral("Resursfilen %1 finns inte i programkatalogen %2.")
                     .arg(bareName, QDir::toNativeSeparators(folder));
        return false;
    }
    // Clears any pending dlerror message, so that the one read after a failed dlopen belongs to
    // it.
    dlerror();
    // RTLD_NOW resolves all symbols now, so a missing one fails here and not at a later call;
    // RTLD_LOCAL keeps its symbols from resolving those of libraries loaded later.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = QStringLiteral("Resursfilen %1 kunde inte laddas som bibliotek: %2")
                     .arg(bareName, QString::fromLocal8Bit(why ? why : "okänt fel"));
        return false;
    }
    // Without the segment map no address could be checked, so the library is closed again and the
    // load fails.
    if (!mapSegments()) {
        unload();
        error_ = QStringLiteral("Resursfilen %1 kunde inte granskas: var biblioteket ligger i "
                                "minnet går inte att ta reda på.")
                     .arg(bareName);
        return false;
    }
    return true;
}

// Also resets the cached table and the damage mark, so that a library loaded next is checked
// afresh.
void ResourceLibrary::unload() {
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
    segments_.clear();
    tableChecked_ = false;
    table_ = nullptr;
    tableError_.clear();
    damage_.clear();
}

// The library's loaded segments, so that no address it hands over is used unless it lies in
// them: one changed byte in a library file must not make us read or call anywhere else.
bool ResourceLibrary::mapSegments() {
    segments_.clear();
    link_map* map = nullptr;
    // The link map gives the load base and name that identify this library among all the loaded
    // objects walked below.
    if (dlinfo(handle_, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return false;
    struct Search {
        const link_map* map;
        std::vector<Segment>* segments;
    } search{map, &segments_};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            // Objects other than this library return 0, so the walk goes on; returning 1 after
            // ours ends it.
            if (info->dlpi_addr != s->map->l_addr || !info->dlpi_name || !s->map->l_name ||
                std::strcmp(info->dlpi_name, s->map->l_name) != 0)
                return 0;
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& header = info->dlpi_phdr[i];
                // Only loadable, readable segments count. Each is kept as its run in memory, from
                // load base plus virtual address, along with whether it is executable.
                if (header.p_type != PT_LOAD || !(header.p_flags & PF_R))
                    continue;
                const quintptr begin = info->dlpi_addr + header.p_vaddr;
                s->segments->push_back(
                    {begin, begin + header.p_memsz, (header.p_flags & PF_X) != 0});
            }
            return 1;
        },
        &search);
    return !segments_.empty();
}

bool ResourceLibrary::inside(const void* address, quint64 size, bool executable) const {
    const auto at = reinterpret_cast<quintptr>(address);
    // The block must start in one segment and fit in what is left of it. Comparing size with end
    // minus start avoids overflowing start plus size. E.g. for segment 0x1000–0x2000, start 0x1F00
    // and size 0x200, only 0x100 remain, so the block is refused.
    for (const Segment& segment : segments_)
        if (at >= segment.begin && at < segment.end && size <= segment.end - at &&
            (!executable || segment.executable))
            return true;
    return false;
}

// A name ends within the library and within the longest name allowed.
bool ResourceLibrary::nameInside(const char* name) const {
    const auto at = reinterpret_cast<quintptr>(name);
    // The NUL must lie in the segment holding the name's start and within 256 bytes, so memchr
    // reads nothing outside; 255 characters plus the NUL pass, 256 characters fail.
    for (const Segment& segment : segments_)
        if (at >= segment.begin && at < segment.end)
            return memchr(name, '\0', std::min<quintptr>(segment.end - at, maxNameLength + 1)) !=
                   nullptr;
    return false;
}

void* ResourceLibrary::resolve(const char* exportName) {
    if (!handle_) {
        error_ = QStringLiteral("Ingen resursfil är laddad.");
        return nullptr;
    }
    // Nothing more of a library found damaged is used.
    if (!damage_.isEmpty()) {
        error_ = damage_;
        return nullptr;
    }
    void* address = dlsym(handle_, exportName);
    if (!address) {
        error_ = QStringLiteral("Funktionen %1 saknas i resursfilen %2.")
                     .arg(QString::fromLatin1(exportName), fileName_);
        return nullptr;
    }
    // An export must lie in an executable segment before it may be called; otherwise the library
    // is marked damaged.
    if (!inside(address, 1, true)) {
        refuse(QStringLiteral("funktionen %1 ligger utanför bibliotekets programkod.")
                   .arg(QString::fromLatin1(exportName)));
        return nullptr;
    }
    return address;
}

std::optional<QString> ResourceLibrary::callName(const char* exportName) {
    // A missing export or a damaged library gives nullopt, with error_ set by resolve.
    const auto function = resolveAs<QvNameFn>(exportName);
    if (!function)
        return std::nullopt;
    // Zeroed, so a function that writes nothing yields an empty name.
    unsigned char buffer[QV_NAME_BUFFER_SIZE] = {};
    function(buffer);
    return nameFromBuffer(buffer);
}

std::optional<QString> ResourceLibrary::callName(const char* exportName, int number) {
    const auto function = resolveAs<QvIndexedNameFn>(exportName);
    if (!function)
        return std::nullopt;
    unsigned char buffer[QV_NAME_BUFFER_SIZE] = {};
    function(buffer, number);
    return nameFromBuffer(buffer);
}

std::optional<int> ResourceLibrary::callInteger(const char* exportName) {
    const auto function = resolveAs<QvIntegerFn>(exportName);
    if (!function)
        return std::nullopt;
    return function();
}

const QvResourceTable* ResourceLibrary::resourceTable() {
    // When checked before, the call returns the cached table, or null with the stored failure put
    // back into error_.
    if (tableChecked_) {
        if (!table_)
            error_ = tableError_;
        return table_;
    }
    table_ = checkedTable();
    tableError_ = table_ ? QString() : error_;
    // Without a loaded library the result is not cached, so a call after the next load checks the
    // table.
    tableChecked_ = handle_ != nullptr;
    return table_;
}

// damage_ makes every later resolve fail with this same message until the library is unloaded.
void ResourceLibrary::refuse(const QString& why) {
    damage_ = QStringLiteral("Resursfilen %1 är skadad: %2").arg(fileName_, why);
    error_ = damage_;
}

const QvResourceTable* ResourceLibrary::checkedTable() {
    const auto getTable = resolveAs<QvGetResourceTableFn>(QV_RESOURCE_TABLE_EXPORT);
    if (!getTable)
        return nullptr;
    const QvResourceTable* t = getTable();
    // Bounds and alignment are checked before any field is read, since t itself came from the
    // library.
    if (t && !inside(t, sizeof *t)) {
        refuse(QStringLiteral("resurstabellen ligger utanför biblioteket."));
        return nullptr;
    }
    // A compiler lays tables out aligned; anything else is damage, and reading it is undefined.
    if (t && !aligned(t)) {
        refuse(QStringLiteral("resurstabellen ligger på en ogiltig adress."));
        return nullptr;
    }
    // A wrong header counts as a missing table, not as damage, so the message differs and other
    // exports stay usable.
    if (!t || t->magic != QV_RESOURCE_TABLE_MAGIC || t->version != QV_RESOURCE_TABLE_VERSION ||
        t->entrySize != sizeof(QvResourceEntry) || t->entryCount > maxEntries ||
        (t->entryCount > 0 && !t->entries)) {
        error_ = QStringLiteral("Resursfilen %1 har ingen giltig resurstabell.").arg(fileName_);
        return nullptr;
    }
    // The product is formed in 64 bits, so up to 100000 entries cannot overflow the size passed to
    // inside.
    if (t->entryCount > 0 &&
        !inside(t->entries, quint64(t->entryCount) * sizeof(QvResourceEntry))) {
        refuse(QStringLiteral("resurstabellens poster ligger utanför biblioteket."));
        return nullptr;
    }
    if (t->entryCount > 0 && !aligned(t->entries)) {
        refuse(QStringLiteral("resurstabellens poster ligger på en ogiltig adress."));
        return nullptr;
    }
    // Each name and data block is checked once here, so find can read them later without further
    // checks.
    for (quint32 i = 0; i < t->entryCount; ++i) {
        const QvResourceEntry& e = t->entries[i];
        if (e.name && !nameInside(e.name)) {
            refuse(QStringLiteral("namnet på resurs %1 ligger utanför biblioteket eller är för "
                                  "långt.")
                       .arg(i + 1));
            return nullptr;
        }
        // An entry without data is skipped when resources are looked up.
        if (e.data && e.size > 0 && !inside(e.data, e.size)) {
            refuse(QStringLiteral("data för resurs %1 ligger utanför biblioteket.").arg(i + 1));
            return nullptr;
        }
    }
    return t;
}

// Takes the first entry of the type that, when a name is given, has a name equal to it without
// case, or otherwise has no name and the given id. Entries with data missing or larger than 256
// MiB are skipped.
std::optional<QByteArray> ResourceLibrary::find(quint32 type, int id, const QString* name) {
    const QvResourceTable* t = resourceTable();
    if (!t)
        return std::nullopt;
    for (quint32 i = 0; i < t->entryCount; ++i) {
        const QvResourceEntry& e = t->entries[i];
        if (e.type != type || (e.size > 0 && !e.data) || e.size > maxResourceSize)
            continue;
        if (name) {
            if (!e.name || QString::fromUtf8(e.name, qsizetype(strlen(e.name)))
                               .compare(*name, Qt::CaseInsensitive))
                continue;
        } else if (e.name || e.id != id) {
            continue;
        }
        // Copies the bytes, so the result stays valid after the library is unloaded; a zero-size
        // entry gives an empty array.
        return QByteArray(reinterpret_cast<const char*>(e.data), qsizetype(e.size));
    }
    // E.g. a missing bitmap 5 reads "Resursen 5 (bitmapp) saknas i resursfilen …".
    error_ = QStringLiteral("Resursen %1 (%2) saknas i resursfilen %3.")
                 .arg(name ? *name : QString::number(id), typeName(type), fileName_);
    return std::nullopt;
}

std::optional<QByteArray> ResourceLibrary::resource(quint32 type, int id) {
    return find(type, id, nullptr);
}

std::optional<QByteArray> ResourceLibrary::resource(quint32 type, const QString& name) {
    return find(type, 0, &name);
}

QImage ResourceLibrary::decoded(quint32 type, const QString& what, std::optional<QByteArray> data) {
    // With no data, find has already set error_.
    if (!data)
        return {};
    QString why;
    QImage image = decodeImage(type, *data, &why);
    if (image.isNull())
        error_ = QStringLiteral("Resursen %1 (%2) i resursfilen %3 kunde inte läsas som bild: %4")
                     .arg(what, typeName(type), fileName_, why);
    return image;
}

QImage ResourceLibrary::image(quint32 type, int id) {
    return decoded(type, QString::number(id), resource(type, id));
}

QImage ResourceLibrary::image(quint32 type, const QString& name) {
    return decoded(type, name, resource(type, name));
}

QImage ResourceLibrary::decodeImage(quint32 type, const QByteArray& data, QString* error) {
    QImage image;
    switch (type) {
    // RCDATA pictures are JPEG files, so both types go to the JPEG decoder, whose exceptions
    // become the error text.
    case QV_RT_JPEG:
    case QV_RT_RCDATA:
        try {
            image = Jpeg::decode(data);
        } catch (const JpegError& e) {
            if (error)
                *error = QString::fromStdString(e.what());
            return {};
        }
        break;
    case QV_RT_BITMAP:
        // Data not starting with "BM" is taken for a bare DIB and given a file header; a header
        // that fails its checks leaves empty data, and so a null image.
        image = QImage::fromData(data.startsWith("BM") ? data : withFileHeader(data), "BMP");
        break;
    case QV_RT_CURSOR:
        image = QImage::fromData(data, "CUR");
        break;
    case QV_RT_ICON:
        image = QImage::fromData(data, "ICO");
        break;
    default:
        if (error)
            *error = QStringLiteral("okänd resurstyp %1").arg(type);
        return {};
    }
    // The same text covers failed BMP, CUR and ICO reads, and a JPEG decoder that returned no
    // image without throwing.
    if (image.isNull() && error)
        *error = QStringLiteral("skadad eller okänd bildfil");
    return image;
}

std::optional<QPoint> ResourceLibrary::cursorHotSpot(const QByteArray& data) {
    // Directory (reserved, type 2, count) and the first entry, whose planes and bit count
    // fields hold the hot spot in a cursor file.
    if (data.size() < 6 + 16)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    // Reserved must be 0, type 2 marks a cursor, and there must be at least one image.
    if (qFromLittleEndian<quint16>(p) != 0 || qFromLittleEndian<quint16>(p + 2) != 2 ||
        qFromLittleEndian<quint16>(p + 4) == 0)
        return std::nullopt;
    // For the first image, the planes field at 6 + 4 = 10 holds x and the bit count at 6 + 6 = 12
    // holds y.
    return QPoint(qFromLittleEndian<quint16>(p + 10), qFromLittleEndian<quint16>(p + 12));
}

} // namespace qv

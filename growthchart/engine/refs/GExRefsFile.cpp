/*
 * Reads and appends references files: four magic bytes, a version and a description, then records
 * each prefixed by its int32 size and holding a kind, from "1.02" a class id and logarithmic flag,
 * three Latin-1 texts and the container's data. LoadReference fills one container from the first
 * matching record; TRefsFileContainer creates, loads and owns containers on demand and caches its
 * info list. Errors go to an installable handler, or are raised when none is set, and
 * GetCachedRefsFile gives each thread its own container per file.
 */
#include "growthchart/engine/refs/GExRefsFile.h"

#include "growthchart/engine/refs/GExRefClasses.h"
#include "growthchart/engine/refs/GExRefsIO.h"
#include "platform/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <mutex>

namespace {

const QByteArray kMagic = "VMRF";
const QByteArray kCurrentVersion = "1.03";

std::mutex& handlerLock() {
    static std::mutex m;
    return m;
}

TRefsErrorHandler& installedHandler() {
    static TRefsErrorHandler handler;
    return handler;
}

// Shows the error through the installed handler; false when there is none.
bool reported(const EReferencesContainer& e) {
    TRefsErrorHandler handler;
    {
        std::lock_guard guard(handlerLock());
        // Copied under the lock and called outside it, so a handler may itself install a new
        // handler without deadlock.
        handler = installedHandler();
    }
    if (!handler)
        return false;
    handler(e);
    return true;
}

QString fromFileText(const QByteArray& b) {
    return QString::fromLatin1(b);
}

QByteArray readWholeFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ERefsFileContainer("Can not find " + path + " references file");
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ERefsFileContainer("Can not read " + path + " references file");
    return bytes;
}

// Checks magic and version and returns the version.
QByteArray readHeader(TRefsReader& reader) {
    if (reader.Remaining() < 4 ||
        QByteArray(reinterpret_cast<const char*>(reader.Take(4)), 4) != kMagic)
        invalidReferencesStream();
    const QByteArray version = reader.ReadString();
    // Newer versions are refused; older ones are read with their own layouts.
    if (version > kCurrentVersion)
        throw ERefsFileContainer("Invalid references file version");
    reader.ReadString(); // description
    return version;
}

struct RecordHeader {
    quint8 kind = 0;
    quint8 classId = 0;
    bool logarithmic = false;
    QByteArray texts[3];
};

RecordHeader readRecordHeader(TRefsReader& record, const QByteArray& version) {
    RecordHeader h;
    h.kind = record.ReadByte();
    // Older records have no class id or flag bytes, so these stay 0 and false.
    if (version >= "1.02") {
        h.classId = record.ReadByte();
        h.logarithmic = record.ReadByte() != 0;
    }
    for (QByteArray& t : h.texts)
        t = record.ReadString();
    return h;
}

bool kindMatches(quint8 kind, quint32 kinds) {
    // kinds is a bit mask over kind values: kind 3 matches when bit 3 (value 8) is set; kinds of
    // 32 or more match only kAllRefKinds.
    return kinds == kAllRefKinds || (kind < 32 && (kinds & (1u << kind)) != 0);
}

// Walks the records of a file image, handing each record's reader and header to visit; visit
// returns true to stop.
template <typename Visit> void forEachRecord(const QByteArray& image, Visit visit) {
    TRefsReader reader(reinterpret_cast<const std::uint8_t*>(image.constData()), image.size());
    const QByteArray version = readHeader(reader);
    while (reader.Remaining() > 0) {
        const qint32 size = reader.ReadInt32();
        if (size < 0 || size > reader.Remaining())
            invalidReferencesStream("record size past the end of the file");
        // The record gets a reader of exactly its own bytes, and the outer reader moves past it
        // whatever the visitor reads.
        TRefsReader record(reader.Take(size), size);
        const RecordHeader header = readRecordHeader(record, version);
        if (visit(record, header, version))
            return;
    }
}

} // namespace

void SetRefsErrorHandler(TRefsErrorHandler handler) {
    std::lock_guard guard(handlerLock());
    installedHandler() = std::move(handler);
}

QString ResolveReferencesFileName(const QString& fileName, const QString& programFolder) {
    const qsizetype cut = std::max(fileName.lastIndexOf('/'), fileName.lastIndexOf('\\'));
    const QString bare = fileName.mid(cut + 1);
    // A path with a folder is used when it names an existing file; a bare name, or a path to a
    // missing file, falls back to the program folder: "data/x.ref" missing gives
    // programFolder/x.ref.
    if (cut >= 0 && QFileInfo(fileName).isFile())
        return fileName;
    return programFolder + '/' + bare;
}

void LoadReference(TCustomReferenceContainer& container, const QString& fileName) {
    try {
        const QString path = ResolveReferencesFileName(fileName, qv::Shell::programFolder());
        if (!QFileInfo(path).isFile())
            throw ERefsFileContainer("Can not find " + path + " references file");
        const QByteArray image = readWholeFile(path);
        bool found = false;
        // Kept before the walk, since a matching record rewrites container.ClassId.
        const quint8 wanted = container.ClassId;
        forEachRecord(
            image, [&](TRefsReader& record, const RecordHeader& h, const QByteArray& version) {
                // Skips other classes, and other names compared case-insensitively; a container
                // without a name takes the first record of its class.
                if (h.classId != wanted || wanted > 7 ||
                    (!container.Name.isEmpty() &&
                     fromFileText(h.texts[0]).compare(container.Name, Qt::CaseInsensitive) != 0))
                    return false;
                container.Kind = h.kind;
                // Records before "1.02" leave the container's class id and logarithmic flag as
                // they were.
                if (version >= "1.02") {
                    container.ClassId = h.classId;
                    container.Logarithmic = h.logarithmic;
                }
                container.Name = fromFileText(h.texts[0]);
                container.Text2 = fromFileText(h.texts[1]);
                container.Text3 = fromFileText(h.texts[2]);
                container.GetStreamer().ReadData(record, version);
                found = true;
                return true;
            });
        if (!found)
            throw ERefsFileContainer(container.Name + " reference not found!");
    } catch (const EReferencesContainer& e) {
        // Rows are dropped but header fields already copied from the record remain; with a handler
        // installed the call returns normally and the container stays empty.
        container.Clear();
        if (!reported(e))
            throw;
    }
}

QList<TRefRecordInfo> ReadRecordList(const QString& path) {
    QList<TRefRecordInfo> records;
    // Lists every record with no filter; errors go straight to the caller, not to the handler.
    forEachRecord(readWholeFile(path), [&](TRefsReader&, const RecordHeader& h, const QByteArray&) {
        records.append({fromFileText(h.texts[0]), fromFileText(h.texts[1]),
                        fromFileText(h.texts[2]), h.kind, h.classId, h.logarithmic});
        return false;
    });
    return records;
}

// --- TCustomReferenceContainer::AppendReference ---

void TCustomReferenceContainer::AppendReference(const QString& fileName) {
    QFile f(fileName);
    TRefsWriter out;
    if (f.exists()) {
        if (!f.open(QIODevice::ReadWrite))
            throw ERefsFileContainer("Can not write " + fileName + " references file");
        // Records are written in the current layout only; older files would mix layouts.
        const QByteArray head = f.read(4 + 4 + 64);
        TRefsReader reader(reinterpret_cast<const std::uint8_t*>(head.constData()), head.size());
        if (reader.Remaining() < 4 ||
            QByteArray(reinterpret_cast<const char*>(reader.Take(4)), 4) != kMagic)
            invalidReferencesStream();
        const QByteArray version = reader.ReadString();
        if (version != kCurrentVersion)
            throw ERefsFileContainer("Can not append to a references file of version " +
                                     fromFileText(version));
        // The new record goes after the last byte; out holds only the record.
        f.seek(f.size());
    } else {
        if (!f.open(QIODevice::WriteOnly))
            throw ERefsFileContainer("Can not write " + fileName + " references file");
        // A new file starts with magic, the current version and an empty description.
        out.Bytes().append(kMagic);
        out.WriteString(kCurrentVersion);
        out.WriteString(QByteArray());
    }
    const qint64 sizeAt = out.Bytes().size();
    // Placeholder for the record size, patched below with the count of bytes after these four,
    // matching what forEachRecord reads.
    out.WriteInt32(0);
    out.WriteByte(Kind);
    out.WriteByte(ClassId);
    out.WriteByte(Logarithmic ? 1 : 0);
    out.WriteString(Name.toLatin1());
    out.WriteString(Text2.toLatin1());
    out.WriteString(Text3.toLatin1());
    GetStreamer().WriteData(out);
    out.PatchInt32(sizeAt, qint32(out.Bytes().size() - sizeAt - 4));
    if (f.write(out.Bytes()) != out.Bytes().size() || !f.flush())
        throw ERefsFileContainer("Can not write " + fileName + " references file");
}

// --- TCustomReferencesContainer ---

TCustomReferencesContainer::~TCustomReferencesContainer() {
    FreeContainers();
}

void TCustomReferencesContainer::FreeContainers() {
    containers_.clear();
}

TCustomReferenceContainer*
TCustomReferencesContainer::Adopt(std::unique_ptr<TCustomReferenceContainer> container) {
    // The set takes ownership; the returned pointer lives until FreeContainers or the set's
    // destruction.
    container->owner_ = this;
    containers_.push_back(std::move(container));
    return containers_.back().get();
}

TCustomReferenceContainer* TCustomReferencesContainer::FindLoaded(quint8 classId,
                                                                  const QString& name) const {
    for (const auto& c : containers_)
        if (c->ClassId == classId && c->Name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

TCustomReferenceContainer* TCustomReferencesContainer::FindLoadedByName(const QString& name) const {
    for (const auto& c : containers_)
        if (c->Name.compare(name, Qt::CaseInsensitive) == 0)
            return c.get();
    return nullptr;
}

TCustomReferenceContainer* TCustomReferencesContainer::Find(quint8 classId, const QString& name) {
    return FindLoaded(classId, name);
}

TCustomReferenceContainer* TCustomReferencesContainer::FindOrCreate(quint8 classId,
                                                                    const QString& name) {
    if (TCustomReferenceContainer* c = Find(classId, name))
        return c;
    // A new empty container of that name is adopted without reading any file;
    // CreateReferenceContainer raises for an unknown id.
    std::unique_ptr<TCustomReferenceContainer> c = CreateReferenceContainer(classId);
    c->Name = name;
    return Adopt(std::move(c));
}

QList<TRefInfoLine> TCustomReferencesContainer::InfoList(int, quint32) {
    return {TRefInfoLine{QStringLiteral("Undefined references info list"), 0}};
}

// --- TRefsFileContainer ---

void TRefsFileContainer::SetFileName(const QString& fileName) {
    // The comparison is case-sensitive; any other name drops the cached info and destroys every
    // adopted container, so earlier pointers from FindOrLoad no longer hold.
    if (fileName == fileName_)
        return;
    fileName_ = fileName;
    info_.clear();
    FreeContainers();
}

TCustomReferenceContainer* TRefsFileContainer::FindOrLoad(quint8 classId, const QString& name) {
    if (TCustomReferenceContainer* c = FindLoaded(classId, name))
        return c;
    // When LoadReference raises, the new container is destroyed and nothing is adopted; when the
    // handler takes the error, an emptied container is adopted.
    std::unique_ptr<TCustomReferenceContainer> c = CreateReferenceContainer(classId);
    c->Name = name;
    LoadReference(*c, fileName_);
    return Adopt(std::move(c));
}

QList<TRefInfoLine> TRefsFileContainer::InfoList(int stringIndex, quint32 kinds) {
    // The list is reused only for the same text index and kind mask; an empty list is never
    // reused, so it is read again each time.
    if (!info_.isEmpty() && stringIndex == infoIndex_ && kinds == infoKinds_)
        return info_;
    info_.clear();
    infoIndex_ = stringIndex;
    infoKinds_ = kinds;
    QList<TRefInfoLine> lines;
    try {
        const QString path = ResolveReferencesFileName(fileName_, qv::Shell::programFolder());
        const QByteArray image = readWholeFile(path);
        forEachRecord(image, [&](TRefsReader&, const RecordHeader& h, const QByteArray&) {
            // Only class ids up to 5 are listed; each line pairs the chosen text, 0 to 2, with the
            // record's class id, and an out-of-range index lists nothing.
            if (h.classId <= 5 && kindMatches(h.kind, kinds) && stringIndex >= 0 && stringIndex < 3)
                lines.append({fromFileText(h.texts[stringIndex]), h.classId});
            return false;
        });
    } catch (const EReferencesContainer& e) {
        if (!reported(e))
            throw;
        // A reported error gives an empty list; the stored index and mask are already updated but
        // info_ stays empty.
        return {};
    }
    info_ = lines;
    return info_;
}

// --- The cache of opened files ---

namespace {

struct CachedRefsFiles {
    std::mutex lock;
    // Weak pointers: the cache never keeps a file container alive, and an entry goes once its last
    // holder releases it.
    std::vector<std::weak_ptr<TCachedRefsFileContainer>> entries;
};

CachedRefsFiles& cachedFiles() {
    static CachedRefsFiles files;
    return files;
}

} // namespace

std::shared_ptr<TCachedRefsFileContainer> GetCachedRefsFile(const QString& fileName) {
    CachedRefsFiles& cache = cachedFiles();
    std::lock_guard guard(cache.lock);
    std::erase_if(cache.entries, [](const auto& e) { return e.expired(); });
    const std::thread::id self = std::this_thread::get_id();
    // A match needs the calling thread's id and the file name compared case-insensitively, so the
    // cache never hands one thread another thread's container.
    for (const auto& e : cache.entries)
        if (auto entry = e.lock();
            entry && entry->ThreadId() == self &&
            entry->FileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return entry;
    auto entry = std::make_shared<TCachedRefsFileContainer>();
    entry->SetFileName(fileName);
    cache.entries.push_back(entry);
    return entry;
}

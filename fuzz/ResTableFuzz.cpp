// The resource table of a drawing-tool resource library, read from bytes: the input is copied
// into a loaded library's memory as its table, entries, names and data, with offsets standing
// for pointers into that block (0 is null; other values stay as they are and point elsewhere).
// Every entry is then looked up and decoded as the drawing tool would.
#include "fuzz/FuzzSupport.h"
#include "platform/ResourceLibrary.h"

#include <QCoreApplication>
#include <cstring>

namespace {

const QString libraryName = QStringLiteral("qdrawfuzz.dll");
using ArenaFn = unsigned char* (*)(std::size_t*);

// Entries looked at per input; a table may claim far more.
constexpr quint32 maxEntriesRead = 64;

// An offset into the block becomes an address in it; 0 stays the null pointer.
void relocate(unsigned char* field, unsigned char* arena, std::size_t used) {
    quint64 value;
    std::memcpy(&value, field, sizeof value);
    if (value > 0 && value < used) {
        const auto address = reinterpret_cast<quintptr>(arena + value);
        std::memcpy(field, &address, sizeof address);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString folder = QCoreApplication::applicationDirPath();
    // Kept loaded, so that the block is not unmapped between inputs.
    static qv::ResourceLibrary& holder = *new qv::ResourceLibrary(folder);
    static unsigned char* arena = nullptr;
    static std::size_t arenaSize = 0;
    if (!arena) {
        FUZZ_CHECK(holder.load(libraryName));
        const auto arenaOf = holder.resolveAs<ArenaFn>("QvFuzzArena");
        FUZZ_CHECK(arenaOf);
        arena = arenaOf(&arenaSize);
    }
    const std::size_t used = std::min(size, arenaSize);
    std::memset(arena, 0, arenaSize);
    std::memcpy(arena, data, used);

    auto* table = reinterpret_cast<QvResourceTable*>(arena);
    if (used >= sizeof *table) {
        relocate(reinterpret_cast<unsigned char*>(&table->entries), arena, used);
        const auto first = reinterpret_cast<quintptr>(table->entries);
        const auto begin = reinterpret_cast<quintptr>(arena);
        // Entries are relocated only where they lie wholly within the input.
        for (quint32 i = 0;
             first >= begin && first - begin <= used && i < table->entryCount && i < maxEntriesRead;
             ++i) {
            const std::size_t at = first - begin + i * sizeof(QvResourceEntry);
            if (at + sizeof(QvResourceEntry) > used)
                break;
            unsigned char* entry = arena + at;
            relocate(entry + offsetof(QvResourceEntry, name), arena, used);
            relocate(entry + offsetof(QvResourceEntry, data), arena, used);
        }
    }

    qv::ResourceLibrary library(folder);
    FUZZ_CHECK(library.load(libraryName));
    const QvResourceTable* checked = library.resourceTable();
    if (!checked)
        return 0;
    FUZZ_CHECK(checked == table);
    for (quint32 i = 0; i < checked->entryCount && i < maxEntriesRead; ++i) {
        const QvResourceEntry& entry = checked->entries[i];
        const std::optional<QByteArray> bytes =
            entry.name ? library.resource(entry.type, QString::fromUtf8(entry.name))
                       : library.resource(entry.type, entry.id);
        if (entry.name)
            library.image(entry.type, QString::fromUtf8(entry.name));
        else
            library.image(entry.type, entry.id);
        if (bytes && entry.type == QV_RT_CURSOR)
            qv::ResourceLibrary::cursorHotSpot(*bytes);
    }
    return 0;
}

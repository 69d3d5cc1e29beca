// A resource library whose table the resource-table fuzz target lays out: the table and
// everything it points to live in a block of the library's own writable memory, so the program's
// checks of a loaded library (segments, table, names, data) all apply to it.
#include "platform/ResourceTable.h"

#include <cstddef>

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
alignas(16) unsigned char arena[64 * 1024];
} // namespace

QV_EXPORT unsigned char* QvFuzzArena(std::size_t* size) {
    *size = sizeof arena;
    return arena;
}

QV_EXPORT const QvResourceTable* QvGetResourceTable() {
    return reinterpret_cast<const QvResourceTable*>(arena);
}

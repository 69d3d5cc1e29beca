// A tiny resource library for the ResourceLibrary tests. Built in several flavours:
// the normal one, one whose table is from another version (QV_FIXTURE_FOREIGN_TABLE), one
// without the table export (QV_FIXTURE_NO_TABLE), and damaged ones that hand over addresses
// outside themselves (QV_FIXTURE_WILD_...), as one changed byte in a library file can.
#include "platform/ResourceTable.h"

#include <cstdint>
#include <cstdio>

#ifndef QV_FIXTURE_NO_TABLE
#include "red16x8.jpg.inc" // const unsigned char redJpeg[]; generated from fixtures/red16x8.jpg
#endif

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

#ifndef QV_FIXTURE_NO_TABLE
// 2 x 2, 24 bits, bottom-up: blue, green / red, white.
const unsigned char dib[] = {
    40,  0, 0,   0,   2,   0,   0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
    16,  0, 0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, // header
    0,   0, 255, 255, 255, 255, 0, 0, // bottom row: red, white, padding
    255, 0, 0,   0,   255, 0,   0, 0, // top row: blue, green, padding
};

// The same picture as a BMP file.
const unsigned char bmpFile[14 + sizeof dib] = {
    'B', 'M', 14 + sizeof dib,
    0,   0,   0,
    0,   0,   0,
    0,   54,  0,
    0,   0,   40,
    0,   0,   0,
    2,   0,   0,
    0,   2,   0,
    0,   0,   1,
    0,   24,  0,
    0,   0,   0,
    0,   16,  0,
    0,   0,   0,
    0,   0,   0,
    0,   0,   0,
    0,   0,   0,
    0,   0,   0,
    0,   0,   0,
    0,   0,   255,
    255, 255, 255,
    0,   0,   255,
    0,   0,   0,
    255, 0,   0,
    0,
};

// A 2 x 2 cursor, 32 bits, all black and opaque, hot spot (1, 0).
const unsigned char cursor[] = {
    0,  0, 2, 0,   1, 0,                                      // directory
    2,  2, 0, 0,   1, 0, 0, 0,   64, 0, 0, 0,   22, 0, 0,  0, // entry: hot spot, size, offset
    40, 0, 0, 0,   2, 0, 0, 0,   4,  0, 0, 0,   1,  0, 32, 0,   0, 0, 0, 0, 0,
    0,  0, 0, 0,   0, 0, 0, 0,   0,  0, 0, 0,   0,  0, 0,  0,   0, 0, 0, // header, height doubled
    0,  0, 0, 255, 0, 0, 0, 255, 0,  0, 0, 255, 0,  0, 0,  255,          // colours
    0,  0, 0, 0,   0, 0, 0, 0,                                           // mask rows
};

const unsigned char damaged[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'};

#if defined(QV_FIXTURE_WILD_DATA)
const auto* const wildData = reinterpret_cast<const unsigned char*>(&stderr);
#else
const unsigned char* const wildData = redJpeg;
#endif
#if defined(QV_FIXTURE_WILD_NAME)
const auto* const wildName = reinterpret_cast<const char*>(&stderr);
#else
const char* const wildName = "CURPEN";
#endif

const QvResourceEntry entries[] = {
    {QV_RT_RCDATA, 1, nullptr, wildData, sizeof redJpeg},
    {QV_RT_BITMAP, 1, nullptr, dib, sizeof dib},
    {QV_RT_BITMAP, 0, "TOOLPEN", bmpFile, sizeof bmpFile},
    {QV_RT_CURSOR, 0, wildName, cursor, sizeof cursor},
    {QV_RT_RCDATA, 2, nullptr, damaged, sizeof damaged},
    {QV_RT_RCDATA, 3, nullptr, nullptr, 5}, // a broken entry is never read
};

#ifdef QV_FIXTURE_FOREIGN_TABLE
const QvResourceTable table = {QV_RESOURCE_TABLE_MAGIC, 7, sizeof(QvResourceEntry),
                               sizeof entries / sizeof entries[0], entries};
#elif defined(QV_FIXTURE_WILD_COUNT)
// Far more entries than the library holds.
const QvResourceTable table = {QV_RESOURCE_TABLE_MAGIC, QV_RESOURCE_TABLE_VERSION,
                               sizeof(QvResourceEntry), 90000, entries};
#else
const QvResourceTable table = {QV_RESOURCE_TABLE_MAGIC, QV_RESOURCE_TABLE_VERSION,
                               sizeof(QvResourceEntry), sizeof entries / sizeof entries[0],
                               entries};
#endif
#endif

} // namespace

#if defined(QV_FIXTURE_WILD_TABLE)
QV_EXPORT const QvResourceTable* QvGetResourceTable(void) {
    // An address no library of ours maps.
    return reinterpret_cast<const QvResourceTable*>(std::uintptr_t(0x1000));
}
#elif !defined(QV_FIXTURE_NO_TABLE)
QV_EXPORT const QvResourceTable* QvGetResourceTable(void) {
    return &table;
}
#endif

QV_EXPORT void VerifyQVDraw(unsigned char* buffer) {
    qvWriteName(buffer, QV_VERIFY_TEXT);
}
QV_EXPORT void GetHeader(unsigned char* buffer) {
    qvWriteName(buffer, "Test\xE4");
}
QV_EXPORT int32_t GetResType(void) {
    return QV_IMAGE_KIND_ACUPUNCTURE;
}
#if defined(QV_FIXTURE_WILD_EXPORT)
// Data where a function is expected: calling it would jump into the library's data.
QV_EXPORT const int32_t GetImgCount = 1;
#else
QV_EXPORT int32_t GetImgCount(void) {
    return 1;
}
#endif
QV_EXPORT void GetImgAlias(unsigned char* buffer, int32_t number) {
    qvWriteName(buffer, number == 1 ? "Röd och blå" : "");
}

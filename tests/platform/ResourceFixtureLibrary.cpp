// A tiny resource library for the ResourceLibrary tests. Built in three flavours:
// the normal one, one whose table is from another version (QV_FIXTURE_FOREIGN_TABLE), and one
// without the table export (QV_FIXTURE_NO_TABLE).
#include "platform/ResourceTable.h"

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

const QvResourceEntry entries[] = {
    {QV_RT_RCDATA, 1, nullptr, redJpeg, sizeof redJpeg},
    {QV_RT_BITMAP, 1, nullptr, dib, sizeof dib},
    {QV_RT_BITMAP, 0, "TOOLPEN", bmpFile, sizeof bmpFile},
    {QV_RT_CURSOR, 0, "CURPEN", cursor, sizeof cursor},
    {QV_RT_RCDATA, 2, nullptr, damaged, sizeof damaged},
    {QV_RT_RCDATA, 3, nullptr, nullptr, 5}, // a broken entry is never read
};

#ifdef QV_FIXTURE_FOREIGN_TABLE
const QvResourceTable table = {QV_RESOURCE_TABLE_MAGIC, 7, sizeof(QvResourceEntry),
                               sizeof entries / sizeof entries[0], entries};
#else
const QvResourceTable table = {QV_RESOURCE_TABLE_MAGIC, QV_RESOURCE_TABLE_VERSION,
                               sizeof(QvResourceEntry), sizeof entries / sizeof entries[0],
                               entries};
#endif
#endif

} // namespace

#ifndef QV_FIXTURE_NO_TABLE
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
QV_EXPORT int32_t GetImgCount(void) {
    return 1;
}
QV_EXPORT void GetImgAlias(unsigned char* buffer, int32_t number) {
    qvWriteName(buffer, number == 1 ? "Röd och blå" : "");
}

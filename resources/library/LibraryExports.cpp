// The exports every drawing-tool resource library offers.
#include "resources/library/LibraryCatalogue.h"

#include <algorithm>
#include <cstring>

// C linkage and default visibility keep the export names unmangled and visible even when the build
// hides symbols by default.
#define QV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Writes a length-prefixed string: byte 0 holds the length and the characters follow with no
// terminator. The length is capped at QV_NAME_BUFFER_SIZE - 1 so that the prefix and the text fit
// in the buffer. A null buffer writes nothing.
void fill(unsigned char* buffer, const char* text) {
    if (!buffer)
        return;
    const std::size_t length = std::min<std::size_t>(std::strlen(text), QV_NAME_BUFFER_SIZE - 1);
    buffer[0] = static_cast<unsigned char>(length);
    std::memcpy(buffer + 1, text, length);
}

// Numbers outside 1..count give an empty name rather than reading past the list.
void fillNumbered(unsigned char* buffer, const char* const* names, std::int32_t count,
                  std::int32_t number) {
    // With count 3, number 1 gives names[0], while 0 or 4 give the empty string, so the buffer
    // gets only a length byte of 0.
    fill(buffer, number >= 1 && number <= count ? names[number - 1] : "");
}

} // namespace

QV_EXPORT void VerifyQVDraw(unsigned char* buffer) {
    fill(buffer, QV_VERIFY_TEXT);
}

QV_EXPORT void GetHeader(unsigned char* buffer) {
    fill(buffer, qvCatalogue.header);
}

QV_EXPORT std::int32_t GetResType() {
    return qvCatalogue.resType;
}

QV_EXPORT std::int32_t GetImgCount() {
    return qvCatalogue.imageCount;
}

QV_EXPORT void GetImgAlias(unsigned char* buffer, std::int32_t number) {
    fillNumbered(buffer, qvCatalogue.imageNames, qvCatalogue.imageCount, number);
}

QV_EXPORT std::int32_t GetSymCount() {
    return qvCatalogue.symbolCount;
}

QV_EXPORT void GetSymAlias(unsigned char* buffer, std::int32_t number) {
    fillNumbered(buffer, qvCatalogue.symbolNames, qvCatalogue.symbolCount, number);
}

// Returns the address of the library's own static table, not a copy.
QV_EXPORT const QvResourceTable* QvGetResourceTable() {
    return &qvResourceTable;
}

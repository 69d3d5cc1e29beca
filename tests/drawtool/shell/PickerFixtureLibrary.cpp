// Resource libraries for the resource picker tests, one per flavour:
//   QV_PICKER_HEADER "…"    the group title (no GetHeader export without it)
//   QV_PICKER_NAME "…"      prefix of the image and symbol names
//   QV_PICKER_RES_TYPE n    the image kind
//   QV_PICKER_VERIFY_LOWER  the verification text in lower case
//   QV_PICKER_VERIFY_OTHER  another verification text
//   QV_PICKER_NO_VERIFY     no VerifyQVDraw export
// Image 1 is a JPEG of 16 x 8, red on the left and blue on the right, image 2 a damaged JPEG;
// symbol 1 is blue and symbol 2 green, both 32 x 32.
#include "platform/ResourceTable.h"

#include "red16x8.jpg.inc" // const unsigned char redJpeg[]; from tests/platform/fixtures

#include <cctype>
#include <string>

#define QV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int symbolSide = 32;
constexpr int dibSize = 40 + symbolSide * symbolSide * 3;
unsigned char blueSymbol[dibSize];
unsigned char greenSymbol[dibSize];

void put32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// A bottom-up 24-bit device-independent bitmap in one colour.
void fillSymbol(unsigned char* dib, unsigned char blue, unsigned char green, unsigned char red) {
    put32(dib, 40);
    put32(dib + 4, symbolSide);
    put32(dib + 8, symbolSide);
    dib[12] = 1;  // planes
    dib[14] = 24; // bits per pixel
    put32(dib + 20, symbolSide * symbolSide * 3);
    for (int pixel = 0; pixel < symbolSide * symbolSide; ++pixel) {
        dib[40 + 3 * pixel] = blue;
        dib[40 + 3 * pixel + 1] = green;
        dib[40 + 3 * pixel + 2] = red;
    }
}

const unsigned char damagedJpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F'};

const QvResourceEntry entries[] = {
    {QV_RT_RCDATA, 1, nullptr, redJpeg, sizeof redJpeg},
    {QV_RT_RCDATA, 2, nullptr, damagedJpeg, sizeof damagedJpeg},
    {QV_RT_BITMAP, 1, nullptr, blueSymbol, sizeof blueSymbol},
    {QV_RT_BITMAP, 2, nullptr, greenSymbol, sizeof greenSymbol},
};

const QvResourceTable table = {QV_RESOURCE_TABLE_MAGIC, QV_RESOURCE_TABLE_VERSION,
                               sizeof(QvResourceEntry), sizeof entries / sizeof entries[0],
                               entries};

void writeNumbered(unsigned char* buffer, const char* kind, int32_t number) {
    const std::string name =
        std::string(QV_PICKER_NAME) + " " + kind + " " + std::to_string(number);
    qvWriteName(buffer, number == 1 || number == 2 ? name.c_str() : "");
}

} // namespace

QV_EXPORT const QvResourceTable* QvGetResourceTable(void) {
    if (blueSymbol[0] == 0) {
        fillSymbol(blueSymbol, 255, 0, 0);
        fillSymbol(greenSymbol, 0, 255, 0);
    }
    return &table;
}

#ifndef QV_PICKER_NO_VERIFY
QV_EXPORT void VerifyQVDraw(unsigned char* buffer) {
#if defined(QV_PICKER_VERIFY_LOWER)
    std::string text = QV_VERIFY_TEXT;
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    qvWriteName(buffer, text.c_str());
#elif defined(QV_PICKER_VERIFY_OTHER)
    qvWriteName(buffer, "ANNANRESURSX");
#else
    qvWriteName(buffer, QV_VERIFY_TEXT);
#endif
}
#endif

#ifdef QV_PICKER_HEADER
QV_EXPORT void GetHeader(unsigned char* buffer) {
    qvWriteName(buffer, QV_PICKER_HEADER);
}
#endif

QV_EXPORT int32_t GetResType(void) {
    return QV_PICKER_RES_TYPE;
}
QV_EXPORT int32_t GetImgCount(void) {
    return 2;
}
QV_EXPORT void GetImgAlias(unsigned char* buffer, int32_t number) {
    writeNumbered(buffer, "bild", number);
}
QV_EXPORT int32_t GetSymCount(void) {
    return 2;
}
QV_EXPORT void GetSymAlias(unsigned char* buffer, int32_t number) {
    writeNumbered(buffer, "symbol", number);
}

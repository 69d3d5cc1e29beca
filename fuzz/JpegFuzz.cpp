// JPEG decoding through the platform layer: any bytes give a picture or a JpegError, and what
// decodes can be encoded and decoded again at its size.
#include "fuzz/FuzzSupport.h"
#include "platform/Jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QSize stated = qv::Jpeg::pictureSize(bytes);
    QImage image;
    try {
        image = qv::Jpeg::decode(bytes);
    } catch (const qv::JpegError&) {
    }
    try {
        qv::Jpeg::verify(bytes);
    } catch (const qv::JpegError&) {
    }
    if (image.isNull())
        return 0;
    FUZZ_CHECK(stated == image.size());
    FUZZ_CHECK(qv::Jpeg::decode(qv::Jpeg::encode(image, 75)).size() == image.size());
    return 0;
}

#pragma once
// JPEG through libjpeg. Every library error (damaged, truncated, not a JPEG, out of memory)
// becomes a JpegError; nothing aborts the process.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <stdexcept>

namespace qv {

class JpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Jpeg {

// Larger pictures are not decoded: refused before anything is allocated.
constexpr qint64 maxPixels = 100'000'000;

// Decoded pictures are QImage::Format_RGB32 (grey and CMYK files are converted).
QImage decode(const QByteArray& data);
// Checks that data is a JPEG file that decodes to its end, of any size, without keeping the
// picture; throws JpegError otherwise.
void verify(const QByteArray& data);
// The picture size its header states, so a caller can refuse a picture before it is decoded;
// invalid when there is no readable header.
QSize pictureSize(const QByteArray& data);
QImage decodeFile(const QString& path);

// quality 1..100.
QByteArray encode(const QImage& image, int quality);
void encodeFile(const QImage& image, const QString& path, int quality);

// True when the data starts like a JPEG file (SOI marker).
bool looksLikeJpeg(const QByteArray& data);

} // namespace Jpeg
} // namespace qv

#pragma once
// Loads the picture to show or print: JPEG through the platform decoder, other formats through
// Qt's image readers, chosen by the file's content with the extension as a hint.
#include "platform/Jpeg.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace PictureLoader {

enum class Error { None, CannotOpen, NoPermission, InvalidFormat, TooLarge };

// The largest picture the viewer holds: 100 million pixels, 400 MB as 32-bit pixels, whatever
// the format. Larger ones are refused with a message of their own before they are decoded.
constexpr qint64 maxPixels = qv::Jpeg::maxPixels;
// No picture file within that limit comes near this size; larger files are not read.
constexpr qint64 maxFileBytes = qint64(1) << 30;

struct FileData {
    QByteArray data;
    Error error = Error::None;
};

// The whole file, or why it cannot be read: missing, not readable for lack of permission,
// beyond maxFileBytes.
FileData readFile(const QString& path);

struct Loaded {
    QImage image;
    Error error = Error::None;
    QSize statedSize;  // the size the file states; with TooLarge, invalid when not known
    QByteArray data;   // the file as read: an unchanged picture is saved as these bytes
    QByteArray format; // what the content is: "jpeg", "png", "bmp" ...
};

Loaded load(const QString& path);

// The Swedish message for a failure, naming the file.
QString message(Error error, const QString& path, QSize statedSize = {});

} // namespace PictureLoader

#pragma once
// "Spara som": the bytes written for the displayed picture. The viewer never changes a picture,
// so saving it in the format it came in writes the file's own bytes: a JPEG is not encoded a
// second time and loses nothing. Other formats are encoded from the picture.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace PictureSave {

// The format a file name's extension asks for, in the names Qt's readers report ("jpeg",
// "tiff", "png" ...); a name without extension is a JPEG.
QByteArray formatOfSuffix(const QString& suffix);

struct Original {
    QByteArray data;
    QByteArray format; // as PictureLoader reports it
};

// Empty when the picture cannot be encoded in the format of the path's extension. Throws
// qv::JpegError when JPEG encoding fails.
QByteArray bytesToSave(const QImage& picture, const Original& original, const QString& path);

} // namespace PictureSave

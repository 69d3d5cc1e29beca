/*
 * Chooses the bytes for "Spara som": the path's extension names a format, and when that format
 * equals the one the picture was loaded in, the loaded bytes are returned untouched; otherwise the
 * picture is encoded again.
 */
#include "viewer/PictureSave.h"

#include "platform/Jpeg.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

namespace PictureSave {

QByteArray formatOfSuffix(const QString& suffix) {
    const QString s = suffix.toLower();
    // Every JPEG extension gives "jpeg", so a picture loaded from a.jpe and saved as b.jpg keeps
    // its original bytes.
    if (s.isEmpty() || s == "jpg" || s == "jpeg" || s == "jpe" || s == "jfif")
        return "jpeg";
    if (s == "tif")
        return "tiff";
    return s.toLatin1();
}

static QByteArray encode(const QImage& picture, const QByteArray& format) {
    if (format == "jpeg")
        return qv::Jpeg::encode(picture, 95);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A format name Qt cannot write makes this fail and gives the empty result.
    if (!writer.write(picture))
        return {};
    return data;
}

QByteArray bytesToSave(const QImage& picture, const Original& original, const QString& path) {
    const QByteArray format = formatOfSuffix(QFileInfo(path).suffix());
    if (!original.data.isEmpty() && format == original.format)
        return original.data;
    return encode(picture, format);
}

} // namespace PictureSave

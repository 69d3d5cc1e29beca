#include "viewer/PictureLoader.h"

#include "platform/Jpeg.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace PictureLoader {

static QImage readOtherFormat(const QByteArray& data, const QString& path) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

Loaded load(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return {{}, Error::CannotOpen};
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, Error::CannotOpen};

    QImage image;
    if (qv::Jpeg::looksLikeJpeg(data)) {
        try {
            image = qv::Jpeg::decode(data);
        } catch (const qv::JpegError&) {
            image = QImage();
        }
    } else {
        image = readOtherFormat(data, path);
    }
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return {{}, Error::InvalidFormat};
    return {image, Error::None};
}

} // namespace PictureLoader

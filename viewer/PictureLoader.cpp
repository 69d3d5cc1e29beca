#include "viewer/PictureLoader.h"

#include "viewer/ViewerMessages.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace PictureLoader {

static bool tooManyPixels(QSize size) {
    return size.isValid() && qint64(size.width()) * size.height() > maxPixels;
}

// Root reads everything, so this only answers for other users, the ones it matters to.
static bool permissionDenied(const QFileInfo& info) {
    if (info.exists())
        return !info.isReadable();
    // A folder on the way that may not be searched hides whether the file is there.
    const QFileInfo folder(info.absolutePath());
    return folder.exists() && !folder.isExecutable();
}

FileData readFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return {{}, Error::CannotOpen};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, permissionDenied(info) ? Error::NoPermission : Error::CannotOpen};
    if (file.size() > maxFileBytes)
        return {{}, Error::TooLarge};
    FileData read{file.readAll()};
    if (file.error() != QFileDevice::NoError)
        return {{}, Error::CannotOpen};
    return read;
}

// Qt refuses pictures beyond its allocation limit (128 MB by default) as if they were
// damaged. The limit is raised to what a picture within maxPixels needs in the widest format
// Qt decodes into, 16 bits a channel with alpha.
static void allowPicturesUpToTheLimit() {
    constexpr qint64 widestPixelBytes = 8;
    constexpr int megabytes = int((maxPixels * widestPixelBytes + (1 << 20) - 1) >> 20);
    if (QImageReader::allocationLimit() < megabytes)
        QImageReader::setAllocationLimit(megabytes);
}

static Loaded readOtherFormat(const QByteArray& data, const QString& path) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    Loaded loaded;
    loaded.statedSize = reader.size();
    if (tooManyPixels(loaded.statedSize)) {
        loaded.error = Error::TooLarge;
        return loaded;
    }
    allowPicturesUpToTheLimit();
    loaded.image = reader.read();
    loaded.format = reader.format().toLower();
    return loaded;
}

static Loaded readJpeg(const QByteArray& data) {
    Loaded loaded;
    loaded.format = "jpeg";
    loaded.statedSize = qv::Jpeg::pictureSize(data);
    if (tooManyPixels(loaded.statedSize)) {
        loaded.error = Error::TooLarge;
        return loaded;
    }
    try {
        loaded.image = qv::Jpeg::decode(data);
    } catch (const qv::JpegError&) {
        loaded.image = QImage();
    }
    return loaded;
}

static Loaded failed(Error error) {
    Loaded loaded;
    loaded.error = error;
    return loaded;
}

Loaded load(const QString& path) {
    FileData file = readFile(path);
    if (file.error != Error::None)
        return failed(file.error);

    Loaded loaded =
        qv::Jpeg::looksLikeJpeg(file.data) ? readJpeg(file.data) : readOtherFormat(file.data, path);
    if (loaded.error != Error::None)
        return loaded;
    if (loaded.image.isNull() || loaded.image.width() <= 0 || loaded.image.height() <= 0)
        return failed(Error::InvalidFormat);
    loaded.data = std::move(file.data);
    return loaded;
}

QString message(Error error, const QString& path, QSize statedSize) {
    switch (error) {
    case Error::None:
        return {};
    case Error::CannotOpen:
        return ViewerMessages::cannotOpen(path);
    case Error::NoPermission:
        return ViewerMessages::noPermission(path);
    case Error::InvalidFormat:
        return ViewerMessages::invalidFormat(path);
    case Error::TooLarge:
        return ViewerMessages::tooLarge(path, statedSize, maxPixels / 1'000'000);
    }
    return {};
}

} // namespace PictureLoader

/*
 * Keeps decoded JPEG pictures under a key for their source, a file or a resource library, and
 * checks the limits before decoding. FromFile and FromLibrary each build a reader, a message maker
 * and a key, and hand them to picture. picture returns the kept picture when the source's size and
 * modification time still match. Otherwise it reads, checks the pixel count and the memory budget,
 * decodes and keeps the result. Entries no page shares any longer are dropped before each lookup
 * and each count.
 */
#include "drawtool/sheet/uPagePictures.h"

#include "platform/Jpeg.h"
#include "platform/ResourceLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

constexpr qint64 bytesPerPixel = 4;

QString megabytes(qint64 bytes) {
    // Rounds up to whole megabytes: 1 byte gives 1, and 64 << 20 bytes gives 64.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

} // namespace

TPagePictures& TPagePictures::Shared() {
    static TPagePictures pictures;
    return pictures;
}

void TPagePictures::dropUnused() {
    // A picture only this store still holds is shown by no page.
    std::erase_if(entries_, [](auto& entry) { return entry.second.Picture.isDetached(); });
}

qint64 TPagePictures::BytesInUse() {
    dropUnused();
    qint64 bytes = 0;
    for (const auto& [key, entry] : entries_)
        bytes += entry.Picture.sizeInBytes();
    return bytes;
}

QImage TPagePictures::picture(const QString& key, const QString& name,
                              const std::function<std::optional<QByteArray>(QString&)>& read,
                              const std::function<QString(const QString&)>& damaged, QString& error,
                              qint64 fileSize, const QDateTime& modified) {
    dropUnused();
    if (const auto found = entries_.find(key); found != entries_.end()) {
        // A source whose size or time changed is decoded anew. Erasing the old entry leaves pages
        // that still hold it with their shared copy.
        if (found->second.FileSize == fileSize && found->second.Modified == modified)
            return found->second.Picture;
        entries_.erase(found);
    }
    const std::optional<QByteArray> bytes = read(error);
    if (!bytes)
        return {};
    // The size comes from the header, so an oversized picture is refused before any pixels are
    // allocated.
    const QSize size = qv::Jpeg::pictureSize(*bytes);
    if (!size.isValid()) {
        error = damaged(QStringLiteral("Cannot read JPEG header"));
        return {};
    }
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > limits_.MaxPixels) {
        error = QStringLiteral("Bilden %1 är för stor (%2 × %3 bildpunkter). Största tillåtna "
                               "storlek är %4 bildpunkter.")
                    .arg(name)
                    .arg(size.width())
                    .arg(size.height())
                    .arg(QLocale(QLocale::Swedish).toString(limits_.MaxPixels));
        return {};
    }
    // Counts what is in use plus this picture decoded at 4 bytes a pixel. With 6000 × 4000 (96 MB)
    // and 420 MB in use, 516 MB exceeds the 512 MB default budget and the picture is refused.
    if (BytesInUse() + pixels * bytesPerPixel > limits_.BudgetBytes) {
        error = QStringLiteral("Bilden %1 ryms inte i minnet: dokumentets bilder får tillsammans "
                               "ta högst %2 MB.")
                    .arg(name, megabytes(limits_.BudgetBytes));
        return {};
    }
    QImage decoded;
    try {
        decoded = qv::Jpeg::decode(*bytes);
    } catch (const qv::JpegError& e) {
        error = damaged(QString::fromStdString(e.what()));
        return {};
    }
    // Converting to RGB32 makes every kept picture 4 bytes a pixel, matching the estimate the
    // budget check used.
    decoded = decoded.convertToFormat(QImage::Format_RGB32);
    entries_[key] = {decoded, fileSize, modified};
    return decoded;
}

QImage TPagePictures::FromFile(const QString& path, QString& error) {
    const QFileInfo info(path);
    const auto read = [&](QString& why) -> std::optional<QByteArray> {
        // Read no further than the limit: the file may grow, or be no plain file at all.
        QFile file(path);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
            why = QStringLiteral("Cannot open JPEG file %1: %2").arg(path, file.errorString());
            return std::nullopt;
        }
        // Reading one byte past the limit tells a file of exactly the limit from a larger one.
        QByteArray bytes = file.read(limits_.MaxFileBytes + 1);
        if (bytes.size() > limits_.MaxFileBytes) {
            why = QStringLiteral("Bildfilen %1 är för stor (mer än %2 MB). Största tillåtna "
                                 "storlek är %2 MB.")
                      .arg(path, megabytes(limits_.MaxFileBytes));
            return std::nullopt;
        }
        return bytes;
    };
    const auto damaged = [&](const QString& why) {
        return path + QStringLiteral(": ") + why;
    };
    // The key uses the absolute path, so different spellings of one file share an entry; messages
    // name the path as given.
    return picture(QStringLiteral("file:") + info.absoluteFilePath(), path, read, damaged, error,
                   info.size(), info.lastModified());
}

QImage TPagePictures::FromLibrary(const QString& dllName, int dllIndex, const QString& alias,
                                  QString& error) {
    const QString failed = QStringLiteral("Inläsning av bild ") + alias +
                           QStringLiteral(" från\nresursfil ") + dllName +
                           QStringLiteral(" misslyckades.\nKontakta Quorvik.");
    const auto read = [&](QString& why) -> std::optional<QByteArray> {
        qv::ResourceLibrary library;
        if (!library.load(dllName)) {
            why = QStringLiteral("Kunde inte ladda resursfil: ") + dllName +
                  QStringLiteral("\nKontrollera att filen finns i Kestrum-katalogen.");
            return std::nullopt;
        }
        std::optional<QByteArray> bytes = library.resource(QV_RT_RCDATA, dllIndex);
        if (!bytes)
            why = failed;
        return bytes;
    };
    // The key, size and time come from the located library file, so a replaced library is read
    // again.
    const QString located = qv::ResourceLibrary::locate(dllName);
    const QFileInfo info(located);
    const QString key = QStringLiteral("library:%1:%2").arg(info.absoluteFilePath()).arg(dllIndex);
    // Every decoding failure of a library picture gives the same message, naming the alias and the
    // library.
    return picture(
        key, alias, read, [&](const QString&) { return failed; }, error, info.size(),
        info.lastModified());
}

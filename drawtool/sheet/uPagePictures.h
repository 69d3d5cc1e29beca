#pragma once
// The decoded pictures of the image pages. Pages that show the same picture share one decoded
// copy, and limits keep a document from asking for more memory than the machine has: a picture
// file beyond a size, a picture beyond a pixel count, and pictures in use together beyond a
// memory budget are refused with a Swedish message naming the image.
#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <optional>

struct TPictureLimits {
    // A picture file is read whole: far beyond any photograph the host stores.
    qint64 MaxFileBytes = qint64(64) << 20;
    // 40 megapixels, 160 MB decoded: a full-size photograph from a camera.
    qint64 MaxPixels = 40'000'000;
    // Every decoded picture in use at the same time, 4 bytes a pixel.
    qint64 BudgetBytes = qint64(512) << 20;
};

class TPagePictures {
public:
    explicit TPagePictures(const TPictureLimits& limits = {}) : limits_(limits) {}

    // The pictures of the program's pages.
    static TPagePictures& Shared();

    // The JPEG file at path; a null picture and the message in error when it is refused.
    QImage FromFile(const QString& path, QString& error);
    // Picture dllIndex of a resource library, named alias on the page.
    QImage FromLibrary(const QString& dllName, int dllIndex, const QString& alias, QString& error);

    // Bytes of the decoded pictures that pages still use.
    qint64 BytesInUse();
    const TPictureLimits& Limits() const { return limits_; }

private:
    struct TEntry {
        QImage Picture;
        // A file changed on disk is read anew.
        qint64 FileSize = -1;
        QDateTime Modified;
    };
    // The picture kept under key, or one decoded from what read delivers (or it says why
    // not); name is the image's name in messages, damaged makes the message for a picture
    // that does not decode.
    QImage picture(const QString& key, const QString& name,
                   const std::function<std::optional<QByteArray>(QString&)>& read,
                   const std::function<QString(const QString&)>& damaged, QString& error,
                   qint64 fileSize, const QDateTime& modified);
    // Forgets the pictures no page holds any longer.
    void dropUnused();

    TPictureLimits limits_;
    std::map<QString, TEntry> entries_;
};

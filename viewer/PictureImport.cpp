/*
 * Copies a picked picture into the host's target file, byte for byte or Base64-encoded in blocks,
 * but only after it passes the platform JPEG check. importPicture reads the whole source through
 * PictureLoader::readFile, verifies those bytes and writes the same buffer, removing the target on
 * any failure. message turns each Result into its Swedish text and reuses PictureLoader's messages
 * for problems with the source.
 */
#include "viewer/PictureImport.h"

#include "platform/Jpeg.h"
#include "viewer/Base64Blocks.h"
#include "viewer/PictureLoader.h"
#include "viewer/ViewerMessages.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace PictureImport {

// Only permission and size failures have results of their own; any other read error, CannotOpen
// among them, counts as a source that could not be opened.
static Result readFailure(PictureLoader::Error error) {
    switch (error) {
    case PictureLoader::Error::NoPermission:
        return Result::SourceNoPermission;
    case PictureLoader::Error::TooLarge:
        return Result::SourceTooLarge;
    default:
        return Result::SourceNotOpened;
    }
}

// verify reports a bad JPEG by throwing, which becomes false here so that the caller picks
// InvalidPicture.
static bool isCompleteJpeg(const QByteArray& data) {
    try {
        qv::Jpeg::verify(data);
        return true;
    } catch (const qv::JpegError&) {
        return false;
    }
}

static Result writeTarget(QByteArray& picture, const QString& target, bool base64) {
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Result::TargetNotCreated;
    QBuffer in(&picture);
    in.open(QIODevice::ReadOnly);
    const Base64Blocks::Result copied =
        base64 ? Base64Blocks::encode(in, out) : Base64Blocks::copy(in, out);
    // A write can still fail when buffered data reaches the file, so success needs the copy, the
    // flush and no file error left after closing.
    const bool written = copied == Base64Blocks::Result::Ok && out.flush();
    out.close();
    return written && out.error() == QFileDevice::NoError ? Result::Ok : Result::WriteFailed;
}

Result importPicture(const QString& source, const QString& target, bool base64) {
    // Creating the target would empty the picture itself when the user picked that very file.
    if (QFileInfo::exists(target) && QFileInfo(source) == QFileInfo(target))
        return Result::TargetNotCreated;

    PictureLoader::FileData file = PictureLoader::readFile(source);
    Result result = Result::Ok;
    if (file.error != PictureLoader::Error::None)
        result = readFailure(file.error);
    else if (!isCompleteJpeg(file.data))
        result = Result::InvalidPicture;
    else
        result = writeTarget(file.data, target, base64);
    // Whatever is at the target now, an earlier file or part of this one, is no import.
    if (result != Result::Ok)
        QFile::remove(target);
    return result;
}

QString message(Result result, const QString& source, const QString& target) {
    switch (result) {
    case Result::Ok:
        return {};
    case Result::TargetNotCreated:
    case Result::WriteFailed:
        return ViewerMessages::cannotCreate(target);
    case Result::SourceNotOpened:
        return PictureLoader::message(PictureLoader::Error::CannotOpen, source);
    case Result::SourceNoPermission:
        return PictureLoader::message(PictureLoader::Error::NoPermission, source);
    case Result::SourceTooLarge:
        return PictureLoader::message(PictureLoader::Error::TooLarge, source);
    case Result::InvalidPicture:
        return PictureLoader::message(PictureLoader::Error::InvalidFormat, source);
    }
    return {};
}

} // namespace PictureImport

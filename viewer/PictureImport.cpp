#include "viewer/PictureImport.h"

#include "viewer/Base64Blocks.h"
#include "viewer/ViewerMessages.h"

#include <QFile>
#include <QFileInfo>

namespace PictureImport {

Result importPicture(const QString& source, const QString& target, bool base64) {
    // Creating the target would empty the picture itself when the user picked that very file.
    if (QFileInfo::exists(target) && QFileInfo(source) == QFileInfo(target))
        return Result::TargetNotCreated;

    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Result::TargetNotCreated;

    auto fail = [&out](Result result) {
        out.close();
        out.remove();
        return result;
    };

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(Result::SourceNotOpened);

    const Base64Blocks::Result copied =
        base64 ? Base64Blocks::encode(in, out) : Base64Blocks::copy(in, out);
    if (copied == Base64Blocks::Result::ReadFailed)
        return fail(Result::ReadFailed);
    if (copied == Base64Blocks::Result::WriteFailed || !out.flush())
        return fail(Result::WriteFailed);
    out.close();
    if (out.error() != QFileDevice::NoError)
        return fail(Result::WriteFailed);
    return Result::Ok;
}

QString message(Result result, const QString& target) {
    switch (result) {
    case Result::Ok:
        return {};
    case Result::TargetNotCreated:
    case Result::WriteFailed:
        return ViewerMessages::cannotCreate(target);
    case Result::SourceNotOpened:
    case Result::ReadFailed:
        return ViewerMessages::cannotOpen();
    }
    return {};
}

} // namespace PictureImport

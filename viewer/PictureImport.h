#pragma once
// Import mode: copies the picked picture, optionally Base64-encoded, to the file the host named.
#include <QString>

namespace PictureImport {

enum class Result {
    Ok,
    TargetNotCreated,   // "Kan inte skapa filen " + target
    SourceNotOpened,    // missing, or a folder
    SourceNoPermission, // there, but not readable for this user
    SourceTooLarge,
    InvalidPicture, // not a JPEG file that decodes to its end
    WriteFailed,
};

// The host stores what it finds at target as the imported JPEG picture, so only a picture that
// decodes completely is copied, and on any failure no file is left at target. A source that is
// the target itself is refused and left as it is. The bytes written are the ones checked.
Result importPicture(const QString& source, const QString& target, bool base64);

// The Swedish message for a failed import.
QString message(Result result, const QString& source, const QString& target);

} // namespace PictureImport

#pragma once
// Import mode: copies the picked picture, optionally Base64-encoded, to the file the host named.
#include <QString>

namespace PictureImport {

enum class Result {
    Ok,
    TargetNotCreated, // "Kan inte skapa filen " + target
    SourceNotOpened,  // "Kan inte öppna filen / Filen finns inte."
    ReadFailed,
    WriteFailed,
};

// On any failure after the target was created the target is removed again: the host takes a
// file at that path for an imported picture. A source that is the target itself is refused
// and left as it is.
Result importPicture(const QString& source, const QString& target, bool base64);

// The Swedish message for a failed import.
QString message(Result result, const QString& target);

} // namespace PictureImport

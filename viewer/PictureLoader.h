#pragma once
// Loads the picture to show or print: JPEG through the platform decoder, other formats through
// Qt's image readers, chosen by the file's content with the extension as a hint.
#include <QImage>
#include <QString>

namespace PictureLoader {

enum class Error { None, CannotOpen, InvalidFormat };

struct Loaded {
    QImage image;
    Error error = Error::None;
};

Loaded load(const QString& path);

} // namespace PictureLoader

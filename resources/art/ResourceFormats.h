#pragma once
// Bytes of the resources as the libraries carry them.
#include <QByteArray>
#include <QImage>
#include <QPoint>

namespace art {

// JPEG for the pictures of pages.
QByteArray jpegBytes(const QImage& image);
// 24-bit BMP file: symbols, whose white is their background.
QByteArray bmp24(const QImage& image);
// 32-bit BMP file with alpha. Transparent pixels are also magenta, so a reader that keys
// transparency on the bottom-left pixel's colour sees the same picture.
QByteArray bmp32(const QImage& image);
// A .cur file: 32-bit picture with alpha, AND mask, and the hot spot.
QByteArray curFile(const QImage& image, QPoint hotSpot);

} // namespace art

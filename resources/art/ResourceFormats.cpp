/*
 * Turns QImages into the byte formats the libraries embed. Pages become JPEG at quality 92,
 * symbols 24-bit BMPs, glyphs 32-bit BMPs with a V5 header and alpha masks, and cursors
 * single-image CUR files. Each integer goes through put16 or put32 in little-endian order. The BMP
 * and cursor writers share the header and pixel helpers, calling them in the order the format lays
 * the fields out, with rows bottom-up.
 */
#include "ResourceFormats.h"

#include "platform/Jpeg.h"

#include <QtEndian>

namespace art {

namespace {

void put16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Rows bottom-up, blue-green-red-alpha: the Windows bitmap layout. Fully transparent pixels
// are written as the given value.
void putPixels32(QByteArray& out, const QImage& image, QRgb transparent) {
    // QRgb holds 0xAARRGGBB, so writing it little-endian yields the bytes blue, green, red, alpha:
    // exactly the Windows order.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = argb.height() - 1; y >= 0; --y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            put32(out, qAlpha(pixel) == 0 ? transparent : pixel);
        }
}

// The fields in order are: header size, width, height, one plane, bits per pixel, compression,
// image size, x and y resolution, and zero for colours used and important.
void putInfoHeader(QByteArray& out, int width, int height, quint16 bits, quint32 compression,
                   quint32 imageSize, quint32 headerSize) {
    put32(out, headerSize);
    put32(out, quint32(width));
    put32(out, quint32(height));
    put16(out, 1);
    put16(out, bits);
    put32(out, compression);
    put32(out, imageSize);
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
}

// The file header is 14 bytes: "BM", the total size, four reserved zero bytes, and the offset of
// the pixels.
void putFileHeader(QByteArray& out, quint32 fileSize, quint32 pixelOffset) {
    out.append("BM", 2);
    put32(out, fileSize);
    put32(out, 0);
    put32(out, pixelOffset);
}

} // namespace

QByteArray jpegBytes(const QImage& image) {
    return qv::Jpeg::encode(image, 92);
}

QByteArray bmp24(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Rows are padded to a multiple of 4 bytes; for example, width 10 gives 30 bytes, padded to
    // 32.
    const int stride = (rgb.width() * 3 + 3) & ~3;
    const quint32 pixels = quint32(stride * rgb.height());
    QByteArray out;
    // 54 is the 14-byte file header plus the 40-byte info header.
    putFileHeader(out, 54 + pixels, 54);
    putInfoHeader(out, rgb.width(), rgb.height(), 24, 0, pixels, 40);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            out.append(char(qBlue(p)));
            out.append(char(qGreen(p)));
            out.append(char(qRed(p)));
        }
        // Appends the padding, 2 zero bytes in the width-10 example.
        out.append(QByteArray(stride - rgb.width() * 3, '\0'));
    }
    return out;
}

QByteArray bmp32(const QImage& image) {
    constexpr quint32 v5HeaderSize = 124;
    constexpr quint32 bitfields = 3;
    // At 4 bytes per pixel every row is already a multiple of 4, so no padding is needed.
    const quint32 pixels = quint32(image.width() * image.height() * 4);
    QByteArray out;
    putFileHeader(out, 14 + v5HeaderSize + pixels, 14 + v5HeaderSize);
    putInfoHeader(out, image.width(), image.height(), 32, bitfields, pixels, v5HeaderSize);
    put32(out, 0x00FF0000); // red, green, blue and alpha masks
    put32(out, 0x0000FF00);
    put32(out, 0x000000FF);
    put32(out, 0xFF000000);
    put32(out, 0x73524742);                // sRGB
    // The V5 header totals 40 + 16 masks + 4 colour space + 48 + 4 intent + 12 = 124 bytes.
    out.append(QByteArray(36 + 12, '\0')); // end points, gamma
    put32(out, 4);                         // intent: pictures
    out.append(QByteArray(12, '\0'));      // profile, reserved
    putPixels32(out, image, 0x00FF00FF);
    return out;
}

QByteArray curFile(const QImage& image, QPoint hotSpot) {
    const int w = image.width();
    const int h = image.height();
    // Each mask row is 1 bit per pixel, padded to 32 bits: width 32 gives 4 bytes, and width 33
    // gives 8.
    const int maskStride = ((w + 31) / 32) * 4;
    // For 32 x 32 this is 40 + 4096 colour bytes + 128 mask bytes = 4264.
    const quint32 dibSize = 40 + quint32(w * h * 4 + maskStride * h);
    QByteArray out;
    // The 6-byte directory holds a reserved word, type 2 and one image, followed by one 16-byte
    // entry, so the image data starts at 6 + 16.
    put16(out, 0);
    put16(out, 2); // cursor
    put16(out, 1);
    // Width and height are single bytes here. The two zero bytes are the colour count and a
    // reserved byte, and in a cursor entry the next two words hold the hot spot.
    out.append(char(w));
    out.append(char(h));
    out.append(char(0));
    out.append(char(0));
    put16(out, quint16(hotSpot.x()));
    put16(out, quint16(hotSpot.y()));
    put32(out, dibSize);
    put32(out, 6 + 16);
    // The header's height counts the colour image and the mask together, hence h * 2.
    putInfoHeader(out, w, h * 2, 32, 0, 0, 40);
    // Black under a set mask bit leaves the screen as it is.
    putPixels32(out, image, 0);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        // Fully transparent pixels set their mask bit, with the leftmost pixel in the high bit;
        // for example, x 9 sets 0x40 in byte 1.
        for (int x = 0; x < w; ++x)
            if (qAlpha(argb.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

} // namespace art

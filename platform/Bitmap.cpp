/*
 * Makes and edits the pictures behind Bitmap, all held as QImage::Format_RGB32 and stamped with 96
 * pixels per inch, and builds the masked copy used when a key colour is transparent.
 */
#include "platform/Bitmap.h"

#include <QPainter>

namespace qv {

namespace {

constexpr QImage::Format bitmapFormat = QImage::Format_RGB32;

void setResolution(QImage& image) {
    // 96 / 0.0254 = 3779.53, stored as 3780 dots per metre in both directions.
    const int dotsPerMeter = qRound(Bitmap::pixelsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
}

} // namespace

Bitmap::Bitmap(int width, int height, QColor fill) {
    // The product is taken in 64 bits so it cannot overflow; 32767 × 32767 is about 1.07 billion,
    // far past maxPixels (268,435,456), so such a bitmap stays null although each side alone is
    // allowed.
    if (width < 0 || height < 0 || width > maxSide || height > maxSide ||
        qint64(width) * height > maxPixels)
        return;
    image_ = QImage(width, height, bitmapFormat);
    if (image_.isNull())
        return;
    image_.fill(fill.rgb());
    setResolution(image_);
}

Bitmap::Bitmap(const QImage& image) {
    if (image.isNull())
        return;
    if (image.hasAlphaChannel()) {
        image_ = QImage(image.size(), bitmapFormat);
        image_.fill(Qt::white);
        QPainter painter(&image_);
        painter.drawImage(0, 0, image);
    } else {
        image_ = image.convertToFormat(bitmapFormat);
    }
    setResolution(image_);
}

void Bitmap::setSize(int width, int height) {
    if (width == this->width() && height == this->height())
        return;
    // Starts white at the new size; a size the constructor refuses leaves this bitmap null.
    Bitmap resized(width, height);
    if (resized.isNull()) {
        image_ = QImage();
        return;
    }
    if (!image_.isNull()) {
        QPainter painter(&resized.image_);
        // Source mode copies the old pixels as they are instead of blending them over the white.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, image_);
    }
    image_ = resized.image_;
}

void Bitmap::fill(QColor color) {
    image_.fill(color.rgb());
}

QColor Bitmap::pixel(int x, int y) const {
    if (!image_.valid(x, y))
        return {};
    return QColor::fromRgb(image_.pixel(x, y));
}

void Bitmap::setPixel(int x, int y, QColor color) {
    if (image_.valid(x, y))
        image_.setPixel(x, y, color.rgb());
}

QImage Bitmap::drawnImage() const {
    if (!transparent_ || image_.isNull())
        return image_;
    QImage masked = image_.convertToFormat(QImage::Format_ARGB32);
    // Only the colour bits are compared, so the key matches whatever the stored alpha is.
    const QRgb key = transparentColor_ & RGB_MASK;
    const int width = masked.width();
    const int height = masked.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < width; ++x)
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
    }
    return masked;
}

} // namespace qv

#pragma once
// An opaque RGB picture that a Canvas can paint on and draw elsewhere, optionally leaving out
// every pixel of one key colour. Bitmaps count as 96 pixels per inch whatever the file they came
// from says, so text drawn on a picture has the same size on every machine.
#include <QColor>
#include <QImage>
#include <QSize>

namespace qv {

class Bitmap {
public:
    Bitmap() = default;
    // Negative sizes, and sizes beyond maxSide or maxPixels, give a null bitmap.
    Bitmap(int width, int height, QColor fill = Qt::white);
    // Pixels with alpha are laid over white; a null image gives a null bitmap.
    explicit Bitmap(const QImage& image);

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QSize size() const { return image_.size(); }

    // New area is white; the old content keeps its place at the top left.
    void setSize(int width, int height);
    void fill(QColor color);

    // Outside the bitmap pixel() gives an invalid colour and setPixel() does nothing.
    QColor pixel(int x, int y) const;
    void setPixel(int x, int y, QColor color);

    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent) { transparent_ = transparent; }
    QColor transparentColor() const { return transparentColor_; }
    void setTransparentColor(QColor color) { transparentColor_ = color.rgb(); }

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    // The picture as drawn: with transparency on, the key-colour pixels have alpha 0.
    QImage drawnImage() const;

    static constexpr int pixelsPerInch = 96;
    static constexpr int maxSide = 32767;
    static constexpr qint64 maxPixels = qint64(1) << 28;

private:
    QImage image_;
    bool transparent_ = false;
    QRgb transparentColor_ = qRgb(255, 255, 255);
};

} // namespace qv

#include "viewer/ImageControl.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageControl::setPicture(const QImage& picture) {
    picture_ = picture;
    reduced_ = QImage();
    update();
}

// Device pixels per widget pixel: the screen's density, or the scale of the device that
// render() or grab() paints into.
static qreal deviceScale(const QPainter& painter) {
    const qreal transformed = painter.deviceTransform().map(QLineF(0, 0, 1, 0)).length();
    return std::max(painter.device()->devicePixelRatioF(), transformed);
}

void ImageControl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (picture_.isNull() || width() <= 0 || height() <= 0)
        return;
    if (picture_.hasAlphaChannel())
        painter.fillRect(event->rect(), palette().base());
    const qreal dpr = deviceScale(painter);
    const bool reduced = width() * dpr < picture_.width() || height() * dpr < picture_.height();
    if (reduced)
        paintReduced(painter, event->rect(), dpr);
    else
        paintEnlarged(painter, event->rect());
}

void ImageControl::paintReduced(QPainter& painter, const QRect& exposed, qreal dpr) {
    const QSize device(static_cast<int>(std::lround(width() * dpr)),
                       static_cast<int>(std::lround(height() * dpr)));
    if (reduced_.size() != device || !qFuzzyCompare(reduced_.devicePixelRatioF(), dpr)) {
        reduced_ = picture_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        reduced_.setDevicePixelRatio(dpr);
    }
    // One device pixel per picture pixel of the reduced copy: no further resampling.
    const QRectF source(exposed.x() * dpr, exposed.y() * dpr, exposed.width() * dpr,
                        exposed.height() * dpr);
    painter.drawImage(QRectF(exposed), reduced_, source);
}

void ImageControl::paintEnlarged(QPainter& painter, const QRect& exposed) {
    // Only the picture pixels under the exposed area, drawn as whole blocks; at 6400 % the
    // whole picture would be far larger than any paint device.
    const double sx = static_cast<double>(width()) / picture_.width();
    const double sy = static_cast<double>(height()) / picture_.height();
    const int left = std::max(0, static_cast<int>(std::floor(exposed.left() / sx)));
    const int top = std::max(0, static_cast<int>(std::floor(exposed.top() / sy)));
    const int right =
        std::min(picture_.width(), static_cast<int>(std::ceil((exposed.right() + 1) / sx)));
    const int bottom =
        std::min(picture_.height(), static_cast<int>(std::ceil((exposed.bottom() + 1) / sy)));
    if (right <= left || bottom <= top)
        return;
    const QRect source(left, top, right - left, bottom - top);
    const QRectF target(left * sx, top * sy, source.width() * sx, source.height() * sy);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, picture_, source);
}

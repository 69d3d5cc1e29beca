#include "platform/Graphics.h"

#include "platform/CapsStroker.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

bool isFinite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool isFinite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

Qt::Alignment horizontal(StringAlignment a) {
    switch (a) {
    case StringAlignment::Center:
        return Qt::AlignHCenter;
    case StringAlignment::Far:
        return Qt::AlignRight;
    case StringAlignment::Near:
        break;
    }
    return Qt::AlignLeft;
}

Qt::Alignment vertical(StringAlignment a) {
    switch (a) {
    case StringAlignment::Center:
        return Qt::AlignVCenter;
    case StringAlignment::Far:
        return Qt::AlignBottom;
    case StringAlignment::Near:
        break;
    }
    return Qt::AlignTop;
}

} // namespace

Graphics::Graphics(QPaintDevice* device)
    : ownPainter_(std::make_unique<QPainter>()), painter_(ownPainter_.get()) {
    if (device)
        ownPainter_->begin(device);
}

Graphics::Graphics(QPainter& painter) : painter_(&painter), saved_(painter.isActive()) {
    if (saved_) {
        painter_->save();
        // A fresh context: whatever raster mode the caller left behind does not apply here.
        painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

Graphics::~Graphics() {
    if (ownPainter_) {
        if (ownPainter_->isActive())
            ownPainter_->end();
    } else if (saved_ && painter_->isActive()) {
        painter_->restore();
    }
}

bool Graphics::isActive() const {
    return painter_->isActive();
}

void Graphics::stroke(const GPen& pen, const QPainterPath& centre, bool closed) {
    const float width = pen.width();
    if (!isActive() || !std::isfinite(width) || width < 0 || centre.isEmpty())
        return;
    const QTransform toDevice = painter_->worldTransform();
    bool invertible = false;
    const QTransform fromDevice = toDevice.inverted(&invertible);
    if (!invertible)
        return;

    // Flattened in device space so curves stay smooth on a scaled printer page.
    std::vector<CentreLine> lines;
    for (const QPolygonF& poly : centre.toSubpathPolygons(toDevice))
        lines.push_back({fromDevice.map(poly), closed});

    const double w = std::max(width, 1.0f);
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const int arcSegments = int(std::clamp(std::ceil(w * scale), 16.0, 256.0));
    // Devices that tell no size (a picture being recorded) get a generous page instead.
    const QPaintDevice* device = painter_->device();
    const QRectF deviceRect = device->width() > 0 && device->height() > 0
                                  ? QRectF(0, 0, device->width(), device->height())
                                  : QRectF(-1e6, -1e6, 2e6, 2e6);
    const QRectF visible = fromDevice.mapRect(deviceRect);
    const StrokeOutline outline = strokeOutline(pen, float(w), lines, visible, arcSegments);

    const int alpha = int(pen.color() >> 24);
    if (alpha == 0xFF) {
        // Opaque: painting an overlap twice shows nothing.
        const QBrush brush(colorFromArgb(pen.color()));
        fill(brush, outline.body);
        fill(brush, outline.caps);
    } else if (painter_->paintEngine()->type() == QPaintEngine::Raster) {
        strokeThroughLayer(outline, pen.color());
    } else {
        // Vector targets (printer, PDF, SVG) get one area without overlaps.
        fill(QBrush(colorFromArgb(pen.color())), outline.united());
    }
}

// A translucent stroke must cover every pixel once, also where its parts overlap: it is painted
// opaque into a layer that is then laid on the target with the pen's alpha. Far cheaper than
// uniting the outline's parts.
void Graphics::strokeThroughLayer(const StrokeOutline& outline, Argb color) {
    const QTransform toDevice = painter_->worldTransform();
    const QPaintDevice* device = painter_->device();
    const QRectF bounds =
        toDevice.mapRect(outline.body.boundingRect() | outline.caps.boundingRect());
    const QRect area = bounds.toAlignedRect().adjusted(-1, -1, 1, 1) &
                       QRect(0, 0, device->width(), device->height());
    if (area.isEmpty())
        return;
    const qreal ratio = device->devicePixelRatioF();
    QImage layer((QSizeF(area.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter layerPainter(&layer);
        layerPainter.setRenderHint(QPainter::Antialiasing, antiAlias_);
        layerPainter.setTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()));
        const QBrush opaque(colorFromArgb(color | 0xFF000000));
        layerPainter.fillPath(outline.body, opaque);
        layerPainter.fillPath(outline.caps, opaque);
    }
    painter_->save();
    painter_->resetTransform();
    painter_->setOpacity(painter_->opacity() * (color >> 24) / 255.0);
    painter_->drawImage(area.topLeft(), layer);
    painter_->restore();
}

void Graphics::fill(const QBrush& brush, const QPainterPath& path) {
    if (!isActive() || path.isEmpty())
        return;
    painter_->setRenderHint(QPainter::Antialiasing, antiAlias_);
    painter_->fillPath(path, brush);
}

void Graphics::drawLine(const GPen& pen, const QPointF& from, const QPointF& to) {
    if (!isFinite(from) || !isFinite(to))
        return;
    QPainterPath path(from);
    path.lineTo(to);
    stroke(pen, path, false);
}

void Graphics::drawRectangle(const GPen& pen, const QRectF& rect) {
    if (!isFinite(rect))
        return;
    QPainterPath path;
    path.addRect(rect.normalized());
    stroke(pen, path, true);
}

void Graphics::drawEllipse(const GPen& pen, const QRectF& rect) {
    if (!isFinite(rect))
        return;
    QPainterPath path;
    path.addEllipse(rect.normalized());
    stroke(pen, path, true);
}

void Graphics::drawCurve(const GPen& pen, const std::vector<QPointF>& points, double tension) {
    stroke(pen, cardinalSplinePath(points, tension), false);
}

void Graphics::fillRectangle(const GBrush& brush, const QRectF& rect) {
    if (!isFinite(rect))
        return;
    QPainterPath path;
    path.addRect(rect.normalized());
    fill(brush.toQBrush(), path);
}

void Graphics::fillEllipse(const GBrush& brush, const QRectF& rect) {
    if (!isFinite(rect))
        return;
    QPainterPath path;
    path.addEllipse(rect.normalized());
    fill(brush.toQBrush(), path);
}

void Graphics::fillRegion(const GBrush& brush, const QRegion& region) {
    if (!isActive() || region.isEmpty())
        return;
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setClipRegion(region, Qt::IntersectClip);
    painter_->fillRect(region.boundingRect(), brush.toQBrush());
    painter_->restore();
}

void Graphics::fillRegion(const GBrush& brush, const QPainterPath& path) {
    for (const QPolygonF& poly : path.toSubpathPolygons())
        for (const QPointF& p : poly)
            if (!isFinite(p))
                return;
    fill(brush.toQBrush(), path);
}

void Graphics::drawString(const QString& text, const GFont& font, const GBrush& brush,
                          const QPointF& origin) {
    if (!isActive() || text.isEmpty() || !isFinite(origin))
        return;
    QFont f = font.toQFont();
    f.setStyleStrategy(QFont::PreferAntialias);
    painter_->save();
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setFont(f);
    painter_->setPen(QPen(brush.toQBrush(), 1));
    painter_->drawText(QRectF(origin, QSizeF(0, 0)),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    painter_->restore();
}

void Graphics::drawString(const QString& text, const GFont& font, const GBrush& brush,
                          const QRectF& layout, const StringFormat& format) {
    if (!isActive() || text.isEmpty() || !isFinite(layout))
        return;
    const QRectF box = layout.normalized();
    QFont f = font.toQFont();
    f.setStyleStrategy(QFont::PreferAntialias);
    painter_->save();
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    painter_->setClipRect(box, Qt::IntersectClip);
    painter_->setFont(f);
    painter_->setPen(QPen(brush.toQBrush(), 1));
    painter_->drawText(
        box, int(horizontal(format.alignment) | vertical(format.lineAlignment)) | Qt::TextWordWrap,
        text);
    painter_->restore();
}

} // namespace qv

#include "platform/Graphics.h"

#include "platform/CapsStroker.h"
#include "platform/GraphicsLayerBlend.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <optional>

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

// Everything an outline depends on, compared exactly: a fuzzy match could reuse the outline of a
// slightly different stroke.
std::vector<double> strokeKey(const GPen& pen, float width, const std::vector<double>& shape,
                              bool closed, const QTransform& toDevice, const QRectF& visible,
                              qreal ratio) {
    std::vector<double> key;
    const std::vector<float> pattern = pen.dashPattern();
    key.reserve(std::size_t(24 + pattern.size() + shape.size()));
    key.insert(key.end(), {double(width), double(closed), double(pen.startCap()),
                           double(pen.endCap()), double(pen.dashCap()), double(pen.lineJoin()),
                           double(pen.miterLimit()), double(pattern.size())});
    key.insert(key.end(), pattern.begin(), pattern.end());
    key.insert(key.end(),
               {toDevice.m11(), toDevice.m12(), toDevice.m13(), toDevice.m21(), toDevice.m22(),
                toDevice.m23(), toDevice.m31(), toDevice.m32(), toDevice.m33(), visible.x(),
                visible.y(), visible.width(), visible.height(), ratio});
    key.insert(key.end(), shape.begin(), shape.end());
    return key;
}

// Only small layers are kept, so that a page of large strokes does not hold a picture's worth of
// memory per stroke.
constexpr qint64 keptLayerPixels = 512 * 512;

// What every cache of the process keeps, and the most it may: a page of thousands of objects
// would otherwise keep a layer and an outline for each.
std::atomic<qint64> keptBytes{0};
std::atomic<qint64> budgetBytes{StrokeCache::defaultBudget};

qint64 outlineBytes(const StrokeOutline& part) {
    return qint64(part.elementCount()) * qint64(sizeof(QPainterPath::Element));
}

qint64 runsBytes(const LayerRuns& runs) {
    return qint64(runs.runs().capacity() * sizeof(LayerRuns::Run));
}

} // namespace

struct StrokeCache::Entry {
    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { keptBytes -= bytes; }

    // Counts more memory as kept, if the budget has room for it; one entry takes at most an
    // eighth of the budget, so that one huge stroke does not crowd out a page of small ones.
    bool reserve(qint64 more) {
        if (bytes + more > budgetBytes / 8)
            return false;
        if (keptBytes.fetch_add(more) + more > budgetBytes) {
            keptBytes -= more;
            return false;
        }
        bytes += more;
        return true;
    }
    void dropLayer() {
        if (!layerMade)
            return;
        const qint64 layerBytes = layer.sizeInBytes() + runsBytes(layerRuns);
        keptBytes -= layerBytes;
        bytes -= layerBytes;
        layer = QImage();
        layerRuns = LayerRuns();
        layerMade = false;
    }

    std::vector<double> key;
    std::vector<StrokeOutline> outline;
    // The device pixels the outline can touch (it depends on nothing the key leaves out).
    QRect area;
    // The outline painted opaque in layerColor; made on first use.
    bool layerMade = false;
    Argb layerColor = 0;
    bool layerAntiAlias = false;
    QImage layer;
    LayerRuns layerRuns;
    QRect layerArea;
    // Counted in keptBytes.
    qint64 bytes = 0;
};

StrokeCache::StrokeCache() = default;
StrokeCache::~StrokeCache() = default;

void StrokeCache::clear() {
    entry_.reset();
}

qint64 StrokeCache::bytesKept() {
    return keptBytes;
}

qint64 StrokeCache::budget() {
    return budgetBytes;
}

void StrokeCache::setBudget(qint64 bytes) {
    budgetBytes = bytes;
}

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

void Graphics::stroke(const GPen& pen, const std::vector<double>& shape, bool closed,
                      const std::function<QPainterPath()>& centreOf) {
    const float width = pen.width();
    if (!isActive() || !std::isfinite(width) || width < 0)
        return;
    const QTransform toDevice = painter_->worldTransform();
    bool invertible = false;
    const QTransform fromDevice = toDevice.inverted(&invertible);
    if (!invertible)
        return;

    const double w = std::max(width, 1.0f);
    // Devices that tell no size (a picture being recorded) get a generous page instead.
    const QPaintDevice* device = painter_->device();
    const QRectF deviceRect = device->width() > 0 && device->height() > 0
                                  ? QRectF(0, 0, device->width(), device->height())
                                  : QRectF(-1e6, -1e6, 2e6, 2e6);
    const QRectF visible = fromDevice.mapRect(deviceRect);
    const auto makeOutline = [&](const QPainterPath& centre, const StrokeSink& sink) {
        // Flattened in device space so curves stay smooth on a scaled printer page.
        std::vector<CentreLine> lines;
        for (const QPolygonF& poly : centre.toSubpathPolygons(toDevice))
            lines.push_back({fromDevice.map(poly), closed});
        const double scale = std::sqrt(std::abs(toDevice.determinant()));
        const int arcSegments = int(std::clamp(std::ceil(w * scale), 16.0, 256.0));
        strokeOutline(pen, float(w), lines, visible, arcSegments, sink);
    };

    const int alpha = int(pen.color() >> 24);
    const bool raster = painter_->paintEngine()->type() == QPaintEngine::Raster;
    // Painting the parts as they come: the whole outline of a long stroke is never held.
    const auto paintDirectly = [&](const QPainterPath& centre) {
        OutlinePainter painter(*this, pen.color(), raster, strokeArea(centre, pen, w));
        makeOutline(centre, [&](StrokeOutline&& part) { painter.add(part); });
        painter.finish();
    };

    if (strokeCache_) {
        std::vector<double> key =
            strokeKey(pen, float(w), shape, closed, toDevice, visible, device->devicePixelRatioF());
        auto& entry = strokeCache_->entry_;
        if (!entry || entry->key != key) {
            // The old outline's memory goes back before the new one is counted.
            entry.reset();
            const QPainterPath centre = centreOf();
            if (centre.isEmpty())
                return;
            auto made = std::make_unique<StrokeCache::Entry>();
            made->key = std::move(key);
            if (!made->reserve(qint64(made->key.capacity() * sizeof(double)))) {
                paintDirectly(centre);
                return;
            }
            // Past the budget the stroke is painted without being kept.
            std::optional<OutlinePainter> direct;
            makeOutline(centre, [&](StrokeOutline&& part) {
                if (!direct && made->reserve(outlineBytes(part))) {
                    made->outline.push_back(std::move(part));
                    return;
                }
                if (!direct) {
                    direct.emplace(*this, pen.color(), raster, strokeArea(centre, pen, w));
                    for (const StrokeOutline& before : made->outline)
                        direct->add(before);
                    made.reset();
                }
                direct->add(part);
            });
            if (direct) {
                direct->finish();
                return;
            }
            made->area = layerArea(made->outline);
            entry = std::move(made);
        }
        // A kept layer spares the filling too, the bulk of a repaint.
        const QRect area = entry->area;
        if (raster && qint64(area.width()) * area.height() <= keptLayerPixels &&
            (alpha != 0xFF || opaqueLayerIsExact())) {
            const Argb opaque = pen.color() | 0xFF000000u;
            if (!entry->layerMade || entry->layerColor != opaque ||
                entry->layerAntiAlias != antiAlias_) {
                entry->dropLayer();
                QImage layer = makeLayer(entry->outline, opaque, area);
                LayerRuns runs(layer);
                if (!entry->reserve(layer.sizeInBytes() + runsBytes(runs))) {
                    layLayer(layer, &runs, area, alpha);
                    return;
                }
                entry->layerArea = area;
                entry->layer = std::move(layer);
                entry->layerRuns = std::move(runs);
                entry->layerColor = opaque;
                entry->layerAntiAlias = antiAlias_;
                entry->layerMade = true;
            }
            layLayer(entry->layer, &entry->layerRuns, entry->layerArea, alpha);
            return;
        }
        paintOutline(entry->outline, pen.color(), raster);
        return;
    }
    const QPainterPath centre = centreOf();
    if (!centre.isEmpty())
        paintDirectly(centre);
}

void Graphics::paintOutline(const std::vector<StrokeOutline>& outline, Argb color, bool raster) {
    OutlinePainter painter(*this, color, raster, layerArea(outline));
    for (const StrokeOutline& part : outline)
        painter.add(part);
    painter.finish();
}

Graphics::OutlinePainter::OutlinePainter(Graphics& graphics, Argb color, bool raster,
                                         const QRect& area)
    : graphics_(graphics), color_(color), area_(area),
      layered_(int(color >> 24) != 0xFF && raster) {
    if (layered_)
        layer_ = graphics_.paintLayer(area_, [](QPainter&) {});
}

void Graphics::OutlinePainter::add(const StrokeOutline& part) {
    if (int(color_ >> 24) == 0xFF) {
        // Opaque: painting an overlap twice shows nothing.
        const QBrush brush(colorFromArgb(color_));
        graphics_.fill(brush, part.body);
        graphics_.fill(brush, part.caps);
    } else if (layered_) {
        // A translucent stroke must cover every pixel once, also where its parts overlap: it
        // is painted opaque into a layer that is then laid on the target with the pen's alpha.
        // Far cheaper than uniting the outline's parts.
        graphics_.paintOnLayer(layer_, area_, [&](QPainter& layerPainter) {
            const QBrush brush(colorFromArgb(color_ | 0xFF000000u));
            layerPainter.fillPath(part.body, brush);
            layerPainter.fillPath(part.caps, brush);
        });
    } else {
        // Vector targets (printer, PDF, SVG) get one area without overlaps.
        graphics_.fill(QBrush(colorFromArgb(color_)), part.united());
    }
}

void Graphics::OutlinePainter::finish() {
    if (layered_)
        graphics_.layLayer(layer_, nullptr, area_, int(color_ >> 24));
}

// Laying an opaque layer changes exactly the pixels that filling the outline would, where the
// target blends by premultiplied alpha and no opacity, clip or smoothing is in play.
bool Graphics::opaqueLayerIsExact() const {
    const QPaintDevice* device = painter_->device();
    if (antiAlias_ || painter_->opacity() != 1.0 || painter_->hasClipping() ||
        painter_->compositionMode() != QPainter::CompositionMode_SourceOver ||
        device->devType() != QInternal::Image || device->devicePixelRatioF() != 1.0)
        return false;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// The device pixels a stroke can touch, with a pixel to spare.
QRect Graphics::layerArea(const std::vector<StrokeOutline>& outline) const {
    QRectF bounds;
    for (const StrokeOutline& part : outline)
        bounds |= part.body.boundingRect() | part.caps.boundingRect();
    return deviceArea(bounds);
}

// The device pixels a stroke along centre can touch before its outline is known: caps, arrow
// heads and mitred joins reach at most this far beyond the centre line.
QRect Graphics::strokeArea(const QPainterPath& centre, const GPen& pen, double width) const {
    const double limit = std::isfinite(pen.miterLimit()) ? pen.miterLimit() : 10.0;
    const double reach = width * std::max(3.0, std::min(limit, 1e4) / 2) + 2;
    return deviceArea(centre.boundingRect().adjusted(-reach, -reach, reach, reach));
}

QRect Graphics::deviceArea(const QRectF& bounds) const {
    const QPaintDevice* device = painter_->device();
    const double width = device->width();
    const double height = device->height();
    // Brought near the device while still in floating point: the integer rectangle of a stroke
    // far beyond it would not fit an int, and its spare pixel would overflow.
    const QRectF mapped = painter_->worldTransform().mapRect(bounds);
    const QRectF near(QPointF(std::clamp(mapped.left(), -2.0, width + 2),
                              std::clamp(mapped.top(), -2.0, height + 2)),
                      QPointF(std::clamp(mapped.right(), -2.0, width + 2),
                              std::clamp(mapped.bottom(), -2.0, height + 2)));
    return near.toAlignedRect().adjusted(-1, -1, 1, 1) &
           QRect(0, 0, device->width(), device->height());
}

// The stroke painted opaque into a layer over area. Null when the stroke misses the device.
QImage Graphics::makeLayer(const std::vector<StrokeOutline>& outline, Argb opaque,
                           const QRect& area) const {
    return paintLayer(area, [&](QPainter& layerPainter) {
        const QBrush brush(colorFromArgb(opaque));
        for (const StrokeOutline& part : outline) {
            layerPainter.fillPath(part.body, brush);
            layerPainter.fillPath(part.caps, brush);
        }
    });
}

// A transparent image over the device pixels of area, painted by paint in this painter's
// coordinates. Null when area is empty.
QImage Graphics::paintLayer(const QRect& area, const std::function<void(QPainter&)>& paint) const {
    if (area.isEmpty())
        return {};
    const qreal ratio = painter_->device()->devicePixelRatioF();
    const QSize size = (QSizeF(area.size()) * ratio).toSize();
    if (size.isEmpty())
        return {};
    // Zeroed memory is transparent. Large blocks come from the system as untouched pages, so
    // a thin stroke across a big box pays only for the pages it paints, not for clearing them
    // all.
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    void* pixels = std::calloc(std::size_t(size.height()), std::size_t(bytesPerLine));
    if (!pixels)
        return {};
    QImage layer(static_cast<uchar*>(pixels), size.width(), size.height(), bytesPerLine,
                 QImage::Format_ARGB32_Premultiplied, std::free, pixels);
    if (layer.isNull()) {
        std::free(pixels);
        return {};
    }
    layer.setDevicePixelRatio(ratio);
    paintOnLayer(layer, area, paint);
    return layer;
}

void Graphics::paintOnLayer(QImage& layer, const QRect& area,
                            const std::function<void(QPainter&)>& paint) const {
    if (layer.isNull())
        return;
    QPainter layerPainter(&layer);
    layerPainter.setRenderHint(QPainter::Antialiasing, antiAlias_);
    layerPainter.setTransform(painter_->worldTransform() *
                              QTransform::fromTranslate(-area.x(), -area.y()));
    paint(layerPainter);
}

// A fill repainted unchanged is laid from the layer kept for it: a page's hatched and translucent
// areas are repainted far more often than they change, and the painter fills big ones in pieces
// on other threads, waiting for each. Only where laying gives exactly the painter's pixels.
bool Graphics::fillKept(const GBrush& brush, const std::vector<double>& shape, const QRectF& bounds,
                        const std::function<void(QPainter&)>& paint) {
    if (!strokeCache_ || !isActive() || !opaqueLayerIsExact() ||
        painter_->brushOrigin() != QPoint(0, 0))
        return false;
    const QTransform toDevice = painter_->worldTransform();
    const QPaintDevice* device = painter_->device();
    // Marked negative: no stroke key starts so, its width being at least 1.
    std::vector<double> key{-1,
                            double(brush.isHatch()),
                            double(brush.hatchStyle()),
                            double(brush.foreground()),
                            double(brush.background()),
                            toDevice.m11(),
                            toDevice.m12(),
                            toDevice.m13(),
                            toDevice.m21(),
                            toDevice.m22(),
                            toDevice.m23(),
                            toDevice.m31(),
                            toDevice.m32(),
                            toDevice.m33(),
                            double(device->width()),
                            double(device->height())};
    key.insert(key.end(), shape.begin(), shape.end());
    auto& entry = strokeCache_->entry_;
    if (!entry || entry->key != key) {
        const QRect area = toDevice.mapRect(bounds).toAlignedRect().adjusted(-1, -1, 1, 1) &
                           QRect(0, 0, device->width(), device->height());
        if (qint64(area.width()) * area.height() > keptLayerPixels)
            return false;
        // Noted, and filled directly: the layer pays off once the fill comes again unchanged.
        entry.reset();
        auto made = std::make_unique<StrokeCache::Entry>();
        made->key = std::move(key);
        made->area = area;
        if (made->reserve(qint64(made->key.capacity() * sizeof(double))))
            entry = std::move(made);
        return false;
    }
    if (!entry->layerMade) {
        QImage layer = paintLayer(entry->area, paint);
        LayerRuns runs(layer);
        if (!entry->reserve(layer.sizeInBytes() + runsBytes(runs))) {
            // Past the budget: laid once, not kept.
            layLayer(layer, &runs, entry->area, 0xFF);
            return true;
        }
        entry->layerArea = entry->area;
        entry->layer = std::move(layer);
        entry->layerRuns = std::move(runs);
        entry->layerMade = true;
    }
    layLayer(entry->layer, &entry->layerRuns, entry->layerArea, 0xFF);
    return true;
}

void Graphics::layLayer(const QImage& layer, const LayerRuns* runs, const QRect& area, int alpha) {
    if (layer.isNull())
        return;
    const qreal opacity = painter_->opacity();
    QPaintDevice* device = painter_->device();
    if (device->devType() == QInternal::Image && !painter_->hasClipping() &&
        painter_->compositionMode() == QPainter::CompositionMode_SourceOver) {
        // The painter would blend the whole box; only the stroke's own pixels need it.
        auto* picture = static_cast<QImage*>(device);
        if (canBlendLayerOn(*picture)) {
            const int byteOpacity = rasterOpacity(opacity * alpha / 255.0);
            if (runs)
                blendLayer(*picture, layer, *runs, area.topLeft(), byteOpacity);
            else
                blendLayer(*picture, layer, LayerRuns(layer), area.topLeft(), byteOpacity);
            return;
        }
    }
    // Set and put back by hand: a saved painter state per stroke costs more than the drawing.
    const QTransform transform = painter_->worldTransform();
    painter_->resetTransform();
    painter_->setOpacity(opacity * alpha / 255.0);
    painter_->drawImage(area.topLeft(), layer);
    painter_->setOpacity(opacity);
    painter_->setWorldTransform(transform);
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
    stroke(pen, {0, from.x(), from.y(), to.x(), to.y()}, false, [&] {
        QPainterPath path(from);
        path.lineTo(to);
        return path;
    });
}

void Graphics::drawRectangle(const GPen& pen, const QRectF& rect) {
    if (!isFinite(rect))
        return;
    const QRectF box = rect.normalized();
    stroke(pen, {1, box.x(), box.y(), box.width(), box.height()}, true, [&] {
        QPainterPath path;
        path.addRect(box);
        return path;
    });
}

void Graphics::drawEllipse(const GPen& pen, const QRectF& rect) {
    if (!isFinite(rect))
        return;
    const QRectF box = rect.normalized();
    stroke(pen, {2, box.x(), box.y(), box.width(), box.height()}, true, [&] {
        QPainterPath path;
        path.addEllipse(box);
        return path;
    });
}

void Graphics::drawCurve(const GPen& pen, const std::vector<QPointF>& points, double tension) {
    std::vector<double> shape{3, tension};
    shape.reserve(2 + 2 * points.size());
    for (const QPointF& p : points)
        shape.insert(shape.end(), {p.x(), p.y()});
    stroke(pen, shape, false, [&] { return cardinalSplinePath(points, tension); });
}

void Graphics::fillRectangle(const GBrush& brush, const QRectF& rect) {
    if (!isFinite(rect))
        return;
    const QRectF box = rect.normalized();
    QPainterPath path;
    path.addRect(box);
    const QBrush qbrush = brush.toQBrush();
    if (!fillKept(brush, {1, box.x(), box.y(), box.width(), box.height()}, box,
                  [&](QPainter& p) { p.fillPath(path, qbrush); }))
        fill(qbrush, path);
}

void Graphics::fillEllipse(const GBrush& brush, const QRectF& rect) {
    if (!isFinite(rect))
        return;
    const QRectF box = rect.normalized();
    QPainterPath path;
    path.addEllipse(box);
    const QBrush qbrush = brush.toQBrush();
    if (!fillKept(brush, {2, box.x(), box.y(), box.width(), box.height()}, box,
                  [&](QPainter& p) { p.fillPath(path, qbrush); }))
        fill(qbrush, path);
}

void Graphics::fillRegion(const GBrush& brush, const QRegion& region) {
    if (!isActive() || region.isEmpty())
        return;
    const QBrush qbrush = brush.toQBrush();
    const auto paint = [&](QPainter& p) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setClipRegion(region, Qt::IntersectClip);
        p.fillRect(region.boundingRect(), qbrush);
        p.restore();
    };
    if (strokeCache_) {
        // The region's rectangles name it; a region of very many is not worth keeping.
        constexpr int keptRegionRects = 256;
        if (region.rectCount() <= keptRegionRects) {
            std::vector<double> shape{3};
            for (const QRect& r : region)
                shape.insert(shape.end(),
                             {double(r.x()), double(r.y()), double(r.width()), double(r.height())});
            if (fillKept(brush, shape, region.boundingRect(), paint))
                return;
        }
    }
    paint(*painter_);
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

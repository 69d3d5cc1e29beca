/*
 * Draws on a picture or device through a QPainter, either one the Canvas opens itself or one lent
 * to it whose state is saved and restored. Every outline and filled figure goes through
 * paintFigure: non-copy pen modes are combined bit by bit with the target through a transparent
 * layer, copy mode reuses a cached layer when a FigureCache is attached and the figure repeats
 * exactly, and anything else is painted directly. Figures are aliased and their coordinates
 * clamped to ±2^24 first. Text is drawn line by line with optional wrapping, alignment and an
 * opaque background, and bitmaps are drawn with their key colour masked.
 */
#include "platform/Canvas.h"

#include "platform/GraphicsLayerBlend.h"

#include <QCache>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTransform>
#include <algorithm>
#include <cstdint>

namespace qv {

namespace {

// Figures are confined to this range before they reach Qt, whose rasteriser works in fixed
// point; nothing on a real device lies this far out.
constexpr std::int64_t drawLimit = std::int64_t(1) << 24;

// Clamps to ±16,777,216; 40,000,000 becomes 16,777,216.
int fit(std::int64_t v) {
    return int(std::clamp(v, -drawLimit, drawLimit));
}

QPoint fit(const QPoint& p) {
    return QPoint(fit(p.x()), fit(p.y()));
}

// The pixels of a box given by two corners in any order; empty when it has no area.
QRect boxOf(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    // Corners (10,5) and (2,8) give left 2, top 5, width 8, height 3; the far corner's own row and
    // column lie outside the box.
    const int left = fit(std::min(x1, x2));
    const int right = fit(std::max(x1, x2));
    const int top = fit(std::min(y1, y2));
    const int bottom = fit(std::max(y1, y2));
    return QRect(left, top, right - left, bottom - top);
}

QRect boundsOf(const QVector<QPoint>& points, int margin) {
    if (points.isEmpty())
        return {};
    // Starting from the first point keeps an all-negative set correct; the margin pads every side,
    // so (0,0) and (5,3) with margin 2 give the inclusive corners (-2,-2) and (7,5).
    int left = points.front().x();
    int right = left;
    int top = points.front().y();
    int bottom = top;
    for (const QPoint& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRect(QPoint(left - margin, top - margin), QPoint(right + margin, bottom + margin));
}

// A figure's kind and points, as the figure cache knows it.
std::vector<int> shapeOf(int kind, const QVector<QPoint>& points) {
    // A polyline through (0,0) and (5,3) gives {1, 0, 0, 5, 3}.
    std::vector<int> shape{kind};
    shape.reserve(std::size_t(1 + 2 * points.size()));
    for (const QPoint& p : points)
        shape.insert(shape.end(), {p.x(), p.y()});
    return shape;
}

QVector<QPoint> fitted(const QVector<QPoint>& points) {
    QVector<QPoint> result;
    result.reserve(points.size());
    for (const QPoint& p : points)
        result << fit(p);
    return result;
}

// Painting an opaque aliased figure into a transparent layer and laying the layer's painted
// pixels on the picture changes exactly the pixels painting it directly would, where no
// transform, opacity or clip is in play (shifting the layer by whole pixels keeps every
// coordinate exact, and hatch tiles follow the shift).
// Mitred joins may reach beyond the figure's bounds, so only round and bevelled ones are kept.
bool penLayerIsExact(const QPen& pen) {
    // No pen adds no pixels of its own, so it puts no limit on using a layer.
    if (pen.style() == Qt::NoPen)
        return true;
    return pen.style() == Qt::SolidLine && !pen.isCosmetic() && pen.color().alpha() == 255 &&
           pen.brush().style() == Qt::SolidPattern && pen.joinStyle() != Qt::MiterJoin &&
           pen.joinStyle() != Qt::SvgMiterJoin;
}

bool painterLayerIsExact(const QPainter& painter) {
    // Besides the painter's state, the device must be an image that canBlendLayerOn accepts, since
    // the layer is laid straight onto its pixels.
    const QPaintDevice* device = painter.device();
    return painter.opacity() == 1.0 && painter.transform().type() == QTransform::TxNone &&
           !painter.hasClipping() && painter.brushOrigin() == QPoint(0, 0) &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver && device &&
           device->devType() == QInternal::Image &&
           canBlendLayerOn(*static_cast<const QImage*>(device));
}

// The bitmap as drawn (bitmap.drawnImage()). Masking the key colour is a pass over every pixel,
// and symbols and needle labels are drawn on every repaint from bitmaps that seldom change, so
// the masks of recently drawn bitmaps are kept by the identity of their pixels.
QImage drawnImageOf(const Bitmap& bitmap) {
    if (!bitmap.transparent())
        return bitmap.image();
    // Cost is counted in pixels, so at most 4 << 20 = 4,194,304 masked pixels are held per thread;
    // a mask larger than that is not kept and is made again on each call.
    static thread_local QCache<std::pair<qint64, QRgb>, QImage> masks(4 << 20);
    // QImage::cacheKey changes when the pixels are altered, and the key colour is part of the key,
    // so an edited bitmap or a new key colour gets a fresh mask.
    const std::pair<qint64, QRgb> key(bitmap.image().cacheKey(), bitmap.transparentColor().rgb());
    if (const QImage* mask = masks.object(key))
        return *mask;
    const QImage mask = bitmap.drawnImage();
    const qsizetype pixels = qsizetype(mask.width()) * mask.height();
    masks.insert(key, new QImage(mask), pixels);
    return mask;
}

// Figure kinds for the figure cache.
enum FigureKind : int {
    // Zero marks a figure that is not cached; the other values open each shape vector so that
    // different kinds with the same numbers never match.
    NoCachedFigure = 0,
    PolylineFigure,
    RectangleFigure,
    EllipseFigure,
    PolygonFigure,
    RectFill,
    RegionFill,
};

// Formats with 32 bits per pixel, whose scan lines xorLayer can read as QRgb.
bool xorCapable(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// Greedy word wrap at blanks; a word wider than the line stays whole.
QStringList wrapped(const QString& paragraph, int width, const QFontMetrics& metrics) {
    // At a width that fits "aa bb" but not "aa bb cc", "aa bb cc" gives "aa bb" and "cc".
    // Consecutive blanks give empty words; after a break an empty word leaves started false, so
    // the next word opens the line without a blank, and blanks left at a line's end are chopped
    // before it is stored.
    QStringList lines;
    QString line;
    bool started = false;
    for (const QString& word : paragraph.split(QLatin1Char(' '))) {
        if (!started) {
            line = word;
            started = true;
            continue;
        }
        const QString candidate = line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(candidate) <= width) {
            line = candidate;
            continue;
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
        line = word;
        started = !word.isEmpty();
    }
    lines << line;
    return lines;
}

} // namespace

// The one figure a FigureCache remembers: what it was painted with and, once built, its painted
// pixels with their runs for blending.
struct FigureCache::Entry {
    std::vector<int> shape;
    bool filled = false;
    QPen pen;
    Brush brush;
    BackgroundMode backgroundMode = BackgroundMode::Transparent;
    QColor backgroundColor;
    QSize deviceSize;
    QRect area;
    // Made when the figure comes the second time unchanged.
    bool layerMade = false;
    QImage layer;
    LayerRuns runs;
};

FigureCache::FigureCache() = default;
FigureCache::~FigureCache() = default;

void FigureCache::clear() {
    entry_.reset();
}

Canvas::Canvas(QPaintDevice* device) {
    // A null image cannot be painted on, so the canvas stays inactive; painter_ is set only when
    // the new QPainter actually began, and every drawing call checks it.
    if (device && device->devType() == QInternal::Image && static_cast<QImage*>(device)->isNull())
        return;
    if (device)
        ownPainter_ = std::make_unique<QPainter>(device);
    if (ownPainter_ && ownPainter_->isActive())
        painter_ = ownPainter_.get();
    begin();
}

Canvas::Canvas(Bitmap& bitmap) : Canvas(bitmap.isNull() ? nullptr : &bitmap.image()) {}

Canvas::Canvas(QPainter& painter) {
    if (!painter.isActive())
        return;
    painter_ = &painter;
    // The lent painter's state is saved here and restored by the destructor, so pens, brushes,
    // clips and hints set through the Canvas do not outlive it.
    painter_->save();
    begin();
}

Canvas::~Canvas() {
    if (painter_ && !ownPainter_)
        painter_->restore();
}

void Canvas::begin() {
    if (!painter_)
        return;
    // Figures are aliased and hatch tiles start at the device origin, which paintKept requires
    // when it checks the brush origin.
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setBrushOrigin(0, 0);
    QPaintDevice* device = painter_->device();
    if (device && device->devType() == QInternal::Image) {
        auto* image = static_cast<QImage*>(device);
        // Only a 32-bit image can take non-copy pen modes; on any other device xorTarget_ stays
        // null and xorLayer draws nothing.
        if (xorCapable(image->format()))
            xorTarget_ = image;
    }
}

bool Canvas::isActive() const {
    return painter_ && painter_->isActive();
}

QSize Canvas::size() const {
    if (!isActive())
        return {};
    const QPaintDevice* device = painter_->device();
    return QSize(device->width(), device->height());
}

int Canvas::pixelsPerInch() const {
    // Images count as 96 pixels per inch, as Bitmap does, so a font's pixel size on a picture is
    // the same on every machine.
    if (!isActive() || painter_->device()->devType() == QInternal::Image)
        return Bitmap::pixelsPerInch;
    return painter_->device()->logicalDpiY();
}

QFont Canvas::qFont() const {
    return font_.toQFont(pixelsPerInch());
}

void Canvas::paintFigure(const QRect& bounds, bool filled,
                         const std::function<void(QPainter&)>& figure,
                         const std::vector<int>& shape) {
    if (!isActive())
        return;
    const auto run = [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        // With an opaque background a hatched fill is first painted in the background colour with
        // no pen, so the gaps between hatch lines do not show what lay beneath.
        if (filled && brush_.isHatch() && backgroundMode_ == BackgroundMode::Opaque) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(backgroundColor_);
            figure(painter);
        }
        painter.setPen(pen_.toQPen());
        // The SVG writer cannot store pattern brushes and would leave the figure to the
        // default black fill; there a hatched figure keeps only its outline.
        const bool patternLost =
            brush_.isHatch() && painter.paintEngine()->type() == QPaintEngine::SVG;
        painter.setBrush(filled && !patternLost ? brush_.toQBrush() : QBrush(Qt::NoBrush));
        figure(painter);
    };
    // Non-copy pen modes go through the layer; copy mode tries the cache when a shape is given,
    // and paints directly when none is given or the cache declines.
    if (pen_.mode != PenMode::Copy)
        xorLayer(bounds, run);
    else if (shape.empty() || !paintKept(bounds, filled, shape, run))
        run(*painter_);
}

void Canvas::xorLayer(const QRect& bounds, const std::function<void(QPainter&)>& figure) {
    if (!xorTarget_)
        return;
    const QTransform transform = painter_->transform();
    // The bounds are mapped to device pixels with a one-pixel margin, cut to the image and then to
    // the clip's bounding box.
    QRect area = transform.mapRect(QRectF(bounds)).toAlignedRect().adjusted(-1, -1, 1, 1) &
                 xorTarget_->rect();
    QRegion clip;
    if (painter_->hasClipping()) {
        clip = transform.map(painter_->clipRegion());
        area &= clip.boundingRect();
    }
    if (area.isEmpty())
        return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        if (painter_->hasClipping())
            painter.setClipRegion(clip.translated(-area.topLeft()));
        // The layer painter keeps the canvas transform, shifted so the area's top left falls on
        // the layer's origin.
        painter.setTransform(transform * QTransform::fromTranslate(-area.x(), -area.y()));
        figure(painter);
    }
    for (int y = 0; y < area.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        // The target's painter draws into these very bytes; a non-const scan line could detach
        // the image from it.
        auto* target =
            reinterpret_cast<QRgb*>(const_cast<uchar*>(xorTarget_->constScanLine(area.y() + y))) +
            area.x();
        // Only pixels the figure painted change: each colour bit becomes the inverse of source XOR
        // target and the target's alpha byte stays. A black pen inverts the target, so 0x123456
        // becomes 0xEDCBA9, while a white pen leaves it as it was.
        for (int x = 0; x < area.width(); ++x)
            if (qAlpha(source[x]) != 0)
                target[x] = (~(source[x] ^ target[x]) & RGB_MASK) | (target[x] & ~RGB_MASK);
    }
}

// Returns true only when the figure was put on the picture from a layer; on false the caller
// paints it directly. A figure first seen is only noted, its second sighting builds the layer, and
// later sightings blend the stored one.
bool Canvas::paintKept(const QRect& bounds, bool filled, const std::vector<int>& shape,
                       const std::function<void(QPainter&)>& run) {
    if (!figureCache_ || !painterLayerIsExact(*painter_))
        return false;
    const QPen pen = pen_.toQPen();
    const bool hatchBackground =
        filled && brush_.isHatch() && backgroundMode_ == BackgroundMode::Opaque;
    // Translucent pens, brushes or hatch backgrounds blend with what lies beneath, so a layer made
    // once would not match a direct paint.
    if (!penLayerIsExact(pen) ||
        (filled && brush_.style != BrushStyle::Clear && brush_.color.alpha() != 255) ||
        (hatchBackground && backgroundColor_.alpha() != 255))
        return false;
    auto* picture = static_cast<QImage*>(painter_->device());
    auto& entry = figureCache_->entry_;
    // Any difference in shape, fill, pen, brush, background or picture size drops the old entry;
    // only one figure is remembered at a time.
    if (!entry || entry->shape != shape || entry->filled != filled || entry->pen != pen ||
        entry->brush.color != brush_.color || entry->brush.style != brush_.style ||
        entry->backgroundMode != backgroundMode_ || entry->backgroundColor != backgroundColor_ ||
        entry->deviceSize != picture->size()) {
        entry.reset();
        const QRect area = bounds.adjusted(-1, -1, 1, 1) & picture->rect();
        // Only small figures are kept, so that a page of large ones does not hold a picture's
        // worth of memory per figure.
        constexpr qint64 keptPixels = 512 * 512;
        // 512 × 512 = 262,144 pixels; a 600 × 500 area (300,000) is not kept and the cache is left
        // empty.
        if (qint64(area.width()) * area.height() > keptPixels)
            return false;
        // Noted and painted directly: the layer pays off once the figure comes again unchanged.
        auto noted = std::make_unique<FigureCache::Entry>();
        noted->shape = shape;
        noted->filled = filled;
        noted->pen = pen;
        noted->brush = brush_;
        noted->backgroundMode = backgroundMode_;
        noted->backgroundColor = backgroundColor_;
        noted->deviceSize = picture->size();
        noted->area = area;
        entry = std::move(noted);
        return false;
    }
    if (!entry->layerMade) {
        // A figure wholly off the picture has an empty area: it is marked made with a null layer,
        // so later sightings draw nothing and still return true.
        if (!entry->area.isEmpty()) {
            entry->layer = QImage(entry->area.size(), QImage::Format_ARGB32_Premultiplied);
            // If the layer cannot be allocated, layerMade stays false and the next sighting tries
            // again.
            if (entry->layer.isNull())
                return false;
            entry->layer.fill(Qt::transparent);
            QPainter layerPainter(&entry->layer);
            layerPainter.translate(-entry->area.x(), -entry->area.y());
            run(layerPainter);
            layerPainter.end();
            // The runs are worked out once here and reused by every later blend.
            entry->runs = LayerRuns(entry->layer);
        }
        entry->layerMade = true;
    }
    // The painter is left as painting the figure directly leaves it.
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setPen(pen);
    painter_->setBrush(filled ? brush_.toQBrush() : QBrush(Qt::NoBrush));
    if (!entry->layer.isNull())
        blendLayer(*picture, entry->layer, entry->runs, entry->area.topLeft(), 255);
    return true;
}

void Canvas::boxFigure(const QRect& box, bool filled, int kind,
                       const std::function<void(QPainter&, const QRectF&)>& shape) {
    if (box.isEmpty())
        return;
    const int width = pen_.effectiveWidth();
    // The outline runs along the box's last pixels; an inside-frame pen is pulled in so that
    // its whole width stays in the box.
    QRectF outline(box.x(), box.y(), box.width() - 1, box.height() - 1);
    // A box at (0,0) 10 × 10 gives the outline (0,0) 9 × 9; with an inside-frame pen 4 wide it
    // becomes (2,2) 6 × 6, whose stroke, 2 on each side of the line, reaches back to the box
    // edges.
    if (pen_.insideFrame && width > 1 && pen_.style != PenStyle::Clear)
        outline = QRectF(box.x() + width / 2.0, box.y() + width / 2.0,
                         std::max(0, box.width() - width), std::max(0, box.height() - width));
    // Padding by the whole pen width on each side covers the stroke whichever way it is placed.
    const QRect bounds = box.adjusted(-width, -width, width, width);
    const auto figure = [&](QPainter& painter) {
        shape(painter, outline);
    };
    // Rounded rectangles pass NoCachedFigure, so they are always painted directly.
    if (kind == NoCachedFigure || !figureCache_) {
        paintFigure(bounds, filled, figure);
        return;
    }
    // The shape holds the box and the inside-frame flag; pen width is matched through the stored
    // pen.
    paintFigure(bounds, filled, figure,
                {kind, box.x(), box.y(), box.width(), box.height(), pen_.insideFrame ? 1 : 0});
}

void Canvas::lineTo(int x, int y) {
    // Both ends are clamped for drawing, but penPos_ keeps the unclamped target so the next line
    // starts from the given point; lines pass no shape and are not cached.
    const QPoint from = fit(penPos_);
    const QPoint to = fit(QPoint(x, y));
    penPos_ = QPoint(x, y);
    paintFigure(boundsOf({from, to}, pen_.effectiveWidth()), false,
                [&](QPainter& painter) { painter.drawLine(from, to); });
}

void Canvas::polyline(const QVector<QPoint>& points) {
    // Fewer than two points draw nothing.
    if (points.size() < 2)
        return;
    const QVector<QPoint> safe = fitted(points);
    const QRect bounds = boundsOf(safe, pen_.effectiveWidth());
    const auto figure = [&](QPainter& painter) {
        painter.drawPolyline(safe.constData(), safe.size());
    };
    paintFigure(bounds, false, figure,
                figureCache_ ? shapeOf(PolylineFigure, safe) : std::vector<int>());
}

void Canvas::polygon(const QVector<QPoint>& points, FillRule rule) {
    if (points.size() < 2)
        return;
    const QVector<QPoint> safe = fitted(points);
    const Qt::FillRule qtRule = rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill;
    std::vector<int> shape;
    if (figureCache_) {
        shape = shapeOf(PolygonFigure, safe);
        // The fill rule is appended so that the same points under the other rule do not reuse this
        // layer.
        shape.push_back(int(rule));
    }
    paintFigure(
        boundsOf(safe, pen_.effectiveWidth()), true,
        [&](QPainter& painter) { painter.drawPolygon(safe.constData(), safe.size(), qtRule); },
        shape);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2) {
    boxFigure(boxOf(x1, y1, x2, y2), true, RectangleFigure,
              [](QPainter& painter, const QRectF& outline) { painter.drawRect(outline); });
}

void Canvas::rectangle(const QRect& rect) {
    // QRect (2,3) 4 × 5 becomes corners (2,3) and (6,8), which boxOf turns back into the same 4 ×
    // 5 box.
    if (!rect.isEmpty())
        rectangle(rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height());
}

void Canvas::roundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    // The corner sizes are full widths, so they are halved into radii and capped at half the
    // outline so that opposite corners cannot overlap.
    const double rx = std::abs(double(cornerWidth)) / 2;
    const double ry = std::abs(double(cornerHeight)) / 2;
    boxFigure(boxOf(x1, y1, x2, y2), true, NoCachedFigure,
              [&](QPainter& painter, const QRectF& outline) {
                  painter.drawRoundedRect(outline, std::min(rx, outline.width() / 2),
                                          std::min(ry, outline.height() / 2));
              });
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
    boxFigure(boxOf(x1, y1, x2, y2), true, EllipseFigure,
              [](QPainter& painter, const QRectF& outline) { painter.drawEllipse(outline); });
}

void Canvas::ellipse(const QRect& rect) {
    if (!rect.isEmpty())
        ellipse(rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height());
}

void Canvas::fillRect(const QRect& rect) {
    if (rect.isEmpty())
        return;
    // The sums are taken in 64 bits so a rect near the int limit does not overflow before it is
    // clamped.
    const QRect box = boxOf(rect.x(), rect.y(), std::int64_t(rect.x()) + rect.width(),
                            std::int64_t(rect.y()) + rect.height());
    const Pen kept = pen_;
    // The fill has no outline; the pen is cleared for it and put back afterwards.
    pen_.style = PenStyle::Clear;
    paintFigure(box, true, [&](QPainter& painter) { painter.drawRect(box); },
                {RectFill, box.x(), box.y(), box.width(), box.height()});
    pen_ = kept;
}

void Canvas::fillRegion(const Region& region) {
    if (region.isEmpty())
        return;
    const Pen kept = pen_;
    pen_.style = PenStyle::Clear;
    const QRegion rects = region.toQRegion();
    std::vector<int> shape;
    if (figureCache_) {
        // Each rectangle of the region adds its x, y, width and height after the kind.
        shape.reserve(std::size_t(1 + 4 * rects.rectCount()));
        shape.push_back(RegionFill);
        for (const QRect& rect : rects)
            shape.insert(shape.end(), {rect.x(), rect.y(), rect.width(), rect.height()});
    }
    paintFigure(
        region.boundingBox(), true,
        [&](QPainter& painter) {
            for (const QRect& rect : rects)
                painter.drawRect(rect);
        },
        shape);
    pen_ = kept;
}

void Canvas::frameRegion(const Region& region, int width, int height) {
    if (width < 1 || height < 1)
        return;
    // The frame is what a copy of the region moved by the thickness in each of the four
    // directions no longer covers.
    QRegion inner = region.toQRegion();
    // For a 10 × 10 square with width and height 2, the four shifted copies overlap only in the
    // middle 6 × 6, so the frame is a border 2 pixels thick.
    for (const QPoint& shift :
         {QPoint(width, 0), QPoint(-width, 0), QPoint(0, height), QPoint(0, -height)})
        inner &= region.toQRegion().translated(shift);
    fillRegion(Region(region.toQRegion().subtracted(inner)));
}

void Canvas::drawTextLine(const QString& text, int x, int y, const QFontMetrics& metrics) {
    // y is the top of the line; the background box spans the text's advance and the line height,
    // and the baseline lies ascent pixels lower.
    if (backgroundMode_ == BackgroundMode::Opaque)
        painter_->fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()),
                           backgroundColor_);
    painter_->drawText(x, y + metrics.ascent(), text);
}

void Canvas::textOut(int x, int y, const QString& text) {
    if (!isActive() || text.isEmpty())
        return;
    const QFont font = qFont();
    const QFontMetrics metrics(font, painter_->device());
    painter_->save();
    painter_->setRenderHint(QPainter::TextAntialiasing, font_.antialias);
    painter_->setFont(font);
    painter_->setPen(font_.color);
    painter_->translate(fit(x), fit(y));
    // Orientation is in tenths of a degree counter-clockwise; 900 rotates by -90, so the text
    // reads upward from (x, y).
    if (font_.orientation != 0)
        painter_->rotate(-font_.orientation / 10.0);
    drawTextLine(text, 0, 0, metrics);
    painter_->restore();
}

QSize Canvas::textExtent(const QString& text) const {
    const QFontMetrics metrics(qFont(), isActive() ? painter_->device() : nullptr);
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

int Canvas::drawText(QRect& rect, const QString& text, unsigned flags) {
    const QFont font = qFont();
    const QFontMetrics metrics(font, isActive() ? painter_->device() : nullptr);
    const int lineHeight = metrics.height();

    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    // A single line has its line ends turned into blanks; otherwise each paragraph is kept whole
    // or, with TextWordBreak, wrapped to the rect's width.
    if (flags & TextSingleLine) {
        QString line = text;
        line.replace(lineEnd, QStringLiteral(" "));
        lines << line;
    } else {
        for (const QString& paragraph : text.split(lineEnd)) {
            if (flags & TextWordBreak)
                lines << wrapped(paragraph, rect.width(), metrics);
            else
                lines << paragraph;
        }
    }
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The height is clamped to drawLimit so that many lines cannot overflow an int.
    const int total =
        int(std::min<std::int64_t>(std::int64_t(lines.size()) * lineHeight, drawLimit));

    // TextCalcRect only measures: the rect keeps its top left, takes the widest line and the total
    // height, and nothing is drawn.
    if (flags & TextCalcRect) {
        rect.setWidth(widest);
        rect.setHeight(total);
        return total;
    }
    // Measuring works without a painter; drawing needs one and a rect of non-negative size, and
    // the height is returned either way.
    if (!isActive() || rect.width() < 0 || rect.height() < 0)
        return total;

    int y = rect.y();
    if (flags & TextSingleLine) {
        // Vertical alignment applies only to a single line; in a rect 40 high with 16-pixel lines,
        // a centred line sits 12 below the top and a bottom one 24 below.
        if (flags & TextVCenter)
            y = rect.y() + (rect.height() - lineHeight) / 2;
        else if (flags & TextBottom)
            y = rect.y() + rect.height() - lineHeight;
    }
    painter_->save();
    painter_->setRenderHint(QPainter::TextAntialiasing, font_.antialias);
    painter_->setFont(font);
    painter_->setPen(font_.color);
    // The clip is intersected with any existing clip, and the surrounding save and restore remove
    // it afterwards.
    if (!(flags & TextNoClip))
        painter_->setClipRect(rect, Qt::IntersectClip);
    for (const QString& line : lines) {
        const int width = metrics.horizontalAdvance(line);
        int x = rect.x();
        // Each line is aligned on its own width, so centred lines of different lengths share one
        // centre.
        if (flags & TextCenter)
            x = rect.x() + (rect.width() - width) / 2;
        else if (flags & TextRight)
            x = rect.x() + rect.width() - width;
        drawTextLine(line, x, y, metrics);
        y += lineHeight;
    }
    painter_->restore();
    return total;
}

void Canvas::draw(int x, int y, const Bitmap& bitmap) {
    if (!isActive() || bitmap.isNull())
        return;
    // draw uses the cached mask; stretchDraw below masks afresh on every call and smooths the
    // scaling, while copyRect draws the raw pixels, key colour included, without smoothing.
    painter_->drawImage(fit(QPoint(x, y)), drawnImageOf(bitmap));
}

void Canvas::stretchDraw(const QRect& dest, const Bitmap& bitmap) {
    if (!isActive() || bitmap.isNull() || dest.isEmpty())
        return;
    painter_->save();
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_->drawImage(dest, bitmap.drawnImage());
    painter_->restore();
}

void Canvas::copyRect(const QRect& dest, const Bitmap& source, const QRect& sourceRect) {
    // Nothing is drawn when sourceRect misses the bitmap entirely.
    if (!isActive() || dest.isEmpty() || (sourceRect & source.image().rect()).isEmpty())
        return;
    painter_->save();
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->drawImage(dest, source.image(), sourceRect);
    painter_->restore();
}

void Canvas::setClipRegion(const Region& region) {
    if (isActive())
        painter_->setClipRegion(region.toQRegion());
}

void Canvas::clearClipRegion() {
    // This also drops any clip a lent painter already had; the destructor's restore brings it
    // back.
    if (isActive())
        painter_->setClipping(false);
}

} // namespace qv

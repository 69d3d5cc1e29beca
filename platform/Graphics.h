#pragma once
// The ARGB painting path of the drawing tool: translucent strokes with caps, joins and dash
// patterns, hatch fills with a transparent background, cardinal curves and anti-aliased text,
// on any QPaintDevice (picture, widget, printer).
//
// Strokes and fills are aliased unless setAntiAlias(true) is called; text is always smoothed.
// Coordinates follow the pixel grid: a 1-pixel line at y = 20 covers row 20, and
// fillRectangle({10, 10, 20, 20}) covers pixels 10..29. Geometry with a coordinate that is not a
// finite number draws nothing (curves leave out such points); so does a pen whose width is
// negative or not a number, while widths below 1 draw 1 pixel wide.
#include "platform/CardinalSpline.h"
#include "platform/GraphicsObjects.h"
#include "platform/StrokeCache.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <functional>
#include <memory>
#include <vector>

class QPaintDevice;

namespace qv {

struct StrokeOutline;
class LayerRuns;

class Graphics {
public:
    // Paints on device with a painter of its own, ended with this object.
    explicit Graphics(QPaintDevice* device);
    // Paints through an active painter; its state is restored when this object ends.
    explicit Graphics(QPainter& painter);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    bool isActive() const;
    void setAntiAlias(bool on) { antiAlias_ = on; }
    // Strokes drawn after this keep their outline in cache, fills their painted pixels (one
    // stroke or fill, the latest); null stops.
    void setStrokeCache(StrokeCache* cache) { strokeCache_ = cache; }
    bool antiAlias() const { return antiAlias_; }

    void drawLine(const GPen& pen, const QPointF& from, const QPointF& to);
    // A rectangle or ellipse with negative width or height is the one the user dragged out:
    // both are normalised.
    void drawRectangle(const GPen& pen, const QRectF& rect);
    void drawEllipse(const GPen& pen, const QRectF& rect);
    // A smooth curve through every point; fewer than two usable points draw nothing.
    void drawCurve(const GPen& pen, const std::vector<QPointF>& points,
                   double tension = defaultCurveTension);

    void fillRectangle(const GBrush& brush, const QRectF& rect);
    void fillEllipse(const GBrush& brush, const QRectF& rect);
    // A region is a set of whole pixels and fills exactly those.
    void fillRegion(const GBrush& brush, const QRegion& region);
    void fillRegion(const GBrush& brush, const QPainterPath& path);

    // The text's top-left corner at origin, no wrapping.
    void drawString(const QString& text, const GFont& font, const GBrush& brush,
                    const QPointF& origin);
    // Wrapped at word boundaries inside layout, aligned by format and clipped to layout.
    void drawString(const QString& text, const GFont& font, const GBrush& brush,
                    const QRectF& layout, const StringFormat& format = {});

private:
    // shape names the centre line (its kind and the numbers it is made from) for the stroke
    // cache; centreOf makes it, only when the cache cannot answer.
    void stroke(const GPen& pen, const std::vector<double>& shape, bool closed,
                const std::function<QPainterPath()>& centreOf);
    // Paints an outline as its parts come: opaque parts straight onto the device, translucent
    // ones opaque into one layer over area that is laid once at the end.
    class OutlinePainter {
    public:
        OutlinePainter(Graphics& graphics, Argb color, bool raster, const QRect& area);
        void add(const StrokeOutline& part);
        void finish();

    private:
        Graphics& graphics_;
        Argb color_;
        QRect area_;
        bool layered_;
        QImage layer_;
    };

    void paintOutline(const std::vector<StrokeOutline>& outline, Argb color, bool raster);
    void fill(const QBrush& brush, const QPainterPath& path);
    bool opaqueLayerIsExact() const;
    QRect layerArea(const std::vector<StrokeOutline>& outline) const;
    QRect strokeArea(const QPainterPath& centre, const GPen& pen, double width) const;
    QRect deviceArea(const QRectF& bounds) const;
    QImage makeLayer(const std::vector<StrokeOutline>& outline, Argb opaque,
                     const QRect& area) const;
    QImage paintLayer(const QRect& area, const std::function<void(QPainter&)>& paint) const;
    void paintOnLayer(QImage& layer, const QRect& area,
                      const std::function<void(QPainter&)>& paint) const;
    // Lays the fill paint makes from the cache when it can (shape names it, bounds holds it).
    bool fillKept(const GBrush& brush, const std::vector<double>& shape, const QRectF& bounds,
                  const std::function<void(QPainter&)>& paint);
    // runs, when given, are the layer's painted pixels found earlier.
    void layLayer(const QImage& layer, const LayerRuns* runs, const QRect& area, int alpha);

    std::unique_ptr<QPainter> ownPainter_;
    QPainter* painter_;
    bool saved_ = false;
    bool antiAlias_ = false;
    StrokeCache* strokeCache_ = nullptr;
};

} // namespace qv

#pragma once
// The classic drawing surface: pen, brush and font state, a current position, and figures in
// device pixels with the old conventions. A box (x1, y1, x2, y2) covers x1 <= x < x2 and
// y1 <= y < y2 whatever the order of its corners; a 1-pixel line leaves out its last pixel;
// hatch fills show the picture between their lines unless the background mode is opaque.
//
// A canvas paints on any QPaintDevice: a Bitmap or QImage, a widget in its paintEvent, a
// printer, a PDF writer or an SVG generator. Not-xor drawing needs the pixels: on 32-bit images
// it is exact, on every other device it draws nothing, because it only marks selections and
// rubber bands on a picture and such a mark must never end up on paper.
//
// Text and pictures are always copied; the pen mode applies to lines and fills.
#include "platform/Bitmap.h"
#include "platform/CanvasFigureCache.h"
#include "platform/GdiObjects.h"
#include "platform/Region.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class QFontMetrics;
class QImage;
class QPaintDevice;
class QPainter;

namespace qv {

enum class BackgroundMode { Transparent, Opaque };

// Flags of drawText, with the values of the classic text-format flags.
enum DrawTextFlag : unsigned {
    TextLeft = 0x0,
    TextCenter = 0x1,
    TextRight = 0x2,
    TextTop = 0x0,
    TextVCenter = 0x4, // single line only
    TextBottom = 0x8,  // single line only
    TextWordBreak = 0x10,
    TextSingleLine = 0x20,
    TextNoClip = 0x100,
    TextCalcRect = 0x400, // measure only: rect gets the size of the text, nothing is drawn
};

class Canvas {
public:
    // Begins painting on the device and ends it when the canvas goes.
    explicit Canvas(QPaintDevice* device);
    explicit Canvas(Bitmap& bitmap);
    // Paints through a painter that is already active (a paintEvent, a print job); the
    // painter's state is restored when the canvas goes.
    explicit Canvas(QPainter& painter);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // False when the device could not be painted on; every call then does nothing.
    bool isActive() const;
    QSize size() const;
    // Images and bitmaps count as 96; other devices give their own resolution.
    int pixelsPerInch() const;
    bool canNotXor() const { return xorTarget_ != nullptr; }
    // Opaque figures drawn after this keep their pixels in cache (one figure, the latest, from
    // its second unchanged paint on); null stops.
    void setFigureCache(FigureCache* cache) { figureCache_ = cache; }

    Pen& pen() { return pen_; }
    const Pen& pen() const { return pen_; }
    void setPen(const Pen& pen) { pen_ = pen; }
    Brush& brush() { return brush_; }
    const Brush& brush() const { return brush_; }
    void setBrush(const Brush& brush) { brush_ = brush; }
    Font& font() { return font_; }
    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; }

    // The background of hatch fills and of text; transparent at first, colour white.
    BackgroundMode backgroundMode() const { return backgroundMode_; }
    void setBackgroundMode(BackgroundMode mode) { backgroundMode_ = mode; }
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(QColor color) { backgroundColor_ = color; }

    QPoint penPos() const { return penPos_; }
    void moveTo(int x, int y) { penPos_ = QPoint(x, y); }
    // A line from the pen position, which then moves to (x, y).
    void lineTo(int x, int y);
    void polyline(const QVector<QPoint>& points);
    // Outlined with the pen and filled with the brush; closed implicitly.
    void polygon(const QVector<QPoint>& points, FillRule rule = FillRule::Alternate);
    void rectangle(int x1, int y1, int x2, int y2);
    void rectangle(const QRect& rect);
    void roundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
    void ellipse(int x1, int y1, int x2, int y2);
    void ellipse(const QRect& rect);
    // The brush alone, no outline.
    void fillRect(const QRect& rect);
    void fillRegion(const Region& region);
    // A border width x height pixels thick along the inside of the region, in the brush.
    void frameRegion(const Region& region, int width, int height);

    // Text with its top-left corner at (x, y), in the font's colour.
    void textOut(int x, int y, const QString& text);
    QSize textExtent(const QString& text) const;
    int textWidth(const QString& text) const { return textExtent(text).width(); }
    int textHeight(const QString& text) const { return textExtent(text).height(); }
    // Text laid out in rect by the DrawTextFlag flags; line breaks in the text start new lines
    // unless TextSingleLine. Returns the height of the text. With TextCalcRect nothing is
    // drawn and rect's right and bottom are moved to hold the text.
    int drawText(QRect& rect, const QString& text, unsigned flags);

    // Pictures honour the bitmap's transparent colour.
    void draw(int x, int y, const Bitmap& bitmap);
    // Scaled into dest with smooth filtering.
    void stretchDraw(const QRect& dest, const Bitmap& bitmap);
    // Copies the pixels of sourceRect into dest as they are (bit-block copy, scaled when the
    // sizes differ), ignoring transparency.
    void copyRect(const QRect& dest, const Bitmap& source, const QRect& sourceRect);

    void setClipRegion(const Region& region);
    void clearClipRegion();

private:
    void begin();
    QFont qFont() const;
    // Runs a figure with the pen and brush set; in not-xor mode through a layer that is
    // then combined with the picture, so each pixel is inverted exactly once. A figure that
    // tells its geometry in shape may be laid from the figure cache.
    void paintFigure(const QRect& bounds, bool filled, const std::function<void(QPainter&)>& figure,
                     const std::vector<int>& shape = {});
    void xorLayer(const QRect& bounds, const std::function<void(QPainter&)>& figure);
    // Lays the figure run paints from the figure cache, keeping it there on its second paint;
    // false when the cache does not apply or the figure is new, and nothing was painted.
    bool paintKept(const QRect& bounds, bool filled, const std::vector<int>& shape,
                   const std::function<void(QPainter&)>& run);
    // kind tells the figure cache which shape this is; 0 keeps it out of the cache.
    void boxFigure(const QRect& box, bool filled, int kind,
                   const std::function<void(QPainter&, const QRectF&)>& shape);
    void drawTextLine(const QString& text, int x, int y, const QFontMetrics& metrics);

    std::unique_ptr<QPainter> ownPainter_;
    QPainter* painter_ = nullptr;
    QImage* xorTarget_ = nullptr;
    FigureCache* figureCache_ = nullptr;
    Pen pen_;
    Brush brush_;
    Font font_;
    BackgroundMode backgroundMode_ = BackgroundMode::Transparent;
    QColor backgroundColor_{Qt::white};
    QPoint penPos_;
};

} // namespace qv

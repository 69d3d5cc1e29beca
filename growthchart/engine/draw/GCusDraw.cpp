#include "growthchart/engine/draw/GCusDraw.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
// Shared by every drawer in the process. In BlendFill, 0 means an opaque fill and any other value
// means opacity blending.
std::atomic<int> blendMode{1};

// Width in millimetres available to one text line at this rotation, in tenths of a degree. For 300
// (30°), s is 0.5, which is at most 0.7071, so the result is width / 0.866. For 900, s is 1, so
// the result is the rectangle's height.
TGPointValue rotatedExtent(const TGRect& rect, int orientation) {
    if (orientation == 0)
        return rect.width();
    const long double a = orientation / 10.0L * 3.14159265358979323846L / 180;
    const long double s = std::fabs(std::sin(a)), c = std::fabs(std::cos(a));
    return s <= 0.7071L ? rect.width() / c : rect.height() / s;
}

// Builds each QRawFont once per QFont::key() and keeps it for the life of the program, so repeated
// text lines in the same font don't reload it.
const QRawFont& rawFontFor(const QFont& font) {
    static QHash<QString, QRawFont> cache;
    const QString key = font.key();
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return it.value();
    return cache.insert(key, QRawFont::fromFont(font)).value();
}
} // namespace

TGDrawerMain::TGDrawerMain(QObject* owner)
    : QObject(owner), font_(std::make_unique<TGraphFont>()), pen_(std::make_unique<TGraphPen>()),
      brush_(std::make_unique<TGraphBrush>()) {}

QPainter& TGDrawerMain::Canvas() const {
    if (!painter_)
        throw Exception("Drawer canvas not initialized!");
    return *painter_;
}

void TGDrawerMain::setCanvas(QPainter* painter, TGRenderMode mode) {
    painter_ = painter;
    mode_ = mode;
}

// The clamp keeps the 1/gamma exponent in greyLevel finite and positive.
void TGDrawerMain::setGamma(double penGamma, double brushGamma) {
    penGamma_ = std::clamp(penGamma, 0.01, 100.0);
    brushGamma_ = std::clamp(brushGamma, 0.01, 100.0);
}

// Luminance uses 30/59/11 percent weights, then a gamma curve scaled so 255 stays 255. For pure
// red, l = 7650/100 = 76; gamma 1 gives 76, and gamma 2 gives 76^0.5 · 255 / 255^0.5 ≈ 139. White
// and clNone pass through unchanged.
TColor TGDrawerMain::greyLevel(TColor c, double gamma) {
    if (c == clNone || c == clWhite)
        return c;
    gamma = std::clamp(gamma, 0.01, 100.0);
    const int l = (30 * colorRed(c) + 59 * colorGreen(c) + 11 * colorBlue(c)) / 100;
    const int g = int(std::lround(std::pow(l, 1 / gamma) * 255 / std::pow(255.0, 1 / gamma)));
    return rgbColor(g, g, g);
}

TColor TGDrawerMain::ConvertColor(TColor c, bool forPen) const {
    if (c == clNone || colorMode_ == 0)
        return c;
    if (colorMode_ == 1)
        return greyLevel(c, forPen ? penGamma_ : brushGamma_);
    // In black-and-white mode, every colour except white becomes black.
    return c == clWhite ? clWhite : clBlack;
}

TGCustomDrawer::TGCustomDrawer(QObject* owner) : TGDrawerMain(owner) {}

TGCustomDrawer::~TGCustomDrawer() = default;

void TGCustomDrawer::Reset() {
    font_->LoadFromRecord(TGraphFont::DefaultFont());
    brush_->setColor(clWhite);
    brush_->setStyle(Qt::SolidPattern);
    pen_->setPhysical(false);
    pen_->setColor(clBlack);
    pen_->setStyle(Qt::SolidLine);
    pen_->setLineEnd(TGraphPen::pleRound);
    pen_->setLineJoin(TGraphPen::pljRound);
    pen_->setWidth(1);
    // The pen's font scale is refreshed only when a converter is set, so physical widths use the
    // current device resolution.
    if (pixConv_)
        pen_->setFontScale(pixConv_->fontScale());
}

QPoint TGCustomDrawer::toPixel(TGPointValue x, TGPointValue y) const {
    // Without a converter, millimetre values are truncated straight to pixel coordinates.
    return pixConv_ ? pixConv_->MMToPixel(x, y) : QPoint(int(x), int(y));
}

void TGCustomDrawer::applyPen() {
    QPainter& p = Canvas();
    if (pen_->Style() == Qt::NoPen) {
        p.setPen(Qt::NoPen);
        return;
    }
    QPen pen(toQColor(ConvertColor(pen_->Color(), true)));
    // Widths of one pixel or less become Qt's cosmetic width 0, which always draws one device
    // pixel.
    pen.setWidth(pen_->pixelWidth() <= 1 ? 0 : pen_->pixelWidth());
    pen.setStyle(pen_->Style());
    pen.setCapStyle(pen_->LineEnd() == TGraphPen::pleSquare ? Qt::SquareCap
                    : pen_->LineEnd() == TGraphPen::pleFlat ? Qt::FlatCap
                                                            : Qt::RoundCap);
    pen.setJoinStyle(pen_->LineJoin() == TGraphPen::pljBevel   ? Qt::BevelJoin
                     : pen_->LineJoin() == TGraphPen::pljMiter ? Qt::MiterJoin
                                                               : Qt::RoundJoin);
    p.setPen(pen);
}

void TGCustomDrawer::applyBrush() {
    QPainter& p = Canvas();
    // A clNone brush colour is treated the same as no brush.
    if (brush_->Style() == Qt::NoBrush || brush_->Color() == clNone)
        p.setBrush(Qt::NoBrush);
    else
        p.setBrush(QBrush(toQColor(ConvertColor(brush_->Color(), false)), brush_->Style()));
}

// Decides whether a line must go through the pattern emulator instead of QPainter. White or NoPen
// lines never do, and Qt dash styles always do. Dotted mode applies only to printers. In dithered
// mode, colour devices (screen, no converter, or a colour printer) emulate only non-black greys,
// and monochrome printers emulate every non-black colour.
bool TGCustomDrawer::emulates() const {
    if (ConvertColor(pen_->Color(), true) == clWhite || pen_->Style() == Qt::NoPen)
        return false;
    const Qt::PenStyle s = pen_->Style();
    if (s == Qt::DashLine || s == Qt::DotLine || s == Qt::DashDotLine || s == Qt::DashDotDotLine)
        return true;
    if (lineMode_ == lmDotted && mode_ == rmPrinter)
        return true;
    if (lineMode_ == lmDithered) {
        const TColor c = ConvertColor(pen_->Color(), true);
        const bool colorDevice = mode_ != rmPrinter || !pixConv_ || pixConv_->printerColor();
        const bool grey = colorRed(c) == colorGreen(c) && colorGreen(c) == colorBlue(c);
        return colorDevice ? (grey && c != clBlack) : c != clBlack;
    }
    return false;
}

// Rebuilds the whole pattern on each call from the current pen. Add takes a length, the slot that
// carries the pen width in the dash patterns, and a colour, with clNone marking gaps.
void TGCustomDrawer::prepareEmulator() {
    if (!emulator_)
        emulator_ = std::make_unique<TLineDrawer>();
    TLinePattern& pattern = emulator_->Pattern();
    pattern.Clear();
    const TColor color = ConvertColor(pen_->Color(), true);
    const int width = std::max(pen_->pixelWidth(), 1);
    const Qt::PenStyle style = pen_->Style();
    emulator_->setDithering(false);
    if (lineMode_ == lmDotted) {
        // The dot length is 1.5 times the font scale, and at least 1; a font scale of 4 gives 6.
        const int dot = std::max(1, int(1.5L * (pixConv_ ? pixConv_->fontScale() : 1)));
        if (style == Qt::DotLine) {
            const bool light = color == clGray || color == clSilver;
            pattern.Add(dot, 1, clNone);
            pattern.Add(dot, light ? 1 : 5, color);
        } else if (color == clSilver) {
            pattern.Add(8, 1, clNone);
            pattern.Add(8, 1, color);
        } else {
            // A single 1000-long segment with no gap draws as a solid line.
            pattern.Add(1000, width, color);
        }
    } else {
        // Scales pattern lengths from 96 dpi to the printer's resolution. For a 600 dpi printer
        // (23.62 px/mm · 25.4 = 600), 600/96 = 6.25 truncates to a unit of 6. Screens use a unit
        // of 1.
        const int unit = mode_ == rmPrinter && pixConv_
                             ? std::max(1, int(pixConv_->printerPxPerMMX() * 25.4L / 96))
                             : 1;
        auto dash = [&] {
            pattern.Add(10 * unit, width, color);
            pattern.Add(4 * unit, width, clNone);
        };
        auto dot = [&] {
            pattern.Add(2 * unit, width, color);
            pattern.Add(4 * unit, width, clNone);
        };
        switch (style) {
        case Qt::DashLine:
            dash();
            break;
        case Qt::DotLine:
            dot();
            break;
        case Qt::DashDotLine:
            dash();
            dot();
            break;
        case Qt::DashDotDotLine:
            dash();
            dot();
            dot();
            break;
        default:
            pattern.Add(1000, width, color);
            break;
        }
        // Dithering is switched on only here; the dotted branch keeps the false set above.
        emulator_->setDithering(lineMode_ == lmDithered);
    }
    // The canvas is passed again on every call because setCanvas may have replaced the painter.
    emulator_->setCanvas(&Canvas());
}

// Keeps both the millimetre and the pixel position; LineTo draws from the pixel one.
void TGCustomDrawer::MoveTo(TGPointValue x, TGPointValue y) {
    penMM_ = {x, y};
    penPx_ = toPixel(x, y);
}

void TGCustomDrawer::LineTo(TGPointValue x, TGPointValue y) {
    const QPoint to = toPixel(x, y);
    penMM_ = {x, y};
    // A segment that rounds to zero pixels, or a NoPen pen, draws nothing but still moves the
    // current position.
    if (to == penPx_ || pen_->Style() == Qt::NoPen) {
        penPx_ = to;
        return;
    }
    if (emulates()) {
        prepareEmulator();
        emulator_->Draw(penPx_.x(), penPx_.y(), to.x(), to.y());
    } else {
        applyPen();
        Canvas().drawLine(penPx_, to);
    }
    penPx_ = to;
}

void TGCustomDrawer::Line(TGPointValue x1, TGPointValue y1, TGPointValue x2, TGPointValue y2) {
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TGCustomDrawer::Rectangle(TGPointValue x1, TGPointValue y1, TGPointValue x2, TGPointValue y2) {
    const QPoint a = toPixel(x1, y1), b = toPixel(x2, y2);
    applyPen();
    applyBrush();
    // QRect's bottom-right corner is inclusive, so subtracting one ends r at b-1. Qt's stroke adds
    // the one-pixel pen width, so the outline reaches b. The fill-only path extends by one pixel
    // to cover the same a..b span; for a=(10,10) and b=(20,20), that is 11 pixels each way.
    const QRect r = QRect(a, b - QPoint(1, 1)).normalized();
    if (pen_->Style() == Qt::NoPen) {
        if (Canvas().brush().style() != Qt::NoBrush)
            Canvas().fillRect(r.adjusted(0, 0, 1, 1), Canvas().brush());
        return;
    }
    Canvas().drawRect(r);
}

// Fewer than two points draws nothing and leaves the position where it was.
void TGCustomDrawer::Polyline(const QVector<TGPoint>& points) {
    if (points.size() < 2)
        return;
    // Emulated lines are drawn segment by segment so each one goes through LineTo and the pattern
    // emulator.
    if (emulates()) {
        MoveTo(points[0].X, points[0].Y);
        for (int i = 1; i < points.size(); ++i)
            LineTo(points[i].X, points[i].Y);
        return;
    }
    QVector<QPoint> px;
    px.reserve(points.size());
    for (const TGPoint& p : points) {
        const QPoint q = toPixel(p.X, p.Y);
        // Drops consecutive points that land on the same pixel. The line is drawn only if at least
        // two distinct pixels remain.
        if (px.isEmpty() || px.last() != q)
            px.append(q);
    }
    if (pen_->Style() != Qt::NoPen && px.size() > 1) {
        applyPen();
        Canvas().drawPolyline(px.constData(), int(px.size()));
    }
    // Leaves the current position at the last point so a following LineTo continues from it.
    MoveTo(points.last().X, points.last().Y);
}

// Unlike Polyline, Polygon keeps duplicate pixels; QPainter closes and fills the shape with the
// current brush.
void TGCustomDrawer::Polygon(const QVector<TGPoint>& points) {
    if (points.size() < 2)
        return;
    QVector<QPoint> px;
    px.reserve(points.size());
    for (const TGPoint& p : points)
        px.append(toPixel(p.X, p.Y));
    applyPen();
    applyBrush();
    Canvas().drawPolygon(px.constData(), int(px.size()));
}

// Turns steps into absolute points by running sums. Start (0,0) with steps (1,0) and (0,2) gives
// (0,0), (1,0), (1,2).
static QVector<TGPoint> absolutePoints(TGPoint start, const QVector<TGPoint>& steps) {
    QVector<TGPoint> points{start};
    for (const TGPoint& s : steps)
        points.append({points.last().X + s.X, points.last().Y + s.Y});
    return points;
}

void TGCustomDrawer::RelativePolyline(TGPoint start, const QVector<TGPoint>& steps) {
    Polyline(absolutePoints(start, steps));
}

void TGCustomDrawer::RelativePolygon(TGPoint start, const QVector<TGPoint>& steps) {
    Polygon(absolutePoints(start, steps));
}

// Places every character at the advances the layout measured, scaled to pixels. The face is built
// at fontScale · 25.4 pixels per inch.
void TGCustomDrawer::drawTextLine(const QString& text, const TGTextLine& line, int x,
                                  int baseline) {
    if (line.Count == 0)
        return;
    QPainter& p = Canvas();
    const TGPointValue scale = pixConv_ ? pixConv_->sx() : 1;
    const QVector<int> advances = replayAdvances(line, scale);
    const QFont font = font_->deviceFont((pixConv_ ? pixConv_->fontScale() : 1) * 25.4L);
    const QString part = text.mid(line.Start, line.Count);
    const QRawFont& raw = rawFontFor(font);
    QVector<quint32> glyphs = raw.isValid() ? raw.glyphIndexesForString(part) : QVector<quint32>();
    // Glyph runs are used only when each character maps to exactly one glyph and none is index 0,
    // the missing glyph.
    const bool usable = glyphs.size() == part.size() && !glyphs.contains(0u);
    if (usable) {
        QVector<QPointF> positions;
        positions.reserve(glyphs.size());
        int run = 0;
        for (int a : advances) {
            positions.append(QPointF(run, 0));
            run += a;
        }
        QGlyphRun glyphRun;
        glyphRun.setRawFont(raw);
        glyphRun.setGlyphIndexes(glyphs);
        glyphRun.setPositions(positions);
        glyphRun.setUnderline(font.underline());
        glyphRun.setStrikeOut(font.strikeOut());
        p.drawGlyphRun(QPointF(x, baseline), glyphRun);
        return;
    }
    // Characters the face lacks come from the system's fallback fonts.
    p.setFont(font);
    // The fallback draws one character at a time at the same advances, so line width and alignment
    // still match the layout.
    int run = x;
    for (int i = 0; i < part.size(); ++i) {
        p.drawText(QPoint(run, baseline), QString(part[i]));
        run += advances[i];
    }
}

// Paints laid-out lines from the rectangle's top-left pixel. Each line's offset is computed in
// millimetres and then scaled, and its baseline is its top plus the layout ascent. save and
// restore undo the rotation and pen change.
void TGCustomDrawer::paintTextLayout(const QString& text, const TGTextLayout& layout,
                                     const TGRect& rect, int flags) {
    QPainter& p = Canvas();
    const TGPointValue sx = pixConv_ ? pixConv_->sx() : 1;
    const TGPointValue sy = pixConv_ ? pixConv_->sy() : 1;
    const QPoint anchor = toPixel(rect.Left, rect.Top);
    const int orientation = font_->Orientation();
    p.save();
    if (orientation != 0) {
        p.translate(anchor);
        // Rotates around the anchor. A negative angle turns text counter-clockwise on the y-down
        // canvas.
        p.rotate(-orientation / 10.0);
        p.translate(-anchor);
    }
    p.setPen(toQColor(ConvertColor(font_->Color(), true)));
    const TColor bg = ConvertColor(font_->BackGroundColor(), false);
    const TGPointValue extent = rotatedExtent(rect, orientation);
    TGPointValue y = 0;
    for (const TGTextLine& line : layout.Lines) {
        TGPointValue dx = 0;
        // Centring and right alignment measure against the rotated extent, so rotated text aligns
        // along its own direction.
        if (flags & DT_CENTER)
            dx = (extent - line.Width) / 2;
        else if (flags & DT_RIGHT)
            dx = extent - line.Width;
        const int x = anchor.x() + int(dx * sx);
        const int top = anchor.y() + int(y * sy);
        // An opaque background is filled line by line, only as wide as each line's text.
        if (bg != clNone)
            p.fillRect(QRect(x, top, int(std::ceil(double(line.Width * sx))),
                             int(std::ceil(double(line.Height * sy)))),
                       toQColor(bg));
        drawTextLine(text, line, x, top + int(std::lround(double(layout.Ascent * sy))));
        y += line.Height;
    }
    p.restore();
}

TGRect TGCustomDrawer::DrawText(const QString& text, const TGRect& rect, int flags) {
    TGPointValue extent = rotatedExtent(rect, font_->Orientation());
    const TGPointValue sx = pixConv_ ? pixConv_->sx() : 1;
    // A measuring rectangle under two pixels wide gets DT_NOCLIP before layout; for example, 0.5
    // mm at 3 px/mm is 1.5 px.
    if ((flags & DT_CALCRECT) && rect.width() * sx < 2)
        flags |= DT_NOCLIP;
    const TGTextLayout layout = layoutText(text, *font_, extent, flags);
    // Measuring returns a rectangle grown from the given top-left by the widest line and the total
    // height. Drawing returns the input unchanged.
    if (flags & DT_CALCRECT)
        return {rect.Left, rect.Top, rect.Left + layout.Widest, rect.Top + layout.TotalHeight};
    paintTextLayout(text, layout, rect, flags);
    return rect;
}

// Lays out one unclipped line with zero extent, then shifts its left edge. Any alignment value
// other than 1 or 2 behaves like 0.
void TGCustomDrawer::TextOut(const QString& text, int alignment, TGPointValue x, TGPointValue y) {
    const TGTextLayout layout = layoutText(text, *font_, 0, DT_NOCLIP | DT_SINGLELINE);
    TGPointValue left = x;
    if (alignment == 1)
        left = x - layout.Widest;
    else if (alignment == 2)
        left = x - layout.Widest / 2;
    paintTextLayout(text, layout, {left, y, left + layout.Widest, y + layout.TotalHeight}, 0);
}

// Switches the pen to physical width, so width is in tenths of a millimetre, and leaves pen and
// brush changed afterwards. mid caps count at the vector's size.
void TGCustomDrawer::DrawPolyline(const QVector<TGPoint>& points, int count, TColor color,
                                  TGPointValue width, Qt::PenStyle style) {
    if (count <= 1)
        return;
    brush_->setStyle(Qt::NoBrush);
    pen_->setPhysical(true);
    if (pixConv_)
        pen_->setFontScale(pixConv_->fontScale());
    pen_->setWidth(width);
    pen_->setStyle(style);
    pen_->setColor(color);
    Polyline(points.mid(0, count));
}

// The outline uses the fill colour with a one-pixel solid pen, so the edges match the fill.
void TGCustomDrawer::FillPolygon(const QVector<TGPoint>& points, int count,
                                 Qt::BrushStyle brushStyle, TColor color) {
    brush_->setColor(color);
    brush_->setStyle(brushStyle);
    pen_->setColor(color);
    pen_->setPhysical(false);
    pen_->setWidth(1);
    pen_->setStyle(Qt::SolidLine);
    Polygon(points.mid(0, count));
}

void TGCustomDrawer::DrawLabelTop(const QString& text, const QString& fontName, int alignment,
                                  bool opaque, TGraphFont::TFontStyles style, TColor color,
                                  TGPointValue size, TGPointValue y, TGPointValue x) {
    font_->setName(fontName);
    font_->setStyle(style);
    font_->setColor(color);
    font_->setSize(size);
    // Only the background colour is restored after drawing; the name, style, colour and size stay
    // set on the font.
    const TColor background = font_->BackGroundColor();
    if (opaque)
        font_->setBackGroundColor(clWhite);
    TextOut(text, alignment, x, y);
    font_->setBackGroundColor(background);
}

void TGCustomDrawer::DrawLabel(const QString& text, const QString& fontName, int alignment,
                               bool opaque, TGraphFont::TFontStyles style, TColor color,
                               TGPointValue size, TGPointValue y, TGPointValue x) {
    // The size is set before Height() is read, so the half-height offset comes from the new size.
    font_->setSize(size);
    DrawLabelTop(text, fontName, alignment, opaque, style, color, size, y - font_->Height() / 2, x);
}

void TGCustomDrawer::DrawLine(TColor color, Qt::PenStyle style, TGPointValue width, TGPointValue x1,
                              TGPointValue y1, TGPointValue x2, TGPointValue y2) {
    // Physical width again, with the font scale refreshed so tenths of a millimetre map to the
    // current device.
    pen_->setPhysical(true);
    if (pixConv_)
        pen_->setFontScale(pixConv_->fontScale());
    pen_->setWidth(width);
    pen_->setColor(color);
    pen_->setStyle(style);
    Line(x1, y1, x2, y2);
}

// The colour goes through brush conversion. Adjusting by -1 makes the right and bottom edges
// exclusive, so (10,10)–(20,20) fills exactly 10×10 pixels.
void TGCustomDrawer::FillRect(TColor color, const TGRect& rect) {
    const QPoint a = toPixel(rect.Left, rect.Top), b = toPixel(rect.Right, rect.Bottom);
    const TColor c = ConvertColor(color, false);
    if (c != clNone)
        Canvas().fillRect(QRect(a, b).normalized().adjusted(0, 0, -1, -1), toQColor(c));
}

// Each side is a separate DrawLine, so the sides meet at the corners and keep the pen state of the
// last one drawn.
void TGCustomDrawer::DrawFrame(int sides, TColor color, Qt::PenStyle style, TGPointValue width,
                               const TGRect& rect) {
    if (sides & 8)
        DrawLine(color, style, width, rect.Left, rect.Top, rect.Right, rect.Top);
    if (sides & 1)
        DrawLine(color, style, width, rect.Right, rect.Top, rect.Right, rect.Bottom);
    if (sides & 2)
        DrawLine(color, style, width, rect.Left, rect.Bottom, rect.Right, rect.Bottom);
    if (sides & 4)
        DrawLine(color, style, width, rect.Left, rect.Top, rect.Left, rect.Bottom);
}

// The width is in tenths of a millimetre. A width of 5 at font scale 4 gives 2 pixels, clamped to
// between 1 and half the shorter side.
void TGCustomDrawer::InsideFrame(const QRect& r, TColor color, TGPointValue width) {
    const TColor c = ConvertColor(color, true);
    if (c == clNone || width <= 0)
        return;
    int w = int(width * 0.1L * (pixConv_ ? pixConv_->fontScale() : 1));
    w = std::clamp(w, 1, std::max(1, std::min(r.width(), r.height()) / 2));
    const QColor q = toQColor(c);
    QPainter& p = Canvas();
    // The top and bottom bands span the full width. The side bands fit between them, so no corner
    // pixel is painted twice.
    p.fillRect(QRect(r.left(), r.top(), r.width(), w), q);
    p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), q);
    p.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), q);
    p.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), q);
}

// A static shared by every drawer.
int TGCustomDrawer::BlendMode() {
    return blendMode.load();
}

void TGCustomDrawer::SetBlendMode(int mode) {
    blendMode.store(mode);
}

// Both paths return true. Canvas() throws instead when no painter is set.
bool TGCustomDrawer::BlendFill(const QRect& pixelRect, int alpha) {
    QPainter& p = Canvas();
    const QColor color = toQColor(ConvertColor(brush_->Color(), false));
    if (BlendMode() == 0) {
        p.fillRect(pixelRect, color);
        return true;
    }
    const qreal previous = p.opacity();
    // Multiplies into the painter's existing opacity and restores it afterwards. Alpha 128 at
    // opacity 1 gives about 0.502.
    p.setOpacity(previous * std::clamp(alpha, 0, 255) / 255.0);
    p.fillRect(pixelRect, color);
    p.setOpacity(previous);
    return true;
}

// Scales the shape so its height equals size, using a factor of 1 when either value is not
// positive. It is then placed with its start offset from (x,y).
void TGCustomDrawer::DrawShape(TGShapeEntry entry, bool filled, TColor color, TGPointValue size,
                               TGPointValue y, TGPointValue x) {
    const TGShape& shape = TShapes::Instance().Shape(entry);
    const TGPointValue height = shape.Height();
    const TGPointValue f = size > 0 && height > 0 ? size / height : 1;
    QVector<TGPoint> points;
    points.reserve(shape.Steps.size() + 1);
    points.append({x + shape.Start.X * f, y + shape.Start.Y * f});
    for (const TGPoint& s : shape.Steps)
        points.append({points.last().X + s.X * f, points.last().Y + s.Y * f});
    // A filled shape uses the caller's colour on the brush and keeps the current pen for its
    // outline. An outline-only shape sets the pen colour instead.
    if (filled) {
        brush_->setColor(color);
        brush_->setStyle(Qt::SolidPattern);
        Polygon(points);
    } else {
        pen_->setColor(color);
        Polyline(points);
    }
}

// Every set bit draws its shape in this fixed order, so combined flags overlay several shapes at
// one point. The colour comes from the brush when filled, otherwise from the pen.
void TGCustomDrawer::DrawSymbol(int shapeFlags, TGPointValue size, TGPointValue y, TGPointValue x) {
    const bool filled = shapeFlags & sbFilled;
    const TColor color = filled ? brush_->Color() : pen_->Color();
    static const std::pair<int, TGShapeEntry> order[] = {
        {sbSmallCircle, shSmallCircle}, {sbLargeCircle, shLargeCircle}, {sbTriangle, shTriangle},
        {sbInvTriangle, shInvTriangle}, {sbSquare, shSquare},           {sbBar, shBar}};
    for (const auto& [bit, entry] : order)
        if (shapeFlags & bit)
            DrawShape(entry, filled, color, size, y, x);
}

void TGCustomDrawer::DrawPointSymbol(int shapeFlags, TColor color, TColor outlineColor,
                                     TGPointValue size, TGPointValue y, TGPointValue x) {
    pen_->setPhysical(false);
    pen_->setStyle(Qt::SolidLine);
    // Non-physical widths are truncated to whole pixels, so 1.9 becomes a 1-pixel outline.
    pen_->setWidth(1.9L);
    // A clNone outline colour falls back to the fill colour.
    pen_->setColor(outlineColor == clNone ? color : outlineColor);
    if (shapeFlags & sbFilled)
        brush_->setColor(color);
    DrawSymbol(shapeFlags, size, y, x);
}

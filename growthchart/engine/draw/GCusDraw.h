#pragma once
// The drawer: every engine drawing, in millimetres relative to the current object offset.
#include "growthchart/engine/draw/GDrawObj.h"
#include "growthchart/engine/draw/GLineDrw.h"
#include "growthchart/engine/draw/GPixConv.h"
#include "growthchart/engine/draw/GShapes.h"
#include "growthchart/engine/draw/GTextLay.h"

#include <QObject>
#include <QPen>
#include <memory>

class QPainter;

enum TLineMode { lmDefault, lmDotted, lmDithered };

// Symbol bits of DrawSymbol.
enum {
    sbBar = 1,
    sbSmallCircle = 2,
    sbLargeCircle = 4,
    sbTriangle = 8,
    sbInvTriangle = 16,
    sbSquare = 32,
    sbFilled = 64
};

class TGDrawerMain : public QObject {
    Q_OBJECT
public:
    explicit TGDrawerMain(QObject* owner = nullptr);

    TGraphFont& Font() { return *font_; }
    TGraphPen& Pen() { return *pen_; }
    TGraphBrush& Brush() { return *brush_; }

    // The painter of the current target; throws when none is set.
    QPainter& Canvas() const;
    bool hasCanvas() const { return painter_ != nullptr; }
    void setCanvas(QPainter* painter, TGRenderMode mode);
    TGRenderMode RenderMode() const { return mode_; }

    TGPixConv* PixConv() const { return pixConv_; }
    void setPixConv(TGPixConv* conv) { pixConv_ = conv; }

    TLineMode LineMode() const { return lineMode_; }
    void setLineMode(TLineMode m) { lineMode_ = m; }
    // 0 colour, 1 grey, 2 black and white.
    int ColorMode() const { return colorMode_; }
    void setColorMode(int m) { colorMode_ = m; }
    void setGamma(double penGamma, double brushGamma);
    // The colour as this colour mode outputs it.
    TColor ConvertColor(TColor c, bool forPen) const;
    static TColor greyLevel(TColor c, double gamma);

protected:
    std::unique_ptr<TGraphFont> font_;
    std::unique_ptr<TGraphPen> pen_;
    std::unique_ptr<TGraphBrush> brush_;
    QPainter* painter_ = nullptr;
    TGRenderMode mode_ = rmNone;
    TLineMode lineMode_ = lmDefault;
    int colorMode_ = 0;
    double penGamma_ = 1;
    double brushGamma_ = 1;
    TGPixConv* pixConv_ = nullptr;
};

class TGCustomDrawer : public TGDrawerMain {
    Q_OBJECT
public:
    explicit TGCustomDrawer(QObject* owner = nullptr);
    ~TGCustomDrawer() override;

    // Default font, white solid brush, black solid pen of width 1, physical width off.
    virtual void Reset();

    void MoveTo(TGPointValue x, TGPointValue y);
    void LineTo(TGPointValue x, TGPointValue y);
    void Line(TGPointValue x1, TGPointValue y1, TGPointValue x2, TGPointValue y2);
    void Rectangle(TGPointValue x1, TGPointValue y1, TGPointValue x2, TGPointValue y2);
    void Polyline(const QVector<TGPoint>& points);
    void Polygon(const QVector<TGPoint>& points);
    void RelativePolyline(TGPoint start, const QVector<TGPoint>& steps);
    void RelativePolygon(TGPoint start, const QVector<TGPoint>& steps);
    // alignment 0 left, 1 right, 2 centred on x; y is the top of the text.
    void TextOut(const QString& text, int alignment, TGPointValue x, TGPointValue y);
    // Multi-line text in a rectangle (mm); with DT_CALCRECT only measures. Returns the rect used.
    TGRect DrawText(const QString& text, const TGRect& rect, int flags);

    void DrawPolyline(const QVector<TGPoint>& points, int count, TColor color, TGPointValue width,
                      Qt::PenStyle style);
    void FillPolygon(const QVector<TGPoint>& points, int count, Qt::BrushStyle brushStyle,
                     TColor color);
    // Text vertically centred on y (second form: y is the top).
    void DrawLabel(const QString& text, const QString& fontName, int alignment, bool opaque,
                   TGraphFont::TFontStyles style, TColor color, TGPointValue size, TGPointValue y,
                   TGPointValue x);
    void DrawLabelTop(const QString& text, const QString& fontName, int alignment, bool opaque,
                      TGraphFont::TFontStyles style, TColor color, TGPointValue size,
                      TGPointValue y, TGPointValue x);
    void DrawLine(TColor color, Qt::PenStyle style, TGPointValue width, TGPointValue x1,
                  TGPointValue y1, TGPointValue x2, TGPointValue y2);
    void FillRect(TColor color, const TGRect& rect);
    // sides: 1 right, 2 bottom, 4 left, 8 top.
    void DrawFrame(int sides, TColor color, Qt::PenStyle style, TGPointValue width,
                   const TGRect& rect);
    // A frame of physical width (tenths of a millimetre) inside a pixel rectangle.
    void InsideFrame(const QRect& pixelRect, TColor color, TGPointValue width);
    // Fills a pixel rectangle with the brush at opacity alpha; false when blending failed.
    bool BlendFill(const QRect& pixelRect, int alpha);
    static int BlendMode();
    static void SetBlendMode(int mode);

    void DrawShape(TGShapeEntry entry, bool filled, TColor color, TGPointValue size, TGPointValue y,
                   TGPointValue x);
    void DrawSymbol(int shapeFlags, TGPointValue size, TGPointValue y, TGPointValue x);
    void DrawPointSymbol(int shapeFlags, TColor color, TColor outlineColor, TGPointValue size,
                         TGPointValue y, TGPointValue x);

    QPoint penPixel() const { return penPx_; }

private:
    QPoint toPixel(TGPointValue x, TGPointValue y) const;
    void applyPen();
    void applyBrush();
    bool emulates() const;
    void prepareEmulator();
    void drawTextLine(const QString& text, const TGTextLine& line, int x, int baseline);
    void paintTextLayout(const QString& text, const TGTextLayout& layout, const TGRect& rect,
                         int flags);

    TGPoint penMM_;
    QPoint penPx_;
    std::unique_ptr<TLineDrawer> emulator_;
};

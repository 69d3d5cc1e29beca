#pragma once
// Millimetres of the printed page to device pixels for the current target, and the page geometry.
#include "growthchart/engine/core/GExTypes.h"

#include <QPointF>

enum TGRenderMode { rmNone = 0, rmScreen = 1, rmPrinter = 2, rmMetafile = 3 };

class TGPixConv {
public:
    TGPixConv();

    // Scale factors for a target of widthPx x heightPx pixels whose device has the given
    // resolution in pixels per inch (the printer's or the metafile's reference device).
    void Setup(TGRenderMode mode, int heightPx, int widthPx, qreal deviceDpiX = 96,
               qreal deviceDpiY = 96);

    QPoint MMToPixel(TGPointValue x, TGPointValue y) const {
        return {toPixel((x + ox_) * sx_), toPixel((y + oy_) * sy_)};
    }
    // Truncates to a pixel; values no device can show are held at a far but safe distance.
    static int toPixel(TGPointValue v) {
        constexpr TGPointValue limit = 1e8L;
        if (!(v > -limit))
            return -int(limit);
        if (v > limit)
            return int(limit);
        return int(v);
    }
    QPointF PixelToMM(qreal px, qreal py) const {
        return {qreal(px / sx_ - ox_), qreal(py / sy_ - oy_)};
    }

    // The offset of the object being drawn: the sum of its and its parents' positions.
    void SetOffset(TGPoint offset) { SetOffsetMM(offset.X, offset.Y); }
    void SetOffsetMM(TGPointValue ox, TGPointValue oy) {
        ox_ = ox;
        oy_ = oy;
    }
    TGPointValue offsetX() const { return ox_; }
    TGPointValue offsetY() const { return oy_; }

    TGPointValue sx() const { return sx_; }
    TGPointValue sy() const { return sy_; }
    TGPointValue fontScale() const { return fontScale_; }
    TGPointValue zoom() const { return zoom_; }
    TGRenderMode mode() const { return mode_; }
    int widthPx() const { return widthPx_; }
    int heightPx() const { return heightPx_; }

    // Printer resolution, 300 dpi until a printer is known.
    void SetPrinter(qreal dpiX, qreal dpiY, bool color);
    TGPointValue printerPxPerMMX() const { return printerPPMX_; }
    TGPointValue printerPxPerMMY() const { return printerPPMY_; }
    bool printerColor() const { return printerColor_; }

    static qreal screenDpi();

    // Page geometry: 0 portrait / 1 landscape, 0 A4 / 1 custom.
    int orientation() const { return orientation_; }
    int pageType() const { return pageType_; }
    TGPointValue pageWidth() const { return pageW_; }
    TGPointValue pageHeight() const { return pageH_; }
    void SetOrientation(int orientation);
    void SetPageSize(TGPointValue w, TGPointValue h);
    void SetPageType(int type);

private:
    TGRenderMode mode_ = rmNone;
    int widthPx_ = 0;
    int heightPx_ = 0;
    qreal dpiX_ = 0;
    qreal dpiY_ = 0;
    TGPointValue sx_ = 1;
    TGPointValue sy_ = 1;
    TGPointValue fontScale_ = 1;
    TGPointValue zoom_ = 1;
    TGPointValue printerPPMX_ = 300 / 25.4L;
    TGPointValue printerPPMY_ = 300 / 25.4L;
    bool printerColor_ = true;
    TGPointValue ox_ = 0;
    TGPointValue oy_ = 0;
    int orientation_ = 0;
    int pageType_ = 0;
    TGPointValue pageW_ = 210;
    TGPointValue pageH_ = 297;
};

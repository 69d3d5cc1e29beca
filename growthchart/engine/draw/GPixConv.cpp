/*
 * Turns millimetres of the page into device pixels for screen, printer or metafile output. Setup
 * derives the scales from the page size, the target's pixel size and the device's resolution, and
 * keeps its arguments so that a repeated call does nothing. The orientation and page setters set
 * mode_ to rmNone, which forces the next Setup to recompute.
 */
#include "growthchart/engine/draw/GPixConv.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

TGPixConv::TGPixConv() = default;

qreal TGPixConv::screenDpi() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = app->primaryScreen())
            return screen->logicalDotsPerInchX();
    // Falls back to 96 dpi when there is no GUI application or no primary screen.
    return 96;
}

void TGPixConv::Setup(TGRenderMode mode, int heightPx, int widthPx, qreal deviceDpiX,
                      qreal deviceDpiY) {
    // Nothing is recomputed when the mode, size and resolution all match the last call.
    if (mode == mode_ && heightPx == heightPx_ && widthPx == widthPx_ && deviceDpiX == dpiX_ &&
        deviceDpiY == dpiY_)
        return;
    mode_ = mode;
    heightPx_ = heightPx;
    widthPx_ = widthPx;
    dpiX_ = deviceDpiX;
    dpiY_ = deviceDpiY;
    switch (mode) {
    case rmPrinter:
        printerPPMX_ = deviceDpiX / 25.4L;
        printerPPMY_ = deviceDpiY / 25.4L;
        sx_ = printerPPMX_;
        sy_ = printerPPMY_;
        if (widthPx > 0)
            sx_ *= widthPx / (pageW_ * printerPPMX_);
        if (heightPx > 0)
            sy_ *= heightPx / (pageH_ * printerPPMY_);
        zoom_ = sx_ / printerPPMX_;
        break;
    case rmMetafile:
        // This reduces to dpi / 25.4 pixels per millimetre; at 96 dpi that is 3.78.
        sx_ = (pageW_ * deviceDpiX * 10 / 254) / pageW_;
        sy_ = (pageH_ * deviceDpiY * 10 / 254) / pageH_;
        zoom_ = 1;
        break;
    default:
        sx_ = widthPx / pageW_;
        sy_ = heightPx / pageH_;
        // Zoom compares the target with the page's natural size on screen: 794 px at 96 dpi on A4
        // gives 794 / 96 * 25.4 / 210, about 1.0.
        zoom_ = widthPx / screenDpi() * 25.4L / pageW_;
        break;
    }
    // Fonts use the smaller of the two axis scales, so text never grows past the tighter axis.
    fontScale_ = std::min(sx_, sy_);
}

void TGPixConv::SetPrinter(qreal dpiX, qreal dpiY, bool color) {
    printerPPMX_ = dpiX / 25.4L;
    printerPPMY_ = dpiY / 25.4L;
    printerColor_ = color;
}

void TGPixConv::SetOrientation(int orientation) {
    if (orientation == orientation_)
        return;
    orientation_ = orientation;
    // Turning the page swaps its sides; a change of orientation without a change of page needs no
    // other update.
    std::swap(pageW_, pageH_);
    mode_ = rmNone;
}

void TGPixConv::SetPageSize(TGPointValue w, TGPointValue h) {
    pageW_ = w;
    pageH_ = h;
    pageType_ = 1;
    // The orientation is taken from the proportions: wider than tall means landscape (1).
    orientation_ = w > h ? 1 : 0;
    mode_ = rmNone;
}

void TGPixConv::SetPageType(int type) {
    pageType_ = type;
    if (type == 0) {
        // Type 0 is A4, 210 by 297 mm, laid out in the current orientation; other types keep the
        // current size.
        pageW_ = orientation_ == 1 ? 297 : 210;
        pageH_ = orientation_ == 1 ? 210 : 297;
    }
    mode_ = rmNone;
}

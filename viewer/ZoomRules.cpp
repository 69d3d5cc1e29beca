/*
 * Pure zoom arithmetic for the viewer: doubling and halving within minZoom and maxZoom, the zoom
 * box text and its parsing, the displayed picture size, the scroll that keeps the view's centre,
 * and the text form of the stored start zoom.
 */
#include "viewer/ZoomRules.h"

#include <algorithm>
#include <cmath>

namespace ZoomRules {

double zoomIn(double zoom) {
    // Doubling is clamped, so 4000 gives 6400 rather than 8000.
    return std::min(maxZoom, zoom * 2);
}

double zoomOut(double zoom) {
    return std::max(minZoom, zoom / 2);
}

QString zoomText(double zoom) {
    return QString::number(zoom, 'g', 10) + "%";
}

std::optional<double> parseTyped(QString text) {
    text.remove('%');
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < minZoom || value > maxZoom)
        return std::nullopt;
    return value;
}

QSize scaledSize(QSize imageSize, double zoom) {
    // The result is rounded, not truncated: a 101 px width at 50% is 50.5, which lround makes 51.
    const int w = static_cast<int>(std::lround(imageSize.width() * zoom / 100.0));
    const int h = static_cast<int>(std::lround(imageSize.height() * zoom / 100.0));
    return {std::max(1, w), std::max(1, h)};
}

static int scaleAxis(int value, int oldLength, int newLength) {
    // A zero old length would divide by zero, so the value is kept unchanged.
    if (oldLength <= 0)
        return value;
    // Example: centre 300 in an 800 wide picture that becomes 1600 wide maps to 600.
    return static_cast<int>(std::lround(static_cast<double>(value) * newLength / oldLength));
}

QPoint scrollKeepingCentre(QPoint scroll, QSize viewport, QSize oldSize, QSize newSize) {
    const int cx = viewport.width() / 2 + scroll.x();
    const int cy = viewport.height() / 2 + scroll.y();
    const int nx = scaleAxis(cx, oldSize.width(), newSize.width());
    const int ny = scaleAxis(cy, oldSize.height(), newSize.height());
    return {nx - viewport.width() / 2, ny - viewport.height() / 2};
}

std::optional<double> parseStartZoom(const QString& stored) {
    QString text = stored.trimmed();
    text.replace(',', '.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Unlike parseTyped, out-of-range values are clamped rather than rejected, and the lower bound
    // is 1, not minZoom.
    return std::clamp(value, 1.0, maxZoom);
}

QString formatStartZoom(double zoom, QChar decimalPoint) {
    QString text = QString::number(zoom, 'g', 10);
    text.replace('.', decimalPoint);
    return text;
}

} // namespace ZoomRules

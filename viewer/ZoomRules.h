#pragma once
// Zoom in percent and how the view follows it.
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

namespace ZoomRules {

constexpr double minZoom = 2;
constexpr double maxZoom = 6400;

double zoomIn(double zoom);
double zoomOut(double zoom);

// "150%" for the zoom box; decimals only when the zoom has them ("12.5%").
QString zoomText(double zoom);

// The text of the zoom box after Enter: an optional "%" removed, then a number between 2 and
// 6400. Empty when the text is not such a number.
std::optional<double> parseTyped(QString text);

// Size of the displayed picture; never smaller than one pixel.
QSize scaledSize(QSize imageSize, double zoom);

// Scroll position that keeps the point in the middle of the viewport in the middle after the
// displayed picture changed from oldSize to newSize.
QPoint scrollKeepingCentre(QPoint scroll, QSize viewport, QSize oldSize, QSize newSize);

// The stored start zoom: a number with either decimal separator, at least 1, at most 6400.
std::optional<double> parseStartZoom(const QString& stored);
// The start zoom as stored: the number with the given decimal separator.
QString formatStartZoom(double zoom, QChar decimalPoint);

} // namespace ZoomRules

#pragma once
// The five acupuncture charts: an anatomical drawing per chart with every point of the point
// table that belongs to it shown as a dot with its code, and the meridians as thin lines.
#include <QImage>

namespace art {

// image is 1 (head in profile), 2 (back), 3 (front of the trunk), 4 (arm and hand) or
// 5 (leg and foot).
QImage akuChart(int image);
// The same anatomical drawing without points.
QImage akuOutline(int image);

} // namespace art

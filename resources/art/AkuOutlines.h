#pragma once
// Anatomical drawings under the acupuncture charts, drawn to fit the point positions.
#include <QPainter>

namespace art {

// Also used, scaled, on the detail page of the head.
void paintHeadProfile(QPainter& painter);
void paintBackTrunk(QPainter& painter);
void paintFrontTrunk(QPainter& painter);
void paintArms(QPainter& painter);
void paintLegs(QPainter& painter);

} // namespace art

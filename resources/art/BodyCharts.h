#pragma once
// Whole-body charts for pain drawings: front, back, and both on one page.
#include <QImage>

namespace art {

QImage blankPage();
QImage bodyFront();
QImage bodyBack();
QImage bodyFrontAndBack();

} // namespace art

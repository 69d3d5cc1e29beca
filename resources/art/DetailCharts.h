#pragma once
// Detail pages: the head, the hands and the feet, larger than on the whole-body charts.
#include <QImage>

namespace art {

QImage headDetail();
QImage handsDetail();
QImage feetDetail();

} // namespace art

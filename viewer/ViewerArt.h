#pragma once
// Toolbar pictures and the image cursor, drawn at run time so they stay sharp at any scale.
#include <QCursor>
#include <QIcon>

namespace ViewerArt {

QIcon saveIcon();
QIcon printIcon();
QIcon zoomInIcon();
QIcon zoomOutIcon();

// The image control's cursor: a magnifier.
QCursor imageCursor();

} // namespace ViewerArt

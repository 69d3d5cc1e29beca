#pragma once
// The images of the four browser actions, drawn from SVG in two lists: the normal list in muted
// colours and the hot list in full colour for the button under the mouse.
#include <QIcon>

namespace qvbrows {

enum ActionImage {
    ImageBack = 0,
    ImageForward = 1,
    ImageStop = 2,
    ImageRefresh = 3,
    ImageStopBusy = 4
};

QPixmap actionPixmap(int image, bool hot, int size = 24);
// Normal image for the normal state, hot image for the active (hovered) state.
QIcon actionIcon(int image);

} // namespace qvbrows

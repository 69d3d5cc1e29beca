#pragma once
// Mouse cursors of the drawing tools, 32 x 32 with their hot spots.
#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

namespace art {

struct NamedCursor {
    QString name;
    QImage picture;
    QPoint hotSpot;
};

std::vector<NamedCursor> cursors();

} // namespace art

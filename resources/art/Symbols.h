#pragma once
// Symbols for pain drawings: 32 x 32, pure black on pure white, so that recolouring every
// non-white pixel gives a clean silhouette in the chosen colour.
#include <QImage>
#include <QString>
#include <vector>

namespace art {

struct NamedPicture {
    QString name;
    QImage picture;
};

// In resource order (identifier 1 first); names are the Swedish display names.
std::vector<NamedPicture> symbols();

} // namespace art

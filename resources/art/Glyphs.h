#pragma once
// Button glyphs of the tool panel (20 x 20) and the icons of the registration list (13 x 14),
// on a transparent background, drawn for 1x so that their lines fall on whole pixels.
#include "Symbols.h"

namespace art {

inline constexpr int glyphSize = 20;

// Named by their resource names (TOOLDEFAULT ..., FONTBOLD ..., BTNAKULEFT ...).
std::vector<NamedPicture> toolGlyphs();
// LAYERSHOW, LAYERSIGN, LAYERGRAPHIC.
std::vector<NamedPicture> layerIcons();

} // namespace art

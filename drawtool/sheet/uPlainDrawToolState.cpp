/*
 * Copies an object's own settings over the drawing settings shown, for state without a window. The
 * colour is always copied and the transparency unless the object is a symbol. Pen kinds also give
 * width and dot, region kinds give the pattern, and objects naming a font give the font fields and
 * shadow.
 */
#include "drawtool/sheet/uPlainDrawToolState.h"

#include "drawtool/objects/uPainGraphic.h"
#include "drawtool/objects/uPainSymbol.h"

DrawProps SettingsShownFor(DrawProps current, const TPainGraphic& graphic) {
    const bool pen = graphic.Typ >= ToolPen && graphic.Typ <= ToolPenArrow;
    const bool region = graphic.Typ >= ToolRgn && graphic.Typ <= ToolRgnEllipse;
    current.Color = graphic.Color;
    if (ShowsOwnAlpha(graphic))
        current.Alpha = graphic.Alpha;
    // For a symbol, current.Alpha is kept, so ColorArgb mixes the symbol's colour with the
    // previous transparency.
    current.ColorArgb = WithAlpha(ColorToArgb(current.Color), current.Alpha);
    if (pen) {
        current.PenWidth = graphic.Width;
        current.Dot = graphic.Dot;
    }
    if (region)
        current.Pattern = graphic.Pattern;
    if (!graphic.FontName.isEmpty()) {
        current.FontName = graphic.FontName;
        current.FontSize = graphic.FontSize;
        current.FontStyle = graphic.FontStyle;
        current.Shadow = graphic.Shadow;
    }
    return current;
}

bool ShowsOwnAlpha(const TPainGraphic& graphic) {
    return !dynamic_cast<const TPainSymbol*>(&graphic);
}

void TPlainDrawToolState::ShowObjectSettings(const TPainGraphic& graphic) {
    props = SettingsShownFor(props, graphic);
}

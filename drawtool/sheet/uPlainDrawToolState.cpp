#include "drawtool/sheet/uPlainDrawToolState.h"

#include "drawtool/objects/uPainGraphic.h"

#include <algorithm>

DrawProps SettingsShownFor(DrawProps current, const TPainGraphic& graphic) {
    const bool pen = graphic.Typ >= ToolPen && graphic.Typ <= ToolPenArrow;
    const bool region = graphic.Typ >= ToolRgn && graphic.Typ <= ToolRgnEllipse;
    current.Color = graphic.Color;
    current.ColorArgb = graphic.ColorArgb;
    current.Alpha = graphic.Alpha;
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

void TPlainDrawToolState::ShowObjectSettings(const TPainGraphic& graphic) {
    props = SettingsShownFor(props, graphic);
}

TLayer* TPlainDrawToolState::AdoptLayer(std::unique_ptr<TLayer> layer) {
    TLayer* record = layer.get();
    layerStore.push_back(std::move(layer));
    const bool listed = std::any_of(allLayers.begin(), allLayers.end(),
                                    [&](const TLayer* l) { return l->PainID == record->PainID; });
    if (!listed)
        allLayers.push_back(record);
    return record;
}

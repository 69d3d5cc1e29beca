#include "drawtool/sheet/uPlainDrawToolState.h"

#include "drawtool/objects/uPainGraphic.h"

#include <algorithm>

void TPlainDrawToolState::ShowObjectSettings(const TPainGraphic& graphic) {
    // Treatment objects leave the settings alone; symbols keep the alpha.
    const bool pen = graphic.Typ >= ToolPen && graphic.Typ <= ToolPenArrow;
    const bool region = graphic.Typ >= ToolRgn && graphic.Typ <= ToolRgnEllipse;
    props.Color = graphic.Color;
    props.ColorArgb = graphic.ColorArgb;
    props.Alpha = graphic.Alpha;
    if (pen) {
        props.PenWidth = graphic.Width;
        props.Dot = graphic.Dot;
    }
    if (region)
        props.Pattern = graphic.Pattern;
    if (!graphic.FontName.isEmpty()) {
        props.FontName = graphic.FontName;
        props.FontSize = graphic.FontSize;
    }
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

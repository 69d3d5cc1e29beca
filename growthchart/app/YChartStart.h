#pragma once
// Showing a chart of the catalogue by its number and filling it from the host's INI file, as
// the program's window and ymra-export both do, through the chart host's interface.
#include "growthchart/app/YIniInput.h"

#include <QStringList>

class IGraphX;

namespace ymra {

// The age ranges of the selected graph type and the one selected (-1: none).
struct ChartSelection {
    QStringList ageRanges;
    int ageRange = -1;
};

// Tens of number choose the graph type, units its age range; the chart is then shown keeping
// the data. Throws qv::AutomationError with the chart host's message ("List index out of
// bounds (N)") when the selection does not exist; selection holds what was found until then.
void selectChart(IGraphX& graph, int number, ChartSelection& selection);

// Reads the INI file into the chart shown (see readIniData).
void readIniIntoChart(IGraphX& graph, const qv::IniFile& ini);

} // namespace ymra

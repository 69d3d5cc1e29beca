/*
 * Selects a catalogue chart by number on the chart host and loads INI data into it. A small
 * adapter forwards the INI reader's callbacks to the graph interface.
 */
#include "growthchart/app/YChartStart.h"

#include "growthchart/app/GraphX.h"

namespace ymra {

namespace {

// Passes each INI-reader callback unchanged to the graph. It holds a reference, so the graph must
// outlive it.
class GraphIniTarget : public IIniDataTarget {
public:
    explicit GraphIniTarget(IGraphX& graph) : graph_(graph) {}
    qv::Status ClearData() override { return graph_.ClearData(); }
    qv::Status PatientData(qv::ComPtr<ITXPatientData>& patient) override {
        return graph_.PatientData(patient);
    }
    qv::Status VisitDataList(qv::ComPtr<ITXVisitDataList>& visits) override {
        return graph_.VisitDataList(visits);
    }
    qv::Status DataChanged() override { return graph_.DataChanged(); }

private:
    IGraphX& graph_;
};

} // namespace

void selectChart(IGraphX& graph, int number, ChartSelection& selection) {
    // Cleared first, so that if a later call throws, selection holds only what this call found.
    selection = {};
    qv::ComPtr<ITXGraphAttributes> attributes;
    graph.GraphAttributes(attributes).throwIfFailed();
    attributes->put_GraphTypeIndex(number / 10).throwIfFailed();
    qv::ComPtr<ITXTemplateItemList> ranges;
    attributes->AgeRanges(ranges).throwIfFailed();
    int count = 0;
    if (ranges)
        ranges->Count(count).throwIfFailed();
    for (int i = 0; i < count; ++i) {
        QString name;
        ranges->Name(i, name).throwIfFailed();
        selection.ageRanges << name;
    }
    const int wanted = number % 10;
    // Number 23 asks for graph type 2, age range 3. With only three ranges, or with −5 (units −5),
    // the age range becomes −1.
    selection.ageRange = wanted >= 0 && wanted < count ? wanted : -1;
    attributes->put_AgeRangeIndex(selection.ageRange).throwIfFailed();
    attributes->Apply().throwIfFailed();
}

void readIniIntoChart(IGraphX& graph, const qv::IniFile& ini) {
    GraphIniTarget target(graph);
    readIniData(ini, target);
}

} // namespace ymra

#pragma once
// What page "Längd och vikt 5-18 år" draws itself: the parents' nomogram beside the height
// chart and the puberty diagram in the weight chart.
#include <QList>
#include <optional>

class TGCustomDrawer;
class TGExGenericGraphObject;
class TGExFileReference;
class TGExPatientData;
class TGExData;

// The measurement at an SD score and age (years) of a reference for a group (0 boys,
// 1 girls); none when the reference has no rows or cannot be read.
std::optional<double> SdValueAt(TGExFileReference& reference, int group, double age,
                                double sds);

// The SD lines of the height reference at its last age, the mother's, father's and SD axes
// and the line between the parents' heights. Drawn in the nomogram's data area.
void DrawParentsNomogram(TGCustomDrawer& drawer, const TGExGenericGraphObject& nomogram,
                         TGExFileReference& heights, const TGExPatientData& patient);

// One stage of the puberty diagram: its row's top below the diagram's top line, and the ages
// of its bar segments (years, before the sex's offset; d < 0: the open end of the girl's B 5).
struct TPubertyRow {
    const char* Label;   // the stage number, empty for menarche
    const char* Field;   // the visit field ("PH", "BG", "Menarche")
    int Stage;           // 0: the boolean menarche field
    const char* DateField; // the patient's date of the stage
    double Top, A, B, C, D;
};
// The rows of a boy's or a girl's diagram.
const TPubertyRow* PubertyRows(bool male, int& count);
// The visits of a row that are marked: the first qualifying one, or all when showAll (always
// all for menarche).
QList<int> MarkedVisits(const TGExData& data, const TPubertyRow& row, bool showAll);

void DrawPubertyDiagram(TGCustomDrawer& drawer, const TGExGenericGraphObject& chart,
                        const TGExData& data);

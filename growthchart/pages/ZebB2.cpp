/*
 * Defines the ZebB2 school page. The constructor registers the nomogram and puberty diagram
 * drawings, which run only after a graph's children are drawn, and the grid line handlers, and
 * only then loads the page. On a data change, PageDataChanged refreshes the visit ages and lays
 * out the sex-dependent labels, scale maxima and SD label positions. It then fits the nomogram's
 * scale to the height chart, colours the child's curves, fills the birth and gestation texts and
 * rebuilds the citation. The free functions build the texts shown for gestational age, age
 * correction and birth SDS.
 */
#include "growthchart/pages/ZebB2.h"
#include "growthchart/pages/ZebB2GridLines.h"
#include "growthchart/pages/ZebB2Drawings.h"

#include "growthchart/app/GraphCatalogue.h"
#include "growthchart/app/YAuxCalc.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/chart/GExCurvePoints.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/chart/GExScal.h"
#include "growthchart/engine/chart/GExText.h"
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/refs/GExRefs.h"
#include "platform/Locale.h"

QV_REGISTER_CHART_FORM(TFormZeb_B2);

namespace {
// Every child point is drawn as a filled small circle.
constexpr int shapeFilledCircle = sbFilled | sbSmallCircle;
constexpr TGPointValue pointSize = 2.0L;
const QString birthReference = QStringLiteral("se.xxxx.birth");

// Tops (mm) of the right-hand SD labels of the height chart and of the weight chart's labels,
// from +3 SD down to -3 SD: a boy's and a girl's.
struct TLabelTops {
    const char* Name;
    TGPointValue Boy, Girl;
};
// Rows 0-6 are the right-hand labels from +3 to -3 SD and rows 7-13 the bottom ones. placeSdLabels
// indexes into this table with its first argument plus k.
const TLabelTops labelTops[] = {
    {"RightSD3pos", 10.5L, 8.3L},   {"RightSD2pos", 21.2L, 20.2L},
    {"RightSD1pos", 31.8L, 31.7L},  {"RightSDM", 42.5L, 43.1L},
    {"RightSD1neg", 53.5L, 54.7L},  {"RightSD2neg", 64.3L, 66.6L},
    {"RightSD3neg", 75.2L, 78.1L},  {"BottomSD3pos", 4.7L, 7.0L},
    {"BottomSD2pos", 13.1L, 16.0L}, {"BottomSD1pos", 21.7L, 26.0L},
    {"BottomSDM", 30.5L, 34.0L},    {"BottomSD1neg", 38.5L, 43.5L},
    {"BottomSD2neg", 46.8L, 52.5L}, {"BottomSD3neg", 54.8L, 61.8L},
};

// A missing or empty field gives 0.
int integerField(const TGExPatientData& patient, const char* name) {
    const TGExCustomField* field = OptionalField(patient, name);
    return HasValue(field) ? field->AsInteger() : 0;
}
} // namespace

QString BirthSdsText(const TGExPatientData& patient, bool weight) {
    // Gestational age in days. For example, 38 weeks and 3 days gives 269.
    const double days = 7 * FieldNumber(OptionalField(patient, "GAWeeks")) +
                        FieldNumber(OptionalField(patient, "GADays"));
    const double value = FieldNumber(OptionalField(patient, weight ? "BW" : "BL"));
    // The negated comparisons also reject NaN. "GAWeeks" must hold a value even when "GADays"
    // alone makes the days positive.
    if (!(value > 0) || !(days > 0) || !HasValue(OptionalField(patient, "GAWeeks")))
        return {};
    RegisterStandardAuxRefs();
    TAuxCalculator calculator;
    calculator.IsMale = patient.IsMale();
    const double sds = weight ? calculator.WeightSDS(birthReference, days, value)
                              : calculator.HeightSDS(birthReference, days, value);
    // Formatted with one decimal in the current locale.
    return qv::Locale::current().formatFloat("#0.0", sds);
}

QString SchoolGestationalAgeText(const TGExPatientData& patient) {
    const TGExCustomField* weeksField = OptionalField(patient, "GAWeeks");
    const int weeks = integerField(patient, "GAWeeks");
    // Weeks of 0 or less, including a missing field, give no text. Past this point weeksField
    // holds a value, and its own string is shown.
    if (weeks <= 0)
        return {};
    const QString shown = weeksField->AsString();
    const int days = integerField(patient, "GADays");
    // 1 day gives "dag", 2 or more give "dagar", and 0 adds nothing.
    if (days == 1)
        return shown + " veckor, 1 dag";
    if (days >= 2)
        return shown + " veckor, " + QString::number(days) + " dagar";
    return shown + " veckor";
}

QString SchoolAgeCorrectionText(const TGExPatientData& patient) {
    const int weeks = integerField(patient, "GAWeeks");
    // Only 1-39 weeks give a correction. For example, 34 weeks gives "6 veckor".
    return weeks >= 1 && weeks <= 39 ? QString::number(40 - weeks) + " veckor" : QString();
}

TFormZeb_B2::TFormZeb_B2(QWidget* owner) : TMainGraphSchool(owner) {
    handlers().add("NomogramDraw",
                   TGExGraphDrawEvent([this](TGExGenericGraphObject* sender, TGExManager* manager,
                                             TGraphDrawingKind kind, bool afterItems) {
                       // Runs only once the graph's children are drawn and a drawer exists, so the
                       // nomogram lies over them.
                       if (kind == TGExGenericGraphObject::dkChildren && afterItems && manager &&
                           manager->GDrawer())
                           NomogramDraw(sender, *manager->GDrawer());
                   }));
    handlers().add("PubertyDiagramDraw",
                   TGExGraphDrawEvent([this](TGExGenericGraphObject* sender, TGExManager* manager,
                                             TGraphDrawingKind kind, bool afterItems) {
                       if (kind == TGExGenericGraphObject::dkChildren && afterItems && manager &&
                           manager->GDrawer())
                           PubertyDiagramDraw(sender, *manager->GDrawer());
                   }));
    PublishZebB2GridLines(handlers());
    // Loaded last, after every handler is in the table.
    CreatePage("ZebB2");
}

void TFormZeb_B2::PageDataChanged() {
    TGExData* data = Data();
    if (!data)
        return;
    UpdateAges(*data);
    const bool male = data->Patient().IsMale();
    updateLayout(male);
    alignNomogram();
    const TColor color = SexColor(data->Patient());
    // GraphManager is not null here, because Data only returns data when a manager exists.
    for (const char* name : {"CurveHeight", "CurveWeight"})
        if (auto* curve = qobject_cast<TGExCustomCurve*>(GraphManager()->FindByName(name)))
            curve->setColor(color);
    updateTexts(*data);
    // The references file may have changed with the data (a clinic's own).
    CiteReferences({{"RefHeightPrepubertal", "prepubertal längd"},
                    {"RefHeight", "längd"},
                    {"RefWeight", "vikt"}});
}

void TFormZeb_B2::updateLayout(bool male) {
    TGExManager* manager = GraphManager();
    const auto object = [manager](const char* name) {
        return qobject_cast<TGExGenericVisualObject*>(manager->FindByName(name));
    };
    if (auto* label = object("lbl150"))
        label->setVisible(male);
    for (const char* name : {"BoxClear1", "BoxClear2"})
        if (auto* box = object(name))
            box->setVisible(!male);
    if (auto* label = object("WeightLabel"))
        label->setMMTop(male ? 85.2L : 82.3L);
    if (auto* nomogram = object("Nomogram"))
        nomogram->setMMDrawMarginLeft(male ? -1.0L : -0.1L);
    // The scale maxima depend on sex: 210 cm and 120 kg for boys, 194 cm and 106 kg for girls.
    if (auto* top = qobject_cast<TGExGenericScaleObject*>(manager->FindByName("ScaleForY_Top")))
        top->setMax(male ? 210 : 194);
    if (auto* bottom =
            qobject_cast<TGExGenericScaleObject*>(manager->FindByName("ScaleForY_Bottom")))
        bottom->setMax(male ? 120 : 106);
    placeLabel150();
    if (auto* label = object("PrepubertalLabel")) {
        label->setMMLeft(male ? 106.1L : 94);
        label->setMMTop(male ? 75.4L : 71.1L);
        if (auto* text = qobject_cast<TGExTextObject*>(label))
            text->Font()->setOrientation(male ? 238 : 268);
    }
    for (const TLabelTops& tops : labelTops)
        if (auto* label = object(tops.Name))
            label->setMMTop(male ? tops.Boy : tops.Girl);
    // These run after the fixed tops have been set. For a reference with rows, each label it can
    // place is moved; any label it cannot place keeps its fixed top.
    placeSdLabels("RefHeight", 0);
    placeSdLabels("RefWeight", 7);
    // The label names the prepubertal curves, which a record without rows does not draw.
    if (auto* label = object("PrepubertalLabel"))
        label->setVisible(hasRows("RefHeightPrepubertal"));
}

void TFormZeb_B2::placeLabel150() {
    TGExManager* manager = GraphManager();
    auto* top = qobject_cast<TGExGenericGraphObject*>(manager->FindByName("TopGraph"));
    auto* label = qobject_cast<TGExGenericVisualObject*>(manager->FindByName("lbl150"));
    if (top && label)
        label->setMMTop(top->ConvY().ValueToPos(150) - label->MMHeight() / 2);
}

bool TFormZeb_B2::hasRows(const char* reference) const {
    auto* file = qobject_cast<TGExFileReference*>(GraphManager()->FindByName(reference));
    try {
        const TMedicalReferenceContainer* container = file ? file->GetContainer() : nullptr;
        // A container without rows counts the same as none.
        return container && container->Count() > 0;
    } catch (const std::exception&) {
        return false; // an unreadable file is reported when the page is drawn
    }
}

void TFormZeb_B2::placeSdLabels(const char* reference, int first) {
    TGExManager* manager = GraphManager();
    auto* file = qobject_cast<TGExFileReference*>(manager->FindByName(reference));
    const TGExGenericGraphObject* chart = file ? file->Graph() : nullptr;
    if (!chart || !hasRows(reference))
        return;
    // The reference this page draws holds other values than the ones the fixed label
    // positions were made for: each label sits just above the end of its own line.
    for (int k = 0; k < 7; ++k) {
        auto* label =
            qobject_cast<TGExGenericVisualObject*>(manager->FindByName(labelTops[first + k].Name));
        // k = 0 asks for +3 SD and k = 6 for -3 SD, each at the right end of the chart's X range.
        // An empty result leaves the label where it is.
        const auto value = SdValueAt(*file, file->Group(), double(chart->ConvX().VMax()), 3 - k);
        if (label && value)
            label->setMMTop(chart->ConvY().ValueToPos(*value) - label->MMHeight() - 0.2L);
    }
}

void TFormZeb_B2::alignNomogram() {
    TGExManager* manager = GraphManager();
    auto* top = qobject_cast<TGExGenericGraphObject*>(manager->FindByName("TopGraph"));
    auto* nomogram = qobject_cast<TGExGenericGraphObject*>(manager->FindByName("Nomogram"));
    auto* scale =
        qobject_cast<TGExGenericScaleObject*>(manager->FindByName("ScaleForY_Nomogram"));
    auto* heights = top ? top->ScalingY() : nullptr;
    if (!nomogram || !scale || !heights)
        return;
    // The nomogram lies in the height chart's area: its edges there are its own top and
    // bottom. The chart's converter is set up for the scale's new range only when the chart
    // is laid out again, so the position is converted here.
    const TGExUnitConv& conv = top->ConvY();
    const TGPointValue span = conv.PMax() - conv.PMin();
    // A zero span would make the division in valueAt meaningless, so the scale is left unchanged.
    if (span == 0)
        return;
    // Maps a position to a value linearly. PMin gives the scale's Min, and a position halfway
    // across gives the middle of Min..Max.
    const auto valueAt = [&](TGPointValue y) {
        const TGPointValue f = (y - conv.PMin()) / span;
        return heights->Min() + (heights->Max() - heights->Min()) * f;
    };
    const TGPointValue dataTop = nomogram->MMTop() + nomogram->MMDrawMarginTop();
    const TGPointValue upper = valueAt(dataTop);
    const TGPointValue lower = valueAt(nomogram->MMTop() + nomogram->MMHeight() -
                                       nomogram->MMDrawMarginBottom());
    // min and max keep the range ordered whichever way positions run against values.
    scale->setMin(std::min(upper, lower));
    scale->setMax(std::max(upper, lower));
}

void TFormZeb_B2::updateTexts(const TGExData& data) {
    TGExManager* manager = GraphManager();
    const auto setText = [manager](const char* name, const QString& text) {
        if (auto* object = qobject_cast<TGExTextObject*>(manager->FindByName(name)))
            object->setText({text});
    };
    const TGExPatientData& patient = data.Patient();
    setText("GraviValues", SchoolGestationalAgeText(patient));
    setText("AlderValue", SchoolAgeCorrectionText(patient));
    setText("BlsdValue", BirthSdsText(patient, false));
    setText("BwsdValue", BirthSdsText(patient, true));
}

// Every point on the page's curves gets the same symbol with a white outline.
void TFormZeb_B2::CurveDrawPoint(TCurvePoint& point) {
    point.Shape = shapeFilledCircle;
    point.Size = pointSize;
    point.OutlineColor = clWhite;
}

void TFormZeb_B2::NomogramDraw(TGExGenericGraphObject* nomogram, TGCustomDrawer& drawer) {
    const TGExData* data = Data();
    auto* heights = qobject_cast<TGExFileReference*>(GraphManager()->FindByName("RefHeight"));
    // Without data or a "RefHeight" file reference, no nomogram is drawn.
    if (nomogram && data && heights)
        DrawParentsNomogram(drawer, *nomogram, *heights, data->Patient());
}

void TFormZeb_B2::PubertyDiagramDraw(TGExGenericGraphObject* chart, TGCustomDrawer& drawer) {
    if (const TGExData* data = Data(); chart && data)
        DrawPubertyDiagram(drawer, *chart, *data);
}

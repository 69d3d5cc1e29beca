#include "growthchart/pages/GrowthChartPage.h"

#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/chart/GExText.h"
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/patient/GExData.h"

#include <algorithm>

namespace {
constexpr TGPointValue signHeightMM = 7;
constexpr TGPointValue signPenWidth = 4;
constexpr TGPointValue signTopMM = 0.8L;

// How far above its anchor the sign reaches when drawn signHeightMM high (millimetres, < 0).
TGPointValue topOfShape(TGShapeEntry entry) {
    const TGShape& shape = TShapes::Instance().Shape(entry);
    const TGPointValue height = shape.Height();
    const TGPointValue f = height > 0 ? signHeightMM / height : 1;
    TGPointValue y = shape.Start.Y, top = y;
    for (const TGPoint& step : shape.Steps)
        top = std::min(top, y += step.Y);
    return top * f;
}
} // namespace

TColor SexColor(const TGExPatientData& patient) {
    return patient.IsMale() ? clBlue : clRed;
}

TGExCustomField* OptionalField(const TGExPatientData& patient, const QString& name) {
    return patient.Field(qv::Variant(name));
}

TGExCustomField* OptionalField(const TGExVisitData& visit, const QString& name) {
    return visit.Field(qv::Variant(name));
}

double FieldNumber(const TGExCustomField* field) {
    return HasValue(field) ? field->AsFloat() : 0;
}

bool HasValue(const TGExCustomField* field) {
    return field && !field->IsNull();
}

TGrowthChartPage::TGrowthChartPage(QWidget* owner) : TCustomGraphForm(owner) {
    handlers().add("SexBoxDraw", TGExDrawEvent([this](QObject* sender, TGExManager* manager,
                                                      TGExDrawEventType type) {
                       SexBoxDraw(sender, manager, type);
                   }));
    handlers().add("PageDataChanged",
                   TGExSomethingChangedEvent(
                       [this](QObject*, TGExCustomData*, TGExDataChangedEventType type, bool) {
                           if (type == dceBeforeNotifyChildren)
                               PageDataChanged();
                       }));
    handlers().add("CurveDrawPoint",
                   TOnDrawPointEvent([this](bool, bool, bool, bool, bool, TCurvePoint& point) {
                       CurveDrawPoint(point);
                   }));
}

TGExData* TGrowthChartPage::Data() const {
    TGExManager* manager = GraphManager();
    return manager ? qobject_cast<TGExData*>(manager->Data()) : nullptr;
}

void TGrowthChartPage::LoadPageWithReferences(const QString& name,
                                              const QString& referencesFile) {
    LoadPage(name);
    if (TGExManager* manager = GraphManager())
        for (TGExFileReference* reference : manager->findChildren<TGExFileReference*>())
            reference->setReferenceFile(referencesFile);
}

void TGrowthChartPage::SexBoxDraw(QObject* sender, TGExManager* manager,
                                  TGExDrawEventType type) {
    TGExData* data = Data();
    Q_UNUSED(sender);
    if (type != deBeforeFillBkGnd || !manager || !data)
        return;
    TGCustomDrawer* drawer = manager->GDrawer();
    if (!drawer)
        return;
    drawer->Pen().setPhysical(true);
    drawer->Pen().setWidth(signPenWidth);
    drawer->Pen().setStyle(Qt::SolidLine);
    const bool male = data->Patient().IsMale();
    const TGShapeEntry sign = male ? shMale : shFemale;
    // The sign's anchor in the box, moved down where the sign would reach above the box (the
    // male sign's arrow does at its anchor): a cut sign would not be read.
    const TGPointValue top = topOfShape(sign);
    const TGPointValue y = std::max(male ? 3.0L : 0.2L, signTopMM - top);
    drawer->DrawShape(sign, false, clBlack, signHeightMM, y, male ? 22 : 25);
}

void TGrowthChartPage::CiteReferences(const std::vector<TCitedReference>& references) {
    TGExManager* manager = GraphManager();
    auto* citation =
        manager ? qobject_cast<TGExTextObject*>(manager->FindByName("TextCitation")) : nullptr;
    if (!citation)
        return;
    // The source texts of the records in the references file: a clinic's own file brings its
    // own citation.
    QStringList sources;
    for (const auto& [name, quantity] : references) {
        auto* reference = qobject_cast<TGExFileReference*>(manager->FindByName(name));
        QString source;
        try {
            // A record without rows draws nothing and is not cited.
            if (TMedicalReferenceContainer* container =
                    reference ? reference->GetContainer() : nullptr;
                container && container->Count() > 0)
                source = container->Text3.trimmed();
        } catch (const std::exception&) {
            // A file that cannot be read is reported when its lines are drawn; nothing of it
            // is cited.
        }
        if (!source.isEmpty())
            sources << QString::fromUtf8(quantity) + " " + source;
    }
    citation->setText(
        {sources.isEmpty() ? QString() : "Referenskurvor: " + sources.join("; ") + "."});
}

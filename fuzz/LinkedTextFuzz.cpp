// The linked text template of the chart pages: any template resolved against a patient with
// visits, and measured for drawing.
#include "fuzz/FuzzSupport.h"
#include "growthchart/app/GExLinkedText.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/patient/GExData.h"

namespace {

struct Page {
    Page() {
        TGExFieldDef* weight = data->VisitUserFields()->Add("Weight", TGExFieldDef::gftFloat);
        weight->setTitle("Vikt");
        weight->setUnitName("kg");
        data->PatientUserFields()->Add("GAWeeks", TGExFieldDef::gftInteger)->setTitle("Vecka");
        manager.setData(data);
        data->Patient().Field("FirstName")->setAsString("Anna");
        data->Patient().Field("SurName")->setAsString("Exempel");
        for (double w : {3.5, 7.9, 12.25}) {
            TGExVisitData* visit = data->AddVisit();
            visit->Field("Weight")->setAsFloat(w);
            visit->Field("CA")->setAsFloat(w / 10);
        }
    }
    TGExManager manager;
    TGExData* data = new TGExData(&manager);
    TGExLinkedTextObject* text = new TGExLinkedTextObject(&manager);
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Page& page = *new Page;
    const QString templ = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    page.text->setText(templ.split(QLatin1Char('\n')));
    const QStringList lines = page.text->ResolvedText();
    // Text without a tag is shown as it stands; a carriage return breaks the line as well.
    if (!templ.contains(QLatin1Char('<'))) {
        QString shown = templ;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
        FUZZ_CHECK(lines.join(QLatin1Char('\n')) == shown);
    }
    page.text->Relayout();
    return 0;
}

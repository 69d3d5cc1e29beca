/*
 * Fills the second child health chart page from the patient data. It colours the three growth
 * curves by the child's sex, stores each dated visit's age in years in the visit's CA field,
 * writes that age as text into the CA<index> cells of the two visit tables, and sets the curve
 * points to filled small circles with a white outline. The constructor hooks the parents' nomogram
 * to the NomogramDraw event and publishes the page's grid-line handlers before CreatePage.
 * PageDataChanged blanks every CA cell first, then refills only those of dated visits that are not
 * corrected-age visits.
 */
#include "growthchart/pages/BvcPage2.h"
#include "growthchart/pages/BvcPage2GridLines.h"
#include "growthchart/pages/BvcPage2Nomogram.h"

#include "growthchart/app/GraphCatalogue.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/chart/GExCurvePoints.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExText.h"
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/patient/GExData.h"

#include <cmath>

QV_REGISTER_CHART_FORM(TFormBvcPage2);

namespace {
constexpr double daysPerYear = 365.25;
constexpr int shapeFilledCircle = sbFilled | sbSmallCircle;
constexpr TGPointValue pointSize = 1.5L;
const char* const curves[] = {"CurveHC", "HeightCurve", "WeightCurve"};
const char* const tableBoxes[] = {"VisitTableLeft", "VisitTableRight"};

// Rounded to the nearest whole number, a half to the even neighbour.
long roundHalfEven(double v) {
    const double down = std::floor(v);
    const double rest = v - down;
    const long whole = long(down);
    if (rest > 0.5)
        return whole + 1;
    if (rest < 0.5)
        return whole;
    return whole % 2 == 0 ? whole : whole + 1;
}
} // namespace

QString VisitAgeText(double years) {
    // The negated comparison also rejects NaN, so zero, negative and NaN ages all give an empty
    // text.
    if (!(years > 0))
        return {};
    long y = long(std::floor(years));
    // A month count that rounds up to 12 carries into the years. For example, 1.99 years gives
    // 11.88 months, which rounds to 12 and is shown as "2 år, 0 m".
    long m = roundHalfEven((years - double(y)) * 12);
    if (m == 12) {
        ++y;
        m = 0;
    }
    // Under one year, only months are shown.
    if (y == 0)
        return QString::number(m) + " mån";
    return QString::number(y) + " år, " + QString::number(m) + " m";
}

TFormBvcPage2::TFormBvcPage2(QWidget* owner) : TMainGraphBvc(owner) {
    setWindowTitle("BVC, Page 2");
    handlers().add("NomogramDraw",
                   TGExGraphDrawEvent([this](TGExGenericGraphObject* sender, TGExManager* manager,
                                             TGraphDrawingKind kind, bool afterItems) {
                       // The nomogram is drawn in the children pass, after the items, and only
                       // while data is present.
                       if (kind == TGExGenericGraphObject::dkChildren && afterItems && Data())
                           DrawParentsNomogram(sender, manager, *Data());
                   }));
    PublishBvcPage2GridLines(handlers());
    CreatePage("BvcPage2");
}

void TFormBvcPage2::PageDataChanged() {
    TGExData* data = Data();
    TGExManager* manager = GraphManager();
    if (!data || !manager)
        return;
    const TColor color = SexColor(data->Patient());
    for (const char* name : curves)
        if (auto* curve = qobject_cast<TGExCustomCurve*>(manager->FindByName(name)))
            curve->setColor(color);

    // Every CA cell is blanked first, so that rows for visits now removed or undated lose their
    // old ages.
    for (const char* name : tableBoxes)
        if (QObject* box = manager->FindByName(name))
            for (auto* cell : box->findChildren<TGExTextObject*>())
                if (cell->objectName().startsWith("CA"))
                    cell->setText({QString()});

    const QDate birth = data->Patient().BirthDate();
    for (int i = 0; i < data->Visits().Count(); ++i) {
        TGExVisitData& visit = *data->Visits().Item(i);
        // A visit without a date has no age.
        if (visit.Fixed("DateVisit")->IsNull() || !birth.isValid())
            continue;
        // The age is days divided by 365.25. For example, 730 days gives 1.9986 years, which
        // VisitAgeText shows as "2 år, 0 m".
        const double age = birth.daysTo(visit.DateVisit()) / daysPerYear;
        // The age is stored even for corrected-age visits; only their table cell stays blank.
        visit.Fixed("CA")->setAsFloat(age);
        if (IsCorrectedAgeVisit(visit))
            continue;
        // The cell is found by the visit's index, so table rows follow the visit order; a missing
        // cell is skipped.
        if (auto* cell = qobject_cast<TGExTextObject*>(
                manager->FindByName("CA" + QString::number(i))))
            cell->setText({VisitAgeText(age)});
    }
}

void TFormBvcPage2::CurveDrawPoint(TCurvePoint& point) {
    point.Shape = shapeFilledCircle;
    point.Size = pointSize;
    point.OutlineColor = clWhite;
}

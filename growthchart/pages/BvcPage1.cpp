/*
 * Fills and draws the first child health care page of a patient, with extra handling for children
 * born before term. PageDataChanged first gives each dated visit an age from the birth date and,
 * for a premature child under two, a corrected age kept in a separate corrected-age visit linked
 * by index. It then sets the curve pens and fills two text objects. Named handlers registered
 * before the page is created draw the premature curve in weeks up to week 40 and blank zero values
 * in listed fields, while CurveDrawPoint picks each point's marker.
 */
#include "growthchart/pages/BvcPage1.h"
#include "growthchart/pages/BvcPage1GridLines.h"

#include "growthchart/app/GExLinkedText.h"
#include "growthchart/app/GraphCatalogue.h"
#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/chart/GExCurvePoints.h"
#include "growthchart/engine/chart/GExGraph.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/draw/GCusDraw.h"
#include "growthchart/engine/patient/GExData.h"

#include <cmath>

QV_REGISTER_CHART_FORM(TFormBvcPage1);

namespace {
// Ages are in years of 365.25 days; term is 280 days, which is 40 weeks.
constexpr double daysPerYear = 365.25;
constexpr double termDays = 280;
// A corrected age this far before birth is not plotted.
constexpr double earliestCorrectedAge = -0.8;
constexpr double lastAge = 2;
constexpr double weeksPerYear = 52;
constexpr double firstPrematureWeek = 24;
constexpr double lastPrematureWeek = 40;

constexpr int shapeFilledCircle = sbFilled | sbSmallCircle;
constexpr int shapeFilledSquare = sbFilled | sbSquare;
constexpr TGPointValue circleSize = 2.0L, squareSize = 1.7L;
constexpr int boneAgeMarker = sbBar;
constexpr int mainPenWidth = 6, chronologicalPenWidth = 3;

const char* const mainCurves[] = {"CurveHC", "CurveHeight", "CurveWeight"};
const char* const correctedCurves[] = {"CurveHCGA", "CurveHeightGA", "CurveWeightGA"};

// The measurement copied into the corrected-age visit: field, and its copy.
const std::pair<const char*, const char*> correctedCopies[] = {
    {"Height", "HeightGA"}, {"Weight", "WeightGA"}, {"HeadCirc", "HeadCircGA"}};

// The text objects that show a 0 from the host as a blank box, by the field they show.
const QStringList zeroAsBlankFields = {"FatherHeight", "FatherWeight", "FatherHC",
                                       "MotherHeight", "MotherWeight", "MotherHC",
                                       "BL",           "BW",           "BHCirc"};

// The days the child was born before term.
double daysBeforeTerm(const TGExPatientData& patient) {
    // Example: 32 weeks and 3 days give 280 - 224 - 3 = 53 days.
    return termDays - 7 * FieldNumber(OptionalField(patient, "GAWeeks")) -
           FieldNumber(OptionalField(patient, "GADays"));
}

// The corrected-age visit that stands for visit, made when it has none (or one that is gone).
TGExVisitData* correctedAgeVisitOf(TGExData& data, TGExVisitData& visit) {
    // Without the linking field the visit gets no corrected-age twin.
    TGExCustomField* link = OptionalField(visit, "CorrectedAgeVisit");
    if (!link)
        return nullptr;
    // The stored index is reused only while it is in range and still names a corrected-age visit;
    // otherwise a new one is made.
    if (!link->IsNull()) {
        const int index = link->AsInteger();
        if (index >= 0 && index < data.Visits().Count() &&
            IsCorrectedAgeVisit(*data.Visits().Item(index)))
            return data.Visits().Item(index);
    }
    TGExVisitData* corrected = data.AddVisit();
    OptionalField(*corrected, "IsCorrectedAgeVisit")->setAsBoolean(true);
    // The new visit is appended, so its index is Count() - 1.
    link->setAsInteger(data.Visits().Count() - 1);
    return corrected;
}
} // namespace

QString GestationalAgeText(const TGExPatientData& patient) {
    const TGExCustomField* weeksField = OptionalField(patient, "GAWeeks");
    const int weeks = weeksField && !weeksField->IsNull() ? weeksField->AsInteger() : 0;
    const TGExCustomField* daysField = OptionalField(patient, "GADays");
    const int days = daysField && !daysField->IsNull() ? daysField->AsInteger() : 0;
    // Example: 32 weeks and 1 day give "32 veckor, 1 dag", 32 weeks and 3 days give "32 veckor, 3
    // dagar", and a null weeks and days field give an empty text.
    QString text = weeks > 0 ? QString::number(weeks) + " veckor" : QString();
    if (days == 1)
        text = QString::number(weeks) + " veckor, 1 dag";
    else if (days >= 2)
        text = QString::number(weeks) + " veckor, " + QString::number(days) + " dagar";
    return text;
}

QString AgeCorrectionText(const TGExPatientData& patient) {
    const TGExCustomField* weeksField = OptionalField(patient, "GAWeeks");
    const int weeks = weeksField && !weeksField->IsNull() ? weeksField->AsInteger() : 0;
    // The weeks still missing to 40. Example: 34 gives "6 veckor"; 40 or more, or no value, give
    // an empty text.
    return weeks > 0 && weeks < 40 ? QString::number(40 - weeks) + " veckor" : QString();
}

QVector<TCurvePoint> PrematurePoints(const TGExData& data, const QString& field, TColor color) {
    QVector<TCurvePoint> points;
    const TGExPatientData& patient = data.Patient();
    const double ga = FieldNumber(OptionalField(patient, "GAWeeks")) +
                      FieldNumber(OptionalField(patient, "GADays")) / 7;
    // Below week 24 no premature curve is made.
    if (ga < firstPrematureWeek)
        return points;
    for (int i = 0; i < data.Visits().Count(); ++i) {
        const TGExVisitData& visit = *data.Visits().Item(i);
        const TGExCustomField* value = OptionalField(visit, field);
        if (!value || value->IsNull())
            continue;
        TCurvePoint point;
        // X is the chronological age in weeks plus the gestational age. Example: CA 0.1 years at
        // 30 weeks gives 5.2 + 30 = 35.2.
        point.X = visit.CA() * weeksPerYear + ga;
        point.Y = value->AsFloat();
        point.Visit = data.Visits().Item(i);
        // Visits up to week 40 become filled squares with a white outline.
        if (point.X <= lastPrematureWeek) {
            point.IsPoint = true;
            point.Shape = shapeFilledSquare;
            point.Size = squareSize;
            point.Color = color;
            point.OutlineColor = clWhite;
            points.append(point);
            continue;
        }
        // A visit past week 40 with no earlier point has no segment to cut and is skipped.
        if (points.isEmpty())
            continue;
        // The line ends at 40 weeks, on its way to this visit.
        const TCurvePoint& previous = points.last();
        // Linear interpolation at week 40. Example: 3.0 at week 38 and 4.0 at week 42 give 3.0 +
        // 1.0 × 2 / 4 = 3.5.
        point.Y = previous.Y + (point.Y - previous.Y) * (lastPrematureWeek - previous.X) /
                                   (point.X - previous.X);
        point.X = lastPrematureWeek;
        point.IsClip = true;
        points.append(point);
        // Visits after the first one past week 40 are not used.
        break;
    }
    return points;
}

TFormBvcPage1::TFormBvcPage1(QWidget* owner) : TMainGraphBvc(owner) {
    handlers().add("PrematureChartDraw",
                   TGExGraphDrawEvent([this](TGExGenericGraphObject* sender, TGExManager* manager,
                                             TGraphDrawingKind kind, bool afterItems) {
                       // Draws only in the curves pass and after the items, so the premature curve
                       // lies over the others.
                       if (kind == TGExGenericGraphObject::dkCurves && afterItems)
                           PrematureChartDraw(sender, manager);
                   }));
    handlers().add("ZeroValueAsBlank",
                   TGExGetTagValueEvent([this](QObject*, const QString& tag, QString& value) {
                       const TGExData* data = Data();
                       // Only listed tags, matched without regard to case, and only while data is
                       // loaded.
                       if (!data || !zeroAsBlankFields.contains(tag, Qt::CaseInsensitive))
                           return;
                       const TGExCustomField* field = OptionalField(data->Patient(), tag);
                       // A field stored as exactly 0 yields an empty value; a null field or any
                       // other number leaves the value unchanged.
                       if (field && !field->IsNull() && field->AsFloat() == 0)
                           value.clear();
                   }));
    PublishBvcPage1GridLines(handlers());
    // The handlers are added before CreatePage, so they exist when the page is built.
    CreatePage("BvcPage1");
}

void TFormBvcPage1::PageDataChanged() {
    TGExData* data = Data();
    if (!data)
        return;
    // Visits go first, since the ages they store are what the curves plot.
    updateVisits(*data);
    updateCurvePens(*data);
    updateTexts(*data);
}

void TFormBvcPage1::updateVisits(TGExData& data) {
    EnsureCorrectedAgeFields(data);
    const TGExPatientData& patient = data.Patient();
    const QDate birth = patient.BirthDate();
    const bool premature = PrematureMode(patient);
    // The days before term in years. Example: 53 days are about 0.145 years.
    const double correction = daysBeforeTerm(patient) / daysPerYear;
    const int count = data.Visits().Count();
    // The count is taken once; corrected-age visits appended inside the loop lie beyond it and are
    // not walked.
    for (int i = 0; i < count; ++i) {
        TGExVisitData& visit = *data.Visits().Item(i);
        if (IsCorrectedAgeVisit(visit))
            continue;
        TGExCustomField* dateField = visit.Fixed("DateVisit");
        // A visit without a date has no age to plot.
        if (dateField->IsNull() || !birth.isValid())
            continue;
        // Example: 146 days after birth give 0.4 years.
        const double age = birth.daysTo(visit.DateVisit()) / daysPerYear;
        visit.Fixed("CA")->setAsFloat(age);
        // Every dated visit gets CA; only a premature child under two goes on to a corrected age.
        if (age >= lastAge || !premature)
            continue;
        const double correctedAge = age - correction;
        visit.Fixed("BA")->setAsFloat(correctedAge);
        // BA is stored even then, but a corrected age of -0.8 years or less gets no corrected-age
        // visit.
        if (correctedAge <= earliestCorrectedAge)
            continue;
        TGExVisitData* corrected = correctedAgeVisitOf(data, visit);
        if (!corrected)
            continue;
        corrected->Fixed("CA")->setAsFloat(correctedAge);
        // Each measurement is mirrored into its copy on the twin, and a missing one clears the
        // copy so no older value stays.
        for (const auto& [from, to] : correctedCopies) {
            const TGExCustomField* source = OptionalField(visit, from);
            TGExCustomField* copy = OptionalField(*corrected, to);
            if (!copy)
                continue;
            if (source && !source->IsNull())
                copy->setValue(source->Value());
            else
                copy->Clear();
        }
    }
}

void TFormBvcPage1::updateCurvePens(const TGExData& data) {
    TGExManager* manager = GraphManager();
    const bool premature = PrematureMode(data.Patient());
    const TColor color = SexColor(data.Patient());
    // For a premature child the chronological curves are thin dashed lines and the corrected ones
    // below are the solid main lines.
    for (const char* name : mainCurves)
        if (auto* curve = qobject_cast<TGExCustomCurve*>(manager->FindByName(name))) {
            curve->setColor(color);
            curve->setPenStyle(premature ? Qt::DashLine : Qt::SolidLine);
            curve->setWidth(premature ? chronologicalPenWidth : mainPenWidth);
        }
    for (const char* name : correctedCurves)
        if (auto* curve = qobject_cast<TGExCustomCurve*>(manager->FindByName(name))) {
            curve->setColor(color);
            curve->setPenStyle(Qt::SolidLine);
            curve->setWidth(mainPenWidth);
        }
}

void TFormBvcPage1::updateTexts(const TGExData& data) {
    TGExManager* manager = GraphManager();
    const auto setText = [manager](const char* name, const QString& text) {
        if (auto* object = qobject_cast<TGExTextObject*>(manager->FindByName(name)))
            object->setText({text});
    };
    setText("GraviditetstidValue", GestationalAgeText(data.Patient()));
    setText("AlderskorrektionValue", AgeCorrectionText(data.Patient()));
}

void TFormBvcPage1::CurveDrawPoint(TCurvePoint& point) {
    const TGExData* data = Data();
    if (!data)
        return;
    const TGExPatientData& patient = data->Patient();
    // The age in years at which the child reaches term. Example: 30 weeks give 70 / 365.25, about
    // 0.19.
    const double termAge = (termDays - 7 * GestationalWeeks(patient)) / daysPerYear;
    point.OutlineColor = clWhite;
    // A point without a visit counts as before term and is drawn as a square.
    const bool afterTerm = point.Visit && point.Visit->CA() >= termAge;
    point.Shape = afterTerm ? shapeFilledCircle : shapeFilledSquare;
    point.Size = afterTerm ? circleSize : squareSize;
    const TGExCustomField* curve = OptionalField(patient, "CorrectedAgeCurve");
    // With the corrected-age curve switched on, the BA mark is a bar without text; otherwise no BA
    // mark is drawn.
    if (curve && !curve->IsNull() && curve->AsBoolean()) {
        point.BAShape = boneAgeMarker;
        point.BAText.clear();
    } else {
        point.IsBA = false;
    }
}

void TFormBvcPage1::PrematureChartDraw(TGExGenericGraphObject* chart, TGExManager* manager) {
    const TGExData* data = Data();
    TGCustomDrawer* drawer = manager ? manager->GDrawer() : nullptr;
    if (!chart || !data || !drawer)
        return;
    const QString name = chart->objectName();
    // The chart's name ending picks the field; any other chart draws HeadCirc.
    const QString field = name.endsWith("Height", Qt::CaseInsensitive)   ? "Height"
                          : name.endsWith("Weight", Qt::CaseInsensitive) ? "Weight"
                                                                         : "HeadCirc";
    const TColor color = SexColor(data->Patient());
    // The week-based points are turned into chart positions with the chart's own converters before
    // drawing.
    const QVector<TCurvePoint> points =
        PlaceCurvePoints(PrematurePoints(*data, field, color), chart->ConvX(), chart->ConvY());
    TGCurvePen pen;
    pen.Color = color;
    pen.Width = mainPenWidth;
    DrawCurvePoints(*drawer, points, pen);
}

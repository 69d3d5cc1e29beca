/*
 * Builds per-visit readouts for the curves a chart page draws and formats them as Swedish hint and
 * check text. For each curve it collects samples from the visits' user fields and finds the
 * reference drawn in the curve's parent graph. It passes both, with the birth date, to
 * computeReadouts. pointHintText and checkLine format the results with the user's locale and add
 * corrected age for premature children.
 */
#include "growthchart/app/YCurveReadouts.h"

#include "growthchart/engine/chart/GExCurve.h"
#include "growthchart/engine/chart/GExMan.h"
#include "growthchart/engine/chart/GExRefCurve.h"
#include "growthchart/engine/patient/GExData.h"
#include "growthchart/engine/refs/GExLmsRef.h"
#include "platform/Locale.h"

#include <cmath>

namespace ymra {

namespace {

constexpr double daysPerYear = 365.25;
// Full term, 40 weeks in days. It is the base for the days born early and for the gestational week
// shown before term.
constexpr double termDays = 280;
constexpr int lastPrematureWeek = 36;
constexpr double correctedAgeUntil = 2;

const TGExCustomField* fieldOf(const TGExRecord& record, const QString& name) {
    return record.Field(qv::Variant(name));
}

bool isSet(const TGExCustomField* field) {
    return field && !field->IsNull();
}

// Pages that plot a premature child at corrected age add a visit for it that links back to the
// visit it stands for; its date is that visit's.
QDate dateOf(const TGExData& data, const TGExVisitData& visit) {
    const TGExCustomField* corrected = fieldOf(visit, "IsCorrectedAgeVisit");
    if (isSet(corrected) && corrected->AsBoolean()) {
        // Looks for the visit whose CorrectedAgeVisit index points at this one, checking the index
        // bounds before use. The date then comes recursively from that visit; with no linking
        // visit the date is invalid.
        for (int i = 0; i < data.Visits().Count(); ++i) {
            const TGExCustomField* link = fieldOf(*data.Visits().Item(i), "CorrectedAgeVisit");
            if (isSet(link) && link->AsInteger() >= 0 && link->AsInteger() < data.Visits().Count() &&
                data.Visits().Item(link->AsInteger()) == &visit)
                return dateOf(data, *data.Visits().Item(i));
        }
        return {};
    }
    return visit.Fixed("DateVisit")->IsNull() ? QDate() : visit.DateVisit();
}

QDate birthOf(const TGExPatientData& patient) {
    return patient.Fixed("BirthDate")->IsNull() ? QDate() : patient.BirthDate();
}

std::vector<MeasurementSample> samplesOf(const TGExCustomCurve& curve, const TGExData& data) {
    std::vector<MeasurementSample> samples;
    const TGExFieldDefs* defs = data.VisitUserFields();
    const int iy = defs->IndexOf(curve.FieldNameY());
    // An empty X field name means the visit's CA() is used as the age.
    const int ix = curve.FieldNameX().isEmpty() ? -1 : defs->IndexOf(curve.FieldNameX());
    // A named field missing from the definitions gives no samples at all.
    if (iy < 0 || (!curve.FieldNameX().isEmpty() && ix < 0))
        return samples;
    for (int v = 0; v < data.Visits().Count(); ++v) {
        TGExVisitData* visit = data.Visits().Item(v);
        // Skips visits that have fewer user fields than the index, or a null value.
        if (iy >= visit->UserCount() || visit->UserField(iy)->IsNull())
            continue;
        if (ix >= 0 && (ix >= visit->UserCount() || visit->UserField(ix)->IsNull()))
            continue;
        const double age = ix >= 0 ? visit->UserField(ix)->AsFloat() : visit->CA();
        samples.push_back({visit, dateOf(data, *visit), age, visit->UserField(iy)->AsFloat()});
    }
    return samples;
}

QString measureLabel(MeasureKind kind) {
    switch (kind) {
    case MeasureKind::Height:
        return QStringLiteral("Längd");
    case MeasureKind::Weight:
        return QStringLiteral("Vikt");
    case MeasureKind::HeadCirc:
        return QStringLiteral("Huvudomfång");
    case MeasureKind::Bmi:
        return QStringLiteral("BMI");
    default:
        return {};
    }
}

QString valueText(const Readout& r) {
    // Weight gets two decimals and everything else one, with the locale's decimal separator.
    const QString mask = r.kind == MeasureKind::Weight ? "0.00" : "0.0";
    const QString unit = measureUnit(r.kind);
    const QString value = qv::Locale::current().formatFloat(mask, r.value);
    return unit.isEmpty() ? value : value + ' ' + unit;
}

// The days a child was born before term, for a child born before week 37; else none.
std::optional<double> daysBeforeTerm(const TGExPatientData& patient) {
    const TGExCustomField* weeks = fieldOf(patient, "GAWeeks");
    // Weeks outside 1..36 count as term. 32 weeks 3 days gives 280 − 224 − 3 = 53 days early.
    if (!isSet(weeks) || weeks->AsInteger() <= 0 || weeks->AsInteger() > lastPrematureWeek)
        return std::nullopt;
    const TGExCustomField* days = fieldOf(patient, "GADays");
    return termDays - 7 * weeks->AsInteger() - (isSet(days) ? days->AsInteger() : 0);
}

QString sdsPart(const Readout& r) {
    switch (r.sdsState) {
    case SdsState::Scored: {
        const QString cite = r.source.isEmpty() ? r.record : r.source;
        return sdsText(r.sds) + " SD" + (cite.isEmpty() ? QString() : " (" + cite + ")");
    }
    case SdsState::OutsideAgeRange:
        return "utanför referensens åldrar (" + r.record + ")";
    default:
        return QStringLiteral("ingen SD-referens");
    }
}

} // namespace

std::optional<ReadoutReference> referenceOfCurve(TGExCustomCurve& curve) {
    // The graph is the curve's Qt parent, and the references drawn there are the curve's sibling
    // children.
    QObject* graph = curve.parent();
    TGExData* data = curve.EffectiveData();
    if (!graph || !data)
        return std::nullopt;
    std::vector<std::pair<TGBasicCustomReference*, TMedicalReferenceContainer*>> drawn;
    for (QObject* child : graph->children()) {
        auto* ref = qobject_cast<TGBasicCustomReference*>(child);
        if (!ref || !ref->Visible())
            continue;
        try {
            TMedicalReferenceContainer* container = ref->GetContainer();
            if (container && container->Count() > 0)
                drawn.emplace_back(ref, container);
        } catch (const std::exception&) {
            // A reference that cannot be read gives no SD score; drawing reports it.
        }
    }
    // The first LMS container found wins. Without one, exactly one drawn reference is required.
    const auto lms = std::find_if(drawn.begin(), drawn.end(), [](const auto& d) {
        return dynamic_cast<TLmsReferenceContainer*>(d.second) != nullptr;
    });
    if (lms == drawn.end() && drawn.size() != 1)
        return std::nullopt;
    const auto& [ref, container] = lms != drawn.end() ? *lms : drawn.front();
    return ReadoutReference{container, ref->Group(),
                            container->Name.isEmpty() ? ref->RefName() : container->Name,
                            container->Text3};
}

std::vector<Readout> readoutsOfCurve(TGExCustomCurve& curve) {
    TGExData* data = curve.EffectiveData();
    if (!data)
        return {};
    return computeReadouts(samplesOf(curve, *data), curve.FieldNameY(), referenceOfCurve(curve),
                           birthOf(data->Patient()));
}

std::optional<Readout> readoutOfPoint(TGExCustomCurve& curve, const TGExVisitData* visit) {
    // Computes the whole curve and matches the readout by visit pointer; a visit not plotted on
    // this curve gives none.
    for (Readout& r : readoutsOfCurve(curve))
        if (r.visit == visit)
            return std::move(r);
    return std::nullopt;
}

std::vector<Readout> readoutsOfPage(TGExManager& manager) {
    std::vector<Readout> all;
    for (TGExCustomCurve* curve : manager.findChildren<TGExCustomCurve*>())
        if (curve->Visible()) {
            std::vector<Readout> some = readoutsOfCurve(*curve);
            all.insert(all.end(), some.begin(), some.end());
        }
    return all;
}

QString curvePointHint(TGExCustomCurve& curve, const TGExVisitData* visit) {
    const TGExData* data = curve.EffectiveData();
    const std::optional<Readout> readout = readoutOfPoint(curve, visit);
    return data && readout ? pointHintText(*readout, data->Patient()) : QString();
}

QString swedishAgeText(double years) {
    // The 1e-9 stops a product that lands a hair below a whole number from flooring one lower.
    // 1.25 years gives 15 months, "1 år, 3 mån"; 0.05 years gives 0 months and floor(18.26) = 18,
    // "18 dagar"; a negative age shows "0 dagar".
    const double days = std::floor(years * daysPerYear + 1e-9);
    const int months = int(std::floor(years * 12 + 1e-9));
    if (months < 1) {
        const int d = int(std::max(0.0, days));
        return QString::number(d) + (d == 1 ? " dag" : " dagar");
    }
    const int y = months / 12, m = months % 12;
    if (y == 0)
        return QString::number(m) + " mån";
    if (m == 0)
        return QString::number(y) + " år";
    return QStringLiteral("%1 år, %2 mån").arg(y).arg(m);
}

QString sdsText(double sds) {
    const QString digits = qv::Locale::current().formatFloat("0.0", std::abs(sds));
    // A value that rounds to zero at one decimal, such as −0.04, shows as "0,0" with no sign.
    if (digits == qv::Locale::current().formatFloat("0.0", 0.0))
        return digits;
    return (sds < 0 ? QStringLiteral("\u2212") : QStringLiteral("+")) + digits;
}

QString pointHintText(const Readout& r, const TGExPatientData& patient) {
    const QDate birth = birthOf(patient);
    const bool dated = birth.isValid() && r.date.isValid();
    // Age runs from the birth date to the measurement date when both are valid; otherwise the
    // readout's own age is used.
    const double age = dated ? birth.daysTo(r.date) / daysPerYear : r.age;
    QString ageText = swedishAgeText(age);
    if (const std::optional<double> early = daysBeforeTerm(patient);
        early && age >= 0 && age < correctedAgeUntil) {
        const double corrected = age - *early / daysPerYear;
        // Before term the corrected age is negative, so the gestational week is shown instead. A
        // child born at 32+3 and measured 30 days later has corrected age 0.0821 − 0.1451 ≈ −0.063
        // years, and floor((280 − 23)/7) = 36 gives "v. 36".
        ageText += corrected >= 0
                       ? " (korrigerad " + swedishAgeText(corrected) + ")"
                       : QStringLiteral(" (korrigerad: v. %1)")
                             .arg(int(std::floor((termDays + corrected * daysPerYear) / 7)));
    }
    QString label = measureLabel(r.kind);
    QString text = (label.isEmpty() ? r.field : label) + ' ' + valueText(r) + " · " + ageText +
                   " · " + sdsPart(r);
    if (r.date.isValid())
        text += '\n' + r.date.toString(qv::Locale::current().shortDateFormat());
    if (r.flags)
        text += QStringLiteral("\nKontrollera värdet");
    return text;
}

QString checkLine(const std::vector<Readout>& readouts) {
    QStringList items;
    for (const Readout& r : readouts) {
        if (!r.flags)
            continue;
        QStringList why;
        if (r.flags & FlagExtremeSds)
            why << sdsText(r.sds) + " SD";
        if (r.flags & FlagHeightDecrease)
            why << QStringLiteral("lägre än tidigare");
        if (r.flags & FlagBeforeBirth)
            why << QStringLiteral("före födelsedatum");
        const QString label = measureLabel(r.kind);
        // The label is lowercased because it follows "Kontrollera:" mid-sentence.
        const QString item = (label.isEmpty() ? r.field : label.toLower()) + ' ' +
                             r.date.toString(Qt::ISODate) + " (" + why.join(", ") + ')';
        // Identical items, such as the same field and date flagged on two curves, are listed once.
        if (!items.contains(item))
            items << item;
    }
    return items.isEmpty() ? QString() : "Kontrollera: " + items.join(", ");
}

} // namespace ymra

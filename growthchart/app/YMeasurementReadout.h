#pragma once
// What the chart reads out of a child's measurements beyond the plotted point: the SD score
// against the growth reference drawn with the curve, the growth velocity since the previous
// measurement, and flags for values no child can have. Nothing here changes the data.
#include "growthchart/engine/refs/GExRefs.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class TGExVisitData;

namespace ymra {

enum class MeasureKind { Height, Weight, HeadCirc, Bmi, Other };

// The measurement a visit field holds, by its name ("Height", "HeightGA", "Weight" ...).
MeasureKind measureKindOf(const QString& field);
QString measureUnit(MeasureKind kind);

enum ReadoutFlag {
    FlagExtremeSds = 1,    // SD score beyond ±5
    FlagHeightDecrease = 2, // more than 1 cm below an earlier height
    FlagBeforeBirth = 4,   // measured before the birth date
};

enum class SdsState { Scored, OutsideAgeRange, NoReference };

// The reference a curve's SD scores are computed against: a record of the references file and
// the patient's group in it.
struct ReadoutReference {
    const TMedicalReferenceContainer* container = nullptr;
    int group = 0;
    QString record;
    QString source; // the record's citation ("WHO 2006 (0-5 y), WHO 2007 (5-10 y)")
};

// One measurement as the curve plots it: age is the curve's X (years), the age the reference
// is read at.
struct MeasurementSample {
    TGExVisitData* visit = nullptr;
    QDate date;
    double age = 0;
    double value = 0;
};

struct Readout {
    TGExVisitData* visit = nullptr;
    QString field;
    MeasureKind kind = MeasureKind::Other;
    QDate date;
    double age = 0;
    double value = 0;
    QString record;
    QString source; // the citation of the table part the age falls in ("WHO 2006")
    SdsState sdsState = SdsState::NoReference;
    double sds = 0;
    std::optional<double> velocity; // per year, head circumference under 2 years per month
    QString rateUnit;               // the velocity's unit, "cm/year" ...
    int flags = 0;
};

inline constexpr double kExtremeSds = 5;
inline constexpr double kHeightDecreaseCm = 1;
inline constexpr int kMinVelocityDays = 28;
inline constexpr double kHeadCircMonthlyUntilAge = 2;

// The readouts of one field's measurements, in the order given. birth: the patient's birth date
// (invalid when unknown).
std::vector<Readout> computeReadouts(const std::vector<MeasurementSample>& samples,
                                     const QString& field,
                                     const std::optional<ReadoutReference>& reference,
                                     const QDate& birth);

// The velocity's unit: "cm/year", "kg/year", "cm/month"; empty when the kind has none.
QString velocityUnit(MeasureKind kind, double age);
// The part of a citation that covers the age: "WHO 2007" of "WHO 2006 (0-5 y), WHO 2007 (5-10
// y)" at 7 years; the whole text when it names no age ranges.
QString sourceAtAge(const QString& source, double age);
// The flags as words for data files: "sds beyond 5", "height decrease", "before birth".
QStringList flagNames(int flags);

} // namespace ymra

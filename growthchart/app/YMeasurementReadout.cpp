/*
 * Turns one field's measurement samples into Readouts. Every sample is scored against the
 * reference group if its age lies within the rows where that group has valid values, is given the
 * citation part covering that age, and is flagged when measured before birth. A second pass in
 * date order adds height-decrease flags and velocities against the last measurement of an earlier
 * day. The kind, unit, citation and flag helpers are also used on their own.
 */
#include "growthchart/app/YMeasurementReadout.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ymra {

namespace {

// A mean year including leap days, so a month is 30.4375 days.
constexpr double daysPerYear = 365.25;
constexpr double daysPerMonth = daysPerYear / 12;

// The ages (years) the reference has values for in the group: its first and last valid row.
struct AgeRange {
    // from 0 to -1 is an empty range: contains is false for every age, so a group with no valid
    // rows scores nothing as OutsideAgeRange.
    TGPointValue from = 0, to = -1;
    bool contains(double age) const { return age >= from && age <= to; }
};

AgeRange ageRangeOf(const ReadoutReference& ref) {
    AgeRange range;
    const TMedicalReferenceContainer& c = *ref.container;
    // Scans inward from both ends for the first and last row where the group is valid; invalid
    // rows between them still fall inside the range.
    int first = 0;
    while (first < c.Count() && !c.IsGroupValid(c.GroupPtr(c.Row(first), ref.group)))
        ++first;
    int last = c.Count() - 1;
    // last > first keeps last at or after first; with no valid row, first equals Count and the
    // range stays empty.
    while (last > first && !c.IsGroupValid(c.GroupPtr(c.Row(last), ref.group)))
        --last;
    if (first < c.Count()) {
        range.from = c.RowX(first);
        range.to = c.RowX(last);
    }
    return range;
}

// The row buffer is reused across samples. record is set even when no score results.
void scoreAgainst(Readout& r, const ReadoutReference& ref, const AgeRange& range,
                  std::vector<std::uint8_t>& row) {
    r.record = ref.record;
    if (!range.contains(r.age)) {
        r.sdsState = SdsState::OutsideAgeRange;
        return;
    }
    ref.container->LookupRow(row.data(), r.age);
    const TGPointValue z = ref.container->SdsOfValue(ref.group, row.data(), r.value);
    if (refvalue::isEmptyValue(z)) {
        r.sdsState = SdsState::NoReference;
        return;
    }
    r.sdsState = SdsState::Scored;
    r.sds = double(z);
    // For example -5.2 is flagged but exactly 5 is not.
    if (std::abs(r.sds) > kExtremeSds)
        r.flags |= FlagExtremeSds;
}

// The chronological age at a date, when the birth date is known.
std::optional<double> ageAt(const QDate& birth, const QDate& date) {
    if (!birth.isValid() || !date.isValid())
        return std::nullopt;
    // For example 365 days gives 0.9993 years.
    return birth.daysTo(date) / daysPerYear;
}

} // namespace

// Matched by prefix ignoring case, so "HeightGA" is Height and any field starting with "hc" is
// HeadCirc; height and length are checked first.
MeasureKind measureKindOf(const QString& field) {
    const QString f = field.toLower();
    if (f.startsWith("height") || f.startsWith("length"))
        return MeasureKind::Height;
    if (f.startsWith("weight"))
        return MeasureKind::Weight;
    if (f.startsWith("headcirc") || f.startsWith("hc"))
        return MeasureKind::HeadCirc;
    if (f.startsWith("bmi"))
        return MeasureKind::Bmi;
    return MeasureKind::Other;
}

QString measureUnit(MeasureKind kind) {
    switch (kind) {
    case MeasureKind::Height:
    case MeasureKind::HeadCirc:
        return QStringLiteral("cm");
    case MeasureKind::Weight:
        return QStringLiteral("kg");
    case MeasureKind::Bmi:
        return QStringLiteral("kg/m²");
    default:
        return {};
    }
}

QString velocityUnit(MeasureKind kind, double age) {
    switch (kind) {
    case MeasureKind::Height:
        return QStringLiteral("cm/year");
    case MeasureKind::Weight:
        return QStringLiteral("kg/year");
    case MeasureKind::HeadCirc:
        // Head circumference has a monthly velocity only before 2 years; after that the empty unit
        // means no velocity is computed.
        return age < kHeadCircMonthlyUntilAge ? QStringLiteral("cm/month") : QString();
    default:
        return {};
    }
}

namespace {

// A citation's parts with the ages they cover: "WHO 2006 (0-5 y)" is WHO 2006 from 0 to 5 years.
struct SourcePart {
    QString name;
    double from, to;
};

std::vector<SourcePart> sourceParts(const QString& source) {
    // Each part is a name up to a comma or parenthesis followed by "(from-to y...)". "WHO 2006
    // (0-5 y), WHO 2007 (5-10 y)" yields {"WHO 2006", 0, 5} and {"WHO 2007", 5, 10}.
    static const QRegularExpression part(
        QStringLiteral(R"(\s*([^,(]+?)\s*\((\d+(?:\.\d+)?)-(\d+(?:\.\d+)?) y[^)]*\))"));
    std::vector<SourcePart> parts;
    for (auto it = part.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        parts.push_back({m.captured(1), m.captured(2).toDouble(), m.captured(3).toDouble()});
    }
    return parts;
}

QString partAtAge(const std::vector<SourcePart>& parts, const QString& source, double age) {
    if (parts.empty())
        return source.trimmed();
    // The first matching part wins at shared bounds, so age 5 gives "WHO 2006"; an age outside
    // every part gives an empty text.
    for (const SourcePart& p : parts)
        if (age >= p.from && age <= p.to)
            return p.name;
    return {};
}

} // namespace

QString sourceAtAge(const QString& source, double age) {
    return partAtAge(sourceParts(source), source, age);
}

QStringList flagNames(int flags) {
    QStringList names;
    if (flags & FlagExtremeSds)
        names << QStringLiteral("sds beyond 5");
    if (flags & FlagHeightDecrease)
        names << QStringLiteral("height decrease");
    if (flags & FlagBeforeBirth)
        names << QStringLiteral("before birth");
    return names;
}

std::vector<Readout> computeReadouts(const std::vector<MeasurementSample>& samples,
                                     const QString& field,
                                     const std::optional<ReadoutReference>& reference,
                                     const QDate& birth) {
    const MeasureKind kind = measureKindOf(field);
    std::vector<Readout> readouts(samples.size());
    std::vector<std::uint8_t> row;
    AgeRange range;
    std::vector<SourcePart> citation;
    if (reference && reference->container) {
        // The citation is parsed and the age range found once for all samples.
        citation = sourceParts(reference->source);
        // The buffer is at least one byte, so data() has storage even when RowSize is 0.
        row.assign(std::size_t(std::max(reference->container->RowSize(), 1)), 0);
        range = ageRangeOf(*reference);
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const MeasurementSample& s = samples[i];
        Readout& r = readouts[i];
        r.visit = s.visit;
        r.field = field;
        r.kind = kind;
        r.date = s.date;
        r.age = s.age;
        r.value = s.value;
        if (reference && reference->container) {
            scoreAgainst(r, *reference, range, row);
            r.source = partAtAge(citation, reference->source, r.age);
        }
        // Flagged only when both dates are valid.
        if (birth.isValid() && s.date.isValid() && s.date < birth)
            r.flags |= FlagBeforeBirth;
    }

    // Velocities and height decreases follow the dates; samples without one take no part.
    std::vector<std::size_t> byDate;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i].date.isValid())
            byDate.push_back(i);
    // The stable sort keeps same-day samples in their input order.
    std::stable_sort(byDate.begin(), byDate.end(), [&](std::size_t a, std::size_t b) {
        return samples[a].date < samples[b].date;
    });
    // folded counts how many byDate entries have been merged into tallestBefore. For each k, j is
    // the first index of k's day, and it never decreases as k grows, so each earlier day is merged
    // only once.
    std::optional<double> tallestBefore; // of the days before the current one
    std::size_t folded = 0;
    for (std::size_t k = 0; k < byDate.size(); ++k) {
        Readout& r = readouts[byDate[k]];
        // The previous measurement is the last one of an earlier day.
        std::size_t j = k;
        // For example, with the dates D1, D2, D2 and k = 2, j becomes 1, and the previous
        // measurement is byDate[0].
        while (j > 0 && samples[byDate[j - 1]].date == r.date)
            --j;
        for (; folded < j; ++folded) {
            const double h = samples[byDate[folded]].value;
            tallestBefore = tallestBefore ? std::max(*tallestBefore, h) : h;
        }
        // For example, an earlier maximum of 120.0 and a current 118.9 differ by 1.1 and are
        // flagged; 119.0 is not.
        if (kind == MeasureKind::Height && tallestBefore &&
            *tallestBefore - r.value > kHeightDecreaseCm)
            r.flags |= FlagHeightDecrease;
        // Samples of the first dated day have no previous measurement.
        if (j == 0)
            continue;
        const MeasurementSample& previous = samples[byDate[j - 1]];
        const qint64 days = previous.date.daysTo(r.date);
        const std::optional<double> age = ageAt(birth, r.date);
        // The unit depends on the age from the birth date when it is known, otherwise on the
        // curve's age.
        const QString unit = velocityUnit(kind, age.value_or(r.age));
        // Intervals under 28 days get no velocity.
        if (days < kMinVelocityDays || unit.isEmpty())
            continue;
        const double perDay = (r.value - previous.value) / double(days);
        // For example, 100 to 103 cm over 182 days gives 3 / 182 × 365.25 ≈ 6.02 cm/year.
        r.velocity = perDay * (unit.endsWith("month") ? daysPerMonth : daysPerYear);
        r.rateUnit = unit;
    }
    return readouts;
}

} // namespace ymra

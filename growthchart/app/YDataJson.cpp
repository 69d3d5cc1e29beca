/*
 * Converts patient and visit records, and computed readouts, into JSON. Each field becomes an
 * object holding its typed value and its display text. Readouts go into a separate array, where
 * each one names its visit by position in the data.
 */
#include "growthchart/app/YDataJson.h"

#include "growthchart/engine/patient/GExData.h"

#include <QJsonArray>
#include <cmath>

namespace ymra {

namespace {

QJsonValue valueToJson(const qv::Variant& value) {
    switch (value.type()) {
    case qv::Variant::Type::Integer:
        return value.toInt();
    case qv::Variant::Type::Float:
        // NaN and infinities have no JSON form, so they become null.
        return std::isfinite(value.toDouble()) ? QJsonValue(value.toDouble()) : QJsonValue();
    case qv::Variant::Type::Boolean:
        return value.toBool();
    case qv::Variant::Type::String:
        return value.toString();
    case qv::Variant::Type::Date: {
        const QDateTime at = value.toQDateTime();
        // A midnight time is dropped, so a plain date reads as yyyy-MM-dd.
        return at.time() == QTime(0, 0) ? at.date().toString(Qt::ISODate)
                                        : at.toString(Qt::ISODate);
    }
    default:
        // Any other variant type, including an empty one, becomes null.
        return {};
    }
}

void addField(QJsonObject& fields, const TGExCustomField& field) {
    if (field.FieldType() == TGExFieldDef::gftStream)
        return;
    // insert replaces an existing key, which is how a later user field overrides a fixed field of
    // the same name.
    fields.insert(field.Name(),
                  QJsonObject{{"value", valueToJson(field.Value())}, {"text", field.AsString()}});
}

QJsonObject recordToJson(const TGExRecord& record) {
    QJsonObject fields;
    for (int i = 0; i < record.FixedCount(); ++i)
        addField(fields, *record.FixedField(i));
    // A user field of a built-in name is the one lookups by name find.
    for (int i = 0; i < record.UserCount(); ++i)
        addField(fields, *record.UserField(i));
    return fields;
}

} // namespace

QJsonObject dataToJson(const TGExData& data) {
    QJsonArray visits;
    for (int i = 0; i < data.Visits().Count(); ++i)
        visits.append(recordToJson(*data.Visits().Item(i)));
    return {{"patient", recordToJson(data.Patient())}, {"visits", visits}};
}

namespace {

QString sdsStateName(SdsState state) {
    switch (state) {
    case SdsState::Scored:
        return QStringLiteral("scored");
    case SdsState::OutsideAgeRange:
        return QStringLiteral("outside age range");
    default:
        return QStringLiteral("no reference");
    }
}

// A missing or non-finite value becomes null.
QJsonValue number(std::optional<double> v) {
    return v && std::isfinite(*v) ? QJsonValue(*v) : QJsonValue();
}

} // namespace

void addReadoutsToJson(QJsonObject& json, const TGExData& data,
                       const std::vector<Readout>& readouts) {
    QJsonArray list;
    for (const Readout& r : readouts) {
        int visit = -1;
        // Matching is by pointer; a readout whose visit is not in data gets −1.
        for (int i = 0; i < data.Visits().Count() && visit < 0; ++i)
            if (data.Visits().Item(i) == r.visit)
                visit = i;
        // sds is written only for a scored readout; otherwise it is null even if a number is
        // stored.
        const bool scored = r.sdsState == SdsState::Scored;
        list.append(QJsonObject{
            {"visit", visit},
            {"date", r.date.isValid() ? QJsonValue(r.date.toString(Qt::ISODate)) : QJsonValue()},
            {"field", r.field},
            {"value", number(r.value)},
            {"unit", measureUnit(r.kind)},
            {"age", number(r.age)},
            {"sds", scored ? number(r.sds) : QJsonValue()},
            {"sdsState", sdsStateName(r.sdsState)},
            {"record", r.record.isEmpty() ? QJsonValue() : QJsonValue(r.record)},
            {"source", r.source.isEmpty() ? QJsonValue() : QJsonValue(r.source)},
            {"velocity", number(r.velocity)},
            {"velocityUnit", r.velocity ? QJsonValue(r.rateUnit) : QJsonValue()},
            {"flags", QJsonArray::fromStringList(flagNames(r.flags))},
        });
    }
    // insert replaces any "readouts" array already in json.
    json.insert("readouts", list);
}

} // namespace ymra

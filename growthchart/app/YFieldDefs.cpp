/*
 * Gives the chart data's field definitions. The built-in ones are created on first request as a
 * named direct child of the data object, so later calls return that same object and any settings
 * made on it. findFieldDef consults the user's definitions before the built-in ones.
 */
#include "growthchart/app/YFieldDefs.h"

namespace ymra {

namespace {

// Default-constructed records supply the fixed fields' names and types. The definitions are
// parented to data, which owns them.
TGExFieldDefs* makeBuiltIns(TGExData& data, FieldOwner owner, const QString& name) {
    auto* defs = new TGExFieldDefs(&data);
    defs->setObjectName(name);
    const TGExPatientData patient;
    const TGExVisitData visit;
    const TGExRecord& record = owner == FieldOwner::Patient
                                   ? static_cast<const TGExRecord&>(patient)
                                   : static_cast<const TGExRecord&>(visit);
    for (int i = 0; i < record.FixedCount(); ++i)
        defs->Add(record.FixedField(i)->Name(), record.FixedField(i)->FieldType());
    return defs;
}

} // namespace

TGExFieldDefs* builtInFieldDefs(TGExData& data, FieldOwner owner) {
    const QString name = owner == FieldOwner::Patient ? QStringLiteral("BuiltInPatientFieldDefs")
                                                      : QStringLiteral("BuiltInVisitFieldDefs");
    // Only direct children are searched, so an object of the same name deeper in the tree is never
    // returned.
    if (auto* defs = data.findChild<TGExFieldDefs*>(name, Qt::FindDirectChildrenOnly))
        return defs;
    return makeBuiltIns(data, owner, name);
}

TGExFieldDef* findFieldDef(TGExData& data, FieldOwner owner, const qv::Variant& key) {
    TGExFieldDefs* user =
        owner == FieldOwner::Patient ? data.PatientUserFields() : data.VisitUserFields();
    if (TGExFieldDef* def = user->Find(key))
        return def;
    // Only string keys fall through to the built-in definitions, so an index always refers to the
    // user's definitions alone.
    if (key.type() != qv::Variant::Type::String)
        return nullptr;
    return builtInFieldDefs(data, owner)->Find(key);
}

} // namespace ymra

/*
 * Automation views over the engine's data: patient values, one visit, the visit list and the field
 * definitions. Each view reaches its data through a QPointer-backed accessor (get, def or visit)
 * that throws when the object has been destroyed, so every call checks again rather than relying
 * on the state at creation. The lists make a new view object on each ItemAt or Item call, passing
 * themselves as owner. A visit view keeps a raw visit pointer plus a cached index, and checks both
 * against the current visit list before each use.
 */
#include "growthchart/app/XDataObj.h"

using qv::ComPtr;
using qv::Status;
using qv::Variant;

// QPointer turns null once the TGExData object is destroyed, so this check catches data freed
// after the view was made.
TGExData& TXDataRef::get() const {
    if (!data_)
        throw qv::AutomationError("Referenced data object is not available any more");
    return *data_;
}

TGExFieldDef& TXDataFieldDef::def() const {
    if (!def_)
        throw qv::AutomationError("Referenced field definition is not available any more");
    return *def_;
}

Status TXDataFieldDef::GetTitle(QString& value) {
    TX_TRY(value = def().Title());
}
Status TXDataFieldDef::SetTitle(const QString& value) {
    TX_TRY(def().setTitle(value));
}
Status TXDataFieldDef::GetDisplayFormat(QString& value) {
    TX_TRY(value = def().DisplayFormat());
}
Status TXDataFieldDef::SetDisplayFormat(const QString& value) {
    TX_TRY(def().setDisplayFormat(value));
}
Status TXDataFieldDef::GetDisplayFactor(double& value) {
    TX_TRY(value = def().DisplayFactor());
}
Status TXDataFieldDef::SetDisplayFactor(double value) {
    TX_TRY(def().setDisplayFactor(value));
}
Status TXDataFieldDef::GetUnitName(QString& value) {
    TX_TRY(value = def().UnitName());
}
Status TXDataFieldDef::SetUnitName(const QString& value) {
    TX_TRY(def().setUnitName(value));
}

// Any FieldOwner other than Patient selects the visit user fields.
TGExFieldDefs& TXDataFieldDefList::userDefs() const {
    TGExData& data = data_.get();
    return fields_ == ymra::FieldOwner::Patient ? *data.PatientUserFields()
                                                : *data.VisitUserFields();
}

// The count and ItemAt cover only the user definitions, while Item by key goes through
// ymra::findFieldDef and so can also reach definitions that this count never includes.
int TXDataFieldDefList::ItemCount() {
    return userDefs().Count();
}

// The index is passed straight to Item without a range check here, and every call yields a new
// view object.
ComPtr<qv::IDispatch> TXDataFieldDefList::ItemAt(int index) {
    return ComPtr<qv::IDispatch>(new TXDataFieldDef(userDefs().Item(index), this));
}

// A key that matches nothing gives a null result, which becomes an AutomationError instead of an
// empty pointer.
Status TXDataFieldDefList::Item(const Variant& key, ComPtr<ITXDataFieldDef>& def) {
    TX_TRY({
        TGExFieldDef* found = ymra::findFieldDef(data_.get(), fields_, key);
        if (!found)
            throw qv::AutomationError("Could not get required object");
        def = ComPtr<ITXDataFieldDef>(new TXDataFieldDef(found, this));
    });
}

Status TXPatientData::GetValue(const Variant& key, Variant& value) {
    TX_TRY(value = data_.get().Patient().FieldByKey(key)->Value());
}

Status TXPatientData::SetValue(const Variant& key, const Variant& value) {
    TX_TRY(data_.get().Patient().FieldByKey(key)->setValue(value));
}

Status TXPatientData::FieldDefs(ComPtr<ITXDataFieldDefList>& defs) {
    TX_TRY(defs = ComPtr<ITXDataFieldDefList>(
               new TXDataFieldDefList(&data_.get(), ymra::FieldOwner::Patient, this)));
}

// The cached index is trusted only while it is in range and still holds the same visit pointer.
// Otherwise a linear search by pointer identity refreshes it. For example, a view made at index 2
// whose earlier visit at 0 was deleted is found again at 1, and index_ becomes 1. A visit no
// longer in the list throws.
TGExVisitData& TXVisitData::visit() {
    const TGExVisitList& visits = data_.get().Visits();
    if (index_ < 0 || index_ >= visits.Count() || visits.Item(index_) != visit_) {
        index_ = -1;
        for (int i = 0; i < visits.Count() && index_ < 0; ++i)
            if (visits.Item(i) == visit_)
                index_ = i;
        if (index_ < 0)
            throw qv::AutomationError("Referenced visit is not available any more");
    }
    return *visit_;
}

// visit() runs first, so a vanished visit raises an error rather than yielding null.
Status TXVisitData::GetValue(const Variant& key, Variant& value) {
    TX_TRY({
        const TGExCustomField* field = visit().Field(key);
        value = field ? field->Value() : Variant::null();
    });
}

Status TXVisitData::SetValue(const Variant& key, const Variant& value) {
    TX_TRY({
        if (TGExCustomField* field = visit().Field(key))
            field->setValue(value);
    });
}

int TXVisitDataList::ItemCount() {
    return data_.get().Visits().Count();
}

ComPtr<qv::IDispatch> TXVisitDataList::ItemAt(int index) {
    TGExData& data = data_.get();
    return ComPtr<qv::IDispatch>(new TXVisitData(&data, data.Visits().Item(index), index, this));
}

// Unlike ItemAt, this checks the index and reports it in the error message. For example, index 5
// with 3 visits fails as out of bounds (5).
Status TXVisitDataList::Item(int index, ComPtr<ITXVisitData>& visit) {
    TX_TRY({
        TGExData& data = data_.get();
        if (index < 0 || index >= data.Visits().Count())
            throw qv::AutomationError(
                QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
        visit =
            ComPtr<ITXVisitData>(new TXVisitData(&data, data.Visits().Item(index), index, this));
    });
}

// The new view's index assumes AddVisit appended at the end. If it did not, visit() still finds
// the visit by searching.
Status TXVisitDataList::Add(ComPtr<ITXVisitData>& visit) {
    TX_TRY({
        TGExData& data = data_.get();
        TGExVisitData* added = data.AddVisit();
        visit =
            ComPtr<ITXVisitData>(new TXVisitData(&data, added, data.Visits().Count() - 1, this));
    });
}

Status TXVisitDataList::FieldDefs(ComPtr<ITXDataFieldDefList>& defs) {
    TX_TRY(defs = ComPtr<ITXDataFieldDefList>(
               new TXDataFieldDefList(&data_.get(), ymra::FieldOwner::Visit, this)));
}

/*
 * Holds patient and visit records, made of fixed fields created by each record's constructor plus
 * user fields built from definition lists. A field stores a value converted to its type on write
 * and reads it back through As... accessors, with null read as zero, false or empty. TGExData owns
 * one definition list for the patient and one for visits, and when a list reports a layout change
 * it rebuilds the matching user fields. Load runs the read callbacks, then the listeners, then
 * notifyChanged.
 */
#include "growthchart/engine/patient/GExData.h"

#include "platform/Locale.h"

#include <QLocale>
#include <cmath>

using qv::Variant;

// Each setter emits only on a real change, and TGExFieldDefs passes the signal on through changed.
void TGExFieldDef::setName(const QString& n) {
    if (n == name_)
        return;
    name_ = n;
    emit layoutChanged();
}

void TGExFieldDef::setFieldType(TGExFieldType t) {
    if (t == type_)
        return;
    type_ = t;
    emit layoutChanged();
}

TGExFieldDef* TGExFieldDefs::Add(const QString& name, TGExFieldType type) {
    auto* def = new TGExFieldDef(this);
    // An empty name becomes "Field" plus the current count, so the third definition is "Field2";
    // duplicate names are not checked, and IndexOf finds the first.
    def->setName(name.isEmpty() ? "Field" + QString::number(defs_.size()) : name);
    def->setFieldType(type);
    // Connecting after setName and setFieldType means those two calls do not raise a second change
    // for the new definition.
    connect(def, &TGExFieldDef::layoutChanged, this, &TGExFieldDefs::changed);
    defs_.append(def);
    changed();
    return def;
}

void TGExFieldDefs::Assign(const TGExFieldDefs& other) {
    // Without this check, Clear would delete the very definitions about to be copied.
    if (&other == this)
        return;
    // Clear below still emits at once, but the Adds are deferred and EndUpdate raises a single
    // change for them.
    BeginUpdate();
    Clear();
    for (const TGExFieldDef* def : other.defs_) {
        TGExFieldDef* copy = Add(def->Name(), def->FieldType());
        copy->setTitle(def->Title());
        copy->setUnitName(def->UnitName());
        copy->setDisplayFormat(def->DisplayFormat());
        copy->setDisplayFactor(def->DisplayFactor());
    }
    EndUpdate();
}

void TGExFieldDefs::EndUpdate() {
    // Updates nest: only the outermost EndUpdate emits, and only if a change was deferred; an
    // EndUpdate without a matching begin does nothing.
    if (updating_ > 0 && --updating_ == 0 && pending_)
        changed();
}

void TGExFieldDefs::changed() {
    if (updating_ > 0) {
        pending_ = true;
        return;
    }
    pending_ = false;
    emit layoutChanged();
}

void TGExFieldDefs::Delete(int index) {
    if (index < 0 || index >= defs_.size())
        return;
    // The list owns its definitions, so the removed one is deleted here.
    delete defs_.takeAt(index);
    // The records hold the definitions: they follow a removal at once, even inside an update.
    emit layoutChanged();
}

void TGExFieldDefs::Clear() {
    // Like Delete, Clear emits immediately even during an update.
    qDeleteAll(defs_);
    defs_.clear();
    emit layoutChanged();
}

int TGExFieldDefs::IndexOf(const QString& name) const {
    // Names match without regard to case, and the first match wins.
    for (int i = 0; i < defs_.size(); ++i)
        if (defs_[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TGExFieldDef* TGExFieldDefs::Find(const Variant& key) const {
    // An integer key is an index and a string key is a name; any other variant type throws.
    if (key.type() == Variant::Type::Integer) {
        const int i = key.toInt();
        return i >= 0 && i < defs_.size() ? defs_[i] : nullptr;
    }
    if (key.type() == Variant::Type::String) {
        const int i = IndexOf(key.toString());
        return i >= 0 ? defs_[i] : nullptr;
    }
    throw EExtentedGraphObject("Invalid variant type for access field");
}

QString TGExCustomField::booleanText(bool value) {
    // Booleans are written and parsed as Vrai/Faux under a French system locale, and as True/False
    // otherwise.
    if (QLocale::system().language() == QLocale::French)
        return value ? QStringLiteral("Vrai") : QStringLiteral("Faux");
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

void TGExCustomField::notAvailable() const {
    throw TGExFieldError("Field type not available for " + Name());
}

double TGExCustomField::factored(double v) const {
    const TGExFieldDef* def = Def();
    // A factor of 0 counts as no factor; a factor of 100 shows 0.5 as 50.
    return def && def->DisplayFactor() != 0 ? v * def->DisplayFactor() : v;
}

bool TGExCustomField::AsBoolean() const {
    if (FieldType() == TGExFieldDef::gftStream)
        notAvailable();
    if (IsNull())
        return false;
    // A string counts as true only when it equals the locale's true word; any other text reads as
    // false.
    if (value_.type() == Variant::Type::String)
        return value_.toString().compare(booleanText(true), Qt::CaseInsensitive) == 0;
    return value_.toBool();
}

double TGExCustomField::AsCurrency() const {
    return AsFloat();
}

double TGExCustomField::AsDateTime() const {
    if (FieldType() == TGExFieldDef::gftStream)
        notAvailable();
    // The value is returned as a count of days, with null giving 0.
    return IsNull() ? 0 : value_.toDateTime();
}

double TGExCustomField::AsFloat() const {
    if (FieldType() == TGExFieldDef::gftStream)
        notAvailable();
    return IsNull() ? 0 : value_.toDouble();
}

int TGExCustomField::AsInteger() const {
    if (FieldType() == TGExFieldDef::gftStream)
        notAvailable();
    return IsNull() ? 0 : value_.toInt();
}

QString TGExCustomField::AsString() const {
    const TGExFieldType type = FieldType();
    if (type == TGExFieldDef::gftStream)
        notAvailable();
    if (IsNull())
        return {};
    // The field's own format takes precedence over its definition's format.
    const QString format =
        !format_.isEmpty() ? format_ : (Def() ? Def()->DisplayFormat() : QString());
    const qv::Locale locale = qv::Locale::current();
    const bool numeric = type == TGExFieldDef::gftFloat || type == TGExFieldDef::gftInteger ||
                         type == TGExFieldDef::gftCurrency;
    // A stored Boolean is shown as the locale word even in a numeric field.
    if (value_.type() == Variant::Type::Boolean)
        return booleanText(value_.toBool());
    if (numeric)
        return format.isEmpty() ? locale.floatToStr(factored(value_.toDouble()))
                                : locale.formatFloat(format, factored(value_.toDouble()));
    if (type == TGExFieldDef::gftDateTime && !format.isEmpty()) {
        // Display formats write minutes as "nn" and months as "mm".
        QString qtFormat = format;
        // "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy hh:mm"; months are replaced first, so the minutes
        // created from "nn" are not turned into months.
        qtFormat.replace("mm", "MM").replace("nn", "mm");
        return value_.toQDateTime().toString(qtFormat);
    }
    return value_.toString();
}

QByteArray& TGExCustomField::AsStream() {
    // Only stream fields hand out their byte buffer, and it is returned by reference for writing.
    if (FieldType() != TGExFieldDef::gftStream)
        throw TGExFieldError("Stream system is not valid for this Field " + Name());
    return stream_;
}

Variant TGExCustomField::Value() const {
    if (FieldType() == TGExFieldDef::gftStream)
        throw TGExFieldError("Use AsStream property instead of value for stream field");
    if (IsNull())
        return Variant::null();
    return value_;
}

// Stores v converted to the field's type.
void TGExCustomField::store(const Variant& v) {
    switch (FieldType()) {
    case TGExFieldDef::gftBoolean:
        if (v.type() == Variant::Type::String)
            value_ = v.toString().compare(booleanText(true), Qt::CaseInsensitive) == 0;
        else
            value_ = v.toBool();
        break;
    case TGExFieldDef::gftCurrency:
        // Currency keeps four decimals: 1.23456 becomes 1.2346.
        value_ = std::round(v.toDouble() * 10000) / 10000;
        break;
    case TGExFieldDef::gftFloat:
        value_ = v.toDouble();
        break;
    case TGExFieldDef::gftInteger:
        value_ = v.toInt();
        break;
    case TGExFieldDef::gftDateTime:
        value_ = Variant::fromDateTime(v.toDateTime());
        break;
    case TGExFieldDef::gftString:
        value_ = v.type() == Variant::Type::Boolean ? Variant(booleanText(v.toBool()))
                                                    : Variant(v.toString());
        break;
    default:
        // Stream fields, and any type not listed, cannot hold a value and throw.
        notAvailable();
    }
}

void TGExCustomField::setAsBoolean(bool v) {
    store(Variant(v));
}
void TGExCustomField::setAsCurrency(double v) {
    store(Variant(v));
}
void TGExCustomField::setAsDateTime(double days) {
    store(Variant::fromDateTime(days));
}
void TGExCustomField::setAsFloat(double v) {
    store(Variant(v));
}
void TGExCustomField::setAsInteger(int v) {
    store(Variant(v));
}
void TGExCustomField::setAsString(const QString& v) {
    store(Variant(v));
}

void TGExCustomField::setValue(const Variant& v) {
    switch (v.type()) {
    // An Empty variant makes the field null instead of storing a value.
    case Variant::Type::Empty:
        Clear();
        return;
    case Variant::Type::Integer:
        setAsInteger(v.toInt());
        return;
    case Variant::Type::Float:
        setAsFloat(v.toDouble());
        return;
    case Variant::Type::Date:
        setAsDateTime(v.toDateTime());
        return;
    case Variant::Type::String:
        setAsString(v.toString());
        return;
    case Variant::Type::Boolean:
        setAsBoolean(v.toBool());
        return;
    // Any other variant type throws.
    default:
        throw EExtentedGraphObject("Can not set field with this type of value");
    }
}

void TGExRecord::addFixed(const QString& name, TGExFieldType type) {
    // Fixed fields are owned here in the order added, and that order fixes their negative indices.
    fixed_.push_back(std::make_unique<TGExFixedField>(name, type));
}

TGExCustomField* TGExRecord::Fixed(const QString& name) const {
    for (const auto& f : fixed_)
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TGExCustomField* TGExRecord::Field(const Variant& key) const {
    if (key.type() == Variant::Type::Integer) {
        const int i = key.toInt();
        if (i >= 0)
            return i < UserCount() ? user_[size_t(i)].get() : nullptr;
        // Negative keys address fixed fields: -1 is the first and -FixedCount the last, while 0
        // and up address user fields.
        return -i <= FixedCount() ? fixed_[size_t(-i - 1)].get() : nullptr;
    }
    if (key.type() == Variant::Type::String) {
        const QString name = key.toString();
        // User fields are searched before fixed ones, so a user field hides a fixed field with the
        // same name.
        for (const auto& f : user_)
            if (f->Name().compare(name, Qt::CaseInsensitive) == 0)
                return f.get();
        return Fixed(name);
    }
    throw EExtentedGraphObject("Invalid variant type for access field");
}

TGExCustomField* TGExRecord::FieldByKey(const Variant& key) const {
    TGExCustomField* field = Field(key);
    if (!field)
        throw EExtentedGraphObject("Field " + key.toString() + " does not exist.");
    return field;
}

void TGExRecord::RebuildUserFields(const TGExFieldDefs* defs) {
    std::vector<std::unique_ptr<TGExCustomField>> rebuilt;
    // Fields are rebuilt in definition order, and a value carries over only from an old field with
    // the same definition pointer that is not null and not a stream.
    for (int i = 0; defs && i < defs->Count(); ++i) {
        const TGExFieldDef* def = defs->Item(i);
        auto field = std::make_unique<TGExField>(def);
        for (const auto& old : user_)
            if (old && old->Def() == def && !old->IsNull() &&
                old->FieldType() != TGExFieldDef::gftStream) {
                try {
                    field->setValue(old->Value());
                } catch (const std::exception&) {
                    // A value the new type cannot hold is dropped.
                }
                break;
            }
        rebuilt.push_back(std::move(field));
    }
    // The old fields are destroyed here, so any pointer to them obtained earlier no longer refers
    // to a live field.
    user_ = std::move(rebuilt);
}

void TGExRecord::ClearUserFields() {
    for (const auto& f : user_) {
        f->Clear();
        // Stream fields also have their byte buffer emptied.
        if (f->FieldType() == TGExFieldDef::gftStream)
            f->AsStream().clear();
    }
}

TGExPatientData::TGExPatientData() {
    using F = TGExFieldDef;
    // The fixed fields are added in this order, which sets their negative indices.
    for (const char* name : {"ID", "KIGSNo", "Name", "FirstName", "SurName", "Initials"})
        addFixed(name, F::gftString);
    addFixed("BirthDate", F::gftDateTime);
    for (const char* name : {"GHStart", "GHStop", "GHDoseStart", "GHDoseStop", "Sex"})
        addFixed(name, F::gftString);
    addFixed("IsMale", F::gftBoolean);
    for (const char* name :
         {"DiagKigsCode", "DiagKigsText", "DiagUserCode", "DiagUserText", "Menarche", "PatRefHV",
          "PatRefHeight", "PatRefWeight", "PatRefParents"})
        addFixed(name, F::gftString);
    for (const char* name : {"LastRefP50", "LastRefSD", "FatherHeightSDS", "MotherHeightSDS"})
        addFixed(name, F::gftFloat);
    addFixed("FatherHeightSDSIsBlank", F::gftBoolean);
    addFixed("MotherHeightSDSIsBlank", F::gftBoolean);
    for (const char* name : {"FatherHeight", "MotherHeight", "TargetHeight", "KMPHeight"})
        addFixed(name, F::gftFloat);
    for (const char* name :
         {"TestStage1Date", "TestStage2Date", "PubStage2Date", "PubStage3Date", "PubStage4Date",
          "PubStage5Date", "BGStage2Date", "BGStage3Date", "BGStage4Date", "BGStage5Date"})
        addFixed(name, F::gftString);
    // Clear sets the initial values, so the fixed fields start out non-null.
    Clear();
}

void TGExPatientData::Clear() {
    for (int i = 0; i < FixedCount(); ++i) {
        TGExCustomField* f = FixedField(i);
        switch (f->FieldType()) {
        case TGExFieldDef::gftString:
            f->setAsString(QString());
            break;
        case TGExFieldDef::gftBoolean:
            // The ...IsBlank flags start true and every other Boolean starts false.
            f->setAsBoolean(f->Name().endsWith("IsBlank"));
            break;
        default:
            // Date and float fields start at 0.
            f->setAsFloat(0);
        }
    }
    ClearUserFields();
}

QDate TGExPatientData::BirthDate() const {
    // The stored day count is turned back into a date.
    return Variant::dateTimeFromDays(Fixed("BirthDate")->AsDateTime()).date();
}

bool TGExPatientData::IsMale() const {
    return Fixed("IsMale")->AsBoolean();
}

TGExVisitData::TGExVisitData() {
    using F = TGExFieldDef;
    addFixed("DateVisit", F::gftDateTime);
    addFixed("PointLegend", F::gftString);
    addFixed("CA", F::gftFloat);
    addFixed("BA", F::gftFloat);
    addFixed("BAType", F::gftInteger);
    addFixed("BATypeName", F::gftString);
    addFixed("Puberty", F::gftBoolean);
    addFixed("GHStart", F::gftBoolean);
}

QDate TGExVisitData::DateVisit() const {
    return Variant::dateTimeFromDays(Fixed("DateVisit")->AsDateTime()).date();
}

TGExVisitData* TGExVisitList::AddVisit(const TGExFieldDefs* userFields) {
    auto visit = std::make_unique<TGExVisitData>();
    // A new visit gets user fields that match the current visit definitions.
    visit->RebuildUserFields(userFields);
    visits_.push_back(std::move(visit));
    return visits_.back().get();
}

TGExData::TGExData(QObject* owner)
    : TGExCustomData(owner), patientFields_(new TGExFieldDefs(this)),
      visitFields_(new TGExFieldDefs(this)) {
    // The constructor throws when the parent exists but is not a manager.
    checkOwner();
    connect(patientFields_, &TGExFieldDefs::layoutChanged, this,
            [this] { patient_.RebuildUserFields(patientFields_); });
    connect(visitFields_, &TGExFieldDefs::layoutChanged, this, [this] {
        for (int i = 0; i < visits_.Count(); ++i)
            visits_.Item(i)->RebuildUserFields(visitFields_);
    });
}

TGExData::~TGExData() = default;

void TGExData::checkOwner() const {
    auto* owner = qobject_cast<TGExGenericObject*>(parent());
    // A null parent passes, so the object can exist without an owner.
    if (parent() && !(owner && owner->AsManager()))
        throw EExtentedGraphObject("Owner is not TGExManager");
}

void TGExData::Loaded() {
    TGExCustomData::Loaded();
    checkOwner();
    Load();
}

void TGExData::Load(const QVariant& source) {
    // A Load started while isLoading reports true does nothing.
    if (isLoading())
        return;
    // Visits are cleared before reading, while the patient record is left as it is for the
    // callbacks to overwrite.
    visits_.Clear();
    // The source changes only if AcceptSource takes it; otherwise the previous source is kept.
    if (AcceptSource(source))
        source_ = source;
    // The Before callback can set doDefault to false to skip the read callback; the After callback
    // runs either way.
    bool doDefault = true;
    if (OnBeforeReadPatientData)
        OnBeforeReadPatientData(this, &patient_, doDefault);
    if (doDefault && OnReadPatientData)
        OnReadPatientData(this, &patient_);
    if (OnAfterReadPatientData)
        OnAfterReadPatientData(this, &patient_);
    doDefault = true;
    if (OnBeforeReadVisitData)
        OnBeforeReadVisitData(this, doDefault);
    if (doDefault && OnReadVisitData)
        OnReadVisitData(this);
    if (OnAfterReadVisitData)
        OnAfterReadVisitData(this);
    // An indexed loop over a copy of each entry stays valid if a callback adds listeners; entries
    // whose receiver is null are skipped.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        const Listener listener = listeners_[i];
        if (listener.receiver)
            listener.method(this);
    }
    // Managers are told of the change only after all readers and listeners have run.
    notifyChanged();
}

void TGExData::Clear() {
    patient_.Clear();
    visits_.Clear();
}

void TGExData::AddListener(QObject* receiver, TGExDataListener method) {
    // There is at most one entry per receiver; a second add is ignored and does not replace the
    // method.
    for (const Listener& l : listeners_)
        if (l.receiver == receiver)
            return;
    listeners_.push_back({receiver, std::move(method)});
}

void TGExData::RemoveListener(QObject* receiver) {
    // Entries whose receiver has become null are dropped here as well.
    std::erase_if(listeners_,
                  [&](const Listener& l) { return !l.receiver || l.receiver == receiver; });
}

bool TGExData::assignEvent(const QString& event, const std::any& handler) {
    // Only these two events are handled here; any other name is passed to the base class.
    if (event == "OnReadPatientData")
        return assignIf(OnReadPatientData, handler);
    if (event == "OnReadVisitData")
        return assignIf(OnReadVisitData, handler);
    return TGExCustomData::assignEvent(event, handler);
}

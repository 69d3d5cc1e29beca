#pragma once
// The patient and the patient's visits: built-in fields, user-defined fields, reading and
// writing by name or index as variants, display formats, and the reading cycle with its hooks.
#include "growthchart/engine/core/GExColl.h"
#include "growthchart/engine/patient/GExCustDat.h"
#include "platform/Variant.h"

#include <QByteArray>
#include <QDate>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <vector>

class TGExFieldError : public Exception {
public:
    using Exception::Exception;
};

class TGExFieldDef : public TGExCollectionItem {
    Q_OBJECT
public:
    enum TGExFieldType {
        gftBoolean,
        gftCurrency,
        gftDateTime,
        gftFloat,
        gftInteger,
        gftString,
        gftStream
    };
    Q_ENUM(TGExFieldType)

private:
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString UnitName READ UnitName WRITE setUnitName)
    Q_PROPERTY(TGExFieldType FieldType READ FieldType WRITE setFieldType)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE setDisplayFormat)
    Q_PROPERTY(double DisplayFactor READ DisplayFactor WRITE setDisplayFactor)

public:
    Q_INVOKABLE explicit TGExFieldDef(QObject* owner = nullptr) : TGExCollectionItem(owner) {}

    QString Name() const { return name_; }
    void setName(const QString& n);
    QString Title() const { return title_; }
    void setTitle(const QString& t) { title_ = t; }
    QString UnitName() const { return unit_; }
    void setUnitName(const QString& u) { unit_ = u; }
    TGExFieldType FieldType() const { return type_; }
    void setFieldType(TGExFieldType t);
    QString DisplayFormat() const { return format_; }
    void setDisplayFormat(const QString& f) { format_ = f; }
    double DisplayFactor() const { return factor_; }
    void setDisplayFactor(double f) { factor_ = f; }
    QString DisplayName() const { return title_.isEmpty() ? name_ : title_; }

signals:
    // The name or type changed: the records rebuild their values.
    void layoutChanged();

private:
    QString name_, title_, unit_, format_;
    TGExFieldType type_ = gftBoolean;
    double factor_ = 0;
};

using TGExFieldType = TGExFieldDef::TGExFieldType;

// The user field definitions of the patient or of the visits; a page definition stores them
// as the list of each field's name, type and display format.
class TGExFieldDefs : public TGExCollection {
    Q_OBJECT
public:
    explicit TGExFieldDefs(QObject* owner = nullptr) : TGExCollection(owner) {}

    // A new definition is named "Field" and its index.
    TGExFieldDef* Add(const QString& name = QString(),
                      TGExFieldType type = TGExFieldDef::gftBoolean);
    void Delete(int index);
    void Clear();
    int Count() const { return int(defs_.size()); }
    TGExFieldDef* Item(int index) const { return defs_.at(index); }
    int IndexOf(const QString& name) const; // case ignored; -1 when none
    // An integer key is the index, a string the name; nullptr when none.
    TGExFieldDef* Find(const qv::Variant& key) const;
    // Replaces the definitions with copies of other's.
    void Assign(const TGExFieldDefs& other);

    int ItemCount() const override { return Count(); }
    TGExCollectionItem* ItemAt(int index) const override { return Item(index); }
    TGExCollectionItem* AddItem() override { return Add(); }
    void ClearItems() override { Clear(); }
    // The records are rebuilt once, at the end.
    void BeginUpdate() override { ++updating_; }
    void EndUpdate() override;

signals:
    void layoutChanged();

private:
    void changed();

    QList<TGExFieldDef*> defs_;
    int updating_ = 0;
    bool pending_ = false;
};

// One value of a patient or visit record.
class TGExCustomField {
public:
    TGExCustomField(const QString& name, TGExFieldType type) : name_(name), type_(type) {}
    virtual ~TGExCustomField() = default;

    virtual QString Name() const { return name_; }
    virtual TGExFieldType FieldType() const { return type_; }
    virtual const TGExFieldDef* Def() const { return nullptr; }

    bool IsNull() const { return value_.isNull() || value_.isEmpty(); }
    void Clear() { value_ = qv::Variant::null(); }

    bool AsBoolean() const;
    double AsCurrency() const;
    double AsDateTime() const; // days since 1899-12-30
    double AsFloat() const;
    int AsInteger() const;
    QString AsString() const;
    QByteArray& AsStream();
    qv::Variant Value() const;

    void setAsBoolean(bool v);
    void setAsCurrency(double v);
    void setAsDateTime(double days);
    void setAsFloat(double v);
    void setAsInteger(int v);
    void setAsString(const QString& v);
    void setValue(const qv::Variant& v);

    // The field's own display format; the definition's applies when empty.
    QString DisplayFormat() const { return format_; }
    void setDisplayFormat(const QString& f) { format_ = f; }

    // "Vrai"/"Faux" for a French user, else "True"/"False".
    static QString booleanText(bool value);

private:
    [[noreturn]] void notAvailable() const;
    void store(const qv::Variant& v);
    double factored(double v) const;

    QString name_;
    TGExFieldType type_;
    qv::Variant value_ = qv::Variant::null();
    QByteArray stream_;
    QString format_;
};

// A user field: name and type come from its definition.
class TGExField : public TGExCustomField {
public:
    explicit TGExField(const TGExFieldDef* def)
        : TGExCustomField(def->Name(), def->FieldType()), def_(def) {}
    QString Name() const override { return def_->Name(); }
    TGExFieldType FieldType() const override { return def_->FieldType(); }
    const TGExFieldDef* Def() const override { return def_; }

private:
    const TGExFieldDef* def_;
};

using TGExFixedField = TGExCustomField;

// Built-in fields in their fixed order, then one value per user field.
class TGExRecord {
public:
    virtual ~TGExRecord() = default;

    int FixedCount() const { return int(fixed_.size()); }
    int UserCount() const { return int(user_.size()); }
    TGExCustomField* FixedField(int i) const { return fixed_.at(i).get(); }
    TGExCustomField* UserField(int i) const { return user_.at(i).get(); }

    // i >= 0 user field i, -k built-in field k-1, a string the user field of that name, else
    // the built-in one (case ignored); nullptr when none.
    TGExCustomField* Field(const qv::Variant& key) const;
    // Throws "Field <key> does not exist." when none.
    TGExCustomField* FieldByKey(const qv::Variant& key) const;
    TGExCustomField* Fixed(const QString& name) const;

    // Keeps the values of fields whose names stay.
    void RebuildUserFields(const TGExFieldDefs* defs);
    void ClearUserFields();

protected:
    void addFixed(const QString& name, TGExFieldType type);

private:
    std::vector<std::unique_ptr<TGExCustomField>> fixed_;
    std::vector<std::unique_ptr<TGExCustomField>> user_;
};

class TGExPatientData : public TGExRecord {
public:
    TGExPatientData();
    // Empty texts, zero birth date and numbers, both parents' SDS blank, user fields null.
    void Clear();

    QDate BirthDate() const;
    bool IsMale() const;
    QString Text(const QString& name) const { return Fixed(name)->AsString(); }
};

class TGExVisitData : public TGExRecord {
public:
    TGExVisitData();

    QDate DateVisit() const;
    QString PointLegend() const { return Fixed("PointLegend")->AsString(); }
    double CA() const { return Fixed("CA")->AsFloat(); }
    double BA() const { return Fixed("BA")->AsFloat(); }
    int BAType() const { return Fixed("BAType")->AsInteger(); }
    QString BATypeName() const { return Fixed("BATypeName")->AsString(); }
    bool Puberty() const { return Fixed("Puberty")->AsBoolean(); }
};

class TGExVisitList {
public:
    int Count() const { return int(visits_.size()); }
    TGExVisitData* Item(int i) const { return visits_.at(i).get(); }
    TGExVisitData* AddVisit(const TGExFieldDefs* userFields);
    void Clear() { visits_.clear(); }

private:
    std::vector<std::unique_ptr<TGExVisitData>> visits_;
};

using TReadPatientDataEvent = std::function<void(QObject* sender, TGExPatientData* patient)>;
using TNotifyEvent = std::function<void(QObject* sender)>;
using TBeforeReadPatientEvent =
    std::function<void(QObject* sender, TGExPatientData* patient, bool& doDefault)>;
using TBeforeReadVisitsEvent = std::function<void(QObject* sender, bool& doDefault)>;
using TGExDataListener = std::function<void(TGExCustomData* data)>;

class TGExData : public TGExCustomData {
    Q_OBJECT
    Q_PROPERTY(TGExFieldDefs* PatientUserFields READ PatientUserFields WRITE setPatientUserFields)
    Q_PROPERTY(TGExFieldDefs* VisitUserFields READ VisitUserFields WRITE setVisitUserFields)
public:
    Q_INVOKABLE explicit TGExData(QObject* owner = nullptr);
    ~TGExData() override;

    TGExFieldDefs* PatientUserFields() const { return patientFields_; }
    TGExFieldDefs* VisitUserFields() const { return visitFields_; }
    void setPatientUserFields(TGExFieldDefs* defs) { patientFields_->Assign(*defs); }
    void setVisitUserFields(TGExFieldDefs* defs) { visitFields_->Assign(*defs); }
    TGExPatientData& Patient() { return patient_; }
    const TGExPatientData& Patient() const { return patient_; }
    TGExVisitList& Visits() { return visits_; }
    const TGExVisitList& Visits() const { return visits_; }
    TGExVisitData* AddVisit() { return visits_.AddVisit(visitFields_); }

    // Clears the visits, reads patient and visits through the hooks and notifies listeners.
    void Load(const QVariant& source = QVariant());
    virtual bool AcceptSource(const QVariant&) const { return true; }
    QVariant Source() const { return source_; }
    // Empties patient and visits without notifying anyone.
    void Clear();

    // One registration per receiver; it ends with the receiver.
    void AddListener(QObject* receiver, TGExDataListener method);
    void RemoveListener(QObject* receiver);

    void Loaded() override;

    QStringList eventNames() const override { return {"OnReadPatientData", "OnReadVisitData"}; }
    TReadPatientDataEvent OnReadPatientData;
    TNotifyEvent OnReadVisitData;
    TBeforeReadPatientEvent OnBeforeReadPatientData;
    TReadPatientDataEvent OnAfterReadPatientData;
    TBeforeReadVisitsEvent OnBeforeReadVisitData;
    TNotifyEvent OnAfterReadVisitData;

protected:
    bool assignEvent(const QString& event, const std::any& handler) override;

private:
    void checkOwner() const;

    TGExFieldDefs* patientFields_;
    TGExFieldDefs* visitFields_;
    TGExPatientData patient_;
    TGExVisitList visits_;
    QVariant source_;
    struct Listener {
        QPointer<QObject> receiver;
        TGExDataListener method;
    };
    std::vector<Listener> listeners_;
};

#pragma once
// Automation objects over the chart's data: the patient, one visit, the visit list and the
// field definitions. Each is a view that owns nothing of the engine's data; a view whose data
// has gone fails its operations instead of touching freed memory.
#include "growthchart/app/XBase.h"
#include "growthchart/app/YFieldDefs.h"

#include <QPointer>

class ITXDataFieldDef : public virtual qv::IDispatch {
public:
    static constexpr const char* IID = "{22F7476C-1997-4CDB-966F-C9732CF66D65}";
    virtual qv::Status GetTitle(QString& value) = 0;
    virtual qv::Status SetTitle(const QString& value) = 0;
    virtual qv::Status GetDisplayFormat(QString& value) = 0;
    virtual qv::Status SetDisplayFormat(const QString& value) = 0;
    virtual qv::Status GetDisplayFactor(double& value) = 0;
    virtual qv::Status SetDisplayFactor(double value) = 0;
    virtual qv::Status GetUnitName(QString& value) = 0;
    virtual qv::Status SetUnitName(const QString& value) = 0;
};

class ITXDataFieldDefList : public virtual ITXObjectList {
public:
    static constexpr const char* IID = "{E322C83D-B15B-4D0E-A272-DCEA9F56FED8}";
    // By name or index: the user definitions, then the built-in ones.
    virtual qv::Status Item(const qv::Variant& key, qv::ComPtr<ITXDataFieldDef>& def) = 0;
};

class ITXPatientData : public virtual qv::IDispatch {
public:
    static constexpr const char* IID = "{5E21F292-27C5-11D3-8463-00C058080449}";
    virtual qv::Status GetValue(const qv::Variant& key, qv::Variant& value) = 0;
    virtual qv::Status SetValue(const qv::Variant& key, const qv::Variant& value) = 0;
    virtual qv::Status FieldDefs(qv::ComPtr<ITXDataFieldDefList>& defs) = 0;
};

class ITXVisitData : public virtual ITXObject {
public:
    static constexpr const char* IID = "{6F07D180-2B14-11D3-8463-00C058080449}";
    // A visit without such a field gives null, and setting it does nothing.
    virtual qv::Status GetValue(const qv::Variant& key, qv::Variant& value) = 0;
    virtual qv::Status SetValue(const qv::Variant& key, const qv::Variant& value) = 0;
};

class ITXVisitDataList : public virtual ITXObjectList {
public:
    static constexpr const char* IID = "{6F07D184-2B14-11D3-8463-00C058080449}";
    virtual qv::Status Item(int index, qv::ComPtr<ITXVisitData>& visit) = 0;
    // Appends a new empty visit to the data.
    virtual qv::Status Add(qv::ComPtr<ITXVisitData>& visit) = 0;
    virtual qv::Status FieldDefs(qv::ComPtr<ITXDataFieldDefList>& defs) = 0;
};

// The data a view shows; throws when it has been freed.
class TXDataRef {
public:
    explicit TXDataRef(TGExData* data) : data_(data) {}
    TGExData& get() const;

private:
    QPointer<TGExData> data_;
};

class TXDataFieldDef : public TXBase, public virtual ITXDataFieldDef {
public:
    TXDataFieldDef(TGExFieldDef* def, TXBase* owner = nullptr) : TXBase(owner), def_(def) {}
    qv::Status GetTitle(QString& value) override;
    qv::Status SetTitle(const QString& value) override;
    qv::Status GetDisplayFormat(QString& value) override;
    qv::Status SetDisplayFormat(const QString& value) override;
    qv::Status GetDisplayFactor(double& value) override;
    qv::Status SetDisplayFactor(double value) override;
    qv::Status GetUnitName(QString& value) override;
    qv::Status SetUnitName(const QString& value) override;

private:
    TGExFieldDef& def() const;
    QPointer<TGExFieldDef> def_;
};

class TXDataFieldDefList : public TXCustomObjectList, public virtual ITXDataFieldDefList {
public:
    TXDataFieldDefList(TGExData* data, ymra::FieldOwner fields, TXBase* owner = nullptr)
        : TXCustomObjectList(owner), data_(data), fields_(fields) {}
    qv::Status Item(const qv::Variant& key, qv::ComPtr<ITXDataFieldDef>& def) override;
    // The user definitions.
    int ItemCount() override;
    qv::ComPtr<qv::IDispatch> ItemAt(int index) override;

private:
    TGExFieldDefs& userDefs() const;
    TXDataRef data_;
    ymra::FieldOwner fields_;
};

class TXPatientData : public TXBase, public virtual ITXPatientData {
public:
    explicit TXPatientData(TGExData* data) : data_(data) {}
    qv::Status GetValue(const qv::Variant& key, qv::Variant& value) override;
    qv::Status SetValue(const qv::Variant& key, const qv::Variant& value) override;
    qv::Status FieldDefs(qv::ComPtr<ITXDataFieldDefList>& defs) override;

private:
    TXDataRef data_;
};

class TXVisitData : public TXCustomObject, public virtual ITXVisitData {
public:
    // index is where the visit stood when the view was made; it only speeds up finding it.
    TXVisitData(TGExData* data, TGExVisitData* visit, int index, TXBase* owner = nullptr)
        : TXCustomObject(owner), data_(data), visit_(visit), index_(index) {}
    qv::Status GetValue(const qv::Variant& key, qv::Variant& value) override;
    qv::Status SetValue(const qv::Variant& key, const qv::Variant& value) override;

    // The visit, while it is still in the data; throws otherwise.
    TGExVisitData& visit();

private:
    TXDataRef data_;
    TGExVisitData* visit_;
    int index_;
};

class TXVisitDataList : public TXCustomObjectList, public virtual ITXVisitDataList {
public:
    explicit TXVisitDataList(TGExData* data, TXBase* owner = nullptr)
        : TXCustomObjectList(owner), data_(data) {}
    qv::Status Item(int index, qv::ComPtr<ITXVisitData>& visit) override;
    qv::Status Add(qv::ComPtr<ITXVisitData>& visit) override;
    qv::Status FieldDefs(qv::ComPtr<ITXDataFieldDefList>& defs) override;
    int ItemCount() override;
    qv::ComPtr<qv::IDispatch> ItemAt(int index) override;

private:
    TXDataRef data_;
};

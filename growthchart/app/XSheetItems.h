#pragma once
// The sheet object over a chart form and the item objects of its lists: charts, tools,
// references and generic items. A form shows its items only when it implements
// IItemEnumerators; other forms give three empty lists.
#include "growthchart/app/XBase.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

// Implemented by chart forms whose charts, tools and references automation clients may reach.
class IItemEnumerators {
public:
    static constexpr const char* IID = "{88569929-55E4-447E-B716-A35FAB81D683}";
    virtual ~IItemEnumerators() = default;
    virtual QList<QObject*> Charts() = 0;
    virtual QList<QObject*> Tools() = 0;
    virtual QList<QObject*> ChartReferences(int chart) = 0;
    virtual QList<QObject*> ChartItems(int chart) = 0;
    virtual QList<QObject*> ItemItems(QObject* item) = 0;
};

class TXGraphSheet;

// An item over one object of the form; its name is the object's name.
class TXItem : public TXCustomObject {
public:
    TXItem(QObject* object, TXBase* owner)
        : TXCustomObject(owner, object->objectName()), object_(object) {}

protected:
    // The object, while it exists; throws otherwise.
    QObject& object() const;
    // The sheet above this item's list; throws when an owner on the way has gone.
    TXGraphSheet& sheet() const;
    // Members read and written as the object's properties of the same names.
    qv::DispatchVariant ReadMember(int index) override;
    void WriteMember(int index, const qv::DispatchVariant& value) override;

private:
    QPointer<QObject> object_;
};

// A list of items made on demand from the objects a source gives.
class TXItemList : public TXCustomObjectList {
public:
    using Source = std::function<QList<QObject*>()>;
    using Factory = std::function<TXBase*(QObject* object, int index, TXBase* owner)>;
    TXItemList(Source source, Factory factory, TXBase* owner);
    int ItemCount() override;
    qv::ComPtr<qv::IDispatch> ItemAt(int index) override;

private:
    const QList<QPointer<QObject>>& objects();
    Source source_;
    Factory factory_;
    bool read_ = false;
    QList<QPointer<QObject>> objects_;
};

class ITXReferenceItem : public virtual ITXObject {
public:
    static constexpr const char* IID = "{33AD8868-AC5B-4F95-ACBB-8C0EC9D5E881}";
};

class ITXReferenceList : public virtual ITXObjectList {
public:
    static constexpr const char* IID = "{63AD3CC2-450F-11D3-8463-00C058080449}";
};

class ITXChartItem : public virtual ITXObject {
public:
    static constexpr const char* IID = "{4BF3D455-4540-44D1-8315-E85C3709066D}";
    virtual qv::Status References(qv::ComPtr<ITXObjectList>& list) = 0;
    virtual qv::Status Items(qv::ComPtr<ITXObjectList>& list) = 0;
};

class ITXChartList : public virtual ITXObjectList {
public:
    static constexpr const char* IID = "{8D854EB9-EE6C-480D-8677-3A588AE35D7C}";
};

class ITXToolItem : public virtual ITXObject {
public:
    static constexpr const char* IID = "{E6E71BA6-7A3D-4DB1-8791-00A034ED0752}";
};

class ITXToolList : public virtual ITXObjectList {
public:
    static constexpr const char* IID = "{CD3390BA-AC09-41A7-AB99-FBA66CD110FE}";
};

class ITXGraphSheet : public virtual qv::IDispatch {
public:
    static constexpr const char* IID = "{C1E97E15-9DC1-4D37-8FFC-8604DE6C4856}";
    virtual qv::Status Charts(qv::ComPtr<ITXObjectList>& list) = 0;
    virtual qv::Status Items(qv::ComPtr<ITXObjectList>& list) = 0;
    virtual qv::Status Tools(qv::ComPtr<ITXObjectList>& list) = 0;
};

// The list as one of the typed list interfaces.
template <class IList> class TXItemListOf : public TXItemList, public virtual IList {
public:
    using TXItemList::TXItemList;
};

class TXReferenceItem : public TXItem, public virtual ITXReferenceItem {
public:
    using TXItem::TXItem;
};

class TXToolItem : public TXItem, public virtual ITXToolItem {
public:
    using TXItem::TXItem;

protected:
    QStringList MemberNames() const override { return {"Active"}; }
};

class TXChartItem : public TXItem, public virtual ITXChartItem {
public:
    TXChartItem(QObject* object, int index, TXBase* owner) : TXItem(object, owner), index_(index) {}
    qv::Status References(qv::ComPtr<ITXObjectList>& list) override;
    qv::Status Items(qv::ComPtr<ITXObjectList>& list) override;

protected:
    QStringList MemberNames() const override;
    // The reference members read as reference items and are written from one.
    qv::DispatchVariant ReadMember(int index) override;
    void WriteMember(int index, const qv::DispatchVariant& value) override;

private:
    TXItemList* referenceList();
    int index_;
    qv::ComPtr<TXItemList> references_;
};

class TXGraphSheet : public TXBase, public virtual ITXGraphSheet {
public:
    explicit TXGraphSheet(QObject* form);
    qv::Status Charts(qv::ComPtr<ITXObjectList>& list) override;
    qv::Status Items(qv::ComPtr<ITXObjectList>& list) override;
    qv::Status Tools(qv::ComPtr<ITXObjectList>& list) override;

    // The form's enumerators; nullptr for a form without them; throws once such a form went.
    IItemEnumerators* enumerators() const;

private:
    qv::ComPtr<ITXObjectList> list(qv::ComPtr<TXItemList>& kept, TXItemList::Source source,
                                   TXItemList::Factory factory);
    QPointer<QObject> form_;
    IItemEnumerators* enumerators_;
    qv::ComPtr<TXItemList> charts_, items_, tools_;
};

#pragma once
// The base of the growth chart's automation objects: reference counting, the owner link, late
// binding by member name for custom objects, and object lists with their enumerator.
#include "platform/Dispatch.h"

#include <QString>
#include <atomic>
#include <vector>

// Raised by an operation that needs an owner that has been destroyed.
inline constexpr const char* ownerGoneMessage = "Referenced owner object is not available any more";

// Runs an operation of an automation interface: every failure becomes a failed status.
#define TX_TRY(...) return qv::captureStatus([&] { __VA_ARGS__; })

class TXBase : public virtual qv::IDispatch {
public:
    TXBase(const TXBase&) = delete;
    TXBase& operator=(const TXBase&) = delete;

    unsigned long AddRef() override;
    unsigned long Release() override;
    qv::Status GetIDsOfNames(const QString& name, qv::DispId& id) override;
    qv::Status Invoke(qv::DispId id, qv::DispatchKind kind,
                      const std::vector<qv::DispatchVariant>& args,
                      qv::DispatchVariant& result) override;

    // The owner given at creation; throws when it has gone since.
    TXBase* Owner() const;
    bool HasOwner() const { return owner_ != nullptr; }

protected:
    explicit TXBase(TXBase* owner = nullptr);
    // Owned objects are cut loose; the owner forgets this object.
    ~TXBase() override;

private:
    std::atomic<unsigned long> refs_{0};
    TXBase* owner_ = nullptr;
    bool hadOwner_ = false;
    std::vector<TXBase*> owned_;
};

// The generic object: a name and members that late binding reaches by name.
class ITXObject : public virtual qv::IDispatch {
public:
    static constexpr const char* IID = "{84307228-DB14-420C-AFA6-63ED7FC3A8B3}";
    virtual qv::Status Name(QString& name) = 0;
    // The generic member accessors, by member name or index.
    virtual qv::Status GetMember(const qv::Variant& key, qv::DispatchVariant& value) = 0;
    virtual qv::Status SetMember(const qv::Variant& key, const qv::DispatchVariant& value) = 0;
};

class TXCustomObject : public TXBase, public virtual ITXObject {
public:
    qv::Status Name(QString& name) override;
    qv::Status GetMember(const qv::Variant& key, qv::DispatchVariant& value) override;
    qv::Status SetMember(const qv::Variant& key, const qv::DispatchVariant& value) override;
    // A known member answers -(index + 1).
    qv::Status GetIDsOfNames(const QString& name, qv::DispId& id) override;
    qv::Status Invoke(qv::DispId id, qv::DispatchKind kind,
                      const std::vector<qv::DispatchVariant>& args,
                      qv::DispatchVariant& result) override;

    QString ObjectName() const { return name_; }

protected:
    explicit TXCustomObject(TXBase* owner = nullptr, const QString& name = QString())
        : TXBase(owner), name_(name) {}
    // The member table: names in index order; none by default.
    virtual QStringList MemberNames() const { return {}; }
    virtual qv::DispatchVariant ReadMember(int index);
    virtual void WriteMember(int index, const qv::DispatchVariant& value);

private:
    int memberIndex(const qv::Variant& key) const;

    QString name_;
};

// The generic object list.
class ITXObjectList : public virtual qv::IDispatch {
public:
    static constexpr const char* IID = "{674853D8-2BB7-48AA-9670-3D43F9FA9763}";
    virtual qv::Status Count(int& count) = 0;
    // An item by index or name, as an object variant.
    virtual qv::Status Items(const qv::Variant& key, qv::DispatchVariant& item) = 0;
    virtual qv::Status NewEnum(qv::ComPtr<qv::IEnumVariant>& enumerator) = 0;
};

class TXCustomObjectList : public TXBase, public virtual ITXObjectList {
public:
    qv::Status Count(int& count) override;
    qv::Status Items(const qv::Variant& key, qv::DispatchVariant& item) override;
    qv::Status NewEnum(qv::ComPtr<qv::IEnumVariant>& enumerator) override;

    virtual int ItemCount() = 0;
    // A new object over item index (0 <= index < ItemCount()).
    virtual qv::ComPtr<qv::IDispatch> ItemAt(int index) = 0;

    // By index or by name (case ignored); throws "Could not get required object".
    qv::ComPtr<qv::IDispatch> GetItem(const qv::Variant& key);
    // The same, as interface I; an item without it throws "... for the specified interface".
    template <class I> qv::ComPtr<I> GetItemIntf(const qv::Variant& key) {
        qv::ComPtr<qv::IDispatch> item = GetItem(key);
        I* typed = dynamic_cast<I*>(item.get());
        if (!typed)
            throw qv::AutomationError("Could not get required object for the specified interface");
        return qv::ComPtr<I>(typed);
    }

protected:
    using TXBase::TXBase;
};

// Walks a list from a position; clones keep their own position.
class TXEnumVariant : public qv::IEnumVariant {
public:
    TXEnumVariant(qv::ComPtr<TXCustomObjectList> list, int position = 0)
        : list_(std::move(list)), position_(position) {}

    unsigned long AddRef() override { return ++refs_; }
    unsigned long Release() override;
    qv::Status Next(int count, std::vector<qv::DispatchVariant>& items, bool& all) override;
    qv::Status Skip(int count) override;
    qv::Status Reset() override;
    qv::Status Clone(qv::ComPtr<qv::IEnumVariant>& copy) override;

private:
    ~TXEnumVariant() override = default;

    std::atomic<unsigned long> refs_{0};
    qv::ComPtr<TXCustomObjectList> list_;
    int position_;
};

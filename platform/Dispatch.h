#pragma once
// Automation objects as C++ interfaces: reference counting, late binding by member name, values
// that may hold an object, and enumerators. Operations return a Status instead of throwing.
// Interfaces carry their GUIDs as constants so that a Windows build can expose them.
#include "platform/Status.h"
#include "platform/Variant.h"

#include <QString>
#include <utility>
#include <vector>

namespace qv {

// Holds a counted reference: AddRef on copy, Release when let go.
template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(T* object) : object_(object) {
        if (object_)
            object_->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.object_) {}
    ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U> ComPtr(const ComPtr<U>& other) : ComPtr(other.get()) {}
    ~ComPtr() { reset(); }
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    void reset() {
        if (T* object = std::exchange(object_, nullptr))
            object->Release();
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const ComPtr& other) const { return object_ == other.object_; }

private:
    T* object_ = nullptr;
};

// The kinds of Invoke.
enum class DispatchKind { Method, PropertyGet, PropertyPut, PropertyPutRef };
using DispId = int;

// The common error texts of late binding.
Status unknownNameStatus();
Status memberNotFoundStatus();
Status badParamCountStatus();

class IDispatch;

// A value passed through automation: a plain variant or an object.
class DispatchVariant {
public:
    DispatchVariant() = default;
    DispatchVariant(const Variant& value) : value_(value) {}
    DispatchVariant(ComPtr<IDispatch> object) : object_(std::move(object)) {}

    bool isObject() const { return bool(object_); }
    const Variant& value() const { return value_; }
    IDispatch* object() const { return object_.get(); }

private:
    Variant value_;
    ComPtr<IDispatch> object_;
};

class IDispatch {
public:
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;
    // Maps a member name to its dispatch id.
    virtual Status GetIDsOfNames(const QString& name, DispId& id) = 0;
    virtual Status Invoke(DispId id, DispatchKind kind, const std::vector<DispatchVariant>& args,
                          DispatchVariant& result) = 0;

protected:
    virtual ~IDispatch() = default;
};

// The variant enumerator: items from a position that Next advances.
class IEnumVariant {
public:
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;
    // Appends up to count items from the position and advances it; all is false when fewer
    // than count were left.
    virtual Status Next(int count, std::vector<DispatchVariant>& items, bool& all) = 0;
    // Advances by count when the position stays below the item count.
    virtual Status Skip(int count) = 0;
    virtual Status Reset() = 0;
    virtual Status Clone(ComPtr<IEnumVariant>& copy) = 0;

protected:
    virtual ~IEnumVariant() = default;
};

} // namespace qv

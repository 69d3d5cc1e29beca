/*
 * Gives the automation objects their shared behaviour: a reference count, a two-way owner link
 * that is cut when either side is destroyed, and late binding through a table of member names. A
 * custom object maps each name to a negative dispatch id and serves it through ReadMember and
 * WriteMember. Lists find an item by name or numeric index, and their enumerators walk ItemAt from
 * a position of their own.
 */
#include "growthchart/app/XBase.h"

#include <algorithm>

using qv::DispatchVariant;
using qv::Status;
using qv::Variant;

// hadOwner_ lets Owner tell an owner that was destroyed apart from one that was never given.
TXBase::TXBase(TXBase* owner) : owner_(owner), hadOwner_(owner != nullptr) {
    if (owner_)
        owner_->owned_.push_back(this);
}

TXBase::~TXBase() {
    // After this, each owned object's Owner() throws.
    for (TXBase* object : owned_)
        object->owner_ = nullptr;
    if (owner_)
        std::erase(owner_->owned_, this);
}

unsigned long TXBase::AddRef() {
    return ++refs_;
}

unsigned long TXBase::Release() {
    // refs_ starts at 0: the first AddRef makes it 1, and the Release that brings it back to 0
    // deletes the object.
    const unsigned long left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

Status TXBase::GetIDsOfNames(const QString&, qv::DispId&) {
    // The type library is not registered: names resolve only where an object answers them.
    return qv::unknownNameStatus();
}

Status TXBase::Invoke(qv::DispId, qv::DispatchKind, const std::vector<DispatchVariant>&,
                      DispatchVariant&) {
    return qv::memberNotFoundStatus();
}

TXBase* TXBase::Owner() const {
    if (hadOwner_ && !owner_)
        throw qv::AutomationError(ownerGoneMessage);
    return owner_;
}

Status TXCustomObject::Name(QString& name) {
    name = name_;
    return Status::ok();
}

int TXCustomObject::memberIndex(const Variant& key) const {
    const QStringList names = MemberNames();
    // An integer key must lie in 0..size-1. With 3 names, key 3 or -1 gives -1.
    if (key.type() == Variant::Type::Integer)
        return key.toInt() >= 0 && key.toInt() < names.size() ? key.toInt() : -1;
    if (key.type() != Variant::Type::String)
        return -1;
    // A name is matched case-insensitively, and the first match wins. Keys that are neither
    // integer nor string give -1.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(key.toString(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

DispatchVariant TXCustomObject::ReadMember(int) {
    return {};
}

void TXCustomObject::WriteMember(int, const DispatchVariant&) {}

Status TXCustomObject::GetMember(const Variant& key, DispatchVariant& value) {
    TX_TRY({
        const int index = memberIndex(key);
        value = index >= 0 ? ReadMember(index) : DispatchVariant();
    });
}

Status TXCustomObject::SetMember(const Variant& key, const DispatchVariant& value) {
    TX_TRY({
        const int index = memberIndex(key);
        if (index >= 0)
            WriteMember(index, value);
    });
}

Status TXCustomObject::GetIDsOfNames(const QString& name, qv::DispId& id) {
    const int index = memberIndex(Variant(name));
    if (index < 0)
        return qv::unknownNameStatus();
    // The id is the bitwise complement of the index: index 0 gives -1 and index 2 gives -3.
    // Non-negative ids are never handed out.
    id = ~index;
    return Status::ok();
}

Status TXCustomObject::Invoke(qv::DispId id, qv::DispatchKind kind,
                              const std::vector<DispatchVariant>& args, DispatchVariant& result) {
    // Rejects any non-negative id and any id whose index lies beyond the member table.
    if (id >= 0 || ~id >= MemberNames().size())
        return qv::memberNotFoundStatus();
    const int index = ~id;
    switch (kind) {
    case qv::DispatchKind::Method:
    case qv::DispatchKind::PropertyGet:
        if (!args.empty())
            return qv::badParamCountStatus();
        // TX_TRY returns, so a get never falls through into the put case.
        TX_TRY(result = ReadMember(index));
    case qv::DispatchKind::PropertyPut:
    case qv::DispatchKind::PropertyPutRef:
        // A put takes exactly one argument.
        if (args.size() != 1)
            return qv::badParamCountStatus();
        TX_TRY(WriteMember(index, args.front()));
    }
    // Reached only by dispatch kinds that are not listed.
    return qv::memberNotFoundStatus();
}

Status TXCustomObjectList::Count(int& count) {
    TX_TRY(count = ItemCount());
}

Status TXCustomObjectList::Items(const Variant& key, DispatchVariant& item) {
    TX_TRY(item = DispatchVariant(GetItem(key)));
}

Status TXCustomObjectList::NewEnum(qv::ComPtr<qv::IEnumVariant>& enumerator) {
    TX_TRY(enumerator = qv::ComPtr<qv::IEnumVariant>(
               new TXEnumVariant(qv::ComPtr<TXCustomObjectList>(this))));
}

qv::ComPtr<qv::IDispatch> TXCustomObjectList::GetItem(const Variant& key) {
    const int count = ItemCount();
    if (key.type() == Variant::Type::String) {
        for (int i = 0; i < count; ++i) {
            qv::ComPtr<qv::IDispatch> item = ItemAt(i);
            QString name;
            auto* object = dynamic_cast<ITXObject*>(item.get());
            // Items that are not ITXObject, or whose Name call fails, are skipped.
            if (object && object->Name(name) &&
                name.compare(key.toString(), Qt::CaseInsensitive) == 0)
                return item;
        }
    } else if (key.type() == Variant::Type::Integer || key.type() == Variant::Type::Float) {
        // Fractional indices are truncated: 1.7 selects item 1. Negative indices, indices at or
        // past the count, and null items throw.
        const double index = key.toDouble();
        if (index >= 0 && index < count)
            if (qv::ComPtr<qv::IDispatch> item = ItemAt(int(index)))
                return item;
    }
    throw qv::AutomationError("Could not get required object");
}

unsigned long TXEnumVariant::Release() {
    const unsigned long left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

Status TXEnumVariant::Next(int count, std::vector<DispatchVariant>& items, bool& all) {
    TX_TRY({
        const int total = list_->ItemCount();
        int fetched = 0;
        for (; fetched < count && position_ < total; ++fetched)
            items.emplace_back(list_->ItemAt(position_++));
        all = fetched == count;
    });
}

Status TXEnumVariant::Skip(int count) {
    TX_TRY({
        if (count >= 0 && qint64(position_) + count < list_->ItemCount())
            position_ += count;
    });
}

Status TXEnumVariant::Reset() {
    position_ = 0;
    return Status::ok();
}

Status TXEnumVariant::Clone(qv::ComPtr<qv::IEnumVariant>& copy) {
    // The clone shares the list but copies the position, so each one advances on its own.
    TX_TRY(copy = qv::ComPtr<qv::IEnumVariant>(new TXEnumVariant(list_, position_)));
}

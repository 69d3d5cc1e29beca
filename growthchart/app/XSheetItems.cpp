/*
 * Implements the sheet object over a chart form and the item objects listed under it. The sheet
 * casts the form to IItemEnumerators once, and caches its chart, item and tool lists so that
 * repeated calls return the same list. A TXItemList calls its source on first use only, keeps
 * QPointers to the objects, and builds a new item through its factory on each ItemAt. Items map
 * member indexes to the QObject properties named in MemberNames, converting values between
 * QVariant and Variant. Chart items turn their reference-name properties into reference items
 * found by name in their own reference list.
 */
#include "growthchart/app/XSheetItems.h"

#include <QVariant>

using qv::ComPtr;
using qv::DispatchVariant;
using qv::Status;
using qv::Variant;

namespace {

// Bool, Int, Double and Float keep their kind. Any other valid value becomes its string form (a
// qlonglong 5 gives "5"), and an invalid QVariant gives an empty Variant.
Variant fromQVariant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    default:
        return value.isValid() ? Variant(value.toString()) : Variant();
    }
}

// Empty and Null both map to an invalid QVariant, and every unlisted kind is written as a string.
QVariant toQVariant(const Variant& value) {
    switch (value.type()) {
    case Variant::Type::Boolean:
        return value.toBool();
    case Variant::Type::Integer:
        return value.toInt();
    case Variant::Type::Float:
        return value.toDouble();
    case Variant::Type::Empty:
    case Variant::Type::Null:
        return {};
    default:
        return value.toString();
    }
}

// These values match positions 0 and 1 of TXChartItem::MemberNames, MainReferenceName and
// ShadowReferenceName.
enum ChartMember { MainReference, ShadowReference };

} // namespace

QObject& TXItem::object() const {
    if (!object_)
        throw qv::AutomationError("Referenced item is not available any more");
    return *object_;
}

// Works when this item's list is owned directly by the sheet. For lists owned by a chart item, the
// cast yields null and this throws.
TXGraphSheet& TXItem::sheet() const {
    TXBase* list = Owner();
    auto* sheet = list ? dynamic_cast<TXGraphSheet*>(list->Owner()) : nullptr;
    if (!sheet)
        throw qv::AutomationError(ownerGoneMessage);
    return *sheet;
}

DispatchVariant TXItem::ReadMember(int index) {
    return fromQVariant(object().property(MemberNames().at(index).toLatin1().constData()));
}

void TXItem::WriteMember(int index, const DispatchVariant& value) {
    object().setProperty(MemberNames().at(index).toLatin1().constData(), toQVariant(value.value()));
}

TXItemList::TXItemList(Source source, Factory factory, TXBase* owner)
    : TXCustomObjectList(owner), source_(std::move(source)), factory_(std::move(factory)) {}

// The source is read once, so later changes in the form are not seen. Destroyed objects leave null
// entries and the count does not change.
const QList<QPointer<QObject>>& TXItemList::objects() {
    if (!read_) {
        for (QObject* object : source_())
            objects_.append(object);
        read_ = true;
    }
    return objects_;
}

int TXItemList::ItemCount() {
    return int(objects().size());
}

// An entry whose object was destroyed yields an empty pointer rather than an error.
ComPtr<qv::IDispatch> TXItemList::ItemAt(int index) {
    QObject* object = objects().at(index);
    if (!object)
        return {};
    return ComPtr<qv::IDispatch>(factory_(object, index, this));
}

QStringList TXChartItem::MemberNames() const {
    return {"MainReferenceName", "ShadowReferenceName", "Visible", "XField", "YField"};
}

// The source pointer and the chart index are captured by value, so ChartReferences is called when
// the list is first used.
TXItemList* TXChartItem::referenceList() {
    if (!references_) {
        IItemEnumerators* source = sheet().enumerators();
        const int chart = index_;
        references_ = ComPtr<TXItemList>(new TXItemListOf<ITXReferenceList>(
            [source, chart] { return source ? source->ChartReferences(chart) : QList<QObject*>(); },
            [](QObject* o, int, TXBase* owner) -> TXBase* { return new TXReferenceItem(o, owner); },
            this));
    }
    return references_.get();
}

// The stored property is a name. The matching reference item is found by comparing object names,
// so a name "A" returns the reference item whose object is named "A", and no match returns an
// empty value.
DispatchVariant TXChartItem::ReadMember(int index) {
    if (index != MainReference && index != ShadowReference)
        return TXItem::ReadMember(index);
    const QString name = TXItem::ReadMember(index).value().toString();
    TXItemList* references = referenceList();
    for (int i = 0; i < references->ItemCount(); ++i) {
        ComPtr<qv::IDispatch> item = references->ItemAt(i);
        auto* reference = dynamic_cast<TXReferenceItem*>(item.get());
        if (reference && reference->ObjectName() == name)
            return DispatchVariant(item);
    }
    return {};
}

// Only a reference item is accepted, and its Name is what ends up stored in the property.
void TXChartItem::WriteMember(int index, const DispatchVariant& value) {
    if (index != MainReference && index != ShadowReference) {
        TXItem::WriteMember(index, value);
        return;
    }
    auto* reference = dynamic_cast<ITXReferenceItem*>(value.object());
    if (!reference)
        throw qv::AutomationError("Could not get required object for the specified interface");
    QString name;
    reference->Name(name).throwIfFailed();
    TXItem::WriteMember(index, DispatchVariant(Variant(name)));
}

Status TXChartItem::References(ComPtr<ITXObjectList>& list) {
    TX_TRY(list = ComPtr<ITXObjectList>(referenceList()));
}

// Unlike References, a fresh list is built on every call.
Status TXChartItem::Items(ComPtr<ITXObjectList>& list) {
    TX_TRY({
        IItemEnumerators* source = sheet().enumerators();
        const int chart = index_;
        list = ComPtr<ITXObjectList>(new TXItemListOf<ITXObjectList>(
            [source, chart] { return source ? source->ChartItems(chart) : QList<QObject*>(); },
            [](QObject* o, int, TXBase* owner) -> TXBase* { return new TXItem(o, owner); }, this));
    });
}

TXGraphSheet::TXGraphSheet(QObject* form)
    : form_(form), enumerators_(dynamic_cast<IItemEnumerators*>(form)) {}

// Only a form that had enumerators throws after it is destroyed. A form without them keeps giving
// nullptr.
IItemEnumerators* TXGraphSheet::enumerators() const {
    if (enumerators_ && !form_)
        throw qv::AutomationError("The referenced graph is not available any more");
    return enumerators_;
}

// enumerators() runs even when a list is already cached, so a destroyed form fails here. Without
// enumerators, the source is swapped for an empty one.
ComPtr<ITXObjectList> TXGraphSheet::list(ComPtr<TXItemList>& kept, TXItemList::Source source,
                                         TXItemList::Factory factory) {
    IItemEnumerators* forms = enumerators();
    if (!kept)
        kept = ComPtr<TXItemList>(new TXItemListOf<ITXObjectList>(
            forms ? std::move(source) : [] { return QList<QObject*>(); }, std::move(factory),
            this));
    return ComPtr<ITXObjectList>(kept.get());
}

// The factory passes each chart's position, which its chart item later uses for ChartReferences
// and ChartItems.
Status TXGraphSheet::Charts(ComPtr<ITXObjectList>& result) {
    TX_TRY(result = list(
               charts_, [this] { return enumerators()->Charts(); },
               [](QObject* o, int i, TXBase* owner) -> TXBase* {
                   return new TXChartItem(o, i, owner);
               }));
}

// The sheet-level items are those of chart 0.
Status TXGraphSheet::Items(ComPtr<ITXObjectList>& result) {
    TX_TRY(result = list(
               items_, [this] { return enumerators()->ChartItems(0); },
               [](QObject* o, int, TXBase* owner) -> TXBase* { return new TXItem(o, owner); }));
}

Status TXGraphSheet::Tools(ComPtr<ITXObjectList>& result) {
    TX_TRY(result = list(
               tools_, [this] { return enumerators()->Tools(); },
               [](QObject* o, int, TXBase* owner) -> TXBase* { return new TXToolItem(o, owner); }));
}

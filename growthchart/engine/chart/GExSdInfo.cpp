/*
 * Holds the SD lines of a reference curve and the list that keeps them sorted by SD order. Each
 * setter stores its value and, when the value really changed, calls changed(). changed() reaches
 * the parent TSdInfos, which re-sorts when the order moved, rebuilds its array of orders and fires
 * OnChanged. Between BeginUpdate and the outermost EndUpdate, those notifications are held back
 * and fired once. A line's text tracks its default label (SD order or percentile) only until it is
 * edited to something else.
 */
#include "growthchart/engine/chart/GExSdInfo.h"

#include "growthchart/engine/refs/GExPerc.h"
#include "growthchart/engine/chart/GExVisu.h"
#include "platform/Locale.h"

#include <algorithm>

// --- TSdInfo ---

TSdInfo::TSdInfo(QObject* owner) : TGExCollectionItem(owner), font_(new TGraphFont(this)) {
    // The text starts equal to the default, so later order or percentile changes keep rewriting
    // it.
    text_ = DefaultText();
    // Font edits notify the list like any other setting.
    connect(font_, &TGraphFont::changed, this, [this] { changed(); });
}

TSdInfos* TSdInfo::Collection() const {
    return qobject_cast<TSdInfos*>(parent());
}

void TSdInfo::changed(bool orderChanged) {
    // An item without a TSdInfos parent (not yet appended) notifies nobody.
    if (TSdInfos* list = Collection())
        list->ItemChanged(orderChanged);
}

QString TSdInfo::DefaultText() const {
    const qv::Locale locale = qv::Locale::current();
    if (showPercentile_)
        return locale.format("%2.1f", {SdToPerc(sdOrder_)}) + "%";
    return locale.format("%2.1f", {sdOrder_}) + " SD";
}

void TSdInfo::replaceDefaultText(const QString& oldDefault) {
    // The comparison ignores case. A text of "-2,0 SD" becomes "-3,0 SD" when the order moves to
    // -3, while a custom text such as "Low" stays as it is.
    if (text_.compare(oldDefault, Qt::CaseInsensitive) == 0)
        text_ = DefaultText();
}

void TSdInfo::setSDOrder(TGPointValue order) {
    if (order == sdOrder_)
        return;
    // The old default is taken before the order changes; it is what the current text is compared
    // with.
    const QString oldDefault = DefaultText();
    sdOrder_ = order;
    replaceDefaultText(oldDefault);
    changed(true);
}

TGPointValue TSdInfo::PercentileValue() const {
    return SdToPerc(sdOrder_);
}

void TSdInfo::setPercentileValue(TGPointValue percentile) {
    // Only the SD order is stored; the percentile is converted to it and is not streamed.
    setSDOrder(PercToSd(percentile));
}

void TSdInfo::setShowPercentile(bool on) {
    if (on == showPercentile_)
        return;
    const QString oldDefault = DefaultText();
    showPercentile_ = on;
    replaceDefaultText(oldDefault);
    changed();
}

void TSdInfo::setPenStyle(Qt::PenStyle style) {
    if (style == penStyle_)
        return;
    penStyle_ = style;
    changed();
}

void TSdInfo::setPenWidth(TGPointValue width) {
    if (width == penWidth_)
        return;
    penWidth_ = width;
    changed();
}

void TSdInfo::setPenColor(TColor color) {
    if (color == penColor_)
        return;
    penColor_ = color;
    changed();
}

void TSdInfo::setAlignment(TAlignment alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    changed();
}

void TSdInfo::setPosition(TObjPosition position) {
    if (position == position_)
        return;
    position_ = position;
    changed();
}

void TSdInfo::setMargin(TGPointValue margin) {
    if (margin == margin_)
        return;
    margin_ = margin;
    changed();
}

void TSdInfo::setFont(TGraphFont* font) {
    // The given font's settings are copied into this item's own font. A null font, or this item's
    // own font, is ignored; the change notice arrives through the font's changed signal.
    if (font && font != font_)
        font_->Assign(*font);
}

void TSdInfo::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    changed();
}

bool TSdInfo::TransparentText() const {
    return font_->BackGroundColor() == clNone;
}

void TSdInfo::setTransparentText(bool on) {
    if (on) {
        font_->setBackGroundColor(clNone);
        return;
    }
    // The label takes the colour of what lies under it.
    TColor background = clNone;
    TSdInfos* list = Collection();
    QObject* reference = list ? list->OwnerComponent() : nullptr;
    for (QObject* o = reference ? reference->parent() : nullptr; o; o = o->parent())
        if (auto* visual = qobject_cast<TGExGenericVisualObject*>(o);
            visual && visual->BackGroundColor() != clNone) {
            background = visual->BackGroundColor();
            break;
        }
    font_->setBackGroundColor(background);
}

bool TSdInfo::StoresProperty(const QMetaProperty& prop, bool differsFromDefault) const {
    // Text is streamed only when it is not the default label, compared case-insensitively; every
    // other property follows the caller's default check.
    if (qstrcmp(prop.name(), "Text") == 0)
        return text_.compare(DefaultText(), Qt::CaseInsensitive) != 0;
    return differsFromDefault;
}

// --- TSdInfos ---

TSdInfos::TSdInfos(TGExComponent* owner) : TGExCollection(owner), owner_(owner) {}

TSdInfo* TSdInfos::append(TGPointValue order) {
    // The order is set before the item joins the list, so that it announces nothing yet.
    auto* item = new TSdInfo;
    item->setSDOrder(order);
    item->setParent(this);
    items_.push_back(item);
    sortAndPack();
    notify();
    return item;
}

TSdInfo* TSdInfos::Add() {
    const bool loading = owner_ && owner_->isLoading();
    // Outside loading, the new line takes the largest order + 1 (the list is sorted), so orders
    // -2, 0, 2 give 3. While loading, or in an empty list, it takes 0 and the stream sets the real
    // order.
    return append(items_.empty() || loading ? 0 : orders_.back() + 1);
}

TGExCollectionItem* TSdInfos::AddItem() {
    // The streaming entry point always starts items at order 0.
    return append(0);
}

void TSdInfos::Delete(int index) {
    // An out-of-range index is ignored; the item is owned by the list and deleted.
    if (index < 0 || index >= Count())
        return;
    TSdInfo* item = items_[std::size_t(index)];
    items_.erase(items_.begin() + index);
    delete item;
    sortAndPack();
    notify();
}

void TSdInfos::Clear() {
    if (items_.empty())
        return;
    std::vector<TSdInfo*> old;
    // Swapping first leaves items_ empty while the old items are deleted. sortAndPack then also
    // empties orders_.
    old.swap(items_);
    for (TSdInfo* item : old)
        delete item;
    sortAndPack();
    notify();
}

TSdInfo* TSdInfos::FindBySDOrder(TGPointValue order) const {
    // Comparison is exact, so 2.0000001 does not find 2.
    for (TSdInfo* item : items_)
        if (item->SDOrder() == order)
            return item;
    throw EExtentedGraphObject("Invalid SD Order");
}

void TSdInfos::Assign(const TSdInfos& other) {
    if (&other == this)
        return;
    // The update bracket collapses the clear and every copied item into one OnChanged.
    BeginUpdate();
    Clear();
    for (TSdInfo* source : other.items_) {
        TSdInfo* item = append(0);
        const QMetaObject* meta = source->metaObject();
        // Stored properties are copied in declaration order. SDOrder and ShowPercentile are
        // therefore written before Text, and a copied custom text is not overwritten by
        // replaceDefaultText.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
            if (meta->property(i).isStored())
                meta->property(i).write(item, meta->property(i).read(source));
    }
    EndUpdate();
}

void TSdInfos::ItemChanged(bool orderChanged) {
    if (orderChanged)
        sortAndPack();
    notify();
}

void TSdInfos::EndUpdate() {
    // Only the outermost EndUpdate can notify, and only if something was held back; an EndUpdate
    // with no open update does nothing.
    if (updating_ > 0 && --updating_ == 0 && pending_)
        notify();
}

void TSdInfos::sortAndPack() {
    // Stable sorting keeps lines with equal orders in insertion order; orders_ is rebuilt to
    // mirror items_ index for index.
    std::stable_sort(items_.begin(), items_.end(), [](const TSdInfo* a, const TSdInfo* b) {
        return a->SDOrder() < b->SDOrder();
    });
    orders_.clear();
    for (const TSdInfo* item : items_)
        orders_.push_back(item->SDOrder());
}

void TSdInfos::notify() {
    // While an update is open, the change is only recorded.
    if (updating_ > 0) {
        pending_ = true;
        return;
    }
    pending_ = false;
    if (OnChanged)
        OnChanged();
}

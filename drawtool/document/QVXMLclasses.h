#pragma once
// Typed access to the drawing document: one accessor per element, a getter and a setter per
// attribute, collections with Count, Item, Add, Insert and Clear. Accessors are small handles
// into a TXMLQVDrawDocument (QVXMLdocument.h), valid while it lives and holds the element.
//
// A child element that does not exist reads as empty (no attributes, no items) and is created
// only when something is written to it, so reading never changes the document.
//
// A missing attribute reads as its default (0, empty text, opaque black, no points). An attribute
// whose text cannot be read reads as the default too; ReadFaults() names such attributes among
// those read through the accessor, so a reader can keep an element it cannot use
// (TXMLElementCopy) instead of dropping it. Texts are written
// without the control characters that XML cannot carry.
#include "drawtool/document/QVXMLforeign.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvxml {

class TXMLElementCopy;
struct TXMLNewElement;

// The item `index` (from 0) named `itemName` among the children of an element written anew, or
// null.
TXMLNewElement* NewItemOf(const TXMLNewElement* element, const char* itemName, int index);

class TXMLElement {
public:
    // False for a child element that is not in the document (yet).
    bool Exists() const;
    // The underlying node; null while the element does not exist, and for an element written
    // anew (TXMLQVDrawDocument::NewImages).
    pugi::xml_node Node() const { return node(); }
    // Names of the attributes read through this accessor so far that are present but cannot be
    // read as their kind (a number, a colour, a point list), in the order they were read.
    const QStringList& ReadFaults() const { return faults_; }
    // What the element holds beyond the binding: unknown attributes, and children that are
    // none of its known ones (an item of a collection, a collection of an image; an item has
    // none), each with where it stood. Empty for an element written anew.
    TXMLForeign Foreign() const;
    // Gives an element written anew what its element as read held beyond the binding: the
    // attributes after those written so far, the children where they stood among the known ones
    // (call it once the known content is written). Throws std::logic_error for an element of the
    // tree.
    void AddForeign(const TXMLForeign& foreign);
    // The element added last below this element written anew (an item just appended to one of
    // its collections); an element without place when there is none.
    TXMLElement LastAdded() const;
    bool IsSameElement(const TXMLElement& other) const {
        return node() == other.node() && newElement() == other.newElement();
    }

    explicit TXMLElement(pugi::xml_node node) : node_(node) {}
    // The child `name` of `parent`, looked up on use and created on the first write.
    TXMLElement(pugi::xml_node parent, const char* name) : parent_(parent), name_(name) {}
    // The same for elements written anew.
    explicit TXMLElement(TXMLNewElement* element) : new_(element), anew_(true) {}
    TXMLElement(TXMLNewElement* parent, const char* name)
        : new_(nullptr), newParent_(parent), name_(name), anew_(true) {}

protected:
    pugi::xml_node node() const;
    pugi::xml_node ensure();
    // The element written anew, created on the first write; null for an element of the tree.
    TXMLNewElement* newElement() const;
    TXMLNewElement* ensureNew();
    bool isNew() const { return anew_; }
    // The child collection `name`, of the tree or written anew like this element.
    template <class C> C child(const char* name) const {
        return isNew() ? C(newElement(), name) : C(node(), name);
    }

    QString text(const char* name) const;
    void setText(const char* name, const QString& value);
    int integer(const char* name) const;
    void setInteger(const char* name, int value);
    quint32 color(const char* name) const;
    void setColor(const char* name, quint32 argb);
    QList<QPoint> points(const char* name) const;
    void setPoints(const char* name, const QList<QPoint>& value);

    // Children named `itemName` of an element written anew.
    int newCount(const char* itemName) const;
    TXMLNewElement* newItem(const char* itemName, int index) const;
    // Inserts before the item at `index`, or appends for -1.
    TXMLNewElement* newInsert(const char* itemName, int index);
    void newClear();
    // Appends a copy under this element, or under its child `childName` (made when missing).
    void appendCopy(const TXMLElementCopy& copy, const char* childName = nullptr);

private:
    pugi::xml_attribute attribute(const char* name) const;
    // The value of an attribute, null when it is missing.
    const char* value(const char* name) const;
    void write(const char* name, std::string_view value);
    void noteFault(const char* name) const;

    pugi::xml_node parent_;
    mutable TXMLNewElement* new_ = nullptr;
    TXMLNewElement* newParent_ = nullptr;
    const char* name_ = nullptr;
    // Written anew rather than part of the tree.
    bool anew_ = false;
    mutable pugi::xml_node node_;
    // The attribute used last: attributes are mostly read and written in document order.
    mutable pugi::xml_attribute cursor_;
    mutable QStringList faults_;
    // The last value read from an element written anew.
    mutable std::string newValue_;
};

// A collection element holding items of one element name (T::ElementName).
template <class T> class TXMLCollection : public TXMLElement {
public:
    TXMLCollection(pugi::xml_node parent, const char* name) : TXMLElement(parent, name) {}
    TXMLCollection(TXMLNewElement* parent, const char* name) : TXMLElement(parent, name) {}
    explicit TXMLCollection(TXMLNewElement* element) : TXMLElement(element) {}

    int Count() const;
    // Walks from the first item; iterate (begin, end) to read all items in order. Throws
    // std::out_of_range for an index outside 0 to Count() - 1.
    T Item(int index) const;
    T operator[](int index) const { return Item(index); }
    // Appends a new, empty item.
    T Add();
    // A new, empty item at `index` (0 to Count()); throws std::out_of_range otherwise.
    T Insert(int index);
    // Appends a copy of an element taken earlier; throws std::invalid_argument when the copy is
    // not an item of this collection.
    T AddCopy(const TXMLElementCopy& copy);
    // Removes every child of the collection element.
    void Clear();

    class iterator {
    public:
        explicit iterator(pugi::xml_node node) : node_(node) {}
        iterator(TXMLNewElement* element, int index) : element_(element), index_(index) {}
        T operator*() const {
            return element_ ? T(NewItemOf(element_, T::ElementName, index_)) : T(node_);
        }
        iterator& operator++() {
            if (element_)
                ++index_;
            else
                node_ = node_.next_sibling(T::ElementName);
            return *this;
        }
        bool operator==(const iterator& other) const {
            return node_ == other.node_ && element_ == other.element_ && index_ == other.index_;
        }

    private:
        pugi::xml_node node_;
        TXMLNewElement* element_ = nullptr;
        int index_ = 0;
    };
    iterator begin() const {
        if (isNew())
            return iterator(newElement(), 0);
        return iterator(node().child(T::ElementName));
    }
    iterator end() const {
        if (isNew())
            return iterator(newElement(), Count());
        return iterator(pugi::xml_node());
    }
};

class TXMLJournalDataType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "JournalData";

    QString VGName() const { return text("VGName"); }
    void SetVGName(const QString& value) { setText("VGName", value); }
    QString VGID() const { return text("VGID"); }
    void SetVGID(const QString& value) { setText("VGID", value); }
    QString VGInit() const { return text("VGInit"); }
    void SetVGInit(const QString& value) { setText("VGInit", value); }
    QString Date() const { return text("Date"); }
    void SetDate(const QString& value) { setText("Date", value); }
    QString PatientID() const { return text("PatientID"); }
    void SetPatientID(const QString& value) { setText("PatientID", value); }
    QString PatientStr() const { return text("PatientStr"); }
    void SetPatientStr(const QString& value) { setText("PatientStr", value); }
};

class TXMLIncludeImageType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "IncludeImage";

    QString Data() const { return text("Data"); }
    void SetData(const QString& value) { setText("Data", value); }
};

class TXMLLayerType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "Layer";

    int PainID() const { return integer("PainID"); }
    void SetPainID(int value) { setInteger("PainID", value); }
    QString Date() const { return text("Date"); }
    void SetDate(const QString& value) { setText("Date", value); }
    QString VGName() const { return text("VGName"); }
    void SetVGName(const QString& value) { setText("VGName", value); }
    QString VGInit() const { return text("VGInit"); }
    void SetVGInit(const QString& value) { setText("VGInit", value); }
    int Sign() const { return integer("Sign"); }
    void SetSign(int value) { setInteger("Sign", value); }
    QString Comment() const { return text("Comment"); }
    void SetComment(const QString& value) { setText("Comment", value); }
};

class TXMLPenType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "Pen";

    int PainID() const { return integer("PainID"); }
    void SetPainID(int value) { setInteger("PainID", value); }
    int Typ() const { return integer("Typ"); }
    void SetTyp(int value) { setInteger("Typ", value); }
    quint32 Color() const { return color("Color"); }
    void SetColor(quint32 argb) { setColor("Color", argb); }
    int Width() const { return integer("Width"); }
    void SetWidth(int value) { setInteger("Width", value); }
    int Dot() const { return integer("Dot"); }
    void SetDot(int value) { setInteger("Dot", value); }
    QList<QPoint> Coords() const { return points("Coords"); }
    void SetCoords(const QList<QPoint>& value) { setPoints("Coords", value); }
};

class TXMLRgnType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "Rgn";

    int PainID() const { return integer("PainID"); }
    void SetPainID(int value) { setInteger("PainID", value); }
    int Typ() const { return integer("Typ"); }
    void SetTyp(int value) { setInteger("Typ", value); }
    quint32 Color() const { return color("Color"); }
    void SetColor(quint32 argb) { setColor("Color", argb); }
    QString PainName() const { return text("PainName"); }
    void SetPainName(const QString& value) { setText("PainName", value); }
    int Pattern() const { return integer("Pattern"); }
    void SetPattern(int value) { setInteger("Pattern", value); }
    QList<QPoint> Coords() const { return points("Coords"); }
    void SetCoords(const QList<QPoint>& value) { setPoints("Coords", value); }
    int Vas1() const { return integer("Vas1"); }
    void SetVas1(int value) { setInteger("Vas1", value); }
    int Vas2() const { return integer("Vas2"); }
    void SetVas2(int value) { setInteger("Vas2", value); }
    QString Comment() const { return text("Comment"); }
    void SetComment(const QString& value) { setText("Comment", value); }
};

class TXMLTxtType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "Txt";

    int PainID() const { return integer("PainID"); }
    void SetPainID(int value) { setInteger("PainID", value); }
    quint32 Color() const { return color("Color"); }
    void SetColor(quint32 argb) { setColor("Color", argb); }
    QString Font() const { return text("Font"); }
    void SetFont(const QString& value) { setText("Font", value); }
    int FontSize() const { return integer("FontSize"); }
    void SetFontSize(int value) { setInteger("FontSize", value); }
    int FontStyle() const { return integer("FontStyle"); }
    void SetFontStyle(int value) { setInteger("FontStyle", value); }
    int Shadow() const { return integer("Shadow"); }
    void SetShadow(int value) { setInteger("Shadow", value); }
    int X() const { return integer("X"); }
    void SetX(int value) { setInteger("X", value); }
    int Y() const { return integer("Y"); }
    void SetY(int value) { setInteger("Y", value); }
    QString Text() const { return text("Text"); }
    void SetText(const QString& value) { setText("Text", value); }
};

class TXMLSymbolType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "Symbol";

    int PainID() const { return integer("PainID"); }
    void SetPainID(int value) { setInteger("PainID", value); }
    QString SymDll() const { return text("SymDll"); }
    void SetSymDll(const QString& value) { setText("SymDll", value); }
    int SymIndex() const { return integer("SymIndex"); }
    void SetSymIndex(int value) { setInteger("SymIndex", value); }
    quint32 Color() const { return color("Color"); }
    void SetColor(quint32 argb) { setColor("Color", argb); }
    int X() const { return integer("X"); }
    void SetX(int value) { setInteger("X", value); }
    int Y() const { return integer("Y"); }
    void SetY(int value) { setInteger("Y", value); }
    QString Value() const { return text("Value"); }
    void SetValue(const QString& value) { setText("Value", value); }
    QString Comment() const { return text("Comment"); }
    void SetComment(const QString& value) { setText("Comment", value); }
};

class TXMLNeedleType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "Needle";

    int PainID() const { return integer("PainID"); }
    void SetPainID(int value) { setInteger("PainID", value); }
    QString Meridian() const { return text("Meridian"); }
    void SetMeridian(const QString& value) { setText("Meridian", value); }
    int Point() const { return integer("Point"); }
    void SetPoint(int value) { setInteger("Point", value); }
    int Direction() const { return integer("Direction"); }
    void SetDirection(int value) { setInteger("Direction", value); }
    int Stimuli() const { return integer("Stimuli"); }
    void SetStimuli(int value) { setInteger("Stimuli", value); }
    int FreqLo() const { return integer("FreqLo"); }
    void SetFreqLo(int value) { setInteger("FreqLo", value); }
    int FreqHi() const { return integer("FreqHi"); }
    void SetFreqHi(int value) { setInteger("FreqHi", value); }
    int Combine() const { return integer("Combine"); }
    void SetCombine(int value) { setInteger("Combine", value); }
    int Deqi() const { return integer("Deqi"); }
    void SetDeqi(int value) { setInteger("Deqi", value); }
    int Ampere() const { return integer("Ampere"); }
    void SetAmpere(int value) { setInteger("Ampere", value); }
    int Place() const { return integer("Place"); }
    void SetPlace(int value) { setInteger("Place", value); }
    int Cun() const { return integer("Cun"); }
    void SetCun(int value) { setInteger("Cun", value); }
    int Libero() const { return integer("Libero"); }
    void SetLibero(int value) { setInteger("Libero", value); }
    int X() const { return integer("X"); }
    void SetX(int value) { setInteger("X", value); }
    int Y() const { return integer("Y"); }
    void SetY(int value) { setInteger("Y", value); }
    int Minutes() const { return integer("Minutes"); }
    void SetMinutes(int value) { setInteger("Minutes", value); }
    QString Comment() const { return text("Comment"); }
    void SetComment(const QString& value) { setText("Comment", value); }
};

class TXMLTnsType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "Tns";

    int PainID() const { return integer("PainID"); }
    void SetPainID(int value) { setInteger("PainID", value); }
    int Pulse() const { return integer("Pulse"); }
    void SetPulse(int value) { setInteger("Pulse", value); }
    int Hertz() const { return integer("Hertz"); }
    void SetHertz(int value) { setInteger("Hertz", value); }
    int Intensity() const { return integer("Intensity"); }
    void SetIntensity(int value) { setInteger("Intensity", value); }
    int X() const { return integer("X"); }
    void SetX(int value) { setInteger("X", value); }
    int Y() const { return integer("Y"); }
    void SetY(int value) { setInteger("Y", value); }
    int X2() const { return integer("X2"); }
    void SetX2(int value) { setInteger("X2", value); }
    int Y2() const { return integer("Y2"); }
    void SetY2(int value) { setInteger("Y2", value); }
    int Minutes() const { return integer("Minutes"); }
    void SetMinutes(int value) { setInteger("Minutes", value); }
    QString Comment() const { return text("Comment"); }
    void SetComment(const QString& value) { setText("Comment", value); }
};

class TXMLUltraType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "Ultra";

    int PainID() const { return integer("PainID"); }
    void SetPainID(int value) { setInteger("PainID", value); }
    int Pulse() const { return integer("Pulse"); }
    void SetPulse(int value) { setInteger("Pulse", value); }
    int Hertz() const { return integer("Hertz"); }
    void SetHertz(int value) { setInteger("Hertz", value); }
    int X() const { return integer("X"); }
    void SetX(int value) { setInteger("X", value); }
    int Y() const { return integer("Y"); }
    void SetY(int value) { setInteger("Y", value); }
    int Minutes() const { return integer("Minutes"); }
    void SetMinutes(int value) { setInteger("Minutes", value); }
    QString Comment() const { return text("Comment"); }
    void SetComment(const QString& value) { setText("Comment", value); }
};

using TXMLLayersType = TXMLCollection<TXMLLayerType>;
using TXMLPensType = TXMLCollection<TXMLPenType>;
using TXMLRgnsType = TXMLCollection<TXMLRgnType>;
using TXMLTxtsType = TXMLCollection<TXMLTxtType>;
using TXMLSymbolsType = TXMLCollection<TXMLSymbolType>;
using TXMLNeedlesType = TXMLCollection<TXMLNeedleType>;
using TXMLTensType = TXMLCollection<TXMLTnsType>;
using TXMLUltrasType = TXMLCollection<TXMLUltraType>;

class TXMLImageType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "Image";

    int Typ() const { return integer("Typ"); }
    void SetTyp(int value) { setInteger("Typ", value); }
    QString DllName() const { return text("DllName"); }
    void SetDllName(const QString& value) { setText("DllName", value); }
    int DllIndex() const { return integer("DllIndex"); }
    void SetDllIndex(int value) { setInteger("DllIndex", value); }
    QString Alias() const { return text("Alias"); }
    void SetAlias(const QString& value) { setText("Alias", value); }

    TXMLLayersType Layers() const { return child<TXMLLayersType>("Layers"); }
    TXMLPensType Pens() const { return child<TXMLPensType>("Pens"); }
    TXMLRgnsType Rgns() const { return child<TXMLRgnsType>("Rgns"); }
    TXMLTxtsType Txts() const { return child<TXMLTxtsType>("Txts"); }
    TXMLSymbolsType Symbols() const { return child<TXMLSymbolsType>("Symbols"); }
    TXMLNeedlesType Needles() const { return child<TXMLNeedlesType>("Needles"); }
    TXMLTensType Tens() const { return child<TXMLTensType>("Tens"); }
    TXMLUltrasType Ultras() const { return child<TXMLUltrasType>("Ultras"); }

    // Appends a copy of a registration or object element to the collection of its kind (an
    // element of an unknown kind goes directly under the image).
    void AddCopy(const TXMLElementCopy& copy);
    // The collection `name` ("Pens" ...) as a plain element; `name` has static lifetime.
    TXMLElement Collection(const char* name) const { return child<TXMLElement>(name); }
    // The names of the collections, in the order they are read.
    static const std::vector<const char*>& CollectionNames();
};

using TXMLImagesType = TXMLCollection<TXMLImageType>;

class TXMLQVDrawType : public TXMLElement {
public:
    using TXMLElement::TXMLElement;
    static constexpr const char* ElementName = "QVDraw";

    TXMLJournalDataType JournalData() const {
        return child<TXMLJournalDataType>(TXMLJournalDataType::ElementName);
    }
    TXMLImagesType Images() const { return child<TXMLImagesType>("Images"); }
    TXMLIncludeImageType IncludeImage() const {
        return child<TXMLIncludeImageType>(TXMLIncludeImageType::ElementName);
    }
};

// A detached copy of an element with everything in it, unknown attributes and children
// included, for writing it back unchanged after the document was rebuilt.
class TXMLElementCopy {
public:
    explicit TXMLElementCopy(const TXMLElement& element);
    // The element's name ("Pen", "Image" ...); empty for a copy of a missing element.
    QString Name() const { return QString::fromUtf8(name_); }
    const std::string& ElementName() const { return name_; }
    // The element as compact XML text (UTF-8).
    const std::string& Xml() const { return xml_; }

private:
    std::string name_;
    std::string xml_;
};

// Appends the copied element under `parent`; returns the new node (null for an empty copy).
pugi::xml_node AppendElementCopy(pugi::xml_node parent, const TXMLElementCopy& copy);
// Appends a child element. In a parent laid out one child to a line, the new child goes on a
// line of its own, indented like its siblings, before the blank that ends the parent.
pugi::xml_node AppendLaidOut(pugi::xml_node parent, const char* name);

template <class T> int TXMLCollection<T>::Count() const {
    if (isNew())
        return newCount(T::ElementName);
    int count = 0;
    for (pugi::xml_node item = node().child(T::ElementName); item;
         item = item.next_sibling(T::ElementName))
        ++count;
    return count;
}

template <class T> T TXMLCollection<T>::Item(int index) const {
    if (isNew()) {
        TXMLNewElement* item = index < 0 ? nullptr : newItem(T::ElementName, index);
        if (!item)
            throw std::out_of_range("List index out of bounds");
        return T(item);
    }
    pugi::xml_node item = index < 0 ? pugi::xml_node() : node().child(T::ElementName);
    for (int at = 0; item && at < index; ++at)
        item = item.next_sibling(T::ElementName);
    if (!item)
        throw std::out_of_range("List index out of bounds");
    return T(item);
}

template <class T> T TXMLCollection<T>::Add() {
    if (isNew())
        return T(newInsert(T::ElementName, -1));
    return T(ensure().append_child(T::ElementName));
}

template <class T> T TXMLCollection<T>::Insert(int index) {
    const int count = Count();
    if (index < 0 || index > count)
        throw std::out_of_range("List index out of bounds");
    if (index == count)
        return Add();
    if (isNew())
        return T(newInsert(T::ElementName, index));
    pugi::xml_node before = Item(index).Node();
    return T(ensure().insert_child_before(T::ElementName, before));
}

template <class T> T TXMLCollection<T>::AddCopy(const TXMLElementCopy& copy) {
    if (copy.ElementName() != T::ElementName)
        throw std::invalid_argument("Element copy does not belong to this collection");
    if (isNew()) {
        appendCopy(copy);
        return T(newItem(T::ElementName, Count() - 1));
    }
    return T(AppendElementCopy(ensure(), copy));
}

template <class T> void TXMLCollection<T>::Clear() {
    if (isNew()) {
        newClear();
        return;
    }
    pugi::xml_node collection = node();
    if (collection)
        collection.remove_children();
}

} // namespace qvxml

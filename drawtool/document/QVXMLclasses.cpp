/*
 * Implements the element accessors over two backings: a pugixml node in the parsed tree, or a
 * TXMLNewElement tree for content written anew. Each accessor finds its node lazily from a parent
 * and a name. It creates the node only on a write, through ensure or ensureNew, so reads leave the
 * document as it is. Attribute reads go through value and parse numbers, colours and point lists
 * with the codec helpers, noting unreadable names in faults_. Foreign and AddForeign carry unknown
 * attributes and children from a read element to one written anew, and TXMLElementCopy moves whole
 * elements as compact XML text.
 */
#include "drawtool/document/QVXMLclasses.h"

#include "drawtool/document/QVXMLcodec.h"
#include "drawtool/document/QVXMLnewElement.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <sstream>

namespace qvxml {

namespace {

constexpr quint32 defaultColor = 0xFF000000; // opaque black
// parse_full keeps comments, processing instructions and declarations, and parse_ws_pcdata keeps
// whitespace-only text, so a reparsed copy keeps its content and layout.
constexpr unsigned copyParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;

// True only for a text node of spaces, tabs and line breaks; an element or a null node is never
// blank.
bool isBlank(pugi::xml_node node) {
    if (node.type() != pugi::node_pcdata)
        return false;
    for (const char* c = node.value(); *c; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    }
    return true;
}

} // namespace

// Example: the children "\n  ", <A/>, "\n" end in a blank, so the child goes before that final
// "\n". The blank two places before the child, "\n  ", is then copied in front of it, giving "\n
// ", <A/>, "\n  ", <new/>, "\n". When the last child is not blank, or there is none, the child is
// simply appended.
pugi::xml_node AppendLaidOut(pugi::xml_node parent, const char* name) {
    const pugi::xml_node tail = parent.last_child();
    if (!isBlank(tail))
        return parent.append_child(name);
    const pugi::xml_node child = parent.insert_child_before(name, tail);
    // With only the closing blank present there is no sibling to copy an indent from, and the
    // child is inserted unindented.
    const pugi::xml_node indent = child.previous_sibling().previous_sibling();
    if (isBlank(indent))
        parent.insert_copy_before(indent, child);
    return child;
}

namespace {

// Below a space only tab, LF and CR pass; at or above it, everything but U+FFFE and U+FFFF.
bool allowedInXml(QChar c) {
    return c >= u' ' ? c != QChar(0xFFFE) && c != QChar(0xFFFF)
                     : c == u'\t' || c == u'\n' || c == u'\r';
}

// Control characters other than tab and line breaks have no form in an XML 1.0 file; a file
// holding one as a character reference is refused by strict readers such as the host's.
QByteArray xmlText(const QString& value) {
    // When nothing must be dropped, the text is converted directly without building a filtered
    // copy.
    if (std::all_of(value.begin(), value.end(), allowedInXml))
        return value.toUtf8();
    QString allowed;
    std::copy_if(value.begin(), value.end(), std::back_inserter(allowed), allowedInXml);
    return allowed.toUtf8();
}

} // namespace

bool TXMLElement::Exists() const {
    return isNew() ? newElement() != nullptr : !node().empty();
}

// The child is looked up on each call until found, then cached; a child created later through
// another accessor is still found.
pugi::xml_node TXMLElement::node() const {
    if (!node_ && parent_ && name_)
        node_ = parent_.child(name_);
    return node_;
}

// Throws for an accessor with no parent or name, such as one made from a null node.
pugi::xml_node TXMLElement::ensure() {
    if (pugi::xml_node existing = node())
        return existing;
    if (!parent_ || !name_)
        throw std::logic_error("Element has no place in the document");
    node_ = AppendLaidOut(parent_, name_);
    return node_;
}

TXMLNewElement* TXMLElement::newElement() const {
    if (!new_ && newParent_ && name_)
        new_ = newParent_->child(name_);
    return new_;
}

// A new element always goes at the end of its parent's children.
TXMLNewElement* TXMLElement::ensureNew() {
    if (TXMLNewElement* existing = newElement())
        return existing;
    if (!newParent_ || !name_)
        throw std::logic_error("Element has no place in the document");
    new_ = newParent_->insert(name_, newParent_->children.size());
    return new_;
}

// The attribute after the last one used is tried first, so reading or writing in document order
// needs no search. Example: for PainID, Typ, Color, reading PainID then Typ hits next_attribute
// both times. Otherwise a full search runs by name, and the cursor moves only when it finds the
// attribute.
pugi::xml_attribute TXMLElement::attribute(const char* name) const {
    const pugi::xml_attribute next = cursor_ ? cursor_.next_attribute() : node().first_attribute();
    if (next && std::strcmp(next.name(), name) == 0)
        return cursor_ = next;
    const pugi::xml_attribute found = node().attribute(name);
    if (found)
        cursor_ = found;
    return found;
}

// For an element written anew, the value is kept in newValue_. The returned pointer is therefore
// valid only until the next read through this accessor.
const char* TXMLElement::value(const char* name) const {
    if (!isNew()) {
        const pugi::xml_attribute found = attribute(name);
        return found ? found.value() : nullptr;
    }
    const TXMLNewElement* element = newElement();
    std::optional<std::string> found = element ? element->value(name) : std::nullopt;
    if (!found)
        return nullptr;
    newValue_ = std::move(*found);
    return newValue_.c_str();
}

void TXMLElement::write(const char* name, std::string_view value) {
    if (isNew()) {
        ensureNew()->set(name, value);
        return;
    }
    pugi::xml_node element = ensure();
    // A new attribute goes at the end and becomes the cursor, so the next write in order takes the
    // fast path.
    pugi::xml_attribute target = attribute(name);
    if (!target)
        target = cursor_ = element.append_attribute(name);
    target.set_value(value.data(), value.size());
}

// Each name is noted once, in the order of its first failed read.
void TXMLElement::noteFault(const char* name) const {
    const QString fault = QString::fromUtf8(name);
    if (!faults_.contains(fault))
        faults_.append(fault);
}

// A missing attribute comes back as null and reads as an empty string.
QString TXMLElement::text(const char* name) const {
    return QString::fromUtf8(value(name));
}

void TXMLElement::setText(const char* name, const QString& value) {
    const QByteArray text = xmlText(value);
    write(name, std::string_view(text.constData(), std::size_t(text.size())));
}

// A missing attribute gives 0 without a fault; a present but unparsable one gives 0 and is noted.
int TXMLElement::integer(const char* name) const {
    const char* found = value(name);
    if (!found)
        return 0;
    const std::optional<int> number = qvxml::ParseInteger(found);
    if (!number)
        noteFault(name);
    return number.value_or(0);
}

void TXMLElement::setInteger(const char* name, int value) {
    // An int needs at most 11 characters ("-2147483648"), so 16 always suffices and to_chars
    // cannot run out of room.
    char digits[16];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    write(name, std::string_view(digits, std::size_t(end - digits)));
}

quint32 TXMLElement::color(const char* name) const {
    const char* found = value(name);
    if (!found)
        return defaultColor;
    const std::optional<quint32> argb = qvxml::ParseColor(found);
    if (!argb)
        noteFault(name);
    return argb.value_or(defaultColor);
}

void TXMLElement::setColor(const char* name, quint32 argb) {
    write(name, qvxml::ColorToText(argb));
}

// A missing attribute gives an empty list without a fault.
QList<QPoint> TXMLElement::points(const char* name) const {
    const char* found = value(name);
    if (!found)
        return {};
    std::optional<QList<QPoint>> list = qvxml::TextToPoints(found);
    if (!list)
        noteFault(name);
    return std::move(list).value_or(QList<QPoint>());
}

void TXMLElement::setPoints(const char* name, const QList<QPoint>& value) {
    // Kept as points until printed: the list is shared, not copied.
    if (isNew())
        ensureNew()->setPoints(name, value);
    else
        write(name, qvxml::PointsToText(value));
}

// Only children named itemName count; foreign children of other names are skipped.
int TXMLElement::newCount(const char* itemName) const {
    const TXMLNewElement* element = newElement();
    if (!element)
        return 0;
    return int(std::count_if(element->children.begin(), element->children.end(),
                             [&](const auto& c) { return c->name == itemName; }));
}

TXMLNewElement* TXMLElement::newItem(const char* itemName, int index) const {
    return NewItemOf(newElement(), itemName, index);
}

// The index counts down at each matching child. Example: among Pen, Foo, Pen, index 1 skips the
// first Pen and returns the second. A negative index never reaches 0 and gives null.
TXMLNewElement* NewItemOf(const TXMLNewElement* element, const char* itemName, int index) {
    if (!element)
        return nullptr;
    for (const auto& c : element->children)
        if (c->name == itemName && index-- == 0)
            return c.get();
    return nullptr;
}

// Example: among Pen, Foo, Pen, index 1 gives position 2, so the new Pen lands before the second
// Pen. An index past the last item leaves the position at the end.
TXMLNewElement* TXMLElement::newInsert(const char* itemName, int index) {
    TXMLNewElement* element = ensureNew();
    std::size_t position = element->children.size();
    // Before the item `index`; appending (-1) needs no search.
    for (std::size_t i = 0; index >= 0 && i < element->children.size(); ++i)
        if (element->children[i]->name == itemName && index-- == 0)
            position = i;
    return element->insert(itemName, position);
}

void TXMLElement::appendCopy(const TXMLElementCopy& copy, const char* childName) {
    if (isNew()) {
        // An empty copy, taken from a missing element, adds nothing here.
        if (copy.Xml().empty())
            return;
        TXMLNewElement* parent = ensureNew();
        if (childName) {
            TXMLNewElement* child = parent->child(childName);
            parent = child ? child : parent->insert(childName, parent->children.size());
        }
        parent->insert(copy.ElementName(), parent->children.size())->copy = copy.Xml();
        return;
    }
    pugi::xml_node parent = ensure();
    if (childName) {
        const pugi::xml_node child = parent.child(childName);
        parent = child ? child : parent.append_child(childName);
    }
    AppendElementCopy(parent, copy);
}

// Foreign children go too. A missing element is left missing rather than created.
void TXMLElement::newClear() {
    if (TXMLNewElement* element = newElement())
        element->children.clear();
}

namespace {

// The collections of an image with the name of their items.
constexpr struct {
    const char* item;
    const char* collection;
} imageCollections[] = {{"Layer", "Layers"}, {"Pen", "Pens"},       {"Rgn", "Rgns"},
                        {"Txt", "Txts"},     {"Symbol", "Symbols"}, {"Needle", "Needles"},
                        {"Tns", "Tens"},     {"Ultra", "Ultras"}};

bool isImageCollection(std::string_view name) {
    return std::any_of(std::begin(imageCollections), std::end(imageCollections),
                       [&](const auto& e) { return name == e.collection; });
}

// The item name of a collection element; null for any other element.
const char* itemOf(std::string_view collection) {
    // Maps "Images" to its item and each image collection to its item. Any other name gives null,
    // so an item is treated as having no item children.
    if (collection == "Images")
        return TXMLImageType::ElementName;
    for (const auto& e : imageCollections)
        if (collection == e.collection)
            return e.item;
    return nullptr;
}

// The attributes the binding reads and writes, per element.
bool isKnownAttribute(std::string_view element, std::string_view attribute) {
    static constexpr struct {
        const char* element;
        std::initializer_list<const char*> attributes;
    } known[] = {
        {"Image", {"Typ", "DllName", "DllIndex", "Alias"}},
        {"Layer", {"PainID", "Date", "VGName", "VGInit", "Sign", "Comment"}},
        {"Pen", {"PainID", "Typ", "Color", "Width", "Dot", "Coords"}},
        {"Rgn",
         {"PainID", "Typ", "Color", "PainName", "Pattern", "Coords", "Vas1", "Vas2", "Comment"}},
        {"Txt", {"PainID", "Color", "Font", "FontSize", "FontStyle", "Shadow", "X", "Y", "Text"}},
        {"Symbol", {"PainID", "SymDll", "SymIndex", "Color", "X", "Y", "Value", "Comment"}},
        {"Needle",
         {"PainID", "Meridian", "Point", "Direction", "Stimuli", "FreqLo", "FreqHi", "Combine",
          "Deqi", "Ampere", "Place", "Cun", "Libero", "X", "Y", "Minutes", "Comment"}},
        {"Tns",
         {"PainID", "Pulse", "Hertz", "Intensity", "X", "Y", "X2", "Y2", "Minutes", "Comment"}},
        {"Ultra", {"PainID", "Pulse", "Hertz", "X", "Y", "Minutes", "Comment"}},
    };
    // An element absent from the table, a collection for example, has every one of its attributes
    // counted as foreign.
    for (const auto& entry : known)
        if (element == entry.element)
            return std::any_of(entry.attributes.begin(), entry.attributes.end(),
                               [&](const char* name) { return attribute == name; });
    return false;
}

std::string compactXml(pugi::xml_node node) {
    std::ostringstream out;
    // format_raw with no indent adds no line breaks or indentation, and the element's own text
    // nodes are kept as they are.
    node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return std::move(out).str();
}

} // namespace

// Example: Pens holding Pen, <X/>, Pen, Pen, <!--c--> yields X with 1 item before it and the
// comment with 3. An Image holding Layers, <Y/>, Pens, <Z/> yields Y after {Layers} and Z after
// {Pens, Layers}.
TXMLForeign TXMLElement::Foreign() const {
    TXMLForeign foreign;
    const pugi::xml_node element = isNew() ? pugi::xml_node() : node();
    if (!element)
        return foreign;
    const std::string_view name = element.name();
    for (pugi::xml_attribute attribute : element.attributes()) {
        if (isKnownAttribute(name, attribute.name()))
            continue;
        foreign.attributes += ' ';
        foreign.attributes += attribute.name();
        foreign.attributes += "=\"";
        AppendEscapedValue(foreign.attributes, attribute.value());
        foreign.attributes += '"';
    }
    const char* const item = itemOf(name);
    const bool image = name == TXMLImageType::ElementName;
    int items = 0;
    std::vector<std::string> known;
    for (pugi::xml_node child : element.children()) {
        if (isBlank(child))
            continue;
        const bool isElement = child.type() == pugi::node_element;
        if (isElement && item && std::string_view(child.name()) == item) {
            ++items;
            continue;
        }
        if (isElement && image && isImageCollection(child.name())) {
            // Inserted at the front, so the list runs nearest collection first.
            known.insert(known.begin(), child.name());
            continue;
        }
        foreign.children.push_back(
            {compactXml(child), isElement ? child.name() : std::string(), items, known});
    }
    return foreign;
}

// Attributes follow those already written. Outside collections and images, children are appended
// at the end in their read order.
void TXMLElement::AddForeign(const TXMLForeign& foreign) {
    if (foreign.empty())
        return;
    if (!isNew())
        throw std::logic_error("Kept content goes to elements written anew");
    TXMLNewElement* element = ensureNew();
    element->appendAttributeText(foreign.attributes);
    const char* const item = itemOf(element->name);
    const bool image = element->name == TXMLImageType::ElementName;
    auto& children = element->children;
    const auto insertAt = [&](const TXMLForeignChild& child, std::size_t position) {
        element->insert(child.name, position)->copy = child.xml;
    };
    if (!item && !image) {
        for (const TXMLForeignChild& child : foreign.children)
            insertAt(child, children.size());
        return;
    }
    // Last first, each right after its place: children that shared a place keep their order.
    for (auto child = foreign.children.rbegin(); child != foreign.children.rend(); ++child) {
        // A child that stood before every item, or whose earlier collections are all gone, goes
        // first.
        std::size_t position = 0;
        if (item) {
            // After as many items as stood before it, or after the last when fewer are left.
            int seen = 0;
            // Example: with 2 items before it among three present Pens, the child goes after the
            // second Pen (position 2). With only one Pen left, it goes after that one.
            for (std::size_t i = 0; i < children.size() && seen < child->itemsBefore; ++i) {
                if (children[i]->name == item) {
                    ++seen;
                    position = i + 1;
                }
            }
        } else {
            // The child lands right after the nearest earlier collection still present.
            for (const std::string& known : child->knownBefore) {
                const auto at = std::find_if(children.begin(), children.end(),
                                             [&](const auto& c) { return c->name == known; });
                if (at != children.end()) {
                    position = std::size_t(at - children.begin()) + 1;
                    break;
                }
            }
        }
        insertAt(*child, position);
    }
}

// Built once on the first call, in table order: Layers, Pens, Rgns, Txts, Symbols, Needles, Tens,
// Ultras.
const std::vector<const char*>& TXMLImageType::CollectionNames() {
    static const std::vector<const char*> names = [] {
        std::vector<const char*> all;
        for (const auto& e : imageCollections)
            all.push_back(e.collection);
        return all;
    }();
    return names;
}

TXMLElement TXMLElement::LastAdded() const {
    const TXMLNewElement* element = newElement();
    // With no last-added element the accessor has neither element nor parent: Exists is false, and
    // a write throws std::logic_error.
    return TXMLElement(element ? element->lastAdded : nullptr);
}

// Example: a copy named "Needle" goes under "Needles", which is made when missing. A name that is
// not in the table goes directly under the image.
void TXMLImageType::AddCopy(const TXMLElementCopy& copy) {
    const auto entry = std::find_if(std::begin(imageCollections), std::end(imageCollections),
                                    [&](const auto& e) { return copy.ElementName() == e.item; });
    appendCopy(copy, entry == std::end(imageCollections) ? nullptr : entry->collection);
}

TXMLElementCopy::TXMLElementCopy(const TXMLElement& element) {
    pugi::xml_node node = element.Node();
    // A copy of a missing element keeps an empty name and text, which appending ignores.
    if (!node)
        return;
    name_ = node.name();
    xml_ = compactXml(node);
}

pugi::xml_node AppendElementCopy(pugi::xml_node parent, const TXMLElementCopy& copy) {
    if (copy.Xml().empty())
        return {};
    // The old last child is noted so the parsed fragment's first node can be found afterwards: its
    // next sibling, or the first child when the parent was empty.
    pugi::xml_node last = parent.last_child();
    const pugi::xml_parse_result result = parent.append_buffer(
        copy.Xml().data(), copy.Xml().size(), copyParseOptions, pugi::encoding_utf8);
    // A copy whose text does not parse throws std::runtime_error.
    if (!result)
        throw std::runtime_error("Element copy could not be added");
    return last ? last.next_sibling() : parent.first_child();
}

} // namespace qvxml

#include "drawtool/document/QVXMLclasses.h"

#include "drawtool/document/QVXMLcodec.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <sstream>

namespace qvxml {

namespace {

constexpr quint32 defaultColor = 0xFF000000; // opaque black
constexpr unsigned copyParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;

bool isBlank(pugi::xml_node node) {
    if (node.type() != pugi::node_pcdata)
        return false;
    for (const char* c = node.value(); *c; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n')
            return false;
    }
    return true;
}

// Appends a child element. In a parent laid out one child to a line, the new child goes on a
// line of its own, indented like its siblings, before the blank that ends the parent.
pugi::xml_node appendLaidOut(pugi::xml_node parent, const char* name) {
    const pugi::xml_node tail = parent.last_child();
    if (!isBlank(tail))
        return parent.append_child(name);
    const pugi::xml_node child = parent.insert_child_before(name, tail);
    const pugi::xml_node indent = child.previous_sibling().previous_sibling();
    if (isBlank(indent))
        parent.insert_copy_before(indent, child);
    return child;
}

bool allowedInXml(QChar c) {
    return c >= u' ' ? c != QChar(0xFFFE) && c != QChar(0xFFFF)
                     : c == u'\t' || c == u'\n' || c == u'\r';
}

// Control characters other than tab and line breaks have no form in an XML 1.0 file; a file
// holding one as a character reference is refused by strict readers such as the host's.
QByteArray xmlText(const QString& value) {
    if (std::all_of(value.begin(), value.end(), allowedInXml))
        return value.toUtf8();
    QString allowed;
    std::copy_if(value.begin(), value.end(), std::back_inserter(allowed), allowedInXml);
    return allowed.toUtf8();
}

} // namespace

pugi::xml_node TXMLElement::node() const {
    if (!node_ && parent_ && name_)
        node_ = parent_.child(name_);
    return node_;
}

pugi::xml_node TXMLElement::ensure() {
    if (pugi::xml_node existing = node())
        return existing;
    if (!parent_ || !name_)
        throw std::logic_error("Element has no place in the document");
    node_ = appendLaidOut(parent_, name_);
    return node_;
}

pugi::xml_attribute TXMLElement::attribute(const char* name) const {
    const pugi::xml_attribute next = cursor_ ? cursor_.next_attribute() : node().first_attribute();
    if (next && std::strcmp(next.name(), name) == 0)
        return cursor_ = next;
    const pugi::xml_attribute found = node().attribute(name);
    if (found)
        cursor_ = found;
    return found;
}

pugi::xml_attribute TXMLElement::writable(const char* name) {
    pugi::xml_node element = ensure();
    if (pugi::xml_attribute existing = attribute(name))
        return existing;
    return cursor_ = element.append_attribute(name);
}

QString TXMLElement::text(const char* name) const {
    return QString::fromUtf8(attribute(name).value());
}

void TXMLElement::setText(const char* name, const QString& value) {
    writable(name).set_value(xmlText(value).constData());
}

void TXMLElement::noteFault(const char* name) const {
    const QString fault = QString::fromUtf8(name);
    if (!faults_.contains(fault))
        faults_.append(fault);
}

int TXMLElement::integer(const char* name) const {
    const pugi::xml_attribute found = attribute(name);
    if (!found)
        return 0;
    const std::optional<int> value = qvxml::ParseInteger(found.value());
    if (!value)
        noteFault(name);
    return value.value_or(0);
}

void TXMLElement::setInteger(const char* name, int value) {
    writable(name).set_value(value);
}

quint32 TXMLElement::color(const char* name) const {
    const pugi::xml_attribute found = attribute(name);
    if (!found)
        return defaultColor;
    const std::optional<quint32> value = qvxml::ParseColor(found.value());
    if (!value)
        noteFault(name);
    return value.value_or(defaultColor);
}

void TXMLElement::setColor(const char* name, quint32 argb) {
    writable(name).set_value(qvxml::ColorToText(argb).c_str());
}

QList<QPoint> TXMLElement::points(const char* name) const {
    const pugi::xml_attribute found = attribute(name);
    if (!found)
        return {};
    std::optional<QList<QPoint>> value = qvxml::TextToPoints(found.value());
    if (!value)
        noteFault(name);
    return std::move(value).value_or(QList<QPoint>());
}

void TXMLElement::setPoints(const char* name, const QList<QPoint>& value) {
    writable(name).set_value(qvxml::PointsToText(value).c_str());
}

void TXMLImageType::AddCopy(const TXMLElementCopy& copy) {
    static constexpr struct {
        const char* item;
        const char* collection;
    } collections[] = {{"Layer", "Layers"}, {"Pen", "Pens"},       {"Rgn", "Rgns"},
                       {"Txt", "Txts"},     {"Symbol", "Symbols"}, {"Needle", "Needles"},
                       {"Tns", "Tens"},     {"Ultra", "Ultras"}};
    pugi::xml_node image = ensure();
    for (const auto& entry : collections) {
        if (copy.ElementName() == entry.item) {
            pugi::xml_node collection = image.child(entry.collection);
            if (!collection)
                collection = image.append_child(entry.collection);
            AppendElementCopy(collection, copy);
            return;
        }
    }
    AppendElementCopy(image, copy);
}

TXMLElementCopy::TXMLElementCopy(const TXMLElement& element) {
    pugi::xml_node node = element.Node();
    if (!node)
        return;
    name_ = node.name();
    std::ostringstream out;
    node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    xml_ = std::move(out).str();
}

pugi::xml_node AppendElementCopy(pugi::xml_node parent, const TXMLElementCopy& copy) {
    if (copy.Xml().empty())
        return {};
    pugi::xml_node last = parent.last_child();
    const pugi::xml_parse_result result = parent.append_buffer(
        copy.Xml().data(), copy.Xml().size(), copyParseOptions, pugi::encoding_utf8);
    if (!result)
        throw std::runtime_error("Element copy could not be added");
    return last ? last.next_sibling() : parent.first_child();
}

} // namespace qvxml

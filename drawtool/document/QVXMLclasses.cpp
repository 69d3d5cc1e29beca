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

std::string_view valueOf(pugi::xml_attribute attribute) {
    return attribute ? std::string_view(attribute.value()) : std::string_view();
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

int TXMLElement::integer(const char* name) const {
    return qvxml::ParseInteger(valueOf(attribute(name))).value_or(0);
}

void TXMLElement::setInteger(const char* name, int value) {
    writable(name).set_value(value);
}

quint32 TXMLElement::color(const char* name) const {
    return qvxml::ParseColor(valueOf(attribute(name))).value_or(defaultColor);
}

void TXMLElement::setColor(const char* name, quint32 argb) {
    writable(name).set_value(qvxml::ColorToText(argb).c_str());
}

QList<QPoint> TXMLElement::points(const char* name) const {
    return qvxml::TextToPoints(valueOf(attribute(name))).value_or(QList<QPoint>());
}

void TXMLElement::setPoints(const char* name, const QList<QPoint>& value) {
    writable(name).set_value(qvxml::PointsToText(value).c_str());
}

QStringList TXMLElement::faultsOf(std::initializer_list<TypedAttribute> attributes) const {
    QStringList faults;
    // Listed in document order, so the cursor finds each with one comparison.
    for (const TypedAttribute& typed : attributes) {
        const pugi::xml_attribute attribute = this->attribute(typed.name);
        if (!attribute)
            continue;
        const std::string_view value = attribute.value();
        bool sound = true;
        switch (typed.kind) {
        case ValueKind::Integer:
            sound = qvxml::ParseInteger(value).has_value();
            break;
        case ValueKind::Color:
            sound = qvxml::ParseColor(value).has_value();
            break;
        case ValueKind::Points:
            sound = qvxml::IsPointList(value);
            break;
        }
        if (!sound)
            faults.append(QString::fromUtf8(typed.name));
    }
    return faults;
}

QStringList TXMLLayerType::Faults() const {
    return faultsOf({{"PainID", ValueKind::Integer}, {"Sign", ValueKind::Integer}});
}

QStringList TXMLPenType::Faults() const {
    return faultsOf({{"PainID", ValueKind::Integer},
                     {"Typ", ValueKind::Integer},
                     {"Color", ValueKind::Color},
                     {"Width", ValueKind::Integer},
                     {"Dot", ValueKind::Integer},
                     {"Coords", ValueKind::Points}});
}

QStringList TXMLRgnType::Faults() const {
    return faultsOf({{"PainID", ValueKind::Integer},
                     {"Typ", ValueKind::Integer},
                     {"Color", ValueKind::Color},
                     {"Pattern", ValueKind::Integer},
                     {"Coords", ValueKind::Points},
                     {"Vas1", ValueKind::Integer},
                     {"Vas2", ValueKind::Integer}});
}

QStringList TXMLTxtType::Faults() const {
    return faultsOf({{"PainID", ValueKind::Integer},
                     {"Color", ValueKind::Color},
                     {"FontSize", ValueKind::Integer},
                     {"FontStyle", ValueKind::Integer},
                     {"Shadow", ValueKind::Integer},
                     {"X", ValueKind::Integer},
                     {"Y", ValueKind::Integer}});
}

QStringList TXMLSymbolType::Faults() const {
    return faultsOf({{"PainID", ValueKind::Integer},
                     {"SymIndex", ValueKind::Integer},
                     {"Color", ValueKind::Color},
                     {"X", ValueKind::Integer},
                     {"Y", ValueKind::Integer}});
}

QStringList TXMLNeedleType::Faults() const {
    return faultsOf({{"PainID", ValueKind::Integer},
                     {"Point", ValueKind::Integer},
                     {"Direction", ValueKind::Integer},
                     {"Stimuli", ValueKind::Integer},
                     {"FreqLo", ValueKind::Integer},
                     {"FreqHi", ValueKind::Integer},
                     {"Combine", ValueKind::Integer},
                     {"Deqi", ValueKind::Integer},
                     {"Ampere", ValueKind::Integer},
                     {"Place", ValueKind::Integer},
                     {"Cun", ValueKind::Integer},
                     {"Libero", ValueKind::Integer},
                     {"X", ValueKind::Integer},
                     {"Y", ValueKind::Integer},
                     {"Minutes", ValueKind::Integer}});
}

QStringList TXMLTnsType::Faults() const {
    return faultsOf({{"PainID", ValueKind::Integer},
                     {"Pulse", ValueKind::Integer},
                     {"Hertz", ValueKind::Integer},
                     {"Intensity", ValueKind::Integer},
                     {"X", ValueKind::Integer},
                     {"Y", ValueKind::Integer},
                     {"X2", ValueKind::Integer},
                     {"Y2", ValueKind::Integer},
                     {"Minutes", ValueKind::Integer}});
}

QStringList TXMLUltraType::Faults() const {
    return faultsOf({{"PainID", ValueKind::Integer},
                     {"Pulse", ValueKind::Integer},
                     {"Hertz", ValueKind::Integer},
                     {"X", ValueKind::Integer},
                     {"Y", ValueKind::Integer},
                     {"Minutes", ValueKind::Integer}});
}

QStringList TXMLImageType::Faults() const {
    return faultsOf({{"Typ", ValueKind::Integer}, {"DllIndex", ValueKind::Integer}});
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

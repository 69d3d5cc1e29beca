#include "drawtool/document/QVXMLnewElement.h"

#include <algorithm>
#include <cstring>

namespace qvxml {

TXMLNewAttribute* TXMLNewElement::attribute(const char* attributeName) {
    for (TXMLNewAttribute& a : attributes)
        if (a.name[0] == attributeName[0] && std::strcmp(a.name, attributeName) == 0)
            return &a;
    return nullptr;
}

namespace {

std::uint64_t nameBit(const char* name) {
    const unsigned first = static_cast<unsigned char>(name[0]);
    const unsigned second = first ? static_cast<unsigned char>(name[1]) : 0;
    return std::uint64_t(1) << ((first * 7 + second) & 63);
}

TXMLNewAttribute& slot(TXMLNewElement& element, const char* attributeName) {
    const std::uint64_t bit = nameBit(attributeName);
    if (element.nameBits & bit) {
        if (TXMLNewAttribute* existing = element.attribute(attributeName))
            return *existing;
    }
    element.nameBits |= bit;
    // Most elements have fewer; needles grow once.
    if (element.attributes.empty())
        element.attributes.reserve(10);
    return element.attributes.emplace_back(
        TXMLNewAttribute{attributeName, TXMLNewAttribute::Kind::Plain, {}, {}});
}

} // namespace

void TXMLNewElement::set(const char* attributeName, std::string value, bool plain) {
    TXMLNewAttribute& target = slot(*this, attributeName);
    target.kind = plain ? TXMLNewAttribute::Kind::Plain : TXMLNewAttribute::Kind::Text;
    target.value = std::move(value);
    target.points.clear();
}

void TXMLNewElement::setPoints(const char* attributeName, const QList<QPoint>& points) {
    TXMLNewAttribute& target = slot(*this, attributeName);
    target.kind = TXMLNewAttribute::Kind::Points;
    target.value.clear();
    target.points = points;
}

TXMLNewElement* TXMLNewElement::child(std::string_view childName) const {
    for (const auto& c : children)
        if (c->name == childName)
            return c.get();
    return nullptr;
}

TXMLNewElement* TXMLNewElement::insert(std::string_view childName, std::size_t position) {
    auto element = std::make_unique<TXMLNewElement>();
    element->name = childName;
    TXMLNewElement* added = element.get();
    children.insert(children.begin() + std::ptrdiff_t(std::min(position, children.size())),
                    std::move(element));
    return added;
}

bool IsPlainAttributeValue(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) {
        return c >= ' ' && c < 0x7F && c != '&' && c != '<' && c != '"';
    });
}

} // namespace qvxml

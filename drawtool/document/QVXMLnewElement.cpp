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

void TXMLNewElement::set(const char* attributeName, std::string value, bool plain) {
    if (TXMLNewAttribute* existing = attribute(attributeName)) {
        existing->value = std::move(value);
        existing->plain = plain;
        return;
    }
    // Most elements have fewer; needles grow once.
    if (attributes.empty())
        attributes.reserve(10);
    attributes.push_back({attributeName, std::move(value), plain});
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

#include "drawtool/document/QVXMLnewElement.h"

#include "drawtool/document/QVXMLcodec.h"

#include <algorithm>
#include <cstring>

namespace qvxml {

namespace {

// First and last letter and length: no two attribute names of one element of the document share
// a bit, so writing an element never searches.
std::uint64_t nameBit(const char* name) {
    const std::size_t length = std::strlen(name);
    const unsigned first = static_cast<unsigned char>(name[0]);
    const unsigned last = length ? static_cast<unsigned char>(name[length - 1]) : 0;
    return std::uint64_t(1) << ((first + last * 9 + length * 13) & 63);
}

bool needsEscape(char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '&' || c == '<' || c == '"';
}

// Escapes a value the way the document tree prints attribute values: the markup characters as
// entities, control characters as two-digit character references.
void appendEscaped(std::string& out, std::string_view value) {
    for (const char c : value) {
        if (!needsEscape(c)) {
            out += c;
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += "&#";
            out += char('0' + static_cast<unsigned char>(c) / 10);
            out += char('0' + static_cast<unsigned char>(c) % 10);
            out += ';';
        }
    }
}

} // namespace

void AppendEscapedValue(std::string& out, std::string_view value) {
    appendEscaped(out, value);
}

namespace {

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | code >> 6);
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | code >> 12);
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | code >> 18);
        out += char(0x80 | (code >> 12 & 0x3F));
        out += char(0x80 | (code >> 6 & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The character of a reference ("#228", "#xE4"), or nothing.
std::optional<char32_t> referencedCharacter(std::string_view entity) {
    if (entity.size() < 2 || entity[0] != '#')
        return std::nullopt;
    const bool hex = entity[1] == 'x';
    const std::string_view digits = entity.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    char32_t code = 0;
    for (const char c : digits) {
        const int digit = c >= '0' && c <= '9'          ? c - '0'
                          : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1;
        if (digit < 0)
            return std::nullopt;
        code = code * (hex ? 16 : 10) + char32_t(digit);
    }
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return code;
}

} // namespace

std::string UnescapeXml(std::string_view text) {
    std::string value;
    value.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        if (end == std::string_view::npos || end - i > 12) {
            value += text[i];
            continue;
        }
        const std::string_view entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp")
            value += '&';
        else if (entity == "lt")
            value += '<';
        else if (entity == "gt")
            value += '>';
        else if (entity == "quot")
            value += '"';
        else if (entity == "apos")
            value += '\'';
        else if (const std::optional<char32_t> code = referencedCharacter(entity))
            appendUtf8(value, *code);
        else // an entity of the document type: it reads as written
            value.append(text.substr(i, end - i + 1));
        i = end;
    }
    return value;
}

std::optional<std::pair<std::size_t, std::size_t>>
TXMLNewElement::find(const char* attributeName) const {
    if (!(nameBits & nameBit(attributeName)))
        return std::nullopt;
    // Values are escaped, so ` name="` only occurs where an attribute starts.
    const std::string_view name(attributeName);
    for (std::size_t at = attributes.find(name); at != std::string::npos;
         at = attributes.find(name, at + 1)) {
        const std::size_t from = at + name.size() + 2;
        if (at > 0 && attributes[at - 1] == ' ' &&
            attributes.compare(at + name.size(), 2, "=\"") == 0)
            return std::pair(from, attributes.find('"', from));
    }
    return std::nullopt;
}

void TXMLNewElement::replace(std::size_t from, std::size_t to, std::string_view text) {
    attributes.replace(from, to - from, text);
    if (pointsAt != std::string::npos && pointsAt > from)
        pointsAt = pointsAt + text.size() - (to - from);
}

void TXMLNewElement::set(const char* attributeName, std::string_view value) {
    wide = wide || std::any_of(value.begin(), value.end(),
                               [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (pointsName && std::strcmp(pointsName, attributeName) == 0) {
        // Written as text now: the attribute keeps its place.
        pointsName = nullptr;
        points.clear();
        std::string escaped;
        appendEscaped(escaped, value);
        attributes.insert(pointsAt, escaped);
        pointsAt = std::string::npos;
        return;
    }
    if (const auto existing = find(attributeName)) {
        std::string escaped;
        appendEscaped(escaped, value);
        replace(existing->first, existing->second, escaped);
        return;
    }
    nameBits |= nameBit(attributeName);
    attributes += ' ';
    attributes += attributeName;
    attributes += "=\"";
    if (std::none_of(value.begin(), value.end(), needsEscape))
        attributes += value;
    else
        appendEscaped(attributes, value);
    attributes += '"';
}

void TXMLNewElement::appendAttributeText(std::string_view text) {
    wide = wide || std::any_of(text.begin(), text.end(),
                               [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    attributes += text;
}

void TXMLNewElement::setPoints(const char* attributeName, const QList<QPoint>& list) {
    if (pointsName && std::strcmp(pointsName, attributeName) == 0) {
        points = list;
        return;
    }
    // A second point list is written as text; so is one whose attribute is already there.
    if (pointsName || find(attributeName)) {
        set(attributeName, PointsToText(list));
        return;
    }
    nameBits |= nameBit(attributeName);
    attributes += ' ';
    attributes += attributeName;
    attributes += "=\"";
    pointsAt = attributes.size();
    pointsName = attributeName;
    points = list;
    attributes += '"';
}

std::optional<std::string> TXMLNewElement::value(const char* attributeName) const {
    if (pointsName && std::strcmp(pointsName, attributeName) == 0)
        return PointsToText(points);
    const auto range = find(attributeName);
    if (!range)
        return std::nullopt;
    return UnescapeXml(
        std::string_view(attributes).substr(range->first, range->second - range->first));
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
    added->parent = this;
    for (TXMLNewElement* above = this; above; above = above->parent)
        above->lastAdded = added;
    children.insert(children.begin() + std::ptrdiff_t(std::min(position, children.size())),
                    std::move(element));
    return added;
}

} // namespace qvxml

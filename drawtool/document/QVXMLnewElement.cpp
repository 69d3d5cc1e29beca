/*
 * Builds the elements a save writes anew, keeping each element's attributes as the escaped text
 * that is printed. Callers set values, add pre-printed attribute text, hold one point list, read
 * values back and insert children. `set` and `setPoints` go through `find`, which uses the
 * `nameBits` filter and then a text search. One point list per element is held as points and
 * stands at `pointsAt` between an empty pair of quotes. `replace` keeps `pointsAt` correct when
 * text before it grows or shrinks. `insert` links each child to its parent and records it as
 * `lastAdded` on every ancestor.
 */
#include "drawtool/document/QVXMLnewElement.h"

#include "drawtool/document/QVXMLcodec.h"

#include <algorithm>
#include <cstring>

namespace qvxml {

namespace {

// First and last letter and length: no two attribute names of one element of the document share
// a bit, so writing an element never searches.
std::uint64_t nameBit(const char* name) {
    // Example: "ab" gives 97 + 98 * 9 + 2 * 13 = 1005, and 1005 & 63 = 45, so bit 45; an empty
    // name counts its last letter as 0.
    const std::size_t length = std::strlen(name);
    const unsigned first = static_cast<unsigned char>(name[0]);
    const unsigned last = length ? static_cast<unsigned char>(name[length - 1]) : 0;
    return std::uint64_t(1) << ((first + last * 9 + length * 13) & 63);
}

bool needsEscape(char c) {
    // All bytes below 0x20 are escaped, not only the markup characters; bytes from 0x80 up pass
    // through untouched as UTF-8.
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
            // Every control character is below 32, so two decimal digits always suffice: tab (9)
            // becomes "&#09;", 0x1F becomes "&#31;".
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

// Reverses appendEscaped only: it reads the three named entities and the two-digit "&#NN;" form it
// writes, and takes every other byte as it is.
std::string unescaped(std::string_view text) {
    std::string value;
    value.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            value += text[i];
            continue;
        }
        const std::size_t end = text.find(';', i);
        const std::string_view entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp")
            value += '&';
        else if (entity == "lt")
            value += '<';
        else if (entity == "quot")
            value += '"';
        else // "#NN", the control characters appendEscaped writes
            value += char(std::stoi(std::string(entity.substr(1))));
        i = end;
    }
    return value;
}

} // namespace

std::optional<std::pair<std::size_t, std::size_t>>
TXMLNewElement::find(const char* attributeName) const {
    // A clear bit proves the name was never written, so the search is skipped; a set bit may be
    // another name's, so the text is still searched.
    if (!(nameBits & nameBit(attributeName)))
        return std::nullopt;
    // Values are escaped, so ` name="` only occurs where an attribute starts.
    const std::string_view name(attributeName);
    for (std::size_t at = attributes.find(name); at != std::string::npos;
         at = attributes.find(name, at + 1)) {
        // The match counts only when a space comes before it and `="` comes after it. This keeps
        // "x" from matching inside "ax" or at the start of "xy"; `from` then skips the name, '='
        // and the opening quote.
        const std::size_t from = at + name.size() + 2;
        if (at > 0 && attributes[at - 1] == ' ' &&
            attributes.compare(at + name.size(), 2, "=\"") == 0)
            return std::pair(from, attributes.find('"', from));
    }
    return std::nullopt;
}

void TXMLNewElement::replace(std::size_t from, std::size_t to, std::string_view text) {
    attributes.replace(from, to - from, text);
    // Only a point list that stands after the changed range shifts. Example: a 3-character value
    // replaced by 5 characters moves `pointsAt` 2 further on.
    if (pointsAt != std::string::npos && pointsAt > from)
        pointsAt = pointsAt + text.size() - (to - from);
}

void TXMLNewElement::set(const char* attributeName, std::string_view value) {
    // `wide` only ever turns on: once any value holds a byte of 0x80 or more, the element stays
    // marked even if that value is later overwritten.
    wide = wide || std::any_of(value.begin(), value.end(),
                               [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // The held point list gives up its slot: the escaped text goes between the quotes reserved at
    // `pointsAt`, and the element then has no point list.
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
    // A value needing no escape is appended directly, without a second pass through appendEscaped.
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
    // A second call for the held list's name replaces the points and writes no text.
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
    // `pointsAt` records the spot between the two quotes, so the attribute keeps its place among
    // the others while its text stays unwritten.
    pointsAt = attributes.size();
    pointsName = attributeName;
    points = list;
    attributes += '"';
}

std::optional<std::string> TXMLNewElement::value(const char* attributeName) const {
    // The held list is answered in the text form PointsToText gives, the same text `set` would
    // store for it.
    if (pointsName && std::strcmp(pointsName, attributeName) == 0)
        return PointsToText(points);
    const auto range = find(attributeName);
    if (!range)
        return std::nullopt;
    return unescaped(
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
    // The chain starts at `this`, so the parent and every ancestor up to the root point at the
    // newest child.
    for (TXMLNewElement* above = this; above; above = above->parent)
        above->lastAdded = added;
    // A position past the end is clamped to the child count, so the child is appended.
    children.insert(children.begin() + std::ptrdiff_t(std::min(position, children.size())),
                    std::move(element));
    return added;
}

} // namespace qvxml

#pragma once
// Elements written anew when a document is saved (its images). They are kept apart from the
// document tree as plain names and values and printed straight into the saved file, which spares
// building, and then walking, tens of thousands of tree nodes for a busy document.
#include <QList>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvxml {

struct TXMLNewAttribute {
    enum class Kind {
        Plain,  // printable as it stands: ASCII without what an attribute value must escape
        Text,   // escaped when printed
        Points, // a point list, written out when printed (or first read)
    };
    const char* name; // a name with static lifetime, as the accessors pass them
    Kind kind;
    std::string value; // UTF-8; for points empty until read
    QList<QPoint> points;
};

struct TXMLNewElement {
    std::string name;
    std::vector<TXMLNewAttribute> attributes;
    // One bit per attribute name written, by a cheap hash of the name: a name whose bit is
    // clear is new, so most writes append without searching.
    std::uint64_t nameBits = 0;
    std::vector<std::unique_ptr<TXMLNewElement>> children;
    // An element kept from the document as compact XML; printed in place of the above.
    std::string copy;

    TXMLNewAttribute* attribute(const char* attributeName);
    void set(const char* attributeName, std::string value, bool plain);
    void setPoints(const char* attributeName, const QList<QPoint>& points);
    // The first child named `childName`, or null.
    TXMLNewElement* child(std::string_view childName) const;
    // A new child named `childName` before the child at `position` (at the end when past them).
    TXMLNewElement* insert(std::string_view childName, std::size_t position);
};

// Whether a value can be printed without escaping.
bool IsPlainAttributeValue(std::string_view value);

} // namespace qvxml

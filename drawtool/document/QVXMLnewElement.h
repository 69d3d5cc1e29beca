#pragma once
// Elements written anew when a document is saved (its images). They are kept apart from the
// document tree, each with its attributes as the text they are printed as, and printed straight
// into the saved file: a busy document's images need neither tens of thousands of tree nodes nor
// a walk over them.
#include <QList>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvxml {

struct TXMLNewElement {
    std::string name;
    // ` name="value"` for each attribute in the order written, values escaped, UTF-8.
    std::string attributes;
    // The attributes hold characters beyond ASCII.
    bool wide = false;
    // One point list is kept as points and printed at pointsAt in `attributes` (between the
    // quotes of pointsName); npos when there is none.
    QList<QPoint> points;
    const char* pointsName = nullptr;
    std::size_t pointsAt = std::string::npos;
    // One bit per attribute name written, by a cheap hash of the name: a name whose bit is
    // clear is new, so most writes append without searching.
    std::uint64_t nameBits = 0;
    std::vector<std::unique_ptr<TXMLNewElement>> children;
    TXMLNewElement* parent = nullptr;
    // The element inserted last anywhere below this one.
    TXMLNewElement* lastAdded = nullptr;
    // An element kept from the document as compact XML; printed in place of the above.
    std::string copy;

    // `value` is UTF-8 as it reads; it is escaped here. Names have static lifetime.
    void set(const char* attributeName, std::string_view value);
    // Attributes as printed (` name="value"`, escaped) after those written so far; their names
    // are never set through set().
    void appendAttributeText(std::string_view text);
    void setPoints(const char* attributeName, const QList<QPoint>& list);
    // The value as written, unescaped; nothing for a missing attribute.
    std::optional<std::string> value(const char* attributeName) const;
    // The first child named `childName`, or null.
    TXMLNewElement* child(std::string_view childName) const;
    // A new child named `childName` before the child at `position` (at the end when past them).
    TXMLNewElement* insert(std::string_view childName, std::size_t position);

private:
    // Where the value of an attribute starts and ends in `attributes`, when it is there.
    std::optional<std::pair<std::size_t, std::size_t>> find(const char* attributeName) const;
    void replace(std::size_t from, std::size_t to, std::string_view text);
};

// Escapes an attribute value the way the document tree prints it.
void AppendEscapedValue(std::string& out, std::string_view value);

} // namespace qvxml

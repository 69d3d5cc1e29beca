#pragma once
// What an element of the document holds beyond what the tool reads from it: attributes it does
// not know, and nodes among its children that are none of its known children (a host's note, a
// newer version's collection, a comment). Taken when the element is read (TXMLElement::Foreign)
// and given to the element written anew in its place (TXMLElement::AddForeign), so that saving
// loses none of it.
#include <string>
#include <vector>

namespace qvxml {

struct TXMLForeignChild {
    // The node as compact XML (UTF-8); its element name, empty for other nodes.
    std::string xml;
    std::string name;
    // Where it stood. In a collection: the number of items before it. In an image: the names
    // of the known collections before it, the nearest first.
    int itemsBefore = 0;
    std::vector<std::string> knownBefore;
};

struct TXMLForeign {
    // ` name="value"` for each unknown attribute in document order, values escaped, UTF-8.
    std::string attributes;
    std::vector<TXMLForeignChild> children;

    bool empty() const { return attributes.empty() && children.empty(); }
};

} // namespace qvxml

#pragma once
// Reading the XML files of the core (price base, indices, calculation model, bound inputs).
// Files written by earlier Windows versions may be declared ISO-8859-1 or windows-1252;
// their bytes are converted to UTF-8 here (ISO-8859-1 is read as windows-1252, its
// superset, as those programs did in practice). A file that is undeclared or declared UTF-8
// but is not valid UTF-8 is read as windows-1252 too. UTF-16 files with a byte-order mark
// are left to the parser.

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace kelvo {

// Parses `bytes` into `document` and checks that the root element is `expectedRoot`
// (any root when empty). Throws kelvo::Error with a French message naming `fileName`
// and the parser's reason (with its line) when the text is not well-formed XML, is
// truncated or has another root. Single whitespace-only texts are kept, so an element
// holding only blanks reads back as written.
void parseXmlDocument(pugi::xml_document& document, std::string_view bytes, const std::string& fileName,
                      std::string_view expectedRoot);

// The bytes as UTF-8, following the declared encoding (see above). UTF-16 input is
// returned unchanged.
std::string xmlBytesAsUtf8(std::string_view bytes);

// Text of an element: its character data and CDATA children joined. Empty for a missing
// element.
std::string elementText(const pugi::xml_node& element);

// The element child named `name` and every element sibling after it, in document order:
// lists in our files are read "from the first element of that kind onwards".
class ElementsFrom {
public:
    ElementsFrom(const pugi::xml_node& parent, const char* name) : first_(parent.child(name)) {}

    class iterator {
    public:
        explicit iterator(pugi::xml_node node) : node_(node) {}
        pugi::xml_node operator*() const { return node_; }
        iterator& operator++()
        {
            do
                node_ = node_.next_sibling();
            while (node_ && node_.type() != pugi::node_element);
            return *this;
        }
        bool operator!=(const iterator& other) const { return node_ != other.node_; }

    private:
        pugi::xml_node node_;
    };

    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(pugi::xml_node()); }

private:
    pugi::xml_node first_;
};

} // namespace kelvo

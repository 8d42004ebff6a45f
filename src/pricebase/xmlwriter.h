#pragma once
// Writes the XML files of the core: UTF-8 with a declaration, one element per line,
// indented by one tab per level, all data as element text.

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class XmlWriter {
public:
    // Starts the document with its declaration. `expectedSize` reserves room.
    explicit XmlWriter(std::size_t expectedSize = 0);

    void open(std::string_view name);
    void close();
    // <name>text</name>, or <name/> for an empty text.
    void leaf(std::string_view name, std::string_view text);

    // The document; every opened element must have been closed.
    std::string finish();

private:
    void indent();

    std::string out_;
    std::vector<std::string> open_;
};

// Text escaped for element content. Carriage returns are written as a character
// reference so that they read back (parsers fold a raw CR LF into LF); the control
// characters XML cannot hold are left out.
void appendEscaped(std::string& out, std::string_view text);

} // namespace kelvo

/*
 * Builds an XML document as one growing string. `open`, `leaf` and `close` each append one line,
 * indented by the current depth. That depth is the stack of element names still open, and `finish`
 * hands the string over once that stack is empty. `appendEscaped` turns raw text into element
 * content for `leaf`.
 */
#include "xmlwriter.h"

#include <cassert>

namespace kelvo {

void appendEscaped(std::string& out, std::string_view text)
{
    // Runs of plain characters between replacements are copied with one append each. For example,
    // "a<b" appends "a", then "&lt;", and finally "b" in the closing flush.
    std::size_t plainStart = 0;
    auto flush = [&](std::size_t end) { out.append(text.data() + plainStart, end - plainStart); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of 0x80 and above reach the default branch, fail the `c < 0x20` test and are
        // copied unchanged, so UTF-8 sequences pass through intact.
        const auto c = static_cast<unsigned char>(text[i]);
        const char* replacement = nullptr;
        switch (c) {
        case '&':
            replacement = "&amp;";
            break;
        case '<':
            replacement = "&lt;";
            break;
        case '>':
            replacement = "&gt;";
            break;
        case '\r':
            replacement = "&#13;";
            break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n')
                replacement = "";
            break;
        }
        if (replacement) {
            flush(i);
            out += replacement;
            plainStart = i + 1;
        }
    }
    flush(text.size());
}

XmlWriter::XmlWriter(std::size_t expectedSize)
{
    // The extra 64 bytes leave room for the declaration on top of the caller's estimate.
    out_.reserve(expectedSize + 64);
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
}

// The indent depth is the number of open elements, so a child is always one tab deeper than its
// parent.
void XmlWriter::indent() { out_.append(open_.size(), '\t'); }

void XmlWriter::open(std::string_view name)
{
    indent();
    out_ += '<';
    out_ += name;
    out_ += ">\n";
    open_.emplace_back(name);
}

void XmlWriter::close()
{
    assert(!open_.empty());
    // The name is popped before indenting, so the closing tag lines up with its opening tag.
    std::string name = std::move(open_.back());
    open_.pop_back();
    indent();
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

void XmlWriter::leaf(std::string_view name, std::string_view text)
{
    indent();
    out_ += '<';
    out_ += name;
    if (text.empty()) {
        out_ += "/>\n";
        return;
    }
    out_ += '>';
    appendEscaped(out_, text);
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

std::string XmlWriter::finish()
{
    assert(open_.empty());
    return std::move(out_);
}

} // namespace kelvo

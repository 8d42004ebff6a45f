/*
 * Turns the raw bytes of an XML file into a parsed pugixml document, and reads text out of its
 * elements. xmlBytesAsUtf8 converts the bytes to UTF-8 when they are declared, or look like,
 * Windows single-byte text. parseXmlDocument parses the result and turns each parser failure into
 * a French kelvo::Error. That error carries the file name and, where the parser gives one, the
 * line and column. It then checks the root element's name. elementText joins an element's direct
 * text and CDATA content and gives an empty string for a null node.
 */
#include "xmlfile.h"

#include "base/encoding.h"
#include "base/error.h"
#include "base/text.h"

#include <algorithm>

namespace kelvo {

namespace {

// Encoding named by the XML declaration, lower case; empty when there is none.
std::string declaredEncoding(std::string_view bytes)
{
    // A UTF-8 byte order mark is skipped so the declaration test sees "<?xml" at the start.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (bytes.substr(0, 5) != "<?xml")
        return {};
    // When "?>" is missing, find returns npos and the substring runs to the end of the bytes.
    std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos)
        return {};
    std::size_t quote = declaration.find_first_of("\"'", key);
    if (quote == std::string_view::npos)
        return {};
    // The closing quote must be the same kind as the opening one. Example: encoding='ISO-8859-1'
    // gives "iso-8859-1".
    std::size_t close = declaration.find(declaration[quote], quote + 1);
    if (close == std::string_view::npos)
        return {};
    return toLowerAscii(declaration.substr(quote + 1, close - quote - 1));
}

bool isWindowsSingleByte(const std::string& encoding)
{
    static constexpr std::string_view kNames[] = {"iso-8859-1", "iso8859-1", "latin1", "latin-1", "iso_8859-1",
                                                  "windows-1252", "cp1252", "x-cp1252"};
    // Exact match against the lower-cased name. Any other single-byte name is not recognised here.
    return std::find(std::begin(kNames), std::end(kNames), encoding) != std::end(kNames);
}

std::string reasonText(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_out_of_memory:
        return "mémoire insuffisante";
    case pugi::status_unrecognized_tag:
        return "balise non reconnue";
    case pugi::status_bad_pi:
        return "déclaration ou instruction de traitement mal formée";
    case pugi::status_bad_comment:
        return "commentaire mal formé";
    case pugi::status_bad_cdata:
        return "section CDATA mal formée";
    case pugi::status_bad_doctype:
        return "déclaration de type de document mal formée";
    case pugi::status_bad_pcdata:
        return "texte mal formé";
    case pugi::status_bad_start_element:
        return "balise ouvrante mal formée";
    case pugi::status_bad_attribute:
        return "attribut mal formé";
    case pugi::status_bad_end_element:
        return "balise fermante mal formée";
    case pugi::status_end_element_mismatch:
        return "balise fermante qui ne correspond pas à la balise ouverte, ou fichier tronqué";
    case pugi::status_no_document_element:
        return "aucun élément racine : le fichier est vide ou n'est pas un document XML";
    default:
        return "erreur de l'analyseur XML";
    }
}

// Line and column (from 1) of a byte offset.
std::pair<long, long> lineAndColumn(std::string_view text, std::ptrdiff_t offset)
{
    // The offset is clamped to 0..size before counting newlines.
    std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text.size());
    long line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return {line, static_cast<long>(end - lineStart) + 1};
}

} // namespace

std::string xmlBytesAsUtf8(std::string_view bytes)
{
    // UTF-16 input is passed through unchanged and left to the parser's own detection.
    if (hasUtf16ByteOrderMark(bytes))
        return std::string(bytes);
    std::string encoding = declaredEncoding(bytes);
    // Conversion happens in three cases: a declared single-byte encoding, no declaration with
    // invalid UTF-8, or a declared UTF-8 that is invalid. Other declared encodings pass through as
    // they are.
    if (isWindowsSingleByte(encoding) || (encoding.empty() && !isValidUtf8(bytes)) ||
        ((encoding == "utf-8" || encoding == "utf8") && !isValidUtf8(bytes)))
        return cp1252ToUtf8(bytes);
    return std::string(bytes);
}

void parseXmlDocument(pugi::xml_document& document, std::string_view bytes, const std::string& fileName,
                      std::string_view expectedRoot)
{
    std::string text = xmlBytesAsUtf8(bytes);
    const pugi::xml_encoding encoding = hasUtf16ByteOrderMark(text) ? pugi::encoding_auto : pugi::encoding_utf8;
    // parse_ws_pcdata_single keeps whitespace-only text that is an element's only child, so "<a>
    // </a>" reads " " rather than "".
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // load_buffer copies the buffer, so the document does not depend on the local `text`.
    pugi::xml_parse_result result = document.load_buffer(text.data(), text.size(), options, encoding);
    if (!result) {
        std::string where;
        // These two statuses carry no useful offset, so no position is given.
        if (result.status != pugi::status_no_document_element && result.status != pugi::status_out_of_memory) {
            auto [line, column] = lineAndColumn(text, result.offset);
            where = " (ligne " + std::to_string(line) + ", colonne " + std::to_string(column) + ")";
        }
        throw Error("Le fichier \"" + shownInMessage(fileName) + "\" n'a pas pu être lu : " + reasonText(result.status) + where + ".");
    }
    pugi::xml_node root = document.document_element();
    if (!root)
        throw Error("Le fichier \"" + shownInMessage(fileName) + "\" n'a pas pu être lu : " +
                    reasonText(pugi::status_no_document_element) + ".");
    // An empty expectedRoot accepts any root name.
    if (!expectedRoot.empty() && expectedRoot != root.name())
        throw Error("Le fichier \"" + shownInMessage(fileName) + "\" n'a pas pu être lu : l'élément racine est <" +
                    std::string(root.name()) + "> au lieu de <" + std::string(expectedRoot) + ">.");
}

std::string elementText(const pugi::xml_node& element)
{
    std::string text;
    // Only direct text and CDATA children are joined. Text inside nested elements is left out, and
    // a null element yields an empty string.
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    return text;
}

} // namespace kelvo

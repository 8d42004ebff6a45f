/*
 * Turns the bound-inputs XML into a flat list of BoundInput. The bytes are parsed by
 * parseXmlDocument with "saisies" as the expected root. A Reader then walks the element tree
 * recursively, carrying the enclosing tab, page, section and lock group down in a Context, and
 * records each input with the context of its parent. Each input is checked as it is met, and the
 * first problem throws an Error naming the file, so a partly read list is never returned.
 */
#include "boundinputs.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/safefile.h"
#include "base/text.h"
#include "pricebase/xmlfile.h"

#include <unordered_set>

namespace kelvo {

namespace {

// Where an element sits: the tab, page and section titles above it and the section's lock group.
struct Context {
    std::string tab, tabTitle, page, section;
    int group = 0;
};

class Reader {
public:
    explicit Reader(const std::string& fileName) : fileName_(fileName) {}

    BoundInputs read(const pugi::xml_node& root)
    {
        walk(root, Context{});
        return std::move(result_);
    }

private:
    [[noreturn]] void fail(const std::string& reason) const
    {
        throw Error("Le fichier \"" + fileName_ + "\" n'a pas pu être lu : " + reason + ".");
    }

    void walk(const pugi::xml_node& parent, const Context& context)
    {
        for (pugi::xml_node node : parent.children()) {
            if (node.type() != pugi::node_element)
                continue;
            const std::string_view element = node.name();
            // A fresh copy for each child: what is changed for this element reaches only its
            // descendants, never its siblings.
            Context inner = context;
            if (element == "onglet") {
                // A tab starts an empty context, so a page or section outside it does not carry
                // into it.
                inner = Context{};
                inner.tab = node.attribute("nom").value();
                inner.tabTitle = node.attribute("titre").value();
            } else if (element == "page") {
                inner.page = node.attribute("titre").value();
                // A page drops the section title and group of any enclosing section.
                inner.section.clear();
                inner.group = 0;
            } else if (element == "section") {
                inner.section = node.attribute("titre").value();
                inner.group = sectionGroup(node);
            } else if (element == "saisie") {
                // The input takes its parent's context, and its own children are not walked, so an
                // input nested inside an input is ignored.
                add(node, context);
                continue;
            }
            // Any other element is walked through with the context unchanged, so unknown wrapper
            // elements are transparent.
            walk(node, inner);
        }
    }

    int sectionGroup(const pugi::xml_node& section) const
    {
        const pugi::xml_attribute attribute = section.attribute("groupe");
        if (!attribute)
            return 0;
        auto group = parseInteger(attribute.value());
        // A missing attribute means group 0; a present one must be an integer from 0 to 255.
        if (!group || *group < 0 || *group > 255)
            fail("groupe de verrouillage non valide \"" + std::string(attribute.value()) + "\"");
        return static_cast<int>(*group);
    }

    void add(const pugi::xml_node& element, const Context& context)
    {
        BoundInput input;
        input.name = element.attribute("nom").value();
        const std::string lower = toLowerAscii(input.name);
        // The prefix is taken from the lower-cased name, so "EV_60" is numeric input 60. A name
        // shorter than three characters yields itself and matches no prefix.
        const std::string prefix = lower.substr(0, 3);
        int capacity = 0;
        std::string_view expectedType;
        if (prefix == "ev_") {
            input.kind = InputKind::Numeric;
            capacity = 5000;
            expectedType = "numerique";
        } else if (prefix == "cv_") {
            input.kind = InputKind::CheckBox;
            capacity = 5000;
            expectedType = "case";
        } else if (prefix == "lv_") {
            input.kind = InputKind::Link;
            capacity = 10;
            expectedType = "lien";
        } else {
            fail("nom de saisie non reconnu \"" + input.name + "\"");
        }
        const std::string digits = lower.substr(3);
        // Only plain digits reach parseInteger, so a sign or a blank is refused: "ev_+5" fails.
        auto number = digits.find_first_not_of("0123456789") == std::string::npos ? parseInteger(digits) : std::nullopt;
        if (!number || *number < 1 || *number > capacity)
            fail("numéro hors limites ou non valide dans le nom de saisie \"" + input.name + "\"");
        input.number = static_cast<int>(*number);
        const pugi::xml_attribute type = element.attribute("type");
        // A missing type attribute is accepted; a present one must equal the expected word
        // exactly, letter case included.
        if (type && expectedType != type.value())
            fail("la saisie \"" + input.name + "\" est de type \"" + type.value() + "\" au lieu de \"" +
                 std::string(expectedType) + "\"");
        // Duplicates are found on the lower-cased name, so "ev_60" and "EV_60" clash, while
        // "ev_60" and "cv_60" do not.
        if (!names_.insert(lower).second)
            fail("la saisie \"" + input.name + "\" figure deux fois");
        input.tab = context.tab;
        input.tabTitle = context.tabTitle;
        input.page = context.page;
        input.section = context.section;
        // The aide attribute wins over libelle; an empty aide counts as missing.
        input.caption = element.attribute("aide").value();
        if (input.caption.empty())
            input.caption = element.attribute("libelle").value();
        input.group = context.group;
        result_.inputs.push_back(std::move(input));
    }

    // A reference to the caller's name: the Reader must not outlive the string it was built with,
    // as in parseBoundInputs.
    const std::string& fileName_;
    BoundInputs result_;
    std::unordered_set<std::string> names_;
};

} // namespace

int BoundInputs::find(std::string_view name) const
{
    // Linear scan that lowers every name on each call. The position is counted from 1 so that 0
    // can mean not found.
    const std::string wanted = toLowerAscii(name);
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (toLowerAscii(inputs[i].name) == wanted)
            return static_cast<int>(i) + 1;
    return 0;
}

BoundInputs parseBoundInputs(std::string_view bytes, const std::string& fileName)
{
    pugi::xml_document document;
    parseXmlDocument(document, bytes, fileName, "saisies");
    return Reader(fileName).read(document.document_element());
}

// readFileBytes applies its default limit, kDataFileLimit, and refuses anything that is not a
// regular file.
BoundInputs readBoundInputs(const std::string& path) { return parseBoundInputs(readFileBytes(path), path); }

} // namespace kelvo

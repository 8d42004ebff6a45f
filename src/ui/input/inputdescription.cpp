/*
 * Turns the bytes of the input-description XML into a tree of LayoutNode tabs, alongside the
 * core's BoundInputs. parseInputDescription reads the bytes twice: once through parseBoundInputs,
 * and once into a pugixml document whose root children a one-shot Reader walks. The Reader
 * descends recursively, passing an Inherited set of properties from each element to its children
 * so that inner attributes override outer ones. It checks each finished grid against its own rows.
 * Every layout error goes through Reader::fail, which throws an Error naming the file.
 */
#include "inputdescription.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/safefile.h"
#include "base/text.h"
#include "pricebase/xmlfile.h"

#include <algorithm>

namespace kelvo {

namespace {

// Properties an element passes down to the inputs below it.
struct Inherited {
    // Defaults that apply to a tab with no attributes of its own: window colour, no maximum, no
    // decimals, commit on leave, shown, and the block's default width.
    FieldColour colour = FieldColour::Window;
    int maximum = 0;
    int decimals = 0;
    CommitMode commit = CommitMode::OnLeave;
    bool hidden = false;
    int width = 0;
};

// Holds a reference to the file name, so a Reader must not outlive the string it was built from.
// It is used only for error messages.
class Reader {
public:
    explicit Reader(const std::string& fileName) : fileName_(fileName) {}

    // Only element children named onglet become tabs, and each starts from a default Inherited.
    // Other root children are skipped without error.
    std::vector<LayoutNode> read(const pugi::xml_node& root)
    {
        std::vector<LayoutNode> tabs;
        for (pugi::xml_node element : root.children()) {
            if (element.type() != pugi::node_element || std::string_view(element.name()) != "onglet")
                continue;
            tabs.push_back(node(element, Inherited{}, NodeType::Tab, false));
        }
        return tabs;
    }

private:
    [[noreturn]] void fail(const std::string& reason) const
    {
        throw Error("Le fichier \"" + fileName_ + "\" n'a pas pu être lu : " + reason + ".");
    }

    // An absent attribute yields the fallback. A present one must parse as an integer from 0 to
    // 1'000'000'000. For example, max="-3" or max="abc" throws, naming the attribute and the
    // element.
    int number(const pugi::xml_node& element, const char* attribute, int fallback = 0) const
    {
        const pugi::xml_attribute value = element.attribute(attribute);
        if (!value)
            return fallback;
        const auto parsed = parseInteger(value.value());
        if (!parsed || *parsed < 0 || *parsed > 1'000'000'000)
            fail("valeur non valide \"" + std::string(value.value()) + "\" de l'attribut " + attribute + " de <" +
                 element.name() + ">");
        return static_cast<int>(*parsed);
    }

    // Only vert, beige and blanc are accepted. An absent attribute keeps the inherited colour, and
    // any other value throws.
    FieldColour colour(const pugi::xml_node& element, FieldColour fallback) const
    {
        const pugi::xml_attribute value = element.attribute("couleur");
        if (!value)
            return fallback;
        const std::string_view text = value.value();
        if (text == "vert")
            return FieldColour::Green;
        if (text == "beige")
            return FieldColour::Beige;
        if (text == "blanc")
            return FieldColour::Window;
        fail("couleur inconnue \"" + std::string(text) + "\"");
    }

    // Takes the parent's properties by value and overrides each one the element sets. cachee is
    // true only for "1", so cachee="0" on an inner element shows again what an outer one hid.
    Inherited inherit(const pugi::xml_node& element, Inherited properties) const
    {
        properties.colour = colour(element, properties.colour);
        properties.maximum = number(element, "max", properties.maximum);
        properties.decimals = number(element, "decimales", properties.decimals);
        properties.width = number(element, "largeur", properties.width);
        if (const pugi::xml_attribute hidden = element.attribute("cachee"))
            properties.hidden = std::string_view(hidden.value()) == "1";
        if (const pugi::xml_attribute commit = element.attribute("validation")) {
            const std::string_view text = commit.value();
            if (text == "frappe")
                properties.commit = CommitMode::OnChange;
            else if (text == "sortie")
                properties.commit = CommitMode::OnLeave;
            else
                fail("mode de validation inconnu \"" + std::string(text) + "\"");
        }
        return properties;
    }

    // The kind comes from the first three letters of the lower-cased name, and the number from the
    // rest. For example, "EV_12" lowers to "ev_12": prefix "ev_" gives Numeric and "12" gives 12.
    // A prefix of "cv_" gives CheckBox and "lv_" gives Link. A tail that does not parse gives 0.
    InputItem input(const pugi::xml_node& element, const Inherited& properties) const
    {
        InputItem item;
        item.name = element.attribute("nom").value();
        const std::string lower = toLowerAscii(item.name);
        const std::string_view prefix = std::string_view(lower).substr(0, 3);
        item.kind = prefix == "cv_" ? InputKind::CheckBox : prefix == "lv_" ? InputKind::Link : InputKind::Numeric;
        item.number = static_cast<int>(parseInteger(lower.substr(3)).value_or(0)); // checked by the core reader
        item.caption = element.attribute("libelle").value();
        item.shortCaption = element.attribute("court").value();
        item.unit = element.attribute("unite").value();
        item.hint = element.attribute("aide").value();
        item.colour = properties.colour;
        item.maximum = properties.maximum;
        item.decimals = properties.decimals;
        item.commit = properties.commit;
        item.hidden = properties.hidden;
        item.width = properties.width;
        item.gridRow = element.attribute("ligne").value();
        // Only the two named checks exist. An absent controle leaves ValueCheck::None, and any
        // other value throws.
        if (const pugi::xml_attribute check = element.attribute("controle")) {
            const std::string_view text = check.value();
            if (text == "0_15")
                item.check = ValueCheck::ZeroToFifteen;
            else if (text == "0_10_30")
                item.check = ValueCheck::ZeroOrTenToThirty;
            else
                fail("contrôle inconnu \"" + std::string(text) + "\" de la saisie \"" + item.name + "\"");
        }
        return item;
    }

    // A section maps to GridGroup inside a grid and to Section elsewhere. For an unknown name,
    // known is cleared, and the Stack returned is meant to be ignored by the caller.
    static NodeType typeOf(std::string_view element, bool inGrid, bool& known)
    {
        known = true;
        if (element == "page")
            return NodeType::Page;
        if (element == "section")
            return inGrid ? NodeType::GridGroup : NodeType::Section;
        if (element == "groupe")
            return NodeType::GridGroup;
        if (element == "rangee")
            return NodeType::Row;
        if (element == "pile")
            return NodeType::Stack;
        if (element == "liste")
            return NodeType::List;
        if (element == "grille")
            return NodeType::Grid;
        if (element == "colonne")
            return NodeType::GridColumn;
        if (element == "saisie")
            return NodeType::Input;
        if (element == "vide")
            return NodeType::Empty;
        if (element == "bouton")
            return NodeType::Button;
        if (element == "copier")
            return NodeType::Copy;
        if (element == "texte")
            return NodeType::Text;
        known = false;
        return NodeType::Stack;
    }

    // The element's properties are computed once here and passed to every child, which is how
    // attributes flow down the tree. The node's own fields (verrou, colonnes and so on) are not
    // inherited.
    LayoutNode node(const pugi::xml_node& element, const Inherited& outer, NodeType type, bool inGrid)
    {
        LayoutNode result;
        result.type = type;
        const Inherited properties = inherit(element, outer);
        result.name = element.attribute("nom").value();
        result.title = element.attribute("titre").value();
        // Buttons, copy pictures and texts take their title from libelle instead of titre.
        if (type == NodeType::Button || type == NodeType::Copy || type == NodeType::Text)
            result.title = element.attribute("libelle").value();
        result.shortTitle = element.attribute("court").value();
        result.hint = element.attribute("aide").value();
        result.sourceSection = element.attribute("section").value();
        result.lockGroup = number(element, "verrou");
        // number() already refuses negatives, so lock groups are limited to 0..255.
        if (result.lockGroup > 255)
            fail("groupe de verrouillage non valide " + std::to_string(result.lockGroup));
        result.group = number(element, "groupe");
        // colonnes is at least 1, so colonnes="0" still gives one column.
        result.columns = std::max(1, number(element, "colonnes", 1));
        result.surface = number(element, "surface");
        result.offset = number(element, "decalage");
        result.width = number(element, "largeur");
        result.start = element.attribute("debut").value();
        if (type == NodeType::Input) {
            result.input = input(element, properties);
            // An input node takes its name from the input's nom, the same attribute.
            result.name = result.input.name;
        }
        // Once inside a grid, every descendant is read with inGrid set. This is what turns nested
        // sections into GridGroup.
        const bool grid = inGrid || type == NodeType::Grid;
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string_view name = child.name();
            // A lignes element is read as the grid's row list only when it sits directly under a
            // grille. Elsewhere it is an unknown name and is skipped.
            if (type == NodeType::Grid && name == "lignes") {
                readRows(child, result);
                continue;
            }
            bool known = false;
            const NodeType childType = typeOf(name, grid, known);
            // Children with unknown element names are dropped together with their whole subtree,
            // without any error.
            if (known)
                result.children.push_back(node(child, properties, childType, grid));
        }
        // The check runs after all children are built, so columns and cells can be checked against
        // the complete row list.
        if (type == NodeType::Grid)
            checkGrid(result, result);
        return result;
    }

    // Only ligne and entete children count, and others are ignored. A row's colour defaults to
    // window and is not inherited. A heading's niveau defaults to 1.
    void readRows(const pugi::xml_node& rows, LayoutNode& grid)
    {
        for (pugi::xml_node element : rows.children()) {
            if (element.type() != pugi::node_element)
                continue;
            const std::string_view name = element.name();
            if (name == "ligne") {
                GridRow row;
                row.key = element.attribute("cle").value();
                row.caption = element.attribute("libelle").value();
                row.unit = element.attribute("unite").value();
                row.colour = colour(element, FieldColour::Window);
                grid.rows.push_back(std::move(row));
            } else if (name == "entete") {
                grid.headings.push_back({number(element, "niveau", 1), element.attribute("libelle").value()});
            }
        }
    }

    bool hasRow(const LayoutNode& grid, const std::string& key) const
    {
        return std::any_of(grid.rows.begin(), grid.rows.end(), [&](const GridRow& row) { return row.key == key; });
    }

    // Every row a cell names exists, and no column runs past the last row.
    void checkGrid(const LayoutNode& grid, const LayoutNode& node) const
    {
        for (const LayoutNode& child : node.children) {
            if (child.type == NodeType::Input && !child.input.gridRow.empty() && !hasRow(grid, child.input.gridRow))
                fail("la ligne \"" + child.input.gridRow + "\" de la saisie \"" + child.input.name + "\" n'existe pas");
            if (child.type == NodeType::GridColumn) {
                // first is the index of the column's first row: 0 unless debut names a row. For
                // example, with rows a, b and c, a column starting at "b" with 2 cells gives 1 + 2
                // = 3, which fits. With 3 cells it throws.
                std::size_t first = 0;
                if (!child.start.empty()) {
                    if (!hasRow(grid, child.start))
                        fail("la ligne \"" + child.start + "\" d'une colonne n'existe pas");
                    // This loop always stops, because hasRow has just confirmed that the key
                    // exists.
                    while (grid.rows[first].key != child.start)
                        ++first;
                }
                if (first + child.children.size() > grid.rows.size())
                    fail("une colonne de la grille \"" + grid.title + "\" a plus de cases que de lignes");
            }
            // Recurses into every child, so columns and inputs nested in groups are checked
            // against the same grid's rows.
            checkGrid(grid, child);
        }
    }

    const std::string& fileName_;
};

// Returns the first tab with that name, or nullptr when none matches.
const LayoutNode* findTab(const std::vector<LayoutNode>& tabs, std::string_view name)
{
    for (const LayoutNode& tab : tabs)
        if (tab.name == name)
            return &tab;
    return nullptr;
}

} // namespace

// Pre-order traversal: a node's own input comes before those of its children, which keeps file
// order.
void collectInputs(const LayoutNode& node, std::vector<const InputItem*>& out)
{
    if (node.type == NodeType::Input)
        out.push_back(&node.input);
    for (const LayoutNode& child : node.children)
        collectInputs(child, out);
}

// The pointers point into tabs, so they stay valid only while this description exists and its tree
// is not changed.
std::vector<const InputItem*> InputDescription::inputs() const
{
    std::vector<const InputItem*> out;
    for (const LayoutNode& tab : tabs)
        collectInputs(tab, out);
    return out;
}

const LayoutNode* InputDescription::tab(std::string_view name) const
{
    return findTab(tabs, name);
}

InputDescription parseInputDescription(std::string_view bytes, const std::string& fileName)
{
    InputDescription description;
    // The core reader runs first on the same bytes, so its errors are reported before any layout
    // error.
    description.bound = parseBoundInputs(bytes, fileName);
    pugi::xml_document document;
    parseXmlDocument(document, bytes, fileName, "saisies");
    // The Reader gets the file name for its messages and lives only for this call.
    description.tabs = Reader(fileName).read(document.document_element());
    return description;
}

InputDescription readInputDescription(const std::string& path)
{
    // The path serves both for reading and as the name shown in error messages.
    return parseInputDescription(readFileBytes(path), path);
}

} // namespace kelvo

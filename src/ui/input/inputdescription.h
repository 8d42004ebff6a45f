#pragma once
// The quantity tabs as the description file "saisies.xml" gives them: a tree of tabs,
// sub-tabs, sections, rows and stacks of blocks (lists and grids) holding the bound inputs,
// each input with its caption, unit, hint, colour, limits and commit mode. The widgets are
// built from this tree (tabbuilder.h); nothing here knows Qt.
//
// Properties pass down: couleur, max, decimales, validation, cachee and largeur given on an
// enclosing element apply to every input below it unless an inner element says otherwise.
// The file's own header comment documents every element and attribute.

#include "calc/boundinputs.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

enum class FieldColour {
    Window, // ordinary input
    Green,  // key quantity (#B3C267)
    Beige,  // "sur sous sol" row and columns of "Surfaces" (#B7AE9C)
};

enum class CommitMode {
    OnLeave,  // when the field is left or Enter is pressed
    OnChange, // at every keystroke
};

enum class ValueCheck {
    None,
    ZeroToFifteen,         // empty or a whole number 0..15
    ZeroOrTenToThirty,     // empty, 0 or a whole number 10..30
};

struct InputItem {
    std::string name; // "ev_12", as written
    InputKind kind = InputKind::Numeric;
    int number = 0;   // variable (ev, cv) or link entry (lv)
    std::string caption;
    std::string shortCaption; // where room is scarce; empty: the caption
    std::string unit;
    std::string hint;
    FieldColour colour = FieldColour::Window;
    int maximum = 0;  // largest value that can be typed; 0: no limit of its own
    int decimals = 0;
    CommitMode commit = CommitMode::OnLeave;
    ValueCheck check = ValueCheck::None;
    bool hidden = false;
    int width = 0;    // pixels; 0: the block's default
    std::string gridRow; // grids: the body row of an input spanning its group
};

enum class NodeType {
    Tab,        // onglet
    Page,       // page: a sub-tab
    Section,    // section: framed block with a title
    Row,        // rangee: children side by side
    Stack,      // pile: children stacked
    List,       // liste: rows "caption field unit"
    Grid,       // grille: a table of inputs
    GridGroup,  // section or groupe inside a grid: a heading over its columns
    GridColumn, // colonne of a grid: cells top down
    Input,      // saisie
    Empty,      // vide: an empty grid cell
    Button,     // bouton after an input of a list
    Copy,       // copier: a picture copying a section onto the variables some numbers higher
    Text,       // texte: a note (libelle, may hold simple rich text)
};

struct GridRow {
    std::string key;
    std::string caption;
    std::string shortCaption; // where room is scarce; empty: the caption
    std::string unit;
    FieldColour colour = FieldColour::Window;
};

struct GridHeading {
    int level = 0; // 1 = the top heading row
    std::string caption;
};

struct LayoutNode {
    NodeType type = NodeType::Stack;
    std::string name;       // nom (tabs, pages, buttons, copy pictures)
    std::string title;      // titre
    std::string shortTitle; // court (grid headings)
    std::string hint;       // aide
    std::string sourceSection; // copier: the section whose inputs are copied
    int lockGroup = 0;      // verrou: the lock images of this group sit in its title bar
    int group = 0;          // groupe
    int columns = 1;        // colonnes of a list
    int surface = 0;        // colonne: the variable whose 0 greys the column
    int offset = 0;         // copier: decalage
    int width = 0;          // largeur of a grid's cells or of a grid column
    std::string start;      // colonne: key of its first row
    std::vector<GridRow> rows;         // grille
    std::vector<GridHeading> headings; // grille
    InputItem input;                   // saisie
    std::vector<LayoutNode> children;
};

struct InputDescription {
    std::vector<LayoutNode> tabs; // onglet elements, in file order
    BoundInputs bound;            // the same inputs as the core reads them (names checked there)

    // Every input of the tree, in file order.
    std::vector<const InputItem*> inputs() const;
    // The tab node whose component is `name` ("TS2"); nullptr when none.
    const LayoutNode* tab(std::string_view name) const;
};

// Throws kelvo::Error (French, naming the file) for what the core reader refuses and for a
// layout it cannot place: an unknown colour, commit mode or check, a grid cell on a row that
// does not exist, a number that is not one.
InputDescription readInputDescription(const std::string& path);
InputDescription parseInputDescription(std::string_view bytes, const std::string& fileName);

// Inputs found under a node, depth first.
void collectInputs(const LayoutNode& node, std::vector<const InputItem*>& out);

} // namespace kelvo

// The description of the quantity tabs (data/saisies.xml): its reader, the properties passed
// down the tree, and the shipped file's rules for the fields.

#include "ui/input/inputdescription.h"

#include "base/error.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kelvo {
namespace {

const InputDescription& shipped()
{
    static const InputDescription description = readInputDescription(KELVO_SOURCE_DIR "/data/saisies.xml");
    return description;
}

InputDescription parse(const std::string& body)
{
    return parseInputDescription("<saisies><onglet nom=\"TS2\" titre=\"Surfaces\">" + body + "</onglet></saisies>",
                                 "s.xml");
}

TEST(InputDescription, PropertiesPassDownAndInnerOnesWin)
{
    const InputDescription d = parse(
        "<section titre=\"A\" couleur=\"beige\" max=\"999\" validation=\"frappe\">"
        "<liste><saisie nom=\"ev_1\" libelle=\"un\" unite=\"cm\"/>"
        "<saisie nom=\"ev_2\" couleur=\"vert\" max=\"0\" validation=\"sortie\" controle=\"0_15\" cachee=\"1\"/>"
        "</liste></section>");
    const std::vector<const InputItem*> inputs = d.inputs();
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0]->caption, "un");
    EXPECT_EQ(inputs[0]->unit, "cm");
    EXPECT_EQ(inputs[0]->colour, FieldColour::Beige);
    EXPECT_EQ(inputs[0]->maximum, 999);
    EXPECT_EQ(inputs[0]->commit, CommitMode::OnChange);
    EXPECT_EQ(inputs[0]->check, ValueCheck::None);
    EXPECT_EQ(inputs[1]->colour, FieldColour::Green);
    EXPECT_EQ(inputs[1]->maximum, 0);
    EXPECT_EQ(inputs[1]->commit, CommitMode::OnLeave);
    EXPECT_EQ(inputs[1]->check, ValueCheck::ZeroToFifteen);
    EXPECT_TRUE(inputs[1]->hidden);
    EXPECT_EQ(d.bound.inputs.size(), 2u); // the core reader sees the same inputs
}

TEST(InputDescription, GridRowsAndColumns)
{
    const InputDescription d = parse(
        "<grille titre=\"G\" verrou=\"2\" largeur=\"24\"><lignes><entete niveau=\"1\" libelle=\"t\"/>"
        "<ligne cle=\"a\" libelle=\"A\"/><ligne cle=\"b\" libelle=\"B\" couleur=\"beige\"/></lignes>"
        "<section titre=\"S\"><groupe titre=\"long\" court=\"c\"><saisie nom=\"ev_60\" ligne=\"a\"/>"
        "<colonne surface=\"60\" debut=\"b\"><saisie nom=\"ev_100\"/></colonne></groupe></section></grille>");
    const LayoutNode& grid = d.tabs.at(0).children.at(0);
    ASSERT_EQ(grid.type, NodeType::Grid);
    EXPECT_EQ(grid.lockGroup, 2);
    ASSERT_EQ(grid.rows.size(), 2u);
    EXPECT_EQ(grid.rows[1].colour, FieldColour::Beige);
    ASSERT_EQ(grid.headings.size(), 1u);
    const LayoutNode& section = grid.children.at(0);
    EXPECT_EQ(section.type, NodeType::GridGroup);
    const LayoutNode& group = section.children.at(0);
    EXPECT_EQ(group.shortTitle, "c");
    EXPECT_EQ(group.children.at(0).input.gridRow, "a");
    const LayoutNode& column = group.children.at(1);
    EXPECT_EQ(column.type, NodeType::GridColumn);
    EXPECT_EQ(column.surface, 60);
    EXPECT_EQ(column.start, "b");
    EXPECT_EQ(column.children.at(0).input.width, 24); // the grid's cell width
    EXPECT_EQ(d.bound.inputs.at(1).section, "S");     // a grid's section is the inputs' block
}

TEST(InputDescription, LayoutsThatCannotBePlacedAreRefused)
{
    struct Case {
        const char* body;
        const char* reason;
    };
    const Case cases[] = {
        {"<liste><saisie nom=\"ev_1\" couleur=\"rose\"/></liste>", "rose"},
        {"<liste><saisie nom=\"ev_1\" validation=\"jamais\"/></liste>", "jamais"},
        {"<liste><saisie nom=\"ev_1\" controle=\"0_99\"/></liste>", "0_99"},
        {"<liste><saisie nom=\"ev_1\" max=\"beaucoup\"/></liste>", "beaucoup"},
        {"<grille><lignes><ligne cle=\"a\"/></lignes><groupe><saisie nom=\"ev_1\" ligne=\"z\"/></groupe></grille>",
         "\"z\""},
        {"<grille><lignes><ligne cle=\"a\"/></lignes><colonne debut=\"z\"><saisie nom=\"ev_1\"/></colonne></grille>",
         "\"z\""},
        {"<grille titre=\"G\"><lignes><ligne cle=\"a\"/></lignes><colonne><saisie nom=\"ev_1\"/>"
         "<saisie nom=\"ev_2\"/></colonne></grille>",
         "plus de cases"},
        {"<liste><saisie nom=\"ev_1\"/><saisie nom=\"ev_1\"/></liste>", "deux fois"}, // the core reader's rule
    };
    for (const Case& c : cases) {
        try {
            parse(c.body);
            ADD_FAILURE() << c.body;
        } catch (const Error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find("s.xml"), std::string::npos) << message;
        }
    }
}

// The rules the shipped description gives the fields.
TEST(InputDescription, ShippedFieldRules)
{
    std::map<ValueCheck, std::set<int>> checks;
    std::set<std::string> onChange, hidden, green;
    int limited = 0, beige = 0;
    for (const InputItem* input : shipped().inputs()) {
        if (input->check != ValueCheck::None)
            checks[input->check].insert(input->number);
        if (input->commit == CommitMode::OnChange)
            onChange.insert(input->name);
        if (input->hidden)
            hidden.insert(input->name);
        if (input->colour == FieldColour::Green)
            green.insert(input->name);
        beige += input->colour == FieldColour::Beige;
        limited += input->kind == InputKind::Numeric && input->maximum == 999;
        if (input->name == "ev_11")
            EXPECT_EQ(input->decimals, 2);
        else
            EXPECT_EQ(input->decimals, 0) << input->name;
    }
    // Row "GNT 0/31.5" (row 8) of every column, the 28 layer columns and the 3 building columns
    // (108, 128, ..., 708); row "Dallage béton" (row 6) of the 28 layer columns.
    std::set<int> gnt, slab;
    for (int k = 0; k < 31; ++k)
        gnt.insert(108 + 20 * k);
    for (int k = 0; k < 28; ++k)
        slab.insert(106 + 20 * k);
    EXPECT_TRUE(gnt.count(668) && gnt.count(688) && gnt.count(708));
    EXPECT_EQ(checks[ValueCheck::ZeroToFifteen], gnt);
    EXPECT_EQ(checks[ValueCheck::ZeroOrTenToThirty], slab);

    EXPECT_EQ(green, (std::set<std::string>{"lv_1",    "ev_4",    "ev_5",    "ev_6",    "ev_7",    "ev_8",
                                            "ev_9",    "ev_10",   "ev_11",   "ev_50",   "ev_51",   "ev_52",
                                            "ev_53",   "ev_54",   "ev_55",   "ev_900",  "ev_1200", "ev_1350",
                                            "ev_2200", "ev_2270", "ev_2400", "ev_2340", "lv_2"}));
    EXPECT_EQ(hidden, (std::set<std::string>{"cv_807", "cv_1090"}));
    EXPECT_EQ(beige, 226);   // "sur sous sol" surfaces and columns, E. VERTS on slab
    EXPECT_EQ(limited, 443); // every input of the layer columns
    // Every input of "Entete" but the total surface, and of "Portail Non Motorisé", takes each
    // keystroke.
    EXPECT_EQ(onChange.size(), 8u + 240u);
    EXPECT_TRUE(onChange.count("ev_4") && onChange.count("ev_11") && onChange.count("ev_3350") &&
                onChange.count("ev_3639"));
    EXPECT_FALSE(onChange.count("lv_1"));
    EXPECT_FALSE(onChange.count("ev_3650"));
}

// Every cell of the layer matrix of "Surfaces" sits on the row of its layer: variable n is on row
// (n - 100) mod 20 (row 0 "enrobé" ... row 16 "cloutage"), the building columns included, which
// start at row 8 ("GNT 0/31.5"). Check boxes are the rows "géotextile" and "trait. chaux" of the
// white columns and of the building columns.
TEST(InputDescription, ShippedLayerCellsSitOnTheRowOfTheirLayer)
{
    const LayoutNode* tab = shipped().tab("TS2");
    ASSERT_NE(tab, nullptr);
    const LayoutNode* grid = nullptr;
    for (const LayoutNode& child : tab->children)
        if (child.type == NodeType::Grid)
            grid = &child;
    ASSERT_NE(grid, nullptr);
    std::map<std::string, std::size_t> rowIndex;
    for (std::size_t r = 0; r < grid->rows.size(); ++r)
        rowIndex[grid->rows[r].key] = r;
    const std::size_t firstLayerRow = rowIndex.at("c0");

    struct Cell {
        std::string row;
        InputKind kind;
    };
    std::map<int, Cell> cells; // variable -> its row caption and kind
    std::vector<const LayoutNode*> pending{grid};
    while (!pending.empty()) {
        const LayoutNode* node = pending.back();
        pending.pop_back();
        for (const LayoutNode& child : node->children)
            pending.push_back(&child);
        if (node->type != NodeType::GridColumn)
            continue;
        std::size_t r = rowIndex.at(node->start);
        for (const LayoutNode& cell : node->children) {
            if (cell.type == NodeType::Input)
                cells[cell.input.number] = {grid->rows.at(r).caption, cell.input.kind};
            ++r;
        }
    }
    const std::vector<std::string> layers = {
        "enrobé",      "grave-bitume", "bi-couche", "Stabilisé 0/8",      "Béton désact",   "Pavés/Dalles",
        "Dallage béton", "Galets béton", "GNT 0/31.5", "GNT 0/60",        "GNT 0/100",      "D3",
        "remblais graveleux", "tapis drainant", "géotextile", "trait. chaux", "cloutage"};
    int layerCells = 0, boxes = 0;
    for (const auto& [n, cell] : cells) {
        if (n < 100 || n > 716)
            continue; // the green-space thickness cells
        ++layerCells;
        const int row = (n - 100) % 20;
        ASSERT_LT(row, 17) << n;
        EXPECT_EQ(grid->rows.at(firstLayerRow + static_cast<std::size_t>(row)).key, "c" + std::to_string(row));
        EXPECT_EQ(cell.row, layers[static_cast<std::size_t>(row)]) << n;
        if (cell.kind == InputKind::CheckBox) {
            ++boxes;
            EXPECT_TRUE(row == 14 || row == 15) << n;
        }
    }
    EXPECT_EQ(boxes, 14 * 2 + 3 * 2); // the "Surfaces" check boxes
    EXPECT_EQ(layerCells, 14 * 17 + 14 * 15 + 3 * 9);

    // The building columns: rows 8 to 16, check boxes on "géotextile" and "trait. chaux".
    for (int first : {668, 688, 708}) {
        for (int i = 0; i < 9; ++i) {
            ASSERT_TRUE(cells.count(first + i)) << first + i;
            EXPECT_EQ(cells.at(first + i).row, layers[static_cast<std::size_t>(8 + i)]) << first + i;
            EXPECT_EQ(cells.at(first + i).kind, i == 6 || i == 7 ? InputKind::CheckBox : InputKind::Numeric)
                << first + i;
        }
    }
}

} // namespace
} // namespace kelvo

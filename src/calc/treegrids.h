#pragma once
// The three tree and shrub detail grids of the green-spaces tab: captions, headings, rows and
// columns in display order, and the variable each cell edits. The window builds its forms from
// these descriptions and the command-line tool accepts only their cells.

#include <string>
#include <vector>

namespace kelvo {

struct TreeGrid {
    std::string formName;  // "TFormARBRALIGN", ...
    std::string caption;   // "Arbre d'alignement", ...
    std::string heading;   // "Diamètre" or "Taille", above the size classes
    std::string button;    // the "Détails" button that opens it: "cxButton21", ...
    std::vector<std::string> rows;    // species
    std::vector<std::string> columns; // size classes
    int first = 0;         // variable of row 0, column 0
    int rowStride = 0;     // variable = first + rowStride x row + column (with the exceptions)
    bool hintAlways = false;     // variable hints outside DEBUG mode too
    bool stateColours = false;   // border and font after the variable's state

    // The variable of the cell in row r, column c (from 0); 0 outside the grid.
    int variable(int r, int c) const;
};

// Alignment trees, ornamental trees, isolated shrubs.
const std::vector<TreeGrid>& treeGrids();
// The grid opened by a "Détails" button; nullptr for another name.
const TreeGrid* treeGridForButton(const std::string& button);
// True when variable n is the variable of a cell of one of the three grids.
bool isTreeCell(int n);

} // namespace kelvo

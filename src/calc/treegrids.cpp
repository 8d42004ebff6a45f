/*
 * Describes the three detail grids as a table built once and maps a grid cell to its variable as
 * first + rowStride x row + column, with one cell sent elsewhere. Buttons find their grid by name,
 * and isTreeCell scans every cell of every grid through the same mapping, so that exception holds
 * there too.
 */
#include "treegrids.h"

namespace kelvo {

int TreeGrid::variable(int r, int c) const
{
    // A row or column outside the grid gives 0, which no cell yields because every grid's first
    // variable is above 0.
    if (r < 0 || c < 0 || r >= static_cast<int>(rows.size()) || c >= static_cast<int>(columns.size()))
        return 0;
    // Example: alignment trees, row 1 (Erable pourpre), column 7 (20/25) gives 2820 + 15 x 1 + 7 =
    // 2842, the cell remapped just below.
    const int n = first + rowStride * r + c;
    // "Erable pourpre" x "20/25" of the alignment trees is counted in V2848.
    if (formName == "TFormARBRALIGN" && n == 2842)
        return 2848;
    return n;
}

const std::vector<TreeGrid>& treeGrids()
{
    // Built on the first call only, so the reference returned here and the pointers from
    // treeGridForButton stay valid for the whole run.
    static const std::vector<TreeGrid> grids = {
        {"TFormARBRALIGN", "Arbre d'alignement", "Diamètre", "cxButton21",
         {"Erable plane", "Erable pourpre", "Erable champêtre", "Chêne", "Peuplier", "Cerisier à fleur",
          "Pommier à fleur", "Mûrier plateau", "Platane", "Poirier", "Tilleul", "Accacia boule", "Catalpa",
          "Pin sylvestre"},
         {"6/8", "8/10", "10/12", "12/14", "14/16", "16/18", "18/20", "20/25", "25/30", "30/35"},
         2820, 15, false, true},
        {"TFormARBRORN", "Arbres d'Ornement", "Taille", "cxButton20",
         {"Erable plane", "Erable pourpre", "Epicea", "Pin d'autriche", "Pin Sylvestre", "Tilleul", "Chêne",
          "Prunus", "Charmille pyramide", "Bouleau", "Liquidambar", "Accacia boule", "Cerisier à fleur",
          "Catalpa"},
         {"baliveau", "150/175", "175/200", "200/225", "225/250", "250/300", "300/350", "350/400", "400/450",
          "450/500"},
         2600, 15, true, false},
        {"TFormARBRISOL", "Arbustes Isolés", "Diamètre", "cxButton22",
         {"Abelia", "Altea", "Berberis", "Buddleya", "Cornouiller", "Deutzia", "Eleagnus", "Forsythia", "Kerria",
          "Wegelia", "Ribes", "Hydrangea", "Magnolia", "Seringat", "Prunus", "Charmille"},
         {"40/60", "60/80", "80/100", "100/125", "125/150", "150/175", "175/200"},
         4000, 10, false, true},
    };
    return grids;
}

const TreeGrid* treeGridForButton(const std::string& button)
{
    for (const TreeGrid& grid : treeGrids())
        if (grid.button == button)
            return &grid;
    return nullptr;
}

bool isTreeCell(int n)
{
    for (const TreeGrid& grid : treeGrids())
        for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(grid.columns.size()); ++c)
                if (grid.variable(r, c) == n)
                    return true;
    return false;
}

} // namespace kelvo

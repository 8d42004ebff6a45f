#pragma once
// One calculation procedure of the calculation model; an empty name ends the table.

#include <string>

namespace kelvo {

struct TProcedure {
    std::string Nom;
    std::string Texte;
};

} // namespace kelvo

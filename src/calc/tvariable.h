#pragma once
// One project variable V<n>: an integer value with its state, place in the variable tree,
// lock group, trigger flags and input binding.

#include "base/fixedtable.h"

#include <cstdint>
#include <string>

namespace kelvo {

struct TVariable {
    std::string Nom;                    // "V" + number
    std::int32_t Valeur = 0;
    std::uint8_t Etat = 0;              // 0 untouched or reset; 1 computed or unlocked; 2 typed, defaulted or locked
    std::uint16_t Parent = 0;           // 0: none
    std::uint8_t DescendantSaisi = 0;   // 1: a descendant was typed; changing this one resets them
    std::uint8_t Groupe = 0;            // lock group, 0: none
    std::uint8_t DeclDesc = 0;          // 1: a change runs the descending pass
    std::uint8_t DeclAsc = 0;           // 1: ... the ascending pass
    std::uint8_t DeclGen = 0;           // 1: ... the general pass
    std::uint8_t Liee = 0;              // 1: a linked input field shows it
    std::int32_t Composant = 0;         // position (from 1) of its input among the bound inputs; 0: none
    std::uint8_t AEnfants = 0;          // 1: some variable has this one as parent
    FixedTable<std::uint16_t, 1, 255> Enfants; // children from the first entry, ended by 0; at most 254
};

} // namespace kelvo

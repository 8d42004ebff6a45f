#pragma once
// How the identifiers of the calculation scripts are recognised.
//   "P", "M", "PROJET", "PI": compared exactly.
//   T_PROFIL, T_FAMI, T_TYPE, T_LARG, T_LONG: the identifier cut (or padded with spaces) to
//     8 characters is compared with the name padded to 8, so "T_PROFILE" reads T_PROFIL.
//   V<n>, S<n>, R<n>, L<n>: the first character compared exactly (upper case); the rest
//     must be a decimal number of at most 10 characters that fits in 32 bits, otherwise the
//     identifier names no entry and using it fails the run.

#include "currentroadelement.h"

#include <string_view>

namespace kelvo {

enum class IdentifierKind {
    Other,       // left to the interpreter
    Variable,    // V<n>
    Sum,         // S<n>
    Result,      // R<n>
    LockState,   // L<n>
    Trigger,     // P
    ChangedList, // M
    ProjectKind, // PROJET
    Road,        // T_PROFIL ...
    Pi,          // PI
};

struct ScriptIdentifier {
    IdentifierKind kind = IdentifierKind::Other;
    long long number = 0;        // V, S, R, L
    bool validNumber = true;     // V, S, R, L: false when the rest is not such a number
    RoadField field = RoadField::PROFIL;
};

ScriptIdentifier classifyScriptIdentifier(std::string_view name);

} // namespace kelvo

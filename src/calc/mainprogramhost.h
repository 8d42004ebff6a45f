#pragma once
// Identifiers of the main calculation program: V<n> read and assigned (rounded half to
// even, 32-bit), S<n> read, L<n> read (lock state of group n), P read, M read and
// assigned, PROJET read, T_PROFIL/T_FAMI/T_TYPE/T_LARG/T_LONG read (current road element),
// PI. Anything else is left to the interpreter. ROUND is a built-in of the interpreter.

#include "script/host.h"

#include <string>

namespace kelvo {

class CalculationData;
class CurrentRoadElement;

class MainProgramHost final : public script::Host {
public:
    // `projectKind` (the global record's TypeProjet) and `road` (may be null: the T_ fields
    // then read empty) must outlive the programs compiled with this host.
    MainProgramHost(CalculationData& data, const std::string& projectKind, const CurrentRoadElement* road);

    std::unique_ptr<script::Binding> resolve(std::string_view nameAsWritten) override;

private:
    CalculationData& data_;
    const std::string& projectKind_;
    const CurrentRoadElement* road_;
};

} // namespace kelvo

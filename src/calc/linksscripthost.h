#pragma once
// Identifiers of the links script: V<n> read, S<n> read, R<n> assigned (the result R of
// the article at position n), PI. Anything else is left to the interpreter (the script
// declares its own T1..T10).

#include "script/host.h"

namespace kelvo {

class CalculationData;
class PriceBase;

class LinksScriptHost final : public script::Host {
public:
    // The price base must stay the same object while the compiled script lives (replace
    // its content by assignment, then generate and compile the script again).
    LinksScriptHost(CalculationData& data, PriceBase& base);

    std::unique_ptr<script::Binding> resolve(std::string_view nameAsWritten) override;

private:
    CalculationData& data_;
    PriceBase& base_;
};

} // namespace kelvo

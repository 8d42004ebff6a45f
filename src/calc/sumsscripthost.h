#pragma once
// Identifiers of the sums script: V<n> read, R<n> assigned (the value of sum n: the sums
// are assigned under R and read elsewhere under S), PI. Anything else is left to the
// interpreter.

#include "script/host.h"

namespace kelvo {

class CalculationData;

class SumsScriptHost final : public script::Host {
public:
    explicit SumsScriptHost(CalculationData& data);

    std::unique_ptr<script::Binding> resolve(std::string_view nameAsWritten) override;

private:
    CalculationData& data_;
};

} // namespace kelvo

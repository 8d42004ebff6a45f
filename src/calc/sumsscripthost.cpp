/*
 * Resolves the sums script's names by classifying each one and returning a binding from
 * scriptbindings, or null for names the interpreter handles itself.
 */
#include "sumsscripthost.h"

#include "scriptbindings.h"

namespace kelvo {

SumsScriptHost::SumsScriptHost(CalculationData& data) : data_(data) {}

std::unique_ptr<script::Binding> SumsScriptHost::resolve(std::string_view name)
{
    const ScriptIdentifier identifier = classifyScriptIdentifier(name);
    switch (identifier.kind) {
    case IdentifierKind::Variable:
        // Variables can only be read here: false makes any assignment fail.
        return scriptbindings::variable(data_, name, identifier, false);
    case IdentifierKind::Result:
        return scriptbindings::sumResult(data_, name, identifier);
    case IdentifierKind::Pi:
        return scriptbindings::pi(name);
    default:
        return nullptr;
    }
}

} // namespace kelvo

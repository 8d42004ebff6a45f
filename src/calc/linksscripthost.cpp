/*
 * Maps each name of the links script, as classifyScriptIdentifier sorts it, to a binding made by
 * scriptbindings. Null leaves the name to the interpreter.
 */
#include "linksscripthost.h"

#include "scriptbindings.h"

namespace kelvo {

LinksScriptHost::LinksScriptHost(CalculationData& data, PriceBase& base) : data_(data), base_(base) {}

std::unique_ptr<script::Binding> LinksScriptHost::resolve(std::string_view name)
{
    const ScriptIdentifier identifier = classifyScriptIdentifier(name);
    switch (identifier.kind) {
    case IdentifierKind::Variable:
        // false here, where the main program host passes true; its header lists V<n> as assigned,
        // while this one only reads them.
        return scriptbindings::variable(data_, name, identifier, false);
    case IdentifierKind::Sum:
        return scriptbindings::sumValue(data_, name, identifier);
    case IdentifierKind::Result:
        return scriptbindings::articleResult(base_, name, identifier);
    case IdentifierKind::Pi:
        return scriptbindings::pi(name);
    default:
        return nullptr;
    }
}

} // namespace kelvo

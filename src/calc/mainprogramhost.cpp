/*
 * Resolves the main program's names like the links host does, adding lock states, the trigger, the
 * changed list, PROJET and the current road element. The bindings are given the data, the
 * project-kind reference and the road pointer that the host holds.
 */
#include "mainprogramhost.h"

#include "scriptbindings.h"

namespace kelvo {

MainProgramHost::MainProgramHost(CalculationData& data, const std::string& projectKind,
                                 const CurrentRoadElement* road)
    : data_(data), projectKind_(projectKind), road_(road)
{
}

std::unique_ptr<script::Binding> MainProgramHost::resolve(std::string_view name)
{
    const ScriptIdentifier identifier = classifyScriptIdentifier(name);
    switch (identifier.kind) {
    case IdentifierKind::Variable:
        return scriptbindings::variable(data_, name, identifier, true);
    case IdentifierKind::Sum:
        return scriptbindings::sumValue(data_, name, identifier);
    case IdentifierKind::LockState:
        return scriptbindings::lockState(data_, name, identifier);
    case IdentifierKind::Trigger:
        return scriptbindings::trigger(data_, name);
    case IdentifierKind::ChangedList:
        return scriptbindings::changedList(data_, name);
    case IdentifierKind::ProjectKind:
        return scriptbindings::projectKind(projectKind_, name);
    case IdentifierKind::Road:
        // road_ may be null; the header gives empty T_ fields for that case.
        return scriptbindings::roadField(road_, name, identifier.field);
    case IdentifierKind::Pi:
        return scriptbindings::pi(name);
    // R<n> belongs to the links script: here it returns null like any unknown name.
    case IdentifierKind::Result:
    case IdentifierKind::Other:
        break;
    }
    return nullptr;
}

} // namespace kelvo

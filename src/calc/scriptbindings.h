#pragma once
// The accessors the three script hosts hand to the interpreter for the program's tables.
// A number outside a table, or a rest that is not a number, gives a binding that fails the
// run when it is used (statements before it keep their effect).

#include "scriptidentifiers.h"
#include "script/host.h"

#include <memory>
#include <string>
#include <string_view>

namespace kelvo {

class CalculationData;
class PriceBase;

namespace scriptbindings {

using BindingPointer = std::unique_ptr<script::Binding>;

// Fails with `message` at every read and assignment.
BindingPointer failing(std::string message);

// V<n>: reads the value as an integer; when `writable`, an assignment stores the value
// rounded to the nearest integer, halves to even, and fails outside the 32-bit range.
BindingPointer variable(CalculationData& data, std::string_view name, const ScriptIdentifier& identifier,
                        bool writable);
// S<n> read: the sum's value as a double.
BindingPointer sumValue(CalculationData& data, std::string_view name, const ScriptIdentifier& identifier);
// R<n> assigned in the sums script: the sum's value.
BindingPointer sumResult(CalculationData& data, std::string_view name, const ScriptIdentifier& identifier);
// R<n> assigned in the links script: the result R of the article at position n.
BindingPointer articleResult(PriceBase& base, std::string_view name, const ScriptIdentifier& identifier);
// L<n> read: the lock state of group n (0..255).
BindingPointer lockState(CalculationData& data, std::string_view name, const ScriptIdentifier& identifier);
// P read.
BindingPointer trigger(CalculationData& data, std::string_view name);
// M read and assigned, as text.
BindingPointer changedList(CalculationData& data, std::string_view name);
// PROJET read: the project kind ("B" or "V") as text.
BindingPointer projectKind(const std::string& kind, std::string_view name);
// T_... read: a field of the current road element as text (empty without one).
BindingPointer roadField(const CurrentRoadElement* road, std::string_view name, RoadField field);
// PI.
BindingPointer pi(std::string_view name);

} // namespace scriptbindings

} // namespace kelvo

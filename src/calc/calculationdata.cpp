/*
 * Fills and updates the calculation tables of CalculationData. initialise rebuilds them in a fixed
 * order: tables reset, inputs bound, model copied, then group members and children derived. Both
 * derivations read Groupe, Composant and Parent set by the earlier steps. The other methods change
 * variable states while a project is edited: defaults applied, typed variables marked up their
 * parent chain, descendants reset down it, and values converted between shown and stored form.
 */
#include "calculationdata.h"

#include "boundinputs.h"
#include "lockgroups.h"

#include "base/numbers.h"

#include <climits>
#include <cmath>

namespace kelvo {

void CalculationData::initialise(const CalculationModel& model, const BoundInputs& inputs)
{
    clearTables();
    bindInputs(inputs);
    applyModel(model);
    buildGroupMembers();
    buildChildren();
}

void CalculationData::clearTables()
{
    for (int n = 1; n <= kVariables; ++n) {
        TVariable& variable = variables[n];
        variable = TVariable{};
        // Each variable starts with the placeholder name "V<n>" and the lock group of its number;
        // each sum starts as "S<n>".
        variable.Nom = "V" + std::to_string(n);
        variable.Groupe = static_cast<std::uint8_t>(lockGroupOfVariable(n));
        defaults[n] = 0;
    }
    for (int n = 1; n <= kSums; ++n)
        sums[n] = TSomme{"S" + std::to_string(n), static_cast<double>(n), {}};
    procedures.fill(TProcedure{});
    mainProgram.clear();
    links.fill(LinkEntry{});
    ascendingRows.fill(AscendingRow{});
}

void CalculationData::bindInputs(const BoundInputs& inputs)
{
    // Every binding is cleared first, so an input absent from the list leaves no stale Composant.
    for (TVariable& variable : variables)
        variable.Composant = 0;
    // Numeric inputs first, then check boxes, so that a check box wins.
    for (InputKind kind : {InputKind::Numeric, InputKind::CheckBox})
        for (std::size_t i = 0; i < inputs.inputs.size(); ++i) {
            const BoundInput& input = inputs.inputs[i];
            // Link inputs are not bound here, and numbers outside 1..kVariables are skipped.
            // Composant holds the input's position from 1, with 0 meaning unbound. For example,
            // ev_60 at position 3 and cv_60 at position 7 leave Composant 7.
            if (input.kind == kind && FixedTable<TVariable, 1, kVariables>::contains(input.number))
                variables[input.number].Composant = static_cast<std::int32_t>(i + 1);
        }
}

void CalculationData::applyModel(const CalculationModel& model)
{
    for (int n = 1; n <= kVariables; ++n) {
        const ModelVariable& source = model.variables[n];
        TVariable& variable = variables[n];
        defaults[n] = source.defaultValue;
        variable.Parent = source.parent;
        variable.DeclDesc = source.declDesc;
        variable.DeclAsc = source.declAsc;
        variable.DeclGen = source.declGen;
        variable.Liee = source.liee;
    }
    // Cleared again so that applyModel works on its own: a shorter model leaves no entries of a
    // previous one.
    links.fill(LinkEntry{});
    // Model entries beyond kLinks, kProcedures or kAscendingRows are dropped; the tables count
    // from 1, hence i + 1.
    for (std::size_t i = 0; i < model.links.size() && i < kLinks; ++i)
        links[static_cast<long long>(i) + 1] = model.links[i];
    procedures.fill(TProcedure{});
    for (std::size_t i = 0; i < model.procedures.size() && i < kProcedures; ++i)
        procedures[static_cast<long long>(i) + 1] = {model.procedures[i].name, model.procedures[i].text};
    mainProgram = model.mainProgram;
    ascendingRows.fill(AscendingRow{});
    for (std::size_t i = 0; i < model.ascendingRows.size() && i < kAscendingRows; ++i)
        ascendingRows[static_cast<long long>(i) + 1] = model.ascendingRows[i];
    for (int n = 1; n <= kSums; ++n)
        sums[n].Expression = model.sumExpressions[n];
}

void CalculationData::buildGroupMembers()
{
    for (std::vector<int>& members : groupMembers)
        members.clear();
    for (int n = 1; n <= kVariables; ++n) {
        const TVariable& variable = variables[n];
        // Only bound variables that have a group are listed. Once a group holds kGroupMembers
        // members, later variables are left out, in variable order.
        if (variable.Groupe == 0 || variable.Composant == 0)
            continue;
        std::vector<int>& members = groupMembers[variable.Groupe];
        if (members.size() < kGroupMembers)
            members.push_back(n);
    }
}

void CalculationData::buildChildren()
{
    for (TVariable& variable : variables) {
        variable.Enfants.fill(0);
        variable.AEnfants = 0;
    }
    for (int n = 1; n <= kVariables; ++n) {
        const int p = variables[n].Parent;
        // A parent number outside the table is ignored, as is 0.
        if (p == 0 || !FixedTable<TVariable, 1, kVariables>::contains(p))
            continue;
        TVariable& parent = variables[p];
        // Each child goes into its parent's first free slot, in variable order. Once all kChildren
        // slots are taken, further children are not recorded, yet AEnfants is still set.
        for (int entry = 1; entry <= kChildren; ++entry)
            if (parent.Enfants[entry] == 0) {
                parent.Enfants[entry] = static_cast<std::uint16_t>(n);
                break;
            }
        parent.AEnfants = 1;
    }
}

void CalculationData::applyDefaults()
{
    // Only non-zero defaults are applied, so a zero default never gives a variable state 2.
    for (int n = 1; n <= kVariables; ++n)
        if (defaults[n] != 0) {
            variables[n].Valeur = defaults[n];
            variables[n].Etat = 2;
        }
}

void CalculationData::markTyped(int n)
{
    TVariable& variable = variables[n];
    variable.Etat = 2;
    // Typing a variable sets its lock group's state to 1.
    lockStates[variable.Groupe] = 1;
    // A parent loop in the model must not hang: no chain is longer than the table.
    int p = variable.Parent;
    // Every ancestor up the Parent chain is flagged, stopping at 0 or at a number outside the
    // table.
    for (int steps = 0; p != 0 && steps < kVariables && FixedTable<TVariable, 1, kVariables>::contains(p); ++steps) {
        variables[p].DescendantSaisi = 1;
        p = variables[p].Parent;
    }
}

std::vector<int> CalculationData::resetDescendants(int n)
{
    std::vector<int> reset;
    // Sized kVariables + 1 so that variable numbers index it directly.
    std::vector<bool> visited(kVariables + 1, false);
    resetDescendants(n, reset, visited);
    return reset;
}

void CalculationData::resetDescendants(int n, std::vector<int>& reset, std::vector<bool>& visited)
{
    visited[static_cast<std::size_t>(n)] = true;
    TVariable& variable = variables[n];
    if (variable.AEnfants) {
        // Children are packed from slot 1, so the first 0 ends the list.
        for (int entry = 1; entry <= kChildren && variable.Enfants[entry] != 0; ++entry) {
            const int c = variable.Enfants[entry];
            // A variable met twice (a parent loop in the model) is reset once.
            if (visited[static_cast<std::size_t>(c)])
                continue;
            // Depth first: grandchildren are reset before their parent, so `reset` lists the
            // deepest variables of a branch first.
            resetDescendants(c, reset, visited);
            TVariable& child = variables[c];
            child.Etat = 0;
            lockStates[child.Groupe] = 0;
            child.Valeur = 0;
            reset.push_back(c);
        }
    }
    // The variable itself keeps its value and state; only its flag that a descendant was typed is
    // cleared.
    variable.DescendantSaisi = 0;
}

void CalculationData::markAncestorsOfTyped()
{
    for (const TVariable& variable : variables) {
        // Flags are set from the states, reaching the parent and, only when that parent is itself
        // in state 2, the grandparent.
        if (variable.Etat != 2 || variable.Parent == 0)
            continue;
        TVariable& parent = variables[variable.Parent];
        parent.DescendantSaisi = 1;
        if (parent.Etat == 2 && parent.Parent != 0)
            variables[parent.Parent].DescendantSaisi = 1;
    }
}

int CalculationData::linkedVariable(int lv) const
{
    // The first entry naming lv wins; 0 when no entry does.
    for (const LinkEntry& entry : links)
        if (entry.lv == lv)
            return entry.ev;
    return 0;
}

constexpr int kHundredthsVariable = 11;

double shownValue(int variable, std::int32_t valeur)
{
    // Variable 11 is stored in hundredths: a stored 1250 is shown as 12.5.
    return variable == kHundredthsVariable ? valeur / 100.0 : static_cast<double>(valeur);
}

std::optional<std::int32_t> storedValue(int variable, double typed)
{
    // Variable 11 is scaled before rounding: typed 12.5 gives 1250.
    const double value = roundHalfEven(variable == kHundredthsVariable ? typed * 100.0 : typed);
    // NaN, infinities and results outside the int32 range give nullopt rather than reaching the
    // cast.
    if (!std::isfinite(value) || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace kelvo

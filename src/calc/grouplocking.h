#pragma once
// What the lock menu of developer mode does to a group's tables, the lock states rebuilt when a
// project is read, and the copy of one block of inputs onto another. Each returns the variables
// whose value or state it changed (the members of the group), in member order, so that the
// inputs can show them; none starts a calculation or marks the project modified.

#include <vector>

namespace kelvo {

class CalculationData;

// "Verrouiller": the group locked, every member typed (state 2).
std::vector<int> lockGroup(CalculationData& data, int group);
// "Déverrouiller": the group unlocked, every member computed (state 1).
std::vector<int> unlockGroup(CalculationData& data, int group);
// "Réinitialiser tout à zéro": the group unlocked, every member 0, untouched (state 0) and no
// longer flagged as having a typed descendant.
std::vector<int> resetGroup(CalculationData& data, int group);

// After a project file was read: the group of every typed variable (state 2) is locked; the
// other groups keep their state. Variables without a group leave group 0 alone.
void loadLockStates(CalculationData& data);

// Each source variable's value copied onto the variable `offset` higher (sources whose target
// falls outside the table are skipped). Returns the targets written.
std::vector<int> copyValues(CalculationData& data, const std::vector<int>& sources, int offset);

} // namespace kelvo

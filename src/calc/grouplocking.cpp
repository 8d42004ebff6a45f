/*
 * Changes a group's lock state and its members together. lockGroup, unlockGroup and resetGroup all
 * go through changeGroup, which writes the group's state first, applies one change to every member
 * listed in groupMembers, and hands back that list. loadLockStates and copyValues work on the
 * variable table directly.
 */
#include "grouplocking.h"

#include "calculationdata.h"

namespace kelvo {

namespace {

// A group number outside 1..255 has no member list: only its state changes (group 0 too).
const std::vector<int>& membersOf(const CalculationData& data, int group)
{
    static const std::vector<int> none;
    // contains is a range check of the table type. A group outside it gets the shared empty list,
    // so only its state changes.
    return decltype(data.groupMembers)::contains(group) ? data.groupMembers[group] : none;
}

template <typename Change>
std::vector<int> changeGroup(CalculationData& data, int group, int state, Change change)
{
    data.lockStates[group] = state;
    const std::vector<int>& members = membersOf(data, group);
    for (int v : members)
        change(data.variables[v]);
    return members;
}

} // namespace

std::vector<int> lockGroup(CalculationData& data, int group)
{
    return changeGroup(data, group, 1, [](TVariable& v) { v.Etat = 2; });
}

std::vector<int> unlockGroup(CalculationData& data, int group)
{
    return changeGroup(data, group, 0, [](TVariable& v) { v.Etat = 1; });
}

std::vector<int> resetGroup(CalculationData& data, int group)
{
    return changeGroup(data, group, 0, [](TVariable& v) {
        v.Valeur = 0;
        v.Etat = 0;
        v.DescendantSaisi = 0;
    });
}

void loadLockStates(CalculationData& data)
{
    // Only ever sets 1: a group already locked stays locked.
    for (const TVariable& variable : data.variables)
        if (variable.Groupe != 0 && variable.Etat == 2)
            data.lockStates[variable.Groupe] = 1;
}

std::vector<int> copyValues(CalculationData& data, const std::vector<int>& sources, int offset)
{
    std::vector<int> targets;
    for (int n : sources) {
        // Widened to long long so that n + offset cannot overflow before the range check. For
        // example, offset 100 copies V50 onto V150.
        const long long target = static_cast<long long>(n) + offset;
        if (!decltype(data.variables)::contains(n) || !decltype(data.variables)::contains(target))
            continue;
        data.variables[target].Valeur = data.variables[n].Valeur;
        targets.push_back(static_cast<int>(target));
    }
    return targets;
}

} // namespace kelvo

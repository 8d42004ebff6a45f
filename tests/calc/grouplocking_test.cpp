// The lock menu's operations on a group, the lock states rebuilt after reading a project, and
// the copy of one block onto another.

#include "calc/boundinputs.h"
#include "calc/calculationdata.h"
#include "calc/grouplocking.h"
#include "pricebase/calculationmodel.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvo;

namespace {

// Tables with inputs ev_1200, ev_1210 (group 6), ev_900 (group 7) and ev_4000 (no group).
std::unique_ptr<CalculationData> tables()
{
    auto data = std::make_unique<CalculationData>();
    data->initialise(CalculationModel{},
                     parseBoundInputs("<saisies><onglet nom=\"TS4\"><saisie nom=\"ev_1200\"/><saisie nom=\"ev_1210\"/>"
                                      "<saisie nom=\"ev_900\"/><saisie nom=\"ev_4000\"/></onglet></saisies>",
                                      "s.xml"));
    return data;
}

TEST(GroupLocking, LockUnlockAndResetChangeOnlyTheGroup)
{
    auto data = tables();
    data->variables[1210].Valeur = 80;
    data->variables[1210].DescendantSaisi = 1;
    data->variables[900].Etat = 2;

    EXPECT_EQ(lockGroup(*data, 6), (std::vector<int>{1200, 1210}));
    EXPECT_EQ(data->lockStates[6], 1);
    EXPECT_EQ(data->variables[1200].Etat, 2);

    EXPECT_EQ(unlockGroup(*data, 6).size(), 2u);
    EXPECT_EQ(data->lockStates[6], 0);
    EXPECT_EQ(data->variables[1210].Etat, 1);
    EXPECT_EQ(data->variables[1210].Valeur, 80);

    data->lockStates[6] = 1;
    resetGroup(*data, 6);
    EXPECT_EQ(data->lockStates[6], 0);
    EXPECT_EQ(data->variables[1210].Valeur, 0);
    EXPECT_EQ(data->variables[1210].Etat, 0);
    EXPECT_EQ(data->variables[1210].DescendantSaisi, 0);
    EXPECT_EQ(data->variables[900].Etat, 2); // another group

    // A group without members changes only its state; group 0 is a valid state too.
    EXPECT_TRUE(lockGroup(*data, 200).empty());
    EXPECT_EQ(data->lockStates[200], 1);
    EXPECT_TRUE(lockGroup(*data, 0).empty());
    EXPECT_EQ(data->lockStates[0], 1);
}

TEST(GroupLocking, ReadingAProjectLocksTheGroupsOfTypedVariables)
{
    auto data = tables();
    data->lockStates[9] = 1; // left as it was
    data->variables[1210].Etat = 2;
    data->variables[900].Etat = 1;
    data->variables[4000].Etat = 2; // no group
    loadLockStates(*data);
    EXPECT_EQ(data->lockStates[6], 1);
    EXPECT_EQ(data->lockStates[7], 0);
    EXPECT_EQ(data->lockStates[9], 1);
    EXPECT_EQ(data->lockStates[0], 0);
}

TEST(GroupLocking, CopyGivesEachTargetItsSourceValue)
{
    auto data = tables();
    data->variables[2200].Valeur = 430;
    data->variables[2270].Valeur = 5;
    data->variables[2280].Valeur = 7; // its source is 0
    EXPECT_EQ(copyValues(*data, {2200, 2210, 4990}, 70), (std::vector<int>{2200 + 70, 2210 + 70}));
    EXPECT_EQ(data->variables[2270].Valeur, 430);
    EXPECT_EQ(data->variables[2280].Valeur, 0);
}

} // namespace

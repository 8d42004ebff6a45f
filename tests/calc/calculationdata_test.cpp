// The calculation tables: initialisation, defaults, children, typed bookkeeping, resets.

#include "calc/boundinputs.h"
#include "calc/calculationdata.h"
#include "calc/lockgroups.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelvo;

namespace {

// Builds a one-tab document with one saisie per name, in the given order, and parses it. Input
// positions therefore follow the list, and a bad name throws.
BoundInputs inputsNamed(std::initializer_list<const char*> names)
{
    std::string xml = "<saisies><onglet nom=\"TS1\">";
    for (const char* name : names)
        xml += std::string("<saisie nom=\"") + name + "\"/>";
    return parseBoundInputs(xml + "</onglet></saisies>", "saisies.xml");
}

// Each test starts from an empty model and empty tables. The model is edited before initialise,
// which copies it into data.
struct CalculationTables : ::testing::Test {
    std::unique_ptr<CalculationModel> model = std::make_unique<CalculationModel>();
    std::unique_ptr<CalculationData> data = std::make_unique<CalculationData>();

    // Variable `child` gets `parent` as parent in the model.
    void parent(int child, int parentNumber) { model->variables[child].parent = static_cast<std::uint16_t>(parentNumber); }
    // With no inputs, no variable gets a component.
    void initialise(const BoundInputs& inputs = {}) { data->initialise(*model, inputs); }
};

} // namespace

TEST_F(CalculationTables, InitialisationNamesTheVariablesAndSumsAndSetsTheLockGroups)
{
    initialise();
    EXPECT_EQ(data->variables[1].Nom, "V1");
    EXPECT_EQ(data->variables[5000].Nom, "V5000");
    EXPECT_EQ(data->sums[7].Nom, "S7");
    // S7 holds 7, the sum's own number, until the sums script assigns it.
    EXPECT_EQ(data->sums[7].Valeur, 7.0); // each sum holds its own number before the sums script runs
    EXPECT_EQ(data->sums[400].Nom, "S400");
    // The pairs sit on both ends of each lock-group range and just past them. 50 and 51 split
    // groups 1 and 2, while 717 and 799 fall between ranges and get group 0.
    const std::pair<int, int> groups[] = {{1, 1},     {50, 1},    {51, 2},    {716, 2},   {717, 0},
                                          {740, 3},   {756, 3},   {760, 4},   {799, 0},   {802, 5},
                                          {807, 0},   {900, 7},   {1098, 7},  {1099, 0},  {1200, 6},
                                          {1332, 6},  {1350, 8},  {1575, 8},  {2200, 9},  {2270, 10},
                                          {2340, 11}, {2380, 12}, {2441, 13}, {2549, 0},  {2550, 14},
                                          {2575, 14}, {2576, 0},  {5000, 0}};
    for (auto [variable, group] : groups)
        EXPECT_EQ(data->variables[variable].Groupe, group) << variable;
}

TEST_F(CalculationTables, InitialisationCopiesTheModelAndKeepsTheLockStates)
{
    model->variables[12].defaultValue = 3;
    model->variables[60].liee = true;
    model->variables[40].declDesc = true;
    model->links = {{1, 60}, {2, 2510}};
    model->procedures = {{"CALC1", "V1:=V2;"}};
    model->mainProgram = "begin CALC1; end.";
    model->ascendingRows = {{100, {101, 102}}};
    model->sumExpressions[5] = "V12*V13";
    // These are set before initialise to show what survives. The lock states are kept, while the
    // value 99 and link entry 9 are cleared.
    data->lockStates[6] = 1;
    data->variables[12].Valeur = 99;
    data->links[9] = {4, 44};
    initialise();
    EXPECT_EQ(data->lockStates[6], 1);
    EXPECT_EQ(data->variables[12].Valeur, 0);
    EXPECT_EQ(data->defaults[12], 3);
    EXPECT_EQ(data->variables[60].Liee, 1);
    EXPECT_EQ(data->variables[40].DeclDesc, 1);
    // Model links go to 1-based entries in their order, so the second pair lands in links[2].
    EXPECT_EQ(data->links[2].ev, 2510);
    EXPECT_EQ(data->links[9].ev, 0);
    EXPECT_EQ(data->procedures[1].Nom, "CALC1");
    EXPECT_EQ(data->procedures[2].Nom, "");
    EXPECT_EQ(data->mainProgram, "begin CALC1; end.");
    EXPECT_EQ(data->ascendingRows[1].sources, (std::vector<int>{101, 102}));
    // The model has only one ascending row, so entry 2 stays empty.
    EXPECT_EQ(data->ascendingRows[2].target, 0);
    EXPECT_EQ(data->sums[5].Expression, "V12*V13");
    // Copying the expression does not evaluate it, so the sum still holds its number 5.
    EXPECT_EQ(data->sums[5].Valeur, 5.0);
}

TEST_F(CalculationTables, ACheckBoxWinsOverANumericInputOfTheSameVariable)
{
    // Composant holds the 1-based position of the chosen input in this list. Variable 12 gets 2
    // (cv_12, placed after ev_12), variable 13 gets 3 (CV_13, placed before ev_13) and variable 14
    // gets 5.
    initialise(inputsNamed({"ev_12", "cv_12", "CV_13", "ev_13", "ev_14", "lv_1"}));
    EXPECT_EQ(data->variables[12].Composant, 2);
    EXPECT_EQ(data->variables[13].Composant, 3);
    EXPECT_EQ(data->variables[14].Composant, 5);
    EXPECT_EQ(data->variables[1].Composant, 0); // lv_1 edits a link entry, not variable 1
}

TEST_F(CalculationTables, GroupMembersAreTheVariablesOfTheGroupThatHaveAnInput)
{
    // The inputs are given out of order, yet each group's members come back sorted by number.
    // ev_720 lies between the ranges of groups 2 and 3 and joins no group checked here.
    initialise(inputsNamed({"ev_2260", "ev_2200", "cv_2247", "ev_2270", "ev_720"}));
    EXPECT_EQ(data->groupMembers[9], (std::vector<int>{2200, 2247, 2260}));
    EXPECT_EQ(data->groupMembers[10], (std::vector<int>{2270}));
    EXPECT_TRUE(data->groupMembers[1].empty());
}

TEST_F(CalculationTables, DefaultValuesAreAppliedInStateTwo)
{
    model->variables[12].defaultValue = 3;
    // A negative default still counts as a default.
    model->variables[13].defaultValue = -1;
    initialise();
    data->variables[14].Valeur = 8;
    data->applyDefaults();
    EXPECT_EQ(data->variables[12].Valeur, 3);
    EXPECT_EQ(data->variables[12].Etat, 2);
    EXPECT_EQ(data->variables[13].Valeur, -1);
    EXPECT_EQ(data->variables[14].Valeur, 8); // no default: untouched
    EXPECT_EQ(data->variables[14].Etat, 0);
}

TEST_F(CalculationTables, AParentWith255ChildrenKeepsTheFirst254)
{
    // Variable 40 gets 255 children, numbered 1001 to 1255.
    for (int child = 1001; child <= 1255; ++child)
        parent(child, 40);
    initialise();
    const TVariable& variable = data->variables[40];
    // Enfants is 1-based and holds 254 children. The 255th child, 1255, is dropped, and its slot
    // stays 0.
    EXPECT_EQ(variable.AEnfants, 1);
    EXPECT_EQ(variable.Enfants[1], 1001);
    EXPECT_EQ(variable.Enfants[254], 1254);
    EXPECT_EQ(variable.Enfants[255], 0);
    EXPECT_EQ(data->variables[41].AEnfants, 0);
}

TEST_F(CalculationTables, MarkTypedLocksTheGroupAndFlagsEveryAncestor)
{
    parent(2203, 2202); // three untyped levels above 2203
    parent(2202, 2201);
    parent(2201, 2200);
    initialise();
    // 2203 is in group 9, so lock state 9 is set. Every ancestor up the chain gets
    // DescendantSaisi, but the variable itself does not.
    data->markTyped(2203);
    EXPECT_EQ(data->variables[2203].Etat, 2);
    EXPECT_EQ(data->lockStates[9], 1);
    for (int ancestor : {2202, 2201, 2200})
        EXPECT_EQ(data->variables[ancestor].DescendantSaisi, 1) << ancestor;
    EXPECT_EQ(data->variables[2203].DescendantSaisi, 0);

    data->markTyped(3000); // group 0 is an index like the others
    EXPECT_EQ(data->lockStates[0], 1);
}

TEST_F(CalculationTables, MarkingTheAncestorsAfterReadingFlagsOnlyTheDirectParentOfAnUntypedChain)
{
    parent(2203, 2202);
    parent(2202, 2201);
    parent(2201, 2200);
    parent(31, 30);
    parent(30, 20);
    parent(20, 10);
    initialise();
    data->variables[2203].Etat = 2;
    data->variables[31].Etat = 2;
    data->variables[30].Etat = 2; // a typed parent also flags its own parent
    // Unlike markTyped, this flags only the direct parent of each typed variable. 2203 flags 2202
    // but not 2201, and the typed 31 and 30 flag 30 and 20, leaving 10 unflagged.
    data->markAncestorsOfTyped();
    EXPECT_EQ(data->variables[2202].DescendantSaisi, 1);
    EXPECT_EQ(data->variables[2201].DescendantSaisi, 0);
    EXPECT_EQ(data->variables[2200].DescendantSaisi, 0);
    EXPECT_EQ(data->variables[30].DescendantSaisi, 1);
    EXPECT_EQ(data->variables[20].DescendantSaisi, 1);
    EXPECT_EQ(data->variables[10].DescendantSaisi, 0);
}

TEST_F(CalculationTables, ResetDescendantsClearsTheSubtreeDeepestFirst)
{
    // 40 (group 1) -> 3001 (group 0) -> 1300 (group 6); 40 -> 2210 (group 9); 2211 (group 9) has another parent.
    parent(3001, 40);
    parent(1300, 3001);
    parent(2210, 40);
    parent(2211, 50);
    initialise();
    // Each variable gets its own number as its value and is marked typed, which locks groups 1, 0,
    // 6 and 9.
    for (int n : {40, 3001, 1300, 2210, 2211}) {
        data->variables[n].Valeur = n;
        data->markTyped(n);
    }
    // The result lists the subtree below 40, each child after its own descendants and the children
    // in number order: 2210 first, then 1300 before its parent 3001.
    const std::vector<int> reset = data->resetDescendants(40);
    EXPECT_EQ(reset, (std::vector<int>{2210, 1300, 3001})); // children in number order
    for (int n : reset) {
        EXPECT_EQ(data->variables[n].Valeur, 0) << n;
        EXPECT_EQ(data->variables[n].Etat, 0) << n;
    }
    EXPECT_EQ(data->variables[40].Valeur, 40);
    EXPECT_EQ(data->variables[40].Etat, 2);
    EXPECT_EQ(data->variables[40].DescendantSaisi, 0);
    EXPECT_EQ(data->variables[3001].DescendantSaisi, 0);
    EXPECT_EQ(data->variables[2211].Valeur, 2211);
    EXPECT_EQ(data->lockStates[6], 0);
    EXPECT_EQ(data->lockStates[9], 0); // the group of a reset child is unlocked, though 2211 was typed
    // The root's own group stays locked because 40 itself is not reset.
    EXPECT_EQ(data->lockStates[1], 1);
}

TEST_F(CalculationTables, AParentLoopInTheModelNeitherHangsNorOverflows)
{
    // Two variables are each other's parent, and one variable is its own parent.
    parent(5, 6);
    parent(6, 5);
    parent(7, 7);
    initialise();
    data->markTyped(5);
    data->markTyped(7);
    // Each variable is visited once. Resetting 5 reaches 6 and does not come back to 5, and 7 is
    // never counted as its own descendant.
    EXPECT_EQ(data->resetDescendants(5), (std::vector<int>{6}));
    EXPECT_TRUE(data->resetDescendants(7).empty());
}

TEST_F(CalculationTables, LinkedVariableIsTheFirstEntryForTheField)
{
    // Field 1 has two entries, and the first, 60, wins over 70.
    model->links = {{1, 60}, {2, 2510}, {1, 70}};
    initialise();
    EXPECT_EQ(data->linkedVariable(1), 60);
    EXPECT_EQ(data->linkedVariable(2), 2510);
    EXPECT_EQ(data->linkedVariable(3), 0);
}

TEST(VariableValues, VariableElevenHoldsHundredths)
{
    // Variable 11 is kept in hundredths, and every other variable as a whole number.
    EXPECT_EQ(shownValue(11, 150), 1.5);
    EXPECT_EQ(shownValue(12, 150), 150.0);
    EXPECT_EQ(storedValue(11, 2.5), 250);
    // 1.15 × 100 is just under 115 in binary, so getting 115 shows the value is rounded, not cut.
    EXPECT_EQ(storedValue(11, 1.15), 115);
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(storedValue(12, 2.5), 2);
    EXPECT_EQ(storedValue(12, 3.5), 4);
    // A result outside the 32-bit range gives no stored value. For variable 11 the hundredths
    // count, so 3e7 becomes 3e9 and is refused.
    EXPECT_EQ(storedValue(12, 3e9), std::nullopt);
    EXPECT_EQ(storedValue(11, 3e7), std::nullopt);
}

TEST(LockGroups, RangesDoNotOverlap)
{
    // Each variable number from 1 to 5000 may fall in at most one range.
    for (int n = 1; n <= 5000; ++n) {
        int groups = 0;
        for (const LockGroupRange& range : lockGroupRanges())
            groups += n >= range.first && n <= range.last;
        EXPECT_LE(groups, 1) << n;
    }
}

#pragma once
// The calculation tables: the 5000 variables with their default values, the 400 sums,
// the 256 procedures and the main program text, the 10 link entries, the 256 ascending
// rows, the 256 lock states (groups 0..255) with the member lists of each group, the
// changed list M and the trigger P. About 3 MB: create it on the heap.
//
// The lock states are created once (all 0) and initialise() does not touch them; they belong
// to the project: a new project clears them and opening a project rebuilds them from its typed
// variables (project/project.cpp), so a project's results never depend on the project opened
// before it.

#include "base/fixedtable.h"
#include "pricebase/calculationmodel.h"
#include "tprocedure.h"
#include "tsomme.h"
#include "tvariable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

struct BoundInputs;

class CalculationData {
public:
    static constexpr int kVariables = 5000;
    static constexpr int kSums = 400;
    static constexpr int kProcedures = 256;
    static constexpr int kLinks = 10;
    static constexpr int kAscendingRows = 256;
    static constexpr int kChildren = 254;      // used entries of a children list
    static constexpr int kGroupMembers = 1024; // longest member list of a lock group

    FixedTable<TVariable, 1, kVariables> variables;
    FixedTable<std::int32_t, 1, kVariables> defaults;   // 0: none
    FixedTable<TSomme, 1, kSums> sums;
    FixedTable<TProcedure, 1, kProcedures> procedures;  // an empty name ends the table
    std::string mainProgram;                            // as read, before the procedures are put in
    FixedTable<LinkEntry, 1, kLinks> links;             // ev = 0: free entry
    FixedTable<AscendingRow, 1, kAscendingRows> ascendingRows; // target 0 ends the table
    FixedTable<int, 0, 255> lockStates;                 // 1 locked, 0 not
    FixedTable<std::vector<int>, 1, 255> groupMembers;  // variables of the group that have an input
    std::string changedList;                            // M: numbers of the variables the main program changed, ","-separated
    int trigger = 0;                                    // P: number given to the main program at each run

    // Fills the tables from the calculation model and the bound inputs: every variable
    // cleared and named, inputs bound (a check box wins over a numeric input of the same
    // variable), sums named and holding their own number, lock groups set, the model's
    // tables copied, then the group member lists and the children lists built.
    // The main program and the sums script are generated from these tables by the caller
    // (the sums script only when model.complete).
    void initialise(const CalculationModel& model, const BoundInputs& inputs);

    // The steps of initialise(), for callers that need one of them again.
    void clearTables();
    void bindInputs(const BoundInputs& inputs);
    void applyModel(const CalculationModel& model);
    void buildGroupMembers();
    void buildChildren();

    // Every variable with a non-zero default takes it, in state 2.
    void applyDefaults();

    // Variable n typed by the user: state 2, its group locked, its ancestors flagged.
    void markTyped(int n);

    // Resets every descendant of n (value 0, state 0, its group unlocked), the deepest
    // first, and clears DescendantSaisi of n and of each reset variable that had
    // children. Returns the variables reset, in that order, for the inputs to show them.
    std::vector<int> resetDescendants(int n);

    // After a project was read: each typed variable flags its parent, and, when that parent
    // is typed too, the grandparent.
    void markAncestorsOfTyped();

    // The variable shown by the linked field "lv_<lv>": the ev of the first link entry
    // whose lv is that number; 0 when none.
    int linkedVariable(int lv) const;

private:
    void resetDescendants(int n, std::vector<int>& reset, std::vector<bool>& visited);
};

// Variable 11 (basement depth) holds hundredths: its input shows Valeur / 100 and a typed
// value is stored multiplied by 100. Other variables are shown and stored as they are.
double shownValue(int variable, std::int32_t valeur);
// The typed value as stored, rounded to the nearest integer with ties to even; nullopt
// when it does not fit in 32 bits.
std::optional<std::int32_t> storedValue(int variable, double typed);

} // namespace kelvo

#pragma once
// The calculation model as read from "initV2.xml": default values, the variable tree,
// trigger flags, linked input fields, procedures, main program, ascending sums and sum
// expressions. A plain record; the calculation tables are filled from it.

#include "base/fixedtable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

struct ModelVariable {
    int defaultValue = 0;       // 0: no default
    std::uint16_t parent = 0;   // 0: no parent
    bool declDesc = false;      // a change runs the descending pass
    bool declAsc = false;       // a change runs the ascending pass
    bool declGen = false;       // a change runs the general pass
    bool liee = false;          // the variable has a linked input field
};

// Input field "lv_<lv>" shows and edits variable ev; ev = 0: free entry.
struct LinkEntry {
    int lv = 0;
    int ev = 0;
};

struct ModelProcedure {
    std::string name;
    std::string text;
};

// Variable `target` is the sum of the `sources` (at most 256).
struct AscendingRow {
    int target = 0;
    std::vector<int> sources;
};

struct CalculationModel {
    static constexpr int kVariables = 5000;
    static constexpr int kSums = 400;
    static constexpr int kLinks = 10;
    static constexpr int kProcedures = 256;
    static constexpr int kAscendingRows = 256;
    static constexpr int kAscendingSources = 256;

    FixedTable<ModelVariable, 1, kVariables> variables;
    std::vector<LinkEntry> links;               // at most 10, in file order
    std::vector<ModelProcedure> procedures;     // at most 256, in file order
    std::string mainProgram;
    std::vector<AscendingRow> ascendingRows;    // at most 256, in file order
    FixedTable<std::string, 1, kSums> sumExpressions;

    // False when a number did not convert: the reading stopped there, what came before is
    // kept, and the sums script must not be generated. `error` then says why, in French.
    bool complete = true;
    std::string error;
};

} // namespace kelvo

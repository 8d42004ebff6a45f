#pragma once
// One of the 12 lots: its name, its line for every article position, its totals.

#include "base/fixedtable.h"
#include "tdetaillot.h"

#include <string>

namespace kelvo {

struct TLot {
    std::string name;
    FixedTable<TDetailLot, 1, 2000> lines;     // by article position
    FixedTable<double, 1, 15> chapterTotals;
    int articleCount = 0;                      // the same in all 12 lots
    double totalWithoutChapter13 = 0.0;
    double chapter13Total = 0.0;
    double total = 0.0;
};

} // namespace kelvo

#pragma once
// The 12 lots of the price base and the totals over all of them.

#include "base/fixedtable.h"
#include "tlot.h"

namespace kelvo {

struct TLots {
    int currentLot = 1;                        // 1..12
    FixedTable<TLot, 1, 12> lots;
    double totalWithoutChapter13 = 0.0;        // over all lots
    double chapter13Total = 0.0;               // over all lots
};

} // namespace kelvo

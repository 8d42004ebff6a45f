#pragma once
// One lot's line of one article.

#include <cstdint>

namespace kelvo {

struct TDetailLot {
    double PU = 0.0;            // unit price
    double QTE = 0.0;           // quantity in this lot
    int ACTIF = 0;              // 1 active, 0 inactive (total 0)
    std::uint8_t SHOW = 0;      // 1 when shown in the DPGF tree under the current filters
    double FORMULE_COEF = 0.0;  // share of the formula result that goes to this lot
};

} // namespace kelvo

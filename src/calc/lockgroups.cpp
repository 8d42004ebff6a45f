#include "lockgroups.h"

#include <array>

namespace kelvo {

namespace {

constexpr std::array<LockGroupRange, 14> kRanges{{
    {1, 1, 50},        // terrain and dwellings
    {2, 51, 716},      // surfaces matrix
    {3, 740, 756},     // earthworks
    {4, 760, 798},     // kerbs
    {5, 802, 806},     // earthworks and kerbs, miscellaneous
    {6, 1200, 1332},   // foul drainage
    {7, 900, 1098},    // storm drainage
    {8, 1350, 1575},   // drinking water
    {9, 2200, 2260},   // telephone
    {10, 2270, 2330},  // cable network
    {11, 2340, 2371},  // lighting
    {12, 2380, 2382},  // gas
    {13, 2400, 2441},  // electricity
    {14, 2550, 2575},  // green spaces
}};

} // namespace

std::span<const LockGroupRange> lockGroupRanges() { return kRanges; }

int lockGroupOfVariable(int variable)
{
    for (const LockGroupRange& range : kRanges)
        if (variable >= range.first && variable <= range.last)
            return range.group;
    return 0;
}

} // namespace kelvo

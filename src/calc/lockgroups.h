#pragma once
// The lock groups: each block of input variables forms a group, locked as soon as one of
// its values is typed. Fixed ranges of variable numbers; other variables have group 0.

#include <span>

namespace kelvo {

struct LockGroupRange {
    int group;
    int first;
    int last;
};

std::span<const LockGroupRange> lockGroupRanges();

// Group of a variable by the ranges above; 0 when in none.
int lockGroupOfVariable(int variable);

} // namespace kelvo

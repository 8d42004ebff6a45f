#pragma once
// The program's version: four numbers from the build (major.minor.release.build), and the
// comparison of two version texts used by the update check.

#include <string>
#include <string_view>

namespace kelvo {

// "Version" gives the four numbers joined by "."; any other key gives the empty text.
std::string GetVersionValue(std::string_view key);

// Compares two dot-separated version texts: negative when `a` is older than `b`, 0 when they
// are equal, positive when `a` is newer. Parts are compared one by one as text, ignoring
// letter case, after lining them up on their last digit (so 9 sorts before 10). The comparison
// stops, with the result so far, as soon as either text runs out of parts (1.2 equals 1.2.1)
// or a part is the wildcard "*"; before the first part the result is the comparison of the
// whole texts, so an empty text is older than any other.
int CompareVersions(std::string_view a, std::string_view b);

} // namespace kelvo

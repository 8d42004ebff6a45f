#pragma once
// The program's version: four numbers from the build (major.minor.release.build).

#include <string>
#include <string_view>

namespace kelvo {

// "Version" gives the four numbers joined by "."; any other key gives the empty text.
std::string GetVersionValue(std::string_view key);

} // namespace kelvo

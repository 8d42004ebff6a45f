#include "version.h"

#include "kelvo_version.h"

namespace kelvo {

std::string GetVersionValue(std::string_view key)
{
    if (key != "Version")
        return {};
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionPatch) + "." + std::to_string(kVersionBuild);
}

} // namespace kelvo

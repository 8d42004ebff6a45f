/*
 * Builds window titles: a file name followed by the product name, and a base title with a mark
 * appended for each active mode.
 */
#include "projecttitle.h"

namespace kelvo {

std::string projectTitle(const std::string& projectFileName)
{
    return projectFileName + " - Kelvo VRD";
}

std::string titleWithModes(const std::string& baseTitle, bool modeDebug, bool modePrintVar)
{
    std::string title = baseTitle;
    if (modeDebug || modePrintVar)
        title += " /Mode ";
    if (modeDebug)
        title += " DEBUG ";
    if (modePrintVar)
        title += " PRINT_VAR ";
    return title;
}

} // namespace kelvo

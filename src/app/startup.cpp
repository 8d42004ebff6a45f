/*
 * Window-free start-up logic. parseCommandLine scans each argument once. initialiseGlobal rebuilds
 * the TGlobal record from its defaults, then fills its paths and modes from the data folder and a
 * parsed CommandLine. fadeSteps computes the opacities of a fade in integer steps.
 */
#include "startup.h"

#include "base/text.h"

namespace kelvo {

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::function<bool(const std::string&)>& isExistingFile)
{
    CommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::string upper = toUpperAscii(argument);
        if (upper == "-DEBUG")
            result.ModeDebug = true;
        else if (upper == "-PRINTVAR")
            result.ModePrintVar = true;
        else if (i >= 1 && !argument.empty() && isExistingFile(argument))
            result.FichierArgument = argument;
    }
    return result;
}

void initialiseGlobal(TGlobal& global, const std::string& dataFolder, const std::string& projectsFolder,
                      const CommandLine& commandLine)
{
    global = TGlobal{};
    global.RepAppli = dataFolder;
    global.FichierInit = dataFolder + "initV2.xml";
    global.FichierIndices = dataFolder + "indices.xml";
    global.RepProjets = projectsFolder;
    global.ModeDebug = commandLine.ModeDebug;
    global.ModePrintVar = commandLine.ModePrintVar;
    global.FichierArgument = commandLine.FichierArgument;
}

std::vector<int> fadeSteps(int from, int target)
{
    std::vector<int> steps;
    for (int opacity = from; opacity < target;) {
        // For example, from 0 toward 255: 0 + 255/32 + 1 = 8, then 8 + 247/32 + 1 = 16, then 24,
        // and so on. Once the gap is under 32, each step adds exactly 1, so the loop stops on 255
        // and never passes it.
        opacity += (target - opacity) / 32 + 1;
        steps.push_back(opacity);
    }
    return steps;
}

} // namespace kelvo

#pragma once
// Start-up rules that need no window: the command-line switches, the filling of the global
// record and the fade step of the translucent forms (the window-title rule is in
// project/projecttitle.h).

#include "base/tglobal.h"
#include "project/projecttitle.h" // the title rule

#include <functional>
#include <string>
#include <vector>

namespace kelvo {

// What the command line asks for. Every argument, the program name included, is compared
// upper-cased with "-DEBUG" and "-PRINTVAR"; the last argument after the program name that
// names an existing file is kept as typed (it is refused later: projects are never opened
// from the command line).
struct CommandLine {
    bool ModeDebug = false;
    bool ModePrintVar = false;
    std::string FichierArgument;
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             const std::function<bool(const std::string&)>& isExistingFile);

// Resets the record to its start-up state and fills folders, files and modes.
// dataFolder is the folder holding the shipped data files, with a trailing separator.
void initialiseGlobal(TGlobal& global, const std::string& dataFolder, const std::string& projectsFolder,
                      const CommandLine& commandLine);

// Opacities (0..255) of the fade of a translucent form: from `from`, each step adds
// (target - opacity) div 32 + 1, so the steps shrink as the target nears and the last
// one lands on it exactly. Empty when `from` is already at or above the target.
std::vector<int> fadeSteps(int from, int target);

} // namespace kelvo

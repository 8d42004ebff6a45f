#pragma once
// The window title rule: a base title for the project's state, followed by the marks of the
// command-line modes.

#include <string>

namespace kelvo {

inline constexpr const char* kProductTitle = "Kelvo VRD";
inline constexpr const char* kTitleNoProject = "Kelvo VRD";
inline constexpr const char* kTitleNewProject = "Nouveau Projet - Kelvo VRD";

// "<file name> - Kelvo VRD": the title of a project opened or saved under a name.
std::string projectTitle(const std::string& projectFileName);

// A base title followed, when a mode is on, by " /Mode ", then " DEBUG ", then " PRINT_VAR ".
std::string titleWithModes(const std::string& baseTitle, bool modeDebug, bool modePrintVar);

} // namespace kelvo

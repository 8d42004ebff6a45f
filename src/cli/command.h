#pragma once
// The commands of kelvovrd-cli. A command is a function given its arguments (after the
// command name) and the global options; it returns the process exit code.
// To add one: write <name>command.cpp with its run function, declare it below and add one
// line to the table in commands.cpp.

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace kelvo::cli {

// Exit codes shared by the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the work failed (script error, unreadable file, ...)
inline constexpr int kExitUsage = 2;   // the command line is wrong

struct GlobalOptions {
    std::string appDir; // --appdir DIR: the application folder (default: the data folder beside the program)
};

struct CommandContext {
    GlobalOptions options;
    std::vector<std::string> args;
    std::ostream& out;
    std::ostream& err;
};

using CommandFunction = int (*)(const CommandContext& context);

struct Command {
    const char* name;
    const char* usage;   // arguments, as shown by --help
    const char* summary; // one line, French
    CommandFunction run;
};

std::span<const Command> commands();

int runScriptCommand(const CommandContext& context);
int runCalcCommand(const CommandContext& context);
int runNewCommand(const CommandContext& context);
int runSetCommand(const CommandContext& context);
int runRoadCommand(const CommandContext& context);
int runExportCommand(const CommandContext& context);
int runReportCommand(const CommandContext& context); // builds with Qt only
int runExplainCommand(const CommandContext& context);
#ifdef KELVO_CLI_UPDATE
int runUpdateCommand(const CommandContext& context);
#endif

} // namespace kelvo::cli

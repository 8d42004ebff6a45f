#pragma once
// Compiling and running programs of the calculation language.
//
//   MyHost host;                                  // answers V12, S7, R5, ...
//   CompileResult compiled = compile(text, host); // asks the host once per identifier
//   if (!compiled.ok()) show(compiled.error.text());
//   RunResult result = compiled.program->run();   // as many times as needed
//   if (!result.ok()) show(result.error.text()); // earlier assignments stay made
//
// A program is compiled once and run many times; each run starts with its declared variables
// at their initial values. A run stops with an error after `stepBudget` steps (statements and
// loop turns), so a looping formula cannot freeze the caller. Nothing a script does aborts the
// process: every failure comes back as a ScriptError.

#include "script/host.h"
#include "script/value.h"

#include <memory>
#include <string>
#include <string_view>

namespace kelvo::script {

// A compile or run failure: where (1-based line and column, the column counted in characters)
// and what, in French.
struct ScriptError {
    int line = 0;
    int column = 0;
    std::string message;

    // "Ligne 3, colonne 7 : Division par zéro"
    std::string text() const;
};

struct RunResult {
    bool ok() const { return !failed; }
    bool failed = false;
    ScriptError error;
};

// Enough for any sane calculation model (a full DPGF links pass is about 2 500 steps), small
// enough that an endless loop ends within a second or two.
inline constexpr long long kDefaultStepBudget = 100'000'000;

class Program {
public:
    struct Impl;
    explicit Program(std::unique_ptr<Impl> impl);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs the program once. A run that fails keeps the assignments made before the failure.
    // A program is not re-entrant: a binding that runs the same program again gets an error.
    RunResult run();

    void setStepBudget(long long steps);
    long long stepBudget() const;

private:
    std::unique_ptr<Impl> impl_;
};

struct CompileResult {
    bool ok() const { return program != nullptr; }
    std::unique_ptr<Program> program; // null when compiling failed
    ScriptError error;
};

// Compiles a program: an optional `var` / `const` section then `begin ... end` closed by "."
// or ";", or a plain sequence of statements. Each distinct identifier the program does not
// declare is resolved once through `host`.
CompileResult compile(std::string_view source, Host& host);

} // namespace kelvo::script

#pragma once
// Compiling and running programs of the calculation language (a Pascal-like language).
//
//   MyHost host;                                  // answers V12, S7, R5, ...
//   CompileResult compiled = compile(text, host); // asks the host once per identifier
//   if (!compiled.ok()) show(compiled.error.text());
//   RunResult result = compiled.program->run();   // as many times as needed
//   if (!result.ok()) show(result.error.text()); // earlier assignments stay made
//
// A program is compiled once and run many times; each run starts with its declared variables
// at their initial values. A run stops with an error after `stepBudget` steps (statements and
// loop turns; building long strings costs steps too), so a looping formula cannot freeze the
// caller. Nothing a script does aborts the process: every failure comes back as a ScriptError.
//
// The language:
// - A program: an optional "program X;", "var" and "const" sections, then statements, usually
//   one "begin ... end" closed by "." (text after it is ignored) or ";". A plain sequence of
//   statements is accepted too.
// - Keywords, built-in names, declared names and types compare without regard to letter case;
//   every other identifier goes to the host exactly as written ("v1" and "V1" are asked apart).
// - var types: integer (and the other Delphi integer types: 64-bit storage), double, real,
//   extended, single, currency (double storage), string, char, boolean, variant; "var n:
//   integer = 5;" and typed or untyped "const" declarations. Assigning to a declared variable
//   converts to its type (value.h), integers rounding halves to even.
// - Statements: assignment, begin...end, if/then/else (an else binds to the nearest if),
//   case on ordinal, real or string values with lists, ranges and else, for to/downto (the
//   bounds are computed once), while, repeat/until, break, continue, exit, the empty one.
// - Expressions: Delphi's precedence (not and unary signs; * / div mod and shl shr; + - or xor;
//   = <> < > <= >= in, which do not chain); "x in [1, 3..5]"; operators and conversions as
//   Delphi variants (operations.h, value.h). "and" / "or" skip their right operand when the
//   left one is a Boolean that decides, so "(N <> 0) and (T / N > 1)" is safe.
// - Lexis: { } (* *) // comments; 'it''s' strings joined with #13 or #$0D codes; 12, 1.5E3,
//   $FF numbers. Strings are UTF-8; Length, Copy and Pos count characters.
// - Built-ins (builtins.cpp): Round (halves to even), Trunc, Int, Frac, Ceil, Floor, RoundTo,
//   Abs, Sign, Sqr, Sqrt, Exp, Ln, Log10, Power, IntPower, Min, Max (two or more), Sin, Cos,
//   Tan, ArcTan, Pi, Odd, Ord, Chr, Length, Copy, Pos, UpperCase, LowerCase, Trim, TrimLeft,
//   TrimRight, IntToStr, StrToInt, StrToIntDef, FloatToStr, StrToFloat, StrToFloatDef (both
//   "." and ","), FormatFloat, VarToStr, IfThen (evaluates only the chosen value), Inc, Dec.
// - Errors: compile errors (syntax, an assigned constant, a wrong argument count, an unknown
//   type, "break" outside a loop, nesting deeper than 200) stop before anything runs, unless
//   they are deferred (CompileOptions). Run errors (unknown identifier, failing binding,
//   conversion, division by zero, overflow, step budget) stop the run at the failing
//   statement; the position is that of the operator, call or identifier that failed.

#include "script/host.h"
#include "script/observer.h"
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
    // The same, telling `observer` what the run does (observer.h). Only a program compiled
    // with CompileOptions::observable has anything to tell; another one runs as run() does.
    RunResult run(RunObserver& observer);
    bool observable() const;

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

struct CompileOptions {
    // A compile error met in the statements does not fail the compile: the program keeps the
    // statements before it, and running it fails at the error (its line, column and message)
    // once those statements have run, as a program read while it runs would. The statement
    // holding the error and everything after it do not run; when the error lies inside a
    // "begin ... end" written directly in the body (or in such a block, and so on), the
    // statements of that block before it run too. An error inside another statement (an if, a
    // loop, a case) makes that whole statement fail, even on a branch that would not be taken.
    // An "exit" run before it ends the run without reaching it. Errors in the heading or the
    // declarations still fail the compile.
    bool deferStatementErrors = false;
    // The program reports its statements, reads and assignments to the observer given to
    // run(). It is compiled apart from the program the product runs: reporting costs a call
    // per identifier, which the ordinary program does not carry.
    bool observable = false;
};

// Compiles a program: an optional `var` / `const` section then `begin ... end` closed by "."
// or ";", or a plain sequence of statements. Each distinct identifier the program does not
// declare is resolved once through `host`.
CompileResult compile(std::string_view source, Host& host, const CompileOptions& options = {});

} // namespace kelvo::script

#pragma once
// The built-in functions and procedures of the language, from one registration table.
// Names compare without regard to letter case.

#include "script/value.h"

#include <string_view>

namespace kelvo::script {

using BuiltinFunction = Value (*)(const Value* args, int count);

enum class BuiltinUse : unsigned char {
    Function, // a value: Round(x), Copy(s, 1, 2), Pi
    Assigns,  // a statement whose first argument is a variable it assigns: Inc(x), Dec(x, 2);
              // the function gets the variable's value first and returns its new value
    Choice,   // IfThen(condition, a, b): only the chosen argument is evaluated
};

struct Builtin {
    std::string_view name;
    int minArgs;
    int maxArgs;
    BuiltinFunction function;
    BuiltinUse use = BuiltinUse::Function;
};

// nullptr when `name` is no built-in.
const Builtin* findBuiltin(std::string_view name);

// FormatFloat's pattern language: sections "positive;negative;zero"; "0" a digit always
// shown, "#" a digit shown when significant, "." the decimal point, "," anywhere before it
// groups thousands with a space; text in quotes and other characters around the digits are
// copied. Halves round away from zero, as Delphi's FormatFloat does.
std::string formatWithPattern(std::string_view pattern, double x);

} // namespace kelvo::script

#pragma once
// What a run tells an observer: the statements it starts, every identifier it reads and every
// assignment it makes, in the order they happen. Only programs compiled with
// CompileOptions::observable report anything; the others run exactly as if nobody listened,
// so the product's own passes pay nothing for it.
//
// "Identifier" covers the host's identifiers (V12, S7, R5, M, ...) and the program's declared
// variables (x, T1, ...): following a value through the declared variables is what lets a
// reader find which host values an assignment was computed from. Constants and built-in names
// are not reported.

#include "script/value.h"

#include <string_view>

namespace kelvo::script {

class RunObserver {
public:
    virtual ~RunObserver();

    // A statement begins (line and column where it starts). Depth 0: a statement of the
    // program's body; 1: a statement nested in one of those (the branch of an if, the body of
    // a loop, a statement of a begin...end block), and so on. The reads reported until the
    // next statement begins are that statement's own: an if reports its condition's reads,
    // then its chosen branch begins one level deeper.
    virtual void statementStarted(int line, int column, int depth);

    // An identifier was read, with the value the run got. `declared`: a variable the program
    // declares (then `name` is spelled as in its declaration).
    virtual void identifierRead(std::string_view name, const Value& value, bool declared);

    // An assignment was made (the host accepted it, or the declared variable stored it): the
    // value given to a host identifier (before the host converts it), the value stored in a
    // declared variable, and where the assignment is written. Inc, Dec and the variable of a
    // for loop are assignments too (after a read of the variable for Inc and Dec).
    virtual void identifierAssigned(std::string_view name, const Value& value, int line, int column,
                                    bool declared);
};

} // namespace kelvo::script

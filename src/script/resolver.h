#pragma once
// Turns the syntax tree into the executable tree: declared names become slots, every other
// identifier is asked of the host once and becomes its binding, built-in names become
// function pointers, constant expressions are computed once.

#include "script/host.h"
#include "script/nodes.h"
#include "script/syntax.h"

#include <memory>
#include <vector>

namespace kelvo::script {

struct ResolvedProgram {
    exec::Arena arena;
    std::vector<std::unique_ptr<Binding>> bindings;
    std::vector<Value> initialSlots;
    const exec::Stmt* body = nullptr;
};

// Throws ParseError for what cannot compile (a constant assigned, a wrong number of arguments,
// an unknown type, "break" outside a loop, ...). With `deferStatementErrors`, such an error in
// the statements instead ends the body the way the parser ends it at a syntax error: the
// statements before it stay, the statement holding it fails when run, nothing after it is kept.
// With `observable`, the tree reports statements, reads and assignments to a run's observer
// (observer.h).
void resolveProgram(const Syntax& program, Host& host, ResolvedProgram& out, bool deferStatementErrors = false,
                    bool observable = false);

} // namespace kelvo::script

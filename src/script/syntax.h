#pragma once
// The syntax tree the parser builds and the resolver turns into the executable tree.
// One node type with a kind; `kids` hold the parts in the order the comments give.

#include "script/lexer.h"
#include "script/value.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo::script {

enum class Op : unsigned char {
    None,
    // multiplying
    Mul, Divide, IntDiv, Mod, And, Shl, Shr,
    // adding
    Add, Sub, Or, Xor,
    // relational
    Eq, Ne, Lt, Le, Gt, Ge, In,
    // unary
    Neg, Plus, Not,
};

enum class Kind : unsigned char {
    // expressions
    Literal,  // literal
    Name,     // name
    Call,     // name, kids = arguments
    Unary,    // op, kids = [operand]
    Chain,    // ops[i] joins kids[i] and kids[i + 1], left to right, one precedence level
    SetOf,    // kids = elements; an element is an expression or a Range
    Range,    // kids = [low, high]
    // statements
    Empty,
    Assign,   // name, kids = [value]
    CallStmt, // name, kids = arguments (hasArgs: written with parentheses)
    Compound, // kids = statements
    If,       // kids = [cond1, then1, cond2, then2, ..., else?]: "else if" chains stay flat
    Case,     // kids = [selector, arm..., else?]; an arm is CaseArm, the else part a Compound
    CaseArm,  // kids = [statement, label...]; a label is an expression or a Range
    For,      // name, downto, kids = [from, to, body]
    While,    // kids = [cond, body]
    Repeat,   // kids = [body (Compound), cond]
    Break,
    Continue,
    Exit,
    Broken,   // a statement that did not compile: name = the error message, pos = its position
    // declarations
    Var,      // name, typeName, kids = [initial value?]
    Const,    // name, typeName (may be empty), kids = [value]
    Program,  // kids = declarations then one Compound (the body)
};

struct Syntax {
    Syntax(Kind k, Position p) : kind(k), pos(p) {}

    Kind kind;
    Position pos;
    Op op = Op::None;
    bool flag = false; // For: downto; CallStmt: written with parentheses
    std::string name;
    std::string typeName;
    Position typePos;
    Value literal;
    std::vector<Op> ops;
    std::vector<Position> opPositions;
    std::vector<std::unique_ptr<Syntax>> kids;
};

using SyntaxPtr = std::unique_ptr<Syntax>;

} // namespace kelvo::script

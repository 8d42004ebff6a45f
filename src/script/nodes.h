#pragma once
// The executable tree: what the resolver builds and a run walks. Identifiers are already
// resolved to slots (declared variables) or bindings (the host's identifiers), built-ins to
// function pointers and operators to node types, so a run does no string work and no look-up.
// Nodes live in one arena per program, close together in memory.

#include "script/builtins.h"
#include "script/host.h"
#include "script/lexer.h"
#include "script/observer.h"
#include "script/operations.h"
#include "script/value.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::script::exec {

// A run failure with its position. Deliberately not a std::exception, so that handlers of
// host exceptions let it through.
struct Failure {
    Position pos;
    std::string message;
};

[[noreturn]] void fail(Position pos, std::string message);
// Call inside a catch (...) block around a host call: turns the exception into a Failure.
[[noreturn]] void failFromHost(Position pos);

struct Frame {
    Value* slots = nullptr;
    long long stepsLeft = 0;
    long long budget = 0;
    RunObserver* observer = nullptr; // heard only by the Observed... nodes
};

[[noreturn]] void budgetExhausted(const Frame& frame, Position pos);

// One step of the budget: a statement of a block or a loop turn.
inline void step(Frame& frame, Position pos)
{
    if (--frame.stepsLeft < 0) [[unlikely]]
        budgetExhausted(frame, pos);
}

// Building a string costs steps in proportion to its length, so that a loop growing a string
// ends within the budget's time too.
inline void chargeString(Frame& frame, const Value& v)
{
    if (v.isString()) [[unlikely]]
        frame.stepsLeft -= static_cast<long long>(v.stringView().size() >> 6);
}

enum class Flow : unsigned char { Normal, Break, Continue, Exit };

struct Node {
    virtual ~Node() = default;
    Position pos;
};

struct Expr : Node {
    virtual Value eval(Frame& frame) const = 0;
};

struct Stmt : Node {
    virtual Flow exec(Frame& frame) const = 0;
};

class Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena();

    template <typename T>
    T* make()
    {
        void* place = allocate(sizeof(T), alignof(T));
        T* node = new (place) T();
        nodes_.push_back(node);
        return node;
    }

private:
    void* allocate(std::size_t size, std::size_t alignment);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* cursor_ = nullptr;
    std::size_t left_ = 0;
    std::vector<Node*> nodes_;
};

// ---- declared variables and assignment targets --------------------------------------------

enum class VarKind : unsigned char { Integer, Double, String, Boolean, Variant };

// The value a declared variable of this kind stores (integer kinds round halves to even).
Value convertTo(VarKind kind, const Value& v);

// Where an assignment, a for loop or Inc/Dec writes: a declared variable, a host binding or
// an identifier the host did not give (then `failure` says why).
struct Target {
    enum class Where : unsigned char { Local, Host, Failing };
    Where where = Where::Failing;
    VarKind kind = VarKind::Variant;
    int slot = 0;
    Binding* binding = nullptr;
    std::string failure;
    Position pos;
    // Set in observable programs: the read and the write are reported under `name`.
    bool observed = false;
    std::string name;

    Value read(Frame& frame) const;
    void write(Frame& frame, const Value& v) const;
};

// ---- expressions ----------------------------------------------------------------------------

struct Literal final : Expr {
    Value value;
    Value eval(Frame&) const override { return value; }
};

struct LocalRead final : Expr {
    int slot = 0;
    Value eval(Frame& frame) const override { return frame.slots[slot]; }
};

struct HostRead final : Expr {
    Binding* binding = nullptr;
    Value eval(Frame&) const override
    {
        try {
            return binding->read();
        } catch (...) {
            failFromHost(pos);
        }
    }
};

// An identifier the host does not know (or refused): fails when evaluated.
struct Failing final : Expr {
    std::string message;
    Value eval(Frame&) const override { fail(pos, message); }
};

using BinaryFunction = Value (*)(const Value&, const Value&);
using UnaryFunction = Value (*)(const Value&);

// Applies an operator; a failure gets the operator's position.
template <BinaryFunction F>
[[gnu::always_inline]] inline Value apply(Frame& frame, Position pos, const Value& a, const Value& b)
{
    try {
        Value r = F(a, b);
        chargeString(frame, r);
        return r;
    } catch (const RunError& e) {
        fail(pos, e.what());
    }
}

// How a binary node gets an operand: by evaluating a node, by reading a host binding directly
// (V12 in V12*2.5) or from a constant (2.5). Reading bindings and constants in place saves a
// node per operand in the common formulas.
enum class Operand : unsigned char { Node, Host, Constant };

template <Operand K>
struct OperandOf;

template <>
struct OperandOf<Operand::Node> {
    const Expr* node = nullptr;
    Value get(Frame& frame) const { return node->eval(frame); }
};

template <>
struct OperandOf<Operand::Host> {
    Binding* binding = nullptr;
    Position pos;
    Value get(Frame&) const
    {
        try {
            return binding->read();
        } catch (...) {
            failFromHost(pos);
        }
    }
};

template <>
struct OperandOf<Operand::Constant> {
    Value value;
    const Value& get(Frame&) const { return value; }
};

template <BinaryFunction F, Operand L, Operand R>
struct Binary final : Expr {
    OperandOf<L> left;
    OperandOf<R> right;
    Value eval(Frame& frame) const override
    {
        decltype(auto) a = left.get(frame); // left before right
        return apply<F>(frame, pos, a, right.get(frame));
    }
};

inline Value opEq(const Value& a, const Value& b) { return Value(ops::compare(a, b) == 0); }
inline Value opNe(const Value& a, const Value& b) { return Value(ops::compare(a, b) != 0); }
inline Value opLt(const Value& a, const Value& b) { return Value(ops::compare(a, b) < 0); }
inline Value opLe(const Value& a, const Value& b) { return Value(ops::compare(a, b) <= 0); }
inline Value opGt(const Value& a, const Value& b) { return Value(ops::compare(a, b) > 0); }
inline Value opGe(const Value& a, const Value& b) { return Value(ops::compare(a, b) >= 0); }

// "and" and "or" skip their right operand when the left one is a Boolean that decides.
struct ShortCircuitExpr final : Expr {
    bool isAnd = true;
    const Expr* left = nullptr;
    const Expr* right = nullptr;
    Value eval(Frame& frame) const override;
};

// A long run of operators of one level (V1+V2+...+V300), evaluated in a loop rather than by
// recursion.
struct ChainExpr final : Expr {
    struct Link {
        BinaryFunction function;
        bool shortCircuitAnd;
        bool shortCircuitOr;
        Position pos;
        const Expr* operand;
    };
    const Expr* first = nullptr;
    std::vector<Link> links;
    Value eval(Frame& frame) const override;
};

template <UnaryFunction F>
struct Unary final : Expr {
    const Expr* operand = nullptr;
    Value eval(Frame& frame) const override
    {
        const Value a = operand->eval(frame);
        try {
            return F(a);
        } catch (const RunError& e) {
            fail(pos, e.what());
        }
    }
};

// x in [a, b..c]
struct InExpr final : Expr {
    struct Element {
        const Expr* low;
        const Expr* high; // nullptr for a single value
    };
    const Expr* value = nullptr;
    std::vector<Element> elements;
    Value eval(Frame& frame) const override;
};

struct CallExpr final : Expr {
    const Builtin* builtin = nullptr;
    std::vector<const Expr*> args;
    Value eval(Frame& frame) const override;
};

// IfThen(condition, a, b)
struct ChoiceExpr final : Expr {
    const Expr* condition = nullptr;
    const Expr* whenTrue = nullptr;
    const Expr* whenFalse = nullptr;
    Value eval(Frame& frame) const override;
};

// ---- statements -----------------------------------------------------------------------------

struct ExprStmt final : Stmt {
    const Expr* expr = nullptr;
    Flow exec(Frame& frame) const override
    {
        expr->eval(frame);
        return Flow::Normal;
    }
};

struct AssignHost final : Stmt {
    Binding* binding = nullptr;
    const Expr* value = nullptr;
    Flow exec(Frame& frame) const override
    {
        const Value v = value->eval(frame);
        try {
            binding->write(v);
        } catch (...) {
            failFromHost(pos);
        }
        return Flow::Normal;
    }
};

struct AssignLocal final : Stmt {
    int slot = 0;
    VarKind kind = VarKind::Variant;
    const Expr* value = nullptr;
    Flow exec(Frame& frame) const override;
};

// Fails before evaluating anything: an assignment to an identifier the host did not give, or a
// statement that did not compile when errors are deferred.
struct FailingStmt final : Stmt {
    std::string message;
    Flow exec(Frame&) const override { fail(pos, message); }
};

// Inc(x), Dec(x, n): the built-in gets the variable's value and gives its new value.
struct UpdateStmt final : Stmt {
    Target target;
    const Builtin* builtin = nullptr;
    std::vector<const Expr*> extraArgs;
    Flow exec(Frame& frame) const override;
};

struct Block final : Stmt {
    std::vector<const Stmt*> statements;
    Flow exec(Frame& frame) const override
    {
        for (const Stmt* s : statements) {
            step(frame, s->pos);
            const Flow flow = s->exec(frame);
            if (flow != Flow::Normal)
                return flow;
        }
        return Flow::Normal;
    }
};

struct IfStmt final : Stmt {
    struct Branch {
        const Expr* condition;
        const Stmt* body;
    };
    std::vector<Branch> branches;
    const Stmt* otherwise = nullptr;
    Flow exec(Frame& frame) const override;
};

struct WhileStmt final : Stmt {
    const Expr* condition = nullptr;
    const Stmt* body = nullptr;
    Flow exec(Frame& frame) const override;
};

struct RepeatStmt final : Stmt {
    const Stmt* body = nullptr;
    const Expr* condition = nullptr;
    Flow exec(Frame& frame) const override;
};

struct ForStmt final : Stmt {
    Target variable;
    const Expr* from = nullptr;
    const Expr* to = nullptr;
    bool downto = false;
    const Stmt* body = nullptr;
    Flow exec(Frame& frame) const override;
};

struct CaseStmt final : Stmt {
    struct Label {
        Value low;
        Value high;
        bool range;
    };
    struct Arm {
        std::vector<Label> labels;
        const Stmt* body;
    };
    const Expr* selector = nullptr;
    std::vector<Arm> arms;
    const Stmt* otherwise = nullptr;
    Flow exec(Frame& frame) const override;
};

// break, continue, exit
struct FlowStmt final : Stmt {
    Flow flow = Flow::Normal;
    Flow exec(Frame&) const override { return flow; }
};

struct EmptyStmt final : Stmt {
    Flow exec(Frame&) const override { return Flow::Normal; }
};

// ---- observable programs --------------------------------------------------------------------
// The resolver builds these instead of the plain nodes when CompileOptions::observable is set,
// so that an ordinary program carries no trace of observation. An observable program run
// without an observer only skips the reports.

struct ObservedStmt final : Stmt {
    const Stmt* inner = nullptr;
    int depth = 0;
    Flow exec(Frame& frame) const override
    {
        if (frame.observer)
            frame.observer->statementStarted(pos.line, pos.column, depth);
        return inner->exec(frame);
    }
};

struct ObservedHostRead final : Expr {
    Binding* binding = nullptr;
    std::string name;
    Value eval(Frame& frame) const override;
};

struct ObservedLocalRead final : Expr {
    int slot = 0;
    std::string name;
    Value eval(Frame& frame) const override;
};

struct ObservedAssignHost final : Stmt {
    Binding* binding = nullptr;
    std::string name;
    const Expr* value = nullptr;
    Flow exec(Frame& frame) const override;
};

struct ObservedAssignLocal final : Stmt {
    const AssignLocal* assignment = nullptr;
    std::string name;
    Flow exec(Frame& frame) const override;
};

} // namespace kelvo::script::exec

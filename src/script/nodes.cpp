/*
 * Runs the executable tree: expressions return Values, and statements return a Flow that carries
 * break and exit up to the enclosing loop or the caller. RunErrors from operators, conversions and
 * built-ins are caught and rethrown as a Failure at the node's position, and host exceptions go
 * through failFromHost. Loops charge one budget step per turn and string results are charged by
 * length, so a runaway run ends in a Failure. Only Target and the Observed nodes report to an
 * observer, and only when the Frame has one.
 */
#include "script/nodes.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <new>

namespace kelvo::script::exec {

namespace {

// A condition of if, while or repeat: a Boolean, or a value converting to one.
bool truth(const Value& v, Position pos)
{
    // A condition that is not a Boolean goes through toBoolean, and a conversion error is reported
    // at the condition's position.
    if (v.isBoolean())
        return v.booleanValue();
    try {
        return v.toBoolean();
    } catch (const RunError& e) {
        fail(pos, e.what());
    }
}

bool truthOf(const Expr* condition, Frame& frame)
{
    return truth(condition->eval(frame), condition->pos);
}

// Stop ends the loop with Flow::Normal, and Continue counts as Next.
enum class Turn { Next, Stop, Exit };

// One turn of a loop: a step of the budget, then the body.
Turn turn(Frame& frame, Position pos, const Stmt* body)
{
    // The step comes before the body, so a loop with an empty body still uses up the budget and
    // ends.
    step(frame, pos);
    const Flow flow = body->exec(frame);
    return flow == Flow::Break ? Turn::Stop : (flow == Flow::Exit ? Turn::Exit : Turn::Next);
}

} // namespace

void fail(Position pos, std::string message)
{
    throw Failure{pos, std::move(message)};
}

void failFromHost(Position pos)
{
    // Rethrows the exception being handled. A Failure keeps its own position, and anything else
    // becomes a Failure at pos.
    try {
        throw;
    } catch (const Failure&) {
        throw;
    } catch (const std::bad_alloc&) {
        fail(pos, "Mémoire insuffisante");
    } catch (const std::exception& e) {
        fail(pos, e.what());
    } catch (...) {
        fail(pos, "Erreur inconnue");
    }
}

void budgetExhausted(const Frame& frame, Position pos)
{
    fail(pos, "Exécution interrompue : plus de " + std::to_string(frame.budget) +
                  " étapes (boucle sans fin ?)");
}

Arena::~Arena()
{
    // Destroys the nodes in reverse order of construction; their memory is freed afterwards with
    // blocks_.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        (*it)->~Node();
}

void* Arena::allocate(std::size_t size, std::size_t alignment)
{
    const auto address = reinterpret_cast<std::uintptr_t>(cursor_);
    // At address 1001 with alignment 8, padding is 7; at 1008 it is 0.
    const std::size_t padding = (alignment - address % alignment) % alignment;
    if (cursor_ == nullptr || padding + size > left_) {
        constexpr std::size_t kBlock = 64 * 1024;
        // Padding is always below alignment, so a block of at least size + alignment bytes fits
        // the object and the recursive call succeeds. What was left in the old block is abandoned.
        const std::size_t blockSize = std::max(kBlock, size + alignment);
        blocks_.push_back(std::make_unique<std::byte[]>(blockSize));
        cursor_ = blocks_.back().get();
        left_ = blockSize;
        return allocate(size, alignment);
    }
    std::byte* place = cursor_ + padding;
    cursor_ = place + size;
    left_ -= padding + size;
    return place;
}

Value convertTo(VarKind kind, const Value& v)
{
    switch (kind) {
    case VarKind::Integer:
        return v.isInteger() ? v : Value(v.toInteger());
    case VarKind::Double:
        return v.isDouble() ? v : Value(v.toDouble());
    case VarKind::String:
        return v.isString() ? v : Value(v.toString());
    case VarKind::Boolean:
        return v.isBoolean() ? v : Value(v.toBoolean());
    case VarKind::Variant:
        return v;
    }
    return v;
}

Value Target::read(Frame& frame) const
{
    switch (where) {
    // A local read reports declared = true. A host read reports only after the binding returned,
    // so a failed read reports nothing.
    case Where::Local:
        if (observed && frame.observer) [[unlikely]]
            frame.observer->identifierRead(name, frame.slots[slot], true);
        return frame.slots[slot];
    case Where::Host:
        try {
            Value v = binding->read();
            if (observed && frame.observer) [[unlikely]]
                frame.observer->identifierRead(name, v, false);
            return v;
        } catch (...) {
            failFromHost(pos);
        }
    case Where::Failing:
        break;
    }
    fail(pos, failure);
}

void Target::write(Frame& frame, const Value& v) const
{
    switch (where) {
    case Where::Local:
        try {
            // The observer hears the converted value stored in the slot, while a host write
            // reports the value as given, before the host converts it.
            frame.slots[slot] = convertTo(kind, v);
        } catch (const RunError& e) {
            fail(pos, e.what());
        }
        if (observed && frame.observer) [[unlikely]]
            frame.observer->identifierAssigned(name, frame.slots[slot], pos.line, pos.column, true);
        return;
    case Where::Host:
        try {
            binding->write(v);
        } catch (...) {
            failFromHost(pos);
        }
        if (observed && frame.observer) [[unlikely]]
            frame.observer->identifierAssigned(name, v, pos.line, pos.column, false);
        return;
    case Where::Failing:
        break;
    }
    fail(pos, failure);
}

Value ShortCircuitExpr::eval(Frame& frame) const
{
    const Value a = left->eval(frame);
    // False decides "and", True decides "or".
    if (a.isBoolean() && a.booleanValue() != isAnd)
        return a;
    // Reached when the left side is not a deciding Boolean. With Integer operands both sides run
    // and the result is bitwise: 6 and 3 gives 2.
    const Value b = right->eval(frame);
    try {
        return isAnd ? ops::logicalAnd(a, b) : ops::logicalOr(a, b);
    } catch (const RunError& e) {
        fail(pos, e.what());
    }
}

Value ChainExpr::eval(Frame& frame) const
{
    Value acc = first->eval(frame);
    for (const Link& link : links) {
        // Links apply left to right, so V1-V2-V3 is (V1-V2)-V3. A skipped link leaves acc
        // unchanged for the next one.
        if (acc.isBoolean() && ((link.shortCircuitAnd && !acc.booleanValue()) ||
                                (link.shortCircuitOr && acc.booleanValue())))
            continue;
        const Value b = link.operand->eval(frame);
        try {
            acc = link.function(acc, b);
            chargeString(frame, acc);
        } catch (const RunError& e) {
            fail(link.pos, e.what());
        }
    }
    return acc;
}

Value InExpr::eval(Frame& frame) const
{
    const Value v = value->eval(frame);
    // The first matching element returns, so later ones are not evaluated: 5 in [1, 3..7]
    // evaluates 1, 3 and 7, then gives True.
    for (const Element& e : elements) {
        const Value low = e.low->eval(frame);
        try {
            if (!e.high) {
                if (ops::compare(v, low) == 0)
                    return Value(true);
                continue;
            }
            const Value high = e.high->eval(frame);
            if (ops::compare(v, low) >= 0 && ops::compare(v, high) <= 0)
                return Value(true);
        } catch (const RunError& error) {
            fail(pos, error.what());
        }
    }
    return Value(false);
}

Value CallExpr::eval(Frame& frame) const
{
    // Up to four arguments stay on the stack and more go to a vector. All arguments are evaluated
    // left to right before the built-in runs.
    constexpr std::size_t kInline = 4;
    const std::size_t count = args.size();
    Value inlineValues[kInline];
    std::vector<Value> manyValues;
    Value* values = inlineValues;
    if (count > kInline) {
        manyValues.resize(count);
        values = manyValues.data();
    }
    for (std::size_t i = 0; i < count; ++i)
        values[i] = args[i]->eval(frame);
    try {
        Value r = builtin->function(values, static_cast<int>(count));
        chargeString(frame, r);
        return r;
    } catch (const RunError& e) {
        fail(pos, e.what());
    }
}

Value ChoiceExpr::eval(Frame& frame) const
{
    return truthOf(condition, frame) ? whenTrue->eval(frame) : whenFalse->eval(frame);
}

Flow AssignLocal::exec(Frame& frame) const
{
    Value v = value->eval(frame);
    // A Variant, or a Double variable given a Double, needs no conversion, so v is moved straight
    // into the slot.
    if (kind == VarKind::Variant || (kind == VarKind::Double && v.isDouble())) {
        frame.slots[slot] = std::move(v);
        return Flow::Normal;
    }
    try {
        frame.slots[slot] = convertTo(kind, v);
    } catch (const RunError& e) {
        fail(pos, e.what());
    }
    return Flow::Normal;
}

Value ObservedHostRead::eval(Frame& frame) const
{
    Value v;
    try {
        v = binding->read();
    } catch (...) {
        failFromHost(pos);
    }
    if (frame.observer)
        frame.observer->identifierRead(name, v, false);
    return v;
}

Value ObservedLocalRead::eval(Frame& frame) const
{
    if (frame.observer)
        frame.observer->identifierRead(name, frame.slots[slot], true);
    return frame.slots[slot];
}

Flow ObservedAssignHost::exec(Frame& frame) const
{
    const Value v = value->eval(frame);
    try {
        binding->write(v);
    } catch (...) {
        failFromHost(pos);
    }
    if (frame.observer)
        frame.observer->identifierAssigned(name, v, pos.line, pos.column, false);
    return Flow::Normal;
}

Flow ObservedAssignLocal::exec(Frame& frame) const
{
    // The report reads the slot after the assignment, so it carries the converted value.
    assignment->exec(frame);
    if (frame.observer)
        frame.observer->identifierAssigned(name, frame.slots[assignment->slot], pos.line, pos.column, true);
    return Flow::Normal;
}

Flow UpdateStmt::exec(Frame& frame) const
{
    // Holds the variable's value plus at most two extra arguments, as in Dec(x, n). The variable
    // is read first and written back after the built-in returns.
    Value values[3];
    values[0] = target.read(frame);
    for (std::size_t i = 0; i < extraArgs.size(); ++i)
        values[i + 1] = extraArgs[i]->eval(frame);
    Value r;
    try {
        r = builtin->function(values, static_cast<int>(extraArgs.size() + 1));
    } catch (const RunError& e) {
        fail(pos, e.what());
    }
    target.write(frame, r);
    return Flow::Normal;
}

Flow IfStmt::exec(Frame& frame) const
{
    // Conditions are tested in order up to the first true one. The chosen body's Flow is returned,
    // so break and exit reach the enclosing loop.
    for (const Branch& branch : branches)
        if (truthOf(branch.condition, frame))
            return branch.body->exec(frame);
    return otherwise ? otherwise->exec(frame) : Flow::Normal;
}

Flow WhileStmt::exec(Frame& frame) const
{
    // A false first test runs no turn and charges no step.
    while (truthOf(condition, frame)) {
        const Turn t = turn(frame, pos, body);
        if (t != Turn::Next)
            return t == Turn::Exit ? Flow::Exit : Flow::Normal;
    }
    return Flow::Normal;
}

Flow RepeatStmt::exec(Frame& frame) const
{
    // The body runs once before the condition is first tested.
    do {
        const Turn t = turn(frame, pos, body);
        if (t != Turn::Next)
            return t == Turn::Exit ? Flow::Exit : Flow::Normal;
    } while (!truthOf(condition, frame));
    return Flow::Normal;
}

Flow ForStmt::exec(Frame& frame) const
{
    long long first = 0;
    long long last = 0;
    {
        // Each bound is evaluated once, from before to, so later changes to the values they read
        // do not alter the range.
        const Value a = from->eval(frame);
        const Value b = to->eval(frame);
        try {
            first = a.toInteger();
            last = b.toInteger();
        } catch (const RunError& e) {
            fail(pos, e.what());
        }
    }
    // An empty range, such as 3 to 1, leaves the variable unwritten.
    if (downto ? first < last : first > last)
        return Flow::Normal;
    // The loop keeps its own counter: changing the variable in the body does not change the
    // number of turns, and the last turn never steps past the 64-bit range.
    for (long long i = first;; downto ? --i : ++i) {
        variable.write(frame, Value(i));
        const Turn t = turn(frame, pos, body);
        if (t != Turn::Next)
            return t == Turn::Exit ? Flow::Exit : Flow::Normal;
        // For 1 to 3 the variable gets 1, 2 and 3, and it keeps 3 after the loop.
        if (i == last)
            break;
    }
    return Flow::Normal;
}

Flow CaseStmt::exec(Frame& frame) const
{
    const Value v = selector->eval(frame);
    try {
        // Arms and labels are tried in written order and the first match wins. Label bounds are
        // constants, so only the selector is evaluated, once, and comparison errors point at it.
        for (const Arm& arm : arms)
            for (const Label& label : arm.labels) {
                const bool match = label.range
                                       ? ops::compare(v, label.low) >= 0 && ops::compare(v, label.high) <= 0
                                       : ops::compare(v, label.low) == 0;
                if (match)
                    return arm.body->exec(frame);
            }
    } catch (const RunError& e) {
        fail(selector->pos, e.what());
    }
    return otherwise ? otherwise->exec(frame) : Flow::Normal;
}

} // namespace kelvo::script::exec

/*
 * Turns the parser's syntax tree into executable exec nodes allocated in the output's arena.
 * Declarations are resolved first: each one gets a lower-cased symbol, constants are evaluated at
 * once, and variables get a slot whose starting value goes into out.initialSlots. The body is then
 * resolved statement by statement. A name that is not declared, not True or False and not a
 * zero-argument builtin is asked of the host once, and an unknown one becomes a node that fails
 * only when run. Nodes whose operands are all literals are folded into literals when their
 * evaluation succeeds.
 */
#include "script/resolver.h"

#include "script/parser.h"
#include "script/text.h"

#include <array>
#include <climits>
#include <string>
#include <unordered_map>

namespace kelvo::script {

namespace {

using namespace exec;

// Maps a type spelling to the kind of value its variables store.
struct TypeName {
    const char* name;
    VarKind kind;
};

// Every integer type stores 64 bits; every real type stores a double.
constexpr std::array<TypeName, 25> kTypes{{
    {"integer", VarKind::Integer},  {"longint", VarKind::Integer},   {"int64", VarKind::Integer},
    {"cardinal", VarKind::Integer}, {"longword", VarKind::Integer},  {"smallint", VarKind::Integer},
    {"shortint", VarKind::Integer}, {"byte", VarKind::Integer},      {"word", VarKind::Integer},
    {"double", VarKind::Double},    {"real", VarKind::Double},       {"extended", VarKind::Double},
    {"single", VarKind::Double},    {"currency", VarKind::Double},   {"comp", VarKind::Double},
    {"string", VarKind::String},    {"ansistring", VarKind::String}, {"widestring", VarKind::String},
    {"unicodestring", VarKind::String}, {"shortstring", VarKind::String}, {"char", VarKind::String},
    {"boolean", VarKind::Boolean},  {"variant", VarKind::Variant},   {"olevariant", VarKind::Variant},
    {"widechar", VarKind::String},
}};

// The value a declared variable holds when it has no initializer.
Value initialValue(VarKind kind)
{
    switch (kind) {
    case VarKind::Integer:
        return Value(0);
    case VarKind::Double:
        return Value(0.0);
    case VarKind::String:
        return Value(std::string());
    case VarKind::Boolean:
        return Value(false);
    case VarKind::Variant:
        return Value();
    }
    // Reached only for a VarKind outside the listed cases; it yields a default-constructed Value.
    return Value();
}

// Long runs of one operator level are evaluated in a loop; short ones as nested nodes, which
// lets the common cases use the specialised node types.
constexpr std::size_t kLongChain = 16;

// Folded results are Literal nodes too, so constants propagate upward: in 1 + 2 * 3, the product
// folds to 6 and the sum then folds to 7.
bool isLiteral(const Expr* e)
{
    return dynamic_cast<const Literal*>(e) != nullptr;
}

// Precondition: isLiteral(e).
const Value& literalValue(const Expr* e)
{
    return static_cast<const Literal*>(e)->value;
}

// Holds the declared symbols, the cache of host answers and the counters that track where the
// resolver is in the tree. One Resolver serves one program.
class Resolver {
public:
    Resolver(Host& host, ResolvedProgram& out, bool observable)
        : host_(host), out_(out), arena_(out.arena), observable_(observable)
    {
    }

    // The parser puts the declarations first and the statement list last, so every kid but the
    // final one is a declaration.
    void program(const Syntax& root, bool deferStatementErrors)
    {
        for (std::size_t i = 0; i + 1 < root.kids.size(); ++i)
            declaration(*root.kids[i]);
        out_.body = block(*root.kids.back(), deferStatementErrors);
    }

private:
    // The slot is used only for variables and the value only for constants; name keeps the
    // spelling from the declaration.
    struct Symbol {
        bool isConst;
        int slot;
        VarKind kind;
        Value value;
        std::string name; // as declared
    };
    // Exactly one field is meaningful: binding when the host resolved the name, failure otherwise.
    struct HostName {
        Binding* binding = nullptr;
        std::string failure;
    };

    // Nodes are allocated in out's arena and stamped with pos; the resolver keeps only raw
    // pointers to them.
    template <typename T>
    T* make(Position pos)
    {
        T* node = arena_.make<T>();
        node->pos = pos;
        return node;
    }

    // Declared names are matched case-insensitively, so X and x find the same symbol.
    const Symbol* symbol(const std::string& name) const
    {
        auto it = symbols_.find(toLowerAscii(name));
        return it == symbols_.end() ? nullptr : &it->second;
    }

    // The host is asked once per spelling; its answer (or refusal) is kept.
    const HostName& hostName(const std::string& name)
    {
        // The cache is keyed by the spelling as written, so X and x are each asked of the host
        // separately.
        auto it = hostNames_.find(name);
        if (it != hostNames_.end())
            return it->second;
        HostName h;
        try {
            // Ownership of the binding moves to out.bindings, while nodes and the cache keep raw
            // pointers. An exception from the host is not rethrown: it becomes the failure
            // message, reported when the name is used at run time.
            std::unique_ptr<Binding> binding = host_.resolve(name);
            if (binding) {
                h.binding = binding.get();
                out_.bindings.push_back(std::move(binding));
            } else {
                h.failure = "Identificateur inconnu : " + name;
            }
        } catch (const std::exception& e) {
            h.failure = e.what();
        }
        // References to unordered_map elements survive rehashing, so callers may hold the returned
        // reference while other names are added.
        return hostNames_.emplace(name, std::move(h)).first->second;
    }

    // Finds where an assignment, a for variable or an updating builtin writes. A constant is
    // refused at compile time. An unknown name gives a Failing target that carries the host's
    // message. The name is recorded only in observable programs, using the declared spelling for
    // locals.
    Target target(const std::string& name, Position pos)
    {
        Target t;
        t.pos = pos;
        t.observed = observable_;
        if (const Symbol* s = symbol(name)) {
            if (s->isConst)
                throw ParseError{pos, "Affectation impossible à la constante " + name};
            t.where = Target::Where::Local;
            t.slot = s->slot;
            t.kind = s->kind;
            if (observable_)
                t.name = s->name;
            return t;
        }
        if (observable_)
            t.name = name;
        const HostName& h = hostName(name);
        if (h.binding) {
            t.where = Target::Where::Host;
            t.binding = h.binding;
        } else {
            t.where = Target::Where::Failing;
            t.failure = h.failure;
        }
        return t;
    }

    // ---- declarations ----

    void declaration(const Syntax& d)
    {
        // Duplicates are checked case-insensitively: var x followed by const X fails.
        const std::string key = toLowerAscii(d.name);
        if (symbols_.count(key))
            throw ParseError{d.pos, "Identificateur déjà déclaré : " + d.name};
        // An untyped declaration stays Variant, and a constant keeps slot 0 because it never uses
        // a slot.
        Symbol s{d.kind == Kind::Const, 0, VarKind::Variant, Value(), d.name};
        if (!d.typeName.empty())
            s.kind = typeKind(d.typeName, d.typePos);
        if (d.kind == Kind::Const) {
            // A typed constant is converted to its kind, while an untyped one keeps the computed
            // value: const n = 2 * 3 holds Integer 6.
            s.value = d.typeName.empty() ? constant(*d.kids[0]) : converted(s.kind, *d.kids[0]);
        } else {
            // Slots are numbered in declaration order. The parser emits one declaration per name,
            // so var a, b: integer gives a slot 0 and b slot 1.
            s.slot = static_cast<int>(out_.initialSlots.size());
            out_.initialSlots.push_back(d.kids.empty() ? initialValue(s.kind) : converted(s.kind, *d.kids[0]));
        }
        symbols_.emplace(key, std::move(s));
    }

    // A linear, case-insensitive search over the type table; any spelling not in the table is a
    // compile error at the type name.
    static VarKind typeKind(const std::string& name, Position pos)
    {
        for (const TypeName& t : kTypes)
            if (equalsIgnoringCase(name, t.name))
                return t.kind;
        throw ParseError{pos, "Type inconnu : " + name};
    }

    // A failed conversion, such as a string that does not convert to integer, is reported as a
    // compile error at the initializer.
    Value converted(VarKind kind, const Syntax& s)
    {
        const Value v = constant(s);
        try {
            return convertTo(kind, v);
        } catch (const RunError& e) {
            throw ParseError{s.pos, e.what()};
        }
    }

    // The value of an expression that must be known when compiling (constants, case labels).
    Value constant(const Syntax& s)
    {
        // The flag is cleared so that only this expression is judged, then merged back so that
        // enclosing tracking still counts any variables read before.
        const bool saved = variableSeen_;
        variableSeen_ = false;
        const Expr* e = expr(s);
        const bool variable = variableSeen_;
        variableSeen_ = saved || variable;
        // Host names and unknown functions also set the flag, so const c = Foo(1) is refused when
        // Foo is not a builtin.
        if (variable)
            throw ParseError{s.pos, "Expression constante attendue"};
        try {
            // Evaluating a constant that cannot be computed is a compile error: const x = 1 div 0
            // stays an unfolded node and fails here.
            return evaluateNow(e);
        } catch (const Failure& f) {
            throw ParseError{f.pos, f.message};
        }
    }

    static Value evaluateNow(const Expr* e)
    {
        // No slots are set and the step budget is unlimited; it is called only on expressions that
        // fold or that constant() has found read no variable.
        Frame frame;
        frame.stepsLeft = LLONG_MAX;
        frame.budget = LLONG_MAX;
        return e->eval(frame);
    }

    // A node whose operands are all constants becomes a constant, unless computing it fails:
    // then the failure happens when the statement runs, after the statements before it.
    const Expr* fold(const Expr* e)
    {
        // On success the node is replaced by a new literal, so 2 + 3 becomes the literal 5. On
        // failure the node itself is kept, so 1 / 0 fails only when its statement runs.
        try {
            auto* literal = make<Literal>(e->pos);
            literal->value = evaluateNow(e);
            return literal;
        } catch (const Failure&) {
            return e;
        }
    }

    const Expr* literal(Value v, Position pos)
    {
        auto* node = make<Literal>(pos);
        node->value = std::move(v);
        return node;
    }

    // ---- expressions ----

    const Expr* expr(const Syntax& s)
    {
        switch (s.kind) {
        case Kind::Literal:
            return literal(s.literal, s.pos);
        case Kind::Name:
            return name(s);
        case Kind::Call:
            return call(s);
        case Kind::Unary:
            return unary(s);
        case Kind::Chain:
            return chain(s);
        case Kind::SetOf:
            throw ParseError{s.pos, "Ensemble permis seulement après 'in'"};
        default:
            throw ParseError{s.pos, "Expression attendue"};
        }
    }

    // Order of lookup: a declared symbol, then True and False, then a zero-argument builtin, then
    // the host. A declared name therefore hides a builtin of the same spelling.
    const Expr* name(const Syntax& s)
    {
        if (const Symbol* sym = symbol(s.name)) {
            if (sym->isConst)
                return literal(sym->value, s.pos);
            variableSeen_ = true;
            if (observable_) {
                auto* node = make<ObservedLocalRead>(s.pos);
                node->slot = sym->slot;
                node->name = sym->name;
                return node;
            }
            auto* node = make<LocalRead>(s.pos);
            node->slot = sym->slot;
            return node;
        }
        if (equalsIgnoringCase(s.name, "true"))
            return literal(Value(true), s.pos);
        if (equalsIgnoringCase(s.name, "false"))
            return literal(Value(false), s.pos);
        // A zero-argument builtin written without parentheses is computed now if it succeeds;
        // otherwise the call is kept for run time.
        if (const Builtin* b = findBuiltin(s.name); b && b->minArgs == 0) {
            auto* node = make<CallExpr>(s.pos);
            node->builtin = b;
            return fold(node);
        }
        // Host reads count as variables, so they cannot appear in constants or case labels.
        variableSeen_ = true;
        const HostName& h = hostName(s.name);
        if (h.binding && observable_) {
            auto* node = make<ObservedHostRead>(s.pos);
            node->binding = h.binding;
            node->name = s.name;
            return node;
        }
        if (h.binding) {
            auto* node = make<HostRead>(s.pos);
            node->binding = h.binding;
            return node;
        }
        // An unknown name is not a compile error; the Failing node raises the host's message when
        // it is evaluated.
        auto* node = make<Failing>(s.pos);
        node->message = h.failure;
        return node;
    }

    // Builds the expected-count text: an exact count gives "2 attendus", a maximum above 8 means
    // open-ended, so min 1 and max 9 gives "au moins 1 attendus", and min 1 and max 3 gives "1 à 3
    // attendus".
    static void checkArity(const Builtin& b, const Syntax& s)
    {
        const int count = static_cast<int>(s.kids.size());
        if (count >= b.minArgs && count <= b.maxArgs)
            return;
        std::string expected;
        if (b.minArgs == b.maxArgs)
            expected = std::to_string(b.minArgs) + (b.minArgs > 1 ? " attendus" : " attendu");
        else if (b.maxArgs > 8)
            expected = "au moins " + std::to_string(b.minArgs) + " attendus";
        else
            expected = std::to_string(b.minArgs) + " à " + std::to_string(b.maxArgs) + " attendus";
        throw ParseError{s.pos, "Nombre d'arguments incorrect pour " + std::string(b.name) + " : " + expected};
    }

    const Expr* call(const Syntax& s)
    {
        const Builtin* b = findBuiltin(s.name);
        // An unknown function fails only when run, and is marked as a variable so that constants
        // refuse it.
        if (!b) {
            variableSeen_ = true;
            auto* node = make<Failing>(s.pos);
            node->message = "Fonction inconnue : " + s.name;
            return node;
        }
        checkArity(*b, s);
        // Builtins that assign are accepted only as statements, where callStatement turns them
        // into an UpdateStmt.
        if (b->use == BuiltinUse::Assigns)
            throw ParseError{s.pos, std::string(b->name) + " ne renvoie pas de valeur"};
        bool allConstant = true;
        std::vector<const Expr*> args;
        for (const SyntaxPtr& kid : s.kids) {
            args.push_back(expr(*kid));
            allConstant = allConstant && isLiteral(args.back());
        }
        // Reads args[0] to args[2], relying on the builtin's arity. At run time only the chosen
        // branch is evaluated, so a failure in the other branch is never raised.
        if (b->use == BuiltinUse::Choice) {
            if (isLiteral(args[0])) {
                // The choice is known now; only the chosen value remains.
                try {
                    // If the literal condition does not convert to Boolean, a RunError is
                    // swallowed and a ChoiceExpr is built, so the error surfaces at run time.
                    return literalValue(args[0]).toBoolean() ? args[1] : args[2];
                } catch (const RunError&) {
                }
            }
            auto* node = make<ChoiceExpr>(s.pos);
            node->condition = args[0];
            node->whenTrue = args[1];
            node->whenFalse = args[2];
            return node;
        }
        auto* node = make<CallExpr>(s.pos);
        node->builtin = b;
        node->args = std::move(args);
        // A call is folded only when every argument is a literal.
        return allConstant ? fold(node) : node;
    }

    const Expr* unary(const Syntax& s)
    {
        const Expr* operand = expr(*s.kids[0]);
        Expr* node = nullptr;
        switch (s.op) {
        case Op::Neg:
            node = makeUnary<ops::negate>(s.pos, operand);
            break;
        case Op::Plus:
            node = makeUnary<ops::plus>(s.pos, operand);
            break;
        default:
            node = makeUnary<ops::logicalNot>(s.pos, operand);
            break;
        }
        // A literal operand folds the node, so -5 becomes the literal -5 and not 5 becomes -6
        // under bitwise not.
        return isLiteral(operand) ? fold(node) : node;
    }

    template <UnaryFunction F>
    Expr* makeUnary(Position pos, const Expr* operand)
    {
        auto* node = make<Unary<F>>(pos);
        node->operand = operand;
        return node;
    }

    // Classifies an operand so that a binary node can read a constant or a host binding directly
    // instead of calling a child node.
    static Operand operandKind(const Expr* e)
    {
        if (isLiteral(e))
            return Operand::Constant;
        if (dynamic_cast<const HostRead*>(e))
            return Operand::Host;
        return Operand::Node;
    }

    template <Operand K>
    static void setOperand(OperandOf<K>& operand, const Expr* e)
    {
        // A constant operand copies the literal's value into the node; a host operand keeps the
        // binding and the read's position for its errors.
        if constexpr (K == Operand::Constant)
            operand.value = literalValue(e);
        else if constexpr (K == Operand::Host) {
            operand.binding = static_cast<const HostRead*>(e)->binding;
            operand.pos = e->pos;
        } else
            operand.node = e;
    }

    template <BinaryFunction F, Operand L, Operand R>
    Expr* makeBinaryOf(Position pos, const Expr* left, const Expr* right)
    {
        auto* node = make<Binary<F, L, R>>(pos);
        setOperand<L>(node->left, left);
        setOperand<R>(node->right, right);
        return node;
    }

    template <BinaryFunction F, Operand L>
    Expr* makeBinaryWithLeft(Position pos, const Expr* left, const Expr* right)
    {
        switch (operandKind(right)) {
        case Operand::Constant:
            return makeBinaryOf<F, L, Operand::Constant>(pos, left, right);
        case Operand::Host:
            return makeBinaryOf<F, L, Operand::Host>(pos, left, right);
        case Operand::Node:
            break;
        }
        return makeBinaryOf<F, L, Operand::Node>(pos, left, right);
    }

    template <BinaryFunction F>
    const Expr* makeBinary(Position pos, const Expr* left, const Expr* right)
    {
        // Two literal operands get the generic Node/Node form only so that it can be folded; if
        // folding fails, that generic node is what remains.
        if (isLiteral(left) && isLiteral(right))
            return fold(makeBinaryOf<F, Operand::Node, Operand::Node>(pos, left, right));
        // Three left kinds by three right kinds give nine node types for each operator function.
        switch (operandKind(left)) {
        case Operand::Constant:
            return makeBinaryWithLeft<F, Operand::Constant>(pos, left, right);
        case Operand::Host:
            return makeBinaryWithLeft<F, Operand::Host>(pos, left, right);
        case Operand::Node:
            break;
        }
        return makeBinaryWithLeft<F, Operand::Node>(pos, left, right);
    }

    // And and or become short-circuit nodes, folded only when both sides are literals.
    const Expr* makeShortCircuit(bool isAnd, Position pos, const Expr* left, const Expr* right)
    {
        auto* node = make<ShortCircuitExpr>(pos);
        node->isAnd = isAnd;
        node->left = left;
        node->right = right;
        return isLiteral(left) && isLiteral(right) ? fold(node) : node;
    }

    // Used only by long chains. And and or map to their non-short-circuit functions, and ChainExpr
    // links carry separate and/or flags. Op::In never arrives here, because a relational chain
    // holds one operator and chain() sends In to inSet.
    static BinaryFunction function(Op op)
    {
        switch (op) {
        case Op::Mul:
            return ops::mul;
        case Op::Divide:
            return ops::divide;
        case Op::IntDiv:
            return ops::intDiv;
        case Op::Mod:
            return ops::mod;
        case Op::And:
            return ops::logicalAnd;
        case Op::Shl:
            return ops::shl;
        case Op::Shr:
            return ops::shr;
        case Op::Add:
            return ops::add;
        case Op::Sub:
            return ops::sub;
        case Op::Or:
            return ops::logicalOr;
        case Op::Xor:
            return ops::logicalXor;
        case Op::Eq:
            return opEq;
        case Op::Ne:
            return opNe;
        case Op::Lt:
            return opLt;
        case Op::Le:
            return opLe;
        case Op::Gt:
            return opGt;
        default:
            return opGe;
        }
    }

    const Expr* binary(Op op, Position pos, const Expr* left, const Expr* right)
    {
        switch (op) {
        case Op::Mul:
            return makeBinary<ops::mul>(pos, left, right);
        case Op::Divide:
            return makeBinary<ops::divide>(pos, left, right);
        case Op::IntDiv:
            return makeBinary<ops::intDiv>(pos, left, right);
        case Op::Mod:
            return makeBinary<ops::mod>(pos, left, right);
        case Op::And:
            return makeShortCircuit(true, pos, left, right);
        case Op::Shl:
            return makeBinary<ops::shl>(pos, left, right);
        case Op::Shr:
            return makeBinary<ops::shr>(pos, left, right);
        case Op::Add:
            return makeBinary<ops::add>(pos, left, right);
        case Op::Sub:
            return makeBinary<ops::sub>(pos, left, right);
        case Op::Or:
            return makeShortCircuit(false, pos, left, right);
        case Op::Xor:
            return makeBinary<ops::logicalXor>(pos, left, right);
        case Op::Eq:
            return makeBinary<opEq>(pos, left, right);
        case Op::Ne:
            return makeBinary<opNe>(pos, left, right);
        case Op::Lt:
            return makeBinary<opLt>(pos, left, right);
        case Op::Le:
            return makeBinary<opLe>(pos, left, right);
        case Op::Gt:
            return makeBinary<opGt>(pos, left, right);
        default:
            return makeBinary<opGe>(pos, left, right);
        }
    }

    const Expr* chain(const Syntax& s)
    {
        // Relational chains never hold more than one operator, so an In chain is always exactly
        // "value in set".
        if (s.ops.size() == 1 && s.ops[0] == Op::In)
            return inSet(s);
        // With up to kLongChain operators, the chain becomes left-nested nodes: a - b - c is
        // sub(sub(a, b), c), each foldable and specialised. Longer chains become one ChainExpr
        // evaluated in a loop, without folding.
        if (s.ops.size() <= kLongChain) {
            const Expr* acc = expr(*s.kids[0]);
            for (std::size_t i = 0; i < s.ops.size(); ++i)
                acc = binary(s.ops[i], s.opPositions[i], acc, expr(*s.kids[i + 1]));
            return acc;
        }
        auto* node = make<ChainExpr>(s.pos);
        node->first = expr(*s.kids[0]);
        for (std::size_t i = 0; i < s.ops.size(); ++i)
            node->links.push_back({function(s.ops[i]), s.ops[i] == Op::And, s.ops[i] == Op::Or, s.opPositions[i],
                                   expr(*s.kids[i + 1])});
        return node;
    }

    const Expr* inSet(const Syntax& s)
    {
        const Syntax& set = *s.kids[1];
        // The right side of in must be a written set literal, not an expression that yields one.
        if (set.kind != Kind::SetOf)
            throw ParseError{set.pos, "Ensemble attendu après 'in'"};
        // The node is placed at the in operator so that its errors point there.
        auto* node = make<InExpr>(s.opPositions[0]);
        node->value = expr(*s.kids[0]);
        bool allConstant = isLiteral(node->value);
        for (const SyntaxPtr& element : set.kids) {
            // A single value leaves high null; a range sets both bounds.
            InExpr::Element e{nullptr, nullptr};
            if (element->kind == Kind::Range) {
                e.low = expr(*element->kids[0]);
                e.high = expr(*element->kids[1]);
                allConstant = allConstant && isLiteral(e.low) && isLiteral(e.high);
            } else {
                e.low = expr(*element);
                allConstant = allConstant && isLiteral(e.low);
            }
            node->elements.push_back(e);
        }
        return allConstant ? fold(node) : node;
    }

    // ---- statements ----

    // nullptr for the empty statement. In an observable program every statement tells the
    // observer when it starts, with its nesting depth.
    const Stmt* stmt(const Syntax& s)
    {
        if (!observable_)
            return plainStmt(s);
        // Statements directly in the program body get depth 0, and those inside a nested block one
        // more than that block.
        const int depth = depth_++;
        const Stmt* inner = nullptr;
        try {
            inner = plainStmt(s);
        } catch (...) {
            // Keeps depth_ balanced when a deferring block catches the ParseError.
            --depth_;
            throw;
        }
        --depth_;
        // An empty statement produces no node and so has nothing to report to the observer.
        if (!inner)
            return nullptr;
        auto* node = make<ObservedStmt>(inner->pos);
        node->inner = inner;
        node->depth = depth;
        return node;
    }

    const Stmt* plainStmt(const Syntax& s)
    {
        switch (s.kind) {
        case Kind::Empty:
            return nullptr;
        case Kind::Assign:
            return assign(s);
        case Kind::CallStmt:
            return callStatement(s);
        case Kind::Compound:
            return block(s);
        case Kind::If:
            return ifStatement(s);
        case Kind::Case:
            return caseStatement(s);
        case Kind::For:
            return forStatement(s);
        case Kind::While: {
            auto* node = make<WhileStmt>(s.pos);
            node->condition = expr(*s.kids[0]);
            node->body = loopBody(*s.kids[1]);
            return node;
        }
        case Kind::Repeat: {
            auto* node = make<RepeatStmt>(s.pos);
            node->body = loopBody(*s.kids[0]);
            node->condition = expr(*s.kids[1]);
            return node;
        }
        case Kind::Break:
        case Kind::Continue: {
            // loops_ counts enclosing loop bodies, so break inside an if inside a loop is
            // accepted; exit is allowed anywhere.
            if (loops_ == 0)
                throw ParseError{s.pos, std::string(s.kind == Kind::Break ? "Break" : "Continue") +
                                            " en dehors d'une boucle"};
            auto* node = make<FlowStmt>(s.pos);
            node->flow = s.kind == Kind::Break ? Flow::Break : Flow::Continue;
            return node;
        }
        case Kind::Exit: {
            auto* node = make<FlowStmt>(s.pos);
            node->flow = Flow::Exit;
            return node;
        }
        case Kind::Broken:
            // A statement the parser could not read becomes a statement that raises the parser's
            // message when execution reaches it.
            return failing(s.pos, s.name);
        default:
            throw ParseError{s.pos, "Instruction attendue"};
        }
    }

    // A statement where one is required (a branch, a loop body).
    const Stmt* single(const Syntax& s)
    {
        // Branches and loop bodies are never null: an empty statement gets an EmptyStmt.
        const Stmt* result = stmt(s);
        return result ? result : make<EmptyStmt>(s.pos);
    }

    const Stmt* loopBody(const Syntax& s)
    {
        ++loops_;
        const Stmt* body = single(s);
        --loops_;
        return body;
    }

    const Stmt* failing(Position pos, std::string message)
    {
        auto* node = make<FailingStmt>(pos);
        node->message = std::move(message);
        return node;
    }

    // `deferring`: the program's body and the blocks written directly in it, where an error
    // ends the body instead of failing the compile. A block nested in another statement is
    // not: its error makes that whole statement fail when run.
    const Stmt* block(const Syntax& s, bool deferring = false)
    {
        // Without deferring, any ParseError goes up to compile, and the whole compile fails.
        auto* node = make<Block>(s.pos);
        for (const SyntaxPtr& kid : s.kids) {
            const Stmt* st = nullptr;
            if (!deferring) {
                st = stmt(*kid);
            } else {
                try {
                    // A block written directly in a deferring block stays deferring, so an error
                    // inside it ends the body at that point.
                    st = kid->kind == Kind::Compound ? block(*kid, true) : stmt(*kid);
                } catch (const ParseError& e) {
                    // Statements resolved before the error still run; the failing statement
                    // reports the error when reached.
                    st = failing(e.pos, e.message);
                    ended_ = true; // nothing more is resolved
                }
            }
            if (st)
                node->statements.push_back(st);
            // ended_ is shared, so each enclosing deferring block also stops after adding the
            // block that holds the error.
            if (ended_)
                break;
        }
        return node;
    }

    const Stmt* assign(const Syntax& s)
    {
        // May throw for a constant target before the value is resolved.
        const Target t = target(s.name, s.pos);
        switch (t.where) {
        case Target::Where::Local: {
            auto* node = make<AssignLocal>(s.pos);
            node->slot = t.slot;
            node->kind = t.kind;
            node->value = expr(*s.kids[0]);
            if (!observable_)
                return node;
            auto* observed = make<ObservedAssignLocal>(s.pos);
            observed->assignment = node;
            observed->name = t.name;
            return observed;
        }
        case Target::Where::Host: {
            if (observable_) {
                auto* node = make<ObservedAssignHost>(s.pos);
                node->binding = t.binding;
                node->name = t.name;
                node->value = expr(*s.kids[0]);
                return node;
            }
            auto* node = make<AssignHost>(s.pos);
            node->binding = t.binding;
            node->value = expr(*s.kids[0]);
            return node;
        }
        case Target::Where::Failing:
            break;
        }
        // Its result is discarded; the statement fails at run time with the target's message.
        expr(*s.kids[0]); // its identifiers are asked of the host all the same
        return failing(s.pos, t.failure);
    }

    const Stmt* callStatement(const Syntax& s)
    {
        const Builtin* b = findBuiltin(s.name);
        if (b) {
            checkArity(*b, s);
            if (b->use != BuiltinUse::Assigns) {
                auto* node = make<ExprStmt>(s.pos);
                node->expr = call(s);
                return node;
            }
            // The first argument of an assigning builtin names the variable it updates, and the
            // remaining arguments become extraArgs.
            const Syntax& variable = *s.kids[0];
            if (variable.kind != Kind::Name)
                throw ParseError{variable.pos, std::string(b->name) + " : une variable est attendue"};
            auto* node = make<UpdateStmt>(s.pos);
            node->target = target(variable.name, variable.pos);
            node->builtin = b;
            for (std::size_t i = 1; i < s.kids.size(); ++i)
                node->extraArgs.push_back(expr(*s.kids[i]));
            return node;
        }
        // flag marks a call written with parentheses; an unknown function used that way fails only
        // at run time.
        if (s.flag)
            return failing(s.pos, "Fonction inconnue : " + s.name);
        // A bare known name used as a statement is a missing assignment, reported at compile time.
        if (symbol(s.name))
            throw ParseError{s.pos, "':=' attendu après " + s.name};
        const HostName& h = hostName(s.name);
        if (h.binding)
            throw ParseError{s.pos, "':=' attendu après " + s.name};
        // A bare unknown name fails only at run time, with the host's message.
        return failing(s.pos, h.failure);
    }

    const Stmt* ifStatement(const Syntax& s)
    {
        auto* node = make<IfStmt>(s.pos);
        std::size_t i = 0;
        // Kids alternate condition and branch, and an odd count means a final else: if a then x
        // else if b then y else z gives [a, x, b, y, z], so two branches and otherwise z.
        for (; i + 1 < s.kids.size(); i += 2)
            node->branches.push_back({expr(*s.kids[i]), single(*s.kids[i + 1])});
        if (i < s.kids.size())
            node->otherwise = single(*s.kids[i]);
        return node;
    }

    const Stmt* caseStatement(const Syntax& s)
    {
        auto* node = make<CaseStmt>(s.pos);
        node->selector = expr(*s.kids[0]);
        for (std::size_t i = 1; i < s.kids.size(); ++i) {
            const Syntax& kid = *s.kids[i];
            // The only kid that is not an arm is the else list, resolved as a plain, non-deferring
            // block.
            if (kid.kind != Kind::CaseArm) {
                node->otherwise = block(kid);
                continue;
            }
            CaseStmt::Arm arm{{}, nullptr};
            // kids[0] of an arm holds its statement, so the labels start at index 1. Each label
            // must be constant: a variable label is a compile error.
            for (std::size_t j = 1; j < kid.kids.size(); ++j) {
                const Syntax& label = *kid.kids[j];
                if (label.kind == Kind::Range)
                    arm.labels.push_back({constant(*label.kids[0]), constant(*label.kids[1]), true});
                else
                    arm.labels.push_back({constant(label), Value(), false});
            }
            arm.body = single(*kid.kids[0]);
            node->arms.push_back(std::move(arm));
        }
        return node;
    }

    const Stmt* forStatement(const Syntax& s)
    {
        auto* node = make<ForStmt>(s.pos);
        // The loop variable goes through target(), so a constant is refused and an unknown name
        // fails at run time.
        node->variable = target(s.name, s.pos);
        node->from = expr(*s.kids[0]);
        node->to = expr(*s.kids[1]);
        node->downto = s.flag;
        node->body = loopBody(*s.kids[2]);
        return node;
    }

    Host& host_;
    ResolvedProgram& out_;
    Arena& arena_;
    // Keyed by the lower-cased name and filled only by the declarations, before the body is
    // resolved.
    std::unordered_map<std::string, Symbol> symbols_; // declared names, lower case
    std::unordered_map<std::string, HostName> hostNames_; // as written
    bool observable_ = false;
    int depth_ = 0; // nesting depth of the statement being resolved (observable programs)
    int loops_ = 0;
    // Set when the expression being resolved reads a variable, a host name or an unknown function;
    // constant() uses it to refuse non-constant expressions.
    bool variableSeen_ = false;
    bool ended_ = false; // an error was deferred: the body ends at it
};

} // namespace

void resolveProgram(const Syntax& program, Host& host, ResolvedProgram& out, bool deferStatementErrors,
                    bool observable)
{
    Resolver resolver(host, out, observable);
    resolver.program(program, deferStatementErrors);
}

} // namespace kelvo::script

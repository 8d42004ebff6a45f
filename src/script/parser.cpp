#include "script/parser.h"

#include "script/text.h"

#include <array>

namespace kelvo::script {

namespace {

struct BinaryOperator {
    Tok token;
    Op op;
    int level;
};

// Delphi's precedence: multiplying operators bind tighter than adding ones, which bind tighter
// than relational ones. Unary "not", "-" and "+" bind tightest (see parseUnary).
constexpr int kRelational = 1;
constexpr int kAdding = 2;
constexpr int kMultiplying = 3;
constexpr std::array<BinaryOperator, 18> kBinaryOperators{{
    {Tok::Star, Op::Mul, kMultiplying},    {Tok::Slash, Op::Divide, kMultiplying},
    {Tok::Div, Op::IntDiv, kMultiplying},  {Tok::Mod, Op::Mod, kMultiplying},
    {Tok::And, Op::And, kMultiplying},     {Tok::Shl, Op::Shl, kMultiplying},
    {Tok::Shr, Op::Shr, kMultiplying},     {Tok::Plus, Op::Add, kAdding},
    {Tok::Minus, Op::Sub, kAdding},        {Tok::Or, Op::Or, kAdding},
    {Tok::Xor, Op::Xor, kAdding},          {Tok::Equal, Op::Eq, kRelational},
    {Tok::NotEqual, Op::Ne, kRelational},  {Tok::Less, Op::Lt, kRelational},
    {Tok::LessEqual, Op::Le, kRelational}, {Tok::Greater, Op::Gt, kRelational},
    {Tok::GreaterEqual, Op::Ge, kRelational}, {Tok::In, Op::In, kRelational},
}};

const BinaryOperator* binaryOperator(Tok token, int level)
{
    for (const BinaryOperator& b : kBinaryOperators)
        if (b.token == token && b.level == level)
            return &b;
    return nullptr;
}

// Thrown up through the enclosing statement lists once an error has been deferred: the list
// that was being read, ended by its last statement (a block or the Broken one).
struct Truncated {
    SyntaxPtr list;
};

class Parser {
public:
    Parser(std::string_view source, bool deferStatementErrors)
        : lexer_(source), defer_(deferStatementErrors)
    {
        current_ = lexer_.next();
    }

    SyntaxPtr program();

private:
    // Counts the nesting of the rule being parsed; refuses beyond kMaxNesting.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser)
        {
            if (++parser_.depth_ > kMaxNesting)
                throw ParseError{parser_.current_.pos, "Imbrication trop profonde (plus de " +
                                                           std::to_string(kMaxNesting) + " niveaux)"};
        }
        ~Nesting() { --parser_.depth_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        Parser& parser_;
    };

    const Token& current() const { return current_; }
    bool at(Tok kind) const { return current_.kind == kind; }
    Token take()
    {
        Token taken = std::move(current_);
        current_ = lexer_.next();
        return taken;
    }
    Token expect(Tok kind)
    {
        if (!at(kind))
            throw ParseError{current_.pos, describe(kind) + " attendu mais " + describe(current_) + " trouvé"};
        return take();
    }
    [[noreturn]] void fail(const std::string& what) const
    {
        throw ParseError{current_.pos, what + " mais " + describe(current_) + " trouvé"};
    }

    void declarations(Syntax& program);
    SyntaxPtr statementList(std::initializer_list<Tok> terminators);
    SyntaxPtr statement();
    SyntaxPtr identifierStatement();
    SyntaxPtr ifStatement();
    SyntaxPtr caseStatement();
    SyntaxPtr caseLabel();
    SyntaxPtr forStatement();
    SyntaxPtr whileStatement();
    SyntaxPtr repeatStatement();
    SyntaxPtr expression();
    SyntaxPtr binary(int level);
    SyntaxPtr unary();
    SyntaxPtr factor();
    void arguments(Syntax& call);

    static SyntaxPtr& brokenEnd(Syntax& list);
    [[noreturn]] static void truncate(SyntaxPtr list, Position pos, const std::string& message);

    Lexer lexer_;
    Token current_;
    bool defer_;
    int depth_ = 0;
};

// program = [ "program" ident ";" ] { declarations } statementList [ "." ]
// The body is usually one "begin ... end" closed by "." or ";"; text after the closing "." is
// ignored, as Delphi does.
SyntaxPtr Parser::program()
{
    auto result = std::make_unique<Syntax>(Kind::Program, current().pos);
    if (at(Tok::Program)) {
        take();
        expect(Tok::Identifier);
        expect(Tok::Semicolon);
    }
    declarations(*result);
    try {
        result->kids.push_back(statementList({Tok::End, Tok::Dot}));
    } catch (Truncated& truncated) {
        result->kids.push_back(std::move(truncated.list));
        return result;
    }
    if (!at(Tok::Dot) && !at(Tok::End))
        fail("Fin du programme attendue");
    return result;
}

// declarations = { "var" varDecl { varDecl } | "const" constDecl { constDecl } }
// varDecl      = ident { "," ident } ":" typeName [ "=" expression ] ";"
// constDecl    = ident [ ":" typeName ] "=" expression ";"
void Parser::declarations(Syntax& program)
{
    while (at(Tok::Var) || at(Tok::Const)) {
        const bool isVar = take().kind == Tok::Var;
        if (!at(Tok::Identifier))
            fail("Identificateur attendu");
        while (at(Tok::Identifier)) {
            if (isVar) {
                std::vector<Token> names{expect(Tok::Identifier)};
                while (at(Tok::Comma)) {
                    take();
                    names.push_back(expect(Tok::Identifier));
                }
                expect(Tok::Colon);
                const Token type = expect(Tok::Identifier);
                SyntaxPtr initial;
                if (at(Tok::Equal)) {
                    take();
                    initial = expression();
                    if (names.size() > 1) // as in Delphi
                        throw ParseError{initial->pos, "Une seule variable peut recevoir une valeur initiale"};
                }
                for (const Token& name : names) {
                    auto decl = std::make_unique<Syntax>(Kind::Var, name.pos);
                    decl->name = std::string(name.text);
                    decl->typeName = std::string(type.text);
                    decl->typePos = type.pos;
                    if (initial)
                        decl->kids.push_back(std::move(initial));
                    program.kids.push_back(std::move(decl));
                }
            } else {
                Token name = expect(Tok::Identifier);
                auto decl = std::make_unique<Syntax>(Kind::Const, name.pos);
                decl->name = std::string(name.text);
                if (at(Tok::Colon)) {
                    take();
                    const Token type = expect(Tok::Identifier);
                    decl->typeName = std::string(type.text);
                    decl->typePos = type.pos;
                }
                expect(Tok::Equal);
                decl->kids.push_back(expression());
                program.kids.push_back(std::move(decl));
            }
            expect(Tok::Semicolon);
        }
    }
}

// statementList = statement { ";" statement }
// When errors are deferred, an error met while reading a statement (or right after it, such as
// a missing ";") ends the list: the statements completed before it stay, that statement becomes
// a Broken one carrying the error, and the list goes up as Truncated. An enclosing list keeps a
// truncated "begin ... end" block as its last statement; any other statement holding the error
// (an if, a loop, ...) becomes the Broken statement as a whole, so that none of its parts runs
// outside its control. Each enclosing list then ends there too.
SyntaxPtr Parser::statementList(std::initializer_list<Tok> terminators)
{
    auto list = std::make_unique<Syntax>(Kind::Compound, current().pos);
    while (true) {
        const bool block = at(Tok::Begin);
        try {
            list->kids.push_back(statement());
            if (at(Tok::Semicolon)) {
                take();
                if (at(Tok::Else)) {
                    list->kids.pop_back();
                    throw ParseError{current().pos, "';' interdit avant 'else'"};
                }
                continue;
            }
            for (Tok t : terminators)
                if (at(t))
                    return list;
            list->kids.pop_back();
            const Tok closing = *terminators.begin();
            fail(closing == Tok::End ? std::string("';' attendu") : "';' ou " + describe(closing) + " attendu");
        } catch (const ParseError& e) {
            if (!defer_)
                throw;
            truncate(std::move(list), e.pos, e.message);
        } catch (const LexError& e) {
            if (!defer_)
                throw;
            truncate(std::move(list), e.pos, e.message);
        } catch (Truncated& inner) {
            list->kids.push_back(std::move(block ? inner.list : brokenEnd(*inner.list)));
            throw Truncated{std::move(list)};
        }
    }
}

// The Broken statement that ends a truncated list, inside the truncated blocks it may end with.
SyntaxPtr& Parser::brokenEnd(Syntax& list)
{
    Syntax* inner = &list;
    while (inner->kids.back()->kind == Kind::Compound)
        inner = inner->kids.back().get();
    return inner->kids.back();
}

void Parser::truncate(SyntaxPtr list, Position pos, const std::string& message)
{
    auto broken = std::make_unique<Syntax>(Kind::Broken, pos);
    broken->name = message;
    list->kids.push_back(std::move(broken));
    throw Truncated{std::move(list)};
}

// statement = [ assignment | callStatement | "break" | "continue" | "exit"
//             | "begin" statementList "end" | if | case | for | while | repeat ]
SyntaxPtr Parser::statement()
{
    Nesting nesting(*this);
    switch (current().kind) {
    case Tok::Identifier:
        return identifierStatement();
    case Tok::Begin: {
        take();
        SyntaxPtr block = statementList({Tok::End_});
        expect(Tok::End_);
        return block;
    }
    case Tok::If:
        return ifStatement();
    case Tok::Case:
        return caseStatement();
    case Tok::For:
        return forStatement();
    case Tok::While:
        return whileStatement();
    case Tok::Repeat:
        return repeatStatement();
    case Tok::Semicolon:
    case Tok::End_:
    case Tok::Else:
    case Tok::Until:
    case Tok::End:
    case Tok::Dot:
        return std::make_unique<Syntax>(Kind::Empty, current().pos);
    default:
        fail("Instruction attendue");
    }
}

// assignment    = ident ":=" expression
// callStatement = ident [ "(" [ expression { "," expression } ] ")" ]
SyntaxPtr Parser::identifierStatement()
{
    Token name = take();
    if (at(Tok::Assign)) {
        take();
        auto assign = std::make_unique<Syntax>(Kind::Assign, name.pos);
        assign->name = std::string(name.text);
        assign->kids.push_back(expression());
        return assign;
    }
    if (!at(Tok::LParen)) {
        if (equalsIgnoringCase(name.text, "break"))
            return std::make_unique<Syntax>(Kind::Break, name.pos);
        if (equalsIgnoringCase(name.text, "continue"))
            return std::make_unique<Syntax>(Kind::Continue, name.pos);
        if (equalsIgnoringCase(name.text, "exit"))
            return std::make_unique<Syntax>(Kind::Exit, name.pos);
    }
    auto call = std::make_unique<Syntax>(Kind::CallStmt, name.pos);
    call->name = std::string(name.text);
    if (at(Tok::LParen)) {
        call->flag = true;
        arguments(*call);
    } else if (!at(Tok::Semicolon) && !at(Tok::End_) && !at(Tok::Else) && !at(Tok::Until) && !at(Tok::End) &&
               !at(Tok::Dot)) {
        fail("':=' attendu");
    }
    return call;
}

// if = "if" expression "then" statement [ "else" statement ]
// An "else" belongs to the nearest "if"; "else if" chains are kept flat.
SyntaxPtr Parser::ifStatement()
{
    auto node = std::make_unique<Syntax>(Kind::If, current().pos);
    while (true) {
        take(); // "if"
        node->kids.push_back(expression());
        expect(Tok::Then);
        node->kids.push_back(statement());
        if (!at(Tok::Else))
            return node;
        take();
        if (!at(Tok::If)) {
            node->kids.push_back(statement());
            return node;
        }
    }
}

// case     = "case" expression "of" caseArm { ";" caseArm } [ ";" ]
//            [ "else" statementList ] "end"
// caseArm  = caseLabel { "," caseLabel } ":" statement
SyntaxPtr Parser::caseStatement()
{
    auto node = std::make_unique<Syntax>(Kind::Case, take().pos);
    node->kids.push_back(expression());
    expect(Tok::Of);
    while (!at(Tok::Else) && !at(Tok::End_)) {
        auto arm = std::make_unique<Syntax>(Kind::CaseArm, current().pos);
        arm->kids.push_back(nullptr); // the statement, once the labels are read
        while (true) {
            arm->kids.push_back(caseLabel());
            if (!at(Tok::Comma))
                break;
            take();
        }
        expect(Tok::Colon);
        arm->kids.front() = statement();
        node->kids.push_back(std::move(arm));
        if (!at(Tok::Semicolon))
            break;
        take();
    }
    if (at(Tok::Else)) {
        take();
        node->kids.push_back(statementList({Tok::End_}));
    }
    expect(Tok::End_);
    return node;
}

// caseLabel = expression [ ".." expression ]
SyntaxPtr Parser::caseLabel()
{
    SyntaxPtr low = expression();
    if (!at(Tok::DotDot))
        return low;
    auto range = std::make_unique<Syntax>(Kind::Range, take().pos);
    range->kids.push_back(std::move(low));
    range->kids.push_back(expression());
    return range;
}

// for = "for" ident ":=" expression ( "to" | "downto" ) expression "do" statement
SyntaxPtr Parser::forStatement()
{
    auto node = std::make_unique<Syntax>(Kind::For, take().pos);
    node->name = std::string(expect(Tok::Identifier).text);
    expect(Tok::Assign);
    node->kids.push_back(expression());
    if (at(Tok::Downto))
        node->flag = true;
    else if (!at(Tok::To))
        fail("'to' ou 'downto' attendu");
    take();
    node->kids.push_back(expression());
    expect(Tok::Do);
    node->kids.push_back(statement());
    return node;
}

// while = "while" expression "do" statement
SyntaxPtr Parser::whileStatement()
{
    auto node = std::make_unique<Syntax>(Kind::While, take().pos);
    node->kids.push_back(expression());
    expect(Tok::Do);
    node->kids.push_back(statement());
    return node;
}

// repeat = "repeat" statementList "until" expression
SyntaxPtr Parser::repeatStatement()
{
    auto node = std::make_unique<Syntax>(Kind::Repeat, take().pos);
    node->kids.push_back(statementList({Tok::Until}));
    expect(Tok::Until);
    node->kids.push_back(expression());
    return node;
}

// expression = simpleExpression [ relationalOp simpleExpression ]
SyntaxPtr Parser::expression()
{
    Nesting nesting(*this);
    return binary(kRelational);
}

// binary(level) = binary(level + 1) { operator-of-level binary(level + 1) }
// Operators of one level associate to the left; relational operators do not chain.
SyntaxPtr Parser::binary(int level)
{
    if (level > kMultiplying)
        return unary();
    SyntaxPtr first = binary(level + 1);
    const BinaryOperator* op = binaryOperator(current().kind, level);
    if (!op)
        return first;
    auto chain = std::make_unique<Syntax>(Kind::Chain, first->pos);
    chain->kids.push_back(std::move(first));
    while (op) {
        chain->ops.push_back(op->op);
        chain->opPositions.push_back(take().pos);
        chain->kids.push_back(binary(level + 1));
        if (level == kRelational)
            break;
        op = binaryOperator(current().kind, level);
    }
    return chain;
}

// unary = ( "not" | "-" | "+" ) unary | factor
SyntaxPtr Parser::unary()
{
    Op op = Op::None;
    if (at(Tok::Not))
        op = Op::Not;
    else if (at(Tok::Minus))
        op = Op::Neg;
    else if (at(Tok::Plus))
        op = Op::Plus;
    if (op == Op::None)
        return factor();
    Nesting nesting(*this);
    auto node = std::make_unique<Syntax>(Kind::Unary, take().pos);
    node->op = op;
    node->kids.push_back(unary());
    return node;
}

// factor = number | string | ident [ "(" [ expression { "," expression } ] ")" ]
//        | "(" expression ")" | "[" [ setElement { "," setElement } ] "]"
// setElement = expression [ ".." expression ]
SyntaxPtr Parser::factor()
{
    switch (current().kind) {
    case Tok::Integer:
    case Tok::Real:
    case Tok::String: {
        Token token = take();
        auto node = std::make_unique<Syntax>(Kind::Literal, token.pos);
        if (token.kind == Tok::Integer)
            node->literal = Value(token.integer);
        else if (token.kind == Tok::Real)
            node->literal = Value(token.real);
        else
            node->literal = Value(std::move(token.string));
        return node;
    }
    case Tok::Identifier: {
        Token name = take();
        if (!at(Tok::LParen)) {
            auto node = std::make_unique<Syntax>(Kind::Name, name.pos);
            node->name = std::string(name.text);
            return node;
        }
        auto call = std::make_unique<Syntax>(Kind::Call, name.pos);
        call->name = std::string(name.text);
        arguments(*call);
        return call;
    }
    case Tok::LParen: {
        take();
        SyntaxPtr inner = expression();
        expect(Tok::RParen);
        return inner;
    }
    case Tok::LBracket: {
        auto set = std::make_unique<Syntax>(Kind::SetOf, take().pos);
        if (!at(Tok::RBracket)) {
            while (true) {
                set->kids.push_back(caseLabel());
                if (!at(Tok::Comma))
                    break;
                take();
            }
        }
        expect(Tok::RBracket);
        return set;
    }
    default:
        fail("Expression attendue");
    }
}

// arguments = "(" [ expression { "," expression } ] ")"
void Parser::arguments(Syntax& call)
{
    expect(Tok::LParen);
    if (!at(Tok::RParen)) {
        while (true) {
            call.kids.push_back(expression());
            if (!at(Tok::Comma))
                break;
            take();
        }
    }
    expect(Tok::RParen);
}

} // namespace

SyntaxPtr parseProgram(std::string_view source, bool deferStatementErrors)
{
    Parser parser(source, deferStatementErrors);
    return parser.program();
}

} // namespace kelvo::script

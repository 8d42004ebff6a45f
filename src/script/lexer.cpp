/*
 * Splits script source into tokens, one for each call to Lexer::next, keeping a line and column
 * position for every token and error. next skips blanks and comments, then picks from the first
 * character among words, decimal numbers, '$' hexadecimal numbers, strings and symbols. Reserved
 * words and identifiers share lexWord and differ only by a table lookup that ignores letter case.
 * advance moves offset_ one byte and keeps pos_ in step with it. Malformed input throws LexError
 * with the position where the faulty element starts.
 */
#include "script/lexer.h"

#include "script/text.h"

#include <array>
#include <charconv>

namespace kelvo::script {

namespace {

struct Word {
    const char* text;
    Tok kind;
};

// Reserved words, compared without regard to letter case.
constexpr std::array<Word, 26> kWords{{
    {"and", Tok::And},       {"begin", Tok::Begin}, {"case", Tok::Case},   {"const", Tok::Const},
    {"div", Tok::Div},       {"do", Tok::Do},       {"downto", Tok::Downto}, {"else", Tok::Else},
    {"end", Tok::End_},      {"for", Tok::For},     {"if", Tok::If},       {"in", Tok::In},
    {"mod", Tok::Mod},       {"not", Tok::Not},     {"of", Tok::Of},       {"or", Tok::Or},
    {"program", Tok::Program}, {"repeat", Tok::Repeat}, {"shl", Tok::Shl}, {"shr", Tok::Shr},
    {"then", Tok::Then},     {"to", Tok::To},       {"until", Tok::Until}, {"var", Tok::Var},
    {"while", Tok::While},   {"xor", Tok::Xor},
}};

struct Symbol {
    Tok kind;
    const char* text;
};

// Table order does not matter, because next picks the longest spelling that matches.
constexpr std::array<Symbol, 20> kSymbols{{
    {Tok::Assign, ":="},  {Tok::Colon, ":"},     {Tok::Semicolon, ";"}, {Tok::Comma, ","},
    {Tok::Dot, "."},      {Tok::DotDot, ".."},   {Tok::LParen, "("},    {Tok::RParen, ")"},
    {Tok::LBracket, "["}, {Tok::RBracket, "]"},  {Tok::Plus, "+"},      {Tok::Minus, "-"},
    {Tok::Star, "*"},     {Tok::Slash, "/"},     {Tok::Equal, "="},     {Tok::NotEqual, "<>"},
    {Tok::Less, "<"},     {Tok::LessEqual, "<="}, {Tok::Greater, ">"},  {Tok::GreaterEqual, ">="},
}};

// Only ASCII letters and '_' count, so a non-ASCII letter is rejected as an unexpected character.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Used in messages. Token classes have fixed names, other kinds are shown by their spelling from
// the symbol or word table, and '?' is left for anything else.
std::string describe(Tok kind)
{
    switch (kind) {
    case Tok::End:
        return "fin du texte";
    case Tok::Identifier:
        return "identificateur";
    case Tok::Integer:
    case Tok::Real:
        return "nombre";
    case Tok::String:
        return "chaîne";
    default:
        break;
    }
    for (const Symbol& s : kSymbols)
        if (s.kind == kind)
            return "'" + std::string(s.text) + "'";
    for (const Word& w : kWords)
        if (w.kind == kind)
            return "'" + std::string(w.text) + "'";
    return "?";
}

std::string describe(const Token& token)
{
    if (token.kind == Tok::End)
        return "fin du texte";
    // Text longer than 40 bytes is cut and marked with "..." inside the quotes.
    constexpr std::size_t kShown = 40;
    if (token.text.size() > kShown)
        return "'" + std::string(token.text.substr(0, kShown)) + "...'";
    return "'" + std::string(token.text) + "'";
}

void Lexer::advance()
{
    // Reads the current byte and steps past it, so the caller must be sure it is not at the end.
    // From here on, peek() already sees the following byte.
    const char c = source_[offset_++];
    // CR LF counts as one line break: the CR is passed without counting and the LF starts the new
    // line. A lone CR also starts a line.
    if (c == '\n' || (c == '\r' && peek() != '\n')) {
        ++pos_.line;
        pos_.column = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') {
        ++pos_.column; // UTF-8 continuation bytes belong to the character before
    }
}

void Lexer::skipBlanksAndComments()
{
    while (!atEnd()) {
        const char c = peek();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            advance();
        } else if (c == '/' && peek(1) == '/') {
            while (!atEnd() && peek() != '\n' && peek() != '\r')
                advance();
        } else if (c == '{') {
            // Brace comments do not nest: the first '}' closes them. An unterminated one is
            // reported at its opening.
            const Position start = pos_;
            while (!atEnd() && peek() != '}')
                advance();
            if (atEnd())
                throw LexError{start, "Commentaire non terminé"};
            advance();
        } else if (c == '(' && peek(1) == '*') {
            const Position start = pos_;
            advance();
            advance();
            while (!atEnd() && !(peek() == '*' && peek(1) == ')'))
                advance();
            if (atEnd())
                throw LexError{start, "Commentaire non terminé"};
            advance();
            advance();
        } else {
            return;
        }
    }
}

Token Lexer::next()
{
    skipBlanksAndComments();
    Token token;
    // The position is taken after skipping, so it points to the token's first character.
    token.pos = pos_;
    const std::size_t start = offset_;
    if (atEnd()) {
        token.kind = Tok::End;
        return token;
    }
    const char c = peek();
    if (isLetter(c))
        return lexWord(std::move(token));
    if (isDigit(c))
        return lexNumber(std::move(token));
    if (c == '$')
        return lexHex(std::move(token));
    if (c == '\'' || c == '#')
        return lexString(std::move(token));

    // Longest symbol first: ":=" before ":", ".." before ".", "<>" and "<=" before "<".
    const Symbol* best = nullptr;
    std::size_t bestLength = 0;
    for (const Symbol& s : kSymbols) {
        const std::string_view text(s.text);
        if (text.size() > bestLength && source_.substr(offset_, text.size()) == text) {
            best = &s;
            bestLength = text.size();
        }
    }
    // The message quotes the whole UTF-8 sequence, so a multi-byte character appears intact.
    if (!best) {
        const std::size_t length = utf8SequenceLength(source_, offset_);
        throw LexError{token.pos, "Caractère inattendu : '" + std::string(source_.substr(offset_, length)) + "'"};
    }
    for (std::size_t i = 0; i < bestLength; ++i)
        advance();
    token.kind = best->kind;
    token.text = source_.substr(start, bestLength);
    return token;
}

Token Lexer::lexWord(Token token)
{
    const std::size_t start = offset_;
    while (!atEnd() && (isLetter(peek()) || isDigit(peek())))
        advance();
    // token.text keeps the letter case as written; only the keyword test ignores it, so 'BEGIN'
    // and 'Begin' both give Tok::Begin.
    token.text = source_.substr(start, offset_ - start);
    token.kind = Tok::Identifier;
    for (const Word& w : kWords)
        if (equalsIgnoringCase(token.text, w.text)) {
            token.kind = w.kind;
            break;
        }
    return token;
}

Token Lexer::lexNumber(Token token)
{
    const std::size_t start = offset_;
    while (isDigit(peek()))
        advance();
    bool real = false;
    // "1..5" is a range: the dot belongs to "..", not to the number.
    if (peek() == '.' && isDigit(peek(1))) {
        real = true;
        advance();
        while (isDigit(peek()))
            advance();
    }
    // An exponent is taken only when a digit follows, possibly after a sign, so in '2em' the
    // number ends at '2'.
    if ((peek() == 'e' || peek() == 'E') &&
        (isDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && isDigit(peek(2))))) {
        real = true;
        advance();
        if (peek() == '+' || peek() == '-')
            advance();
        while (isDigit(peek()))
            advance();
    }
    token.text = source_.substr(start, offset_ - start);
    const char* first = token.text.data();
    const char* last = first + token.text.size();
    // A decimal integer that does not fit in long long, such as 99999999999999999999, fails
    // from_chars and is read as a Real instead.
    if (!real) {
        auto [end, ec] = std::from_chars(first, last, token.integer);
        if (ec == std::errc() && end == last) {
            token.kind = Tok::Integer;
            return token;
        }
    }
    token.kind = Tok::Real;
    double value = 0;
    long long unusedInteger = 0;
    bool unusedIsInteger = false;
    if (!parseNumber(token.text, value, unusedInteger, unusedIsInteger))
        throw LexError{token.pos, "Nombre trop grand : " + describe(token)};
    token.kind = Tok::Real;
    token.real = value;
    return token;
}

// A '$' followed by 1 to 16 hex digits. The 64 bits become the integer as two's complement, so
// $FFFFFFFFFFFFFFFF gives -1.
Token Lexer::lexHex(Token token)
{
    const std::size_t start = offset_;
    advance();
    unsigned long long bits = 0;
    std::size_t digits = 0;
    while (hexDigitValue(peek()) >= 0) {
        bits = bits * 16 + static_cast<unsigned>(hexDigitValue(peek()));
        ++digits;
        advance();
    }
    token.text = source_.substr(start, offset_ - start);
    token.kind = Tok::Integer;
    // A lone '$' has no digits. Runs longer than 16 digits wrapped while accumulating, so both are
    // refused here.
    if (digits == 0 || digits > 16)
        throw LexError{token.pos, "Nombre hexadécimal incorrect : " + describe(token)};
    token.kind = Tok::Integer;
    token.integer = static_cast<long long>(bits);
    return token;
}

// Reads a run of adjacent quoted pieces and '#' codes as one string, as in 'it''s'#13#10. Each
// doubled quote gives one quote character, and each code adds its code point through
// appendCodePoint.
Token Lexer::lexString(Token token)
{
    const std::size_t start = offset_;
    token.kind = Tok::String;
    while (peek() == '\'' || peek() == '#') {
        if (peek() == '\'') {
            const Position open = pos_;
            advance();
            while (true) {
                // A quoted piece cannot span a line; the error points to its opening quote.
                if (atEnd() || peek() == '\n' || peek() == '\r')
                    throw LexError{open, "Chaîne non terminée"};
                if (peek() == '\'') {
                    if (peek(1) != '\'')
                        break;
                    advance();
                }
                // Bytes are copied unchanged, so UTF-8 text inside quotes passes through as
                // written.
                token.string.push_back(peek());
                advance();
            }
            advance();
        } else {
            const Position hash = pos_;
            advance();
            unsigned long code = 0;
            bool any = false;
            if (peek() == '$') {
                advance();
                while (hexDigitValue(peek()) >= 0) {
                    code = code * 16 + static_cast<unsigned>(hexDigitValue(peek()));
                    any = true;
                    advance();
                    // Stopping once the code passes 0x10FFFF keeps the accumulator from
                    // overflowing on long digit runs; appendCodePoint then judges the value.
                    if (code > 0x10FFFF)
                        break;
                }
            } else {
                while (isDigit(peek())) {
                    code = code * 10 + static_cast<unsigned>(peek() - '0');
                    any = true;
                    advance();
                    if (code > 0x10FFFF)
                        break;
                }
            }
            if (!any || !appendCodePoint(token.string, code))
                throw LexError{hash, "Code de caractère incorrect"};
        }
    }
    // token.text holds the raw spelling, quotes and codes included, while token.string holds the
    // decoded value.
    token.text = source_.substr(start, offset_ - start);
    return token;
}

} // namespace kelvo::script

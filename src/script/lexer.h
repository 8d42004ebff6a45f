#pragma once
// Splits a program's text into tokens.
//
// Comments: { ... }, (* ... *) and // to the end of the line. Strings: single quotes with ''
// for a quote, joined with #13 or #$0D character codes ('a'#13#10'b'); a code is a Unicode
// code point, stored as UTF-8. Numbers: 12, 1.5, 2.5E-3, $FF. A whole number too large for
// 64 bits becomes a real. Lines end at LF, CR LF or CR; columns count characters from 1.

#include "script/value.h"

#include <string>
#include <string_view>

namespace kelvo::script {

struct Position {
    int line = 1;
    int column = 1;
};

enum class Tok : unsigned char {
    End,
    Identifier,
    Integer,
    Real,
    String,
    // punctuation
    Assign,    // :=
    Colon,     // :
    Semicolon, // ;
    Comma,     // ,
    Dot,       // .
    DotDot,    // ..
    LParen,
    RParen,
    LBracket,
    RBracket,
    Plus,
    Minus,
    Star,
    Slash,
    Equal,
    NotEqual, // <>
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    // reserved words
    And,
    Begin,
    Case,
    Const,
    Div,
    Do,
    Downto,
    Else,
    End_,
    For,
    If,
    In,
    Mod,
    Not,
    Of,
    Or,
    Program,
    Repeat,
    Shl,
    Shr,
    Then,
    To,
    Until,
    Var,
    While,
    Xor,
};

struct Token {
    Tok kind = Tok::End;
    Position pos;
    std::string_view text; // as written in the source
    long long integer = 0; // Integer
    double real = 0.0;     // Real
    std::string string;    // String: the decoded characters
};

// The text of a token kind for messages ("':='", "'begin'", "fin du texte").
std::string describe(Tok kind);
// The token as it appears in messages: its source text, or "fin du texte".
std::string describe(const Token& token);

class Lexer {
public:
    explicit Lexer(std::string_view source) : source_(source) {}

    // The next token; throws LexError on a malformed one.
    Token next();

private:
    char peek(std::size_t ahead = 0) const
    {
        return offset_ + ahead < source_.size() ? source_[offset_ + ahead] : '\0';
    }
    bool atEnd() const { return offset_ >= source_.size(); }
    void advance();
    void skipBlanksAndComments();
    Token lexNumber(Token token);
    Token lexHex(Token token);
    Token lexString(Token token);
    Token lexWord(Token token);

    std::string_view source_;
    std::size_t offset_ = 0;
    Position pos_;
};

// A malformed token: French message at its position.
struct LexError {
    Position pos;
    std::string message;
};

} // namespace kelvo::script

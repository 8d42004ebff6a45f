#pragma once
// Recursive-descent parser: program text to syntax tree. Each parse function carries its
// grammar rule; binary operators and their precedence come from one table.

#include "script/lexer.h"
#include "script/syntax.h"

#include <string>
#include <string_view>

namespace kelvo::script {

// A syntax error: French message at the offending token.
struct ParseError {
    Position pos;
    std::string message;
};

// Deeper nesting of parentheses, operators and statements than this is refused, so that no
// text can exhaust the stack of the parser or of the evaluator.
inline constexpr int kMaxNesting = 200;

// Throws ParseError or LexError. With `deferStatementErrors`, an error met inside the statements
// ends the parse there instead: the statements completed before it are kept, the one being read
// becomes a Kind::Broken statement, and nothing after it is read (see statementList).
SyntaxPtr parseProgram(std::string_view source, bool deferStatementErrors = false);

} // namespace kelvo::script

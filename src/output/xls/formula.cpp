/*
 * Parses a small spreadsheet formula language into postfix tokens, prints tokens back as text and
 * evaluates them. The grammar takes a leading "=", then sums of products of numbers, A1-style
 * references and SUM over a range, with no subtraction, division or parentheses. FormulaParser is
 * a recursive-descent parser that appends each operator token after its operands, so "=C8*E8"
 * becomes C8, E8, Multiply. formulaText and evaluateFormula both walk that list with a stack.
 */
#include "formula.h"

#include "base/error.h"
#include "base/numbers.h"

#include <cctype>
#include <stdexcept>
#include <utility>

namespace kelvo::xls {

namespace {

// Bounds for references as written: rows 1 to 65536 and columns up to 256.
constexpr int maxRows = 65536;   // the .xls sheet's size
constexpr int maxColumns = 256;

class FormulaParser {
public:
    // text_ is kept by reference, so the parser must not outlive the string; parseFormula uses it
    // within one expression.
    explicit FormulaParser(const std::string& text) : text_(text) {}

    // formula = "=" sum
    Formula parse()
    {
        skipBlanks();
        if (!accept('='))
            fail();
        parseSum();
        skipBlanks();
        // Any text left after the sum, such as a stray ")", makes the formula fail.
        if (pos_ != text_.size())
            fail();
        return std::move(formula_);
    }

private:
    // sum = product { "+" product }
    void parseSum()
    {
        // Products are parsed inside sums, so "*" binds tighter: "=1+2*3" gives 1, 2, 3, Multiply,
        // Add; both loops are left-associative.
        parseProduct();
        while (accept('+')) {
            parseProduct();
            push(FormulaToken::Kind::Add);
        }
    }

    // product = operand { "*" operand }
    void parseProduct()
    {
        parseOperand();
        while (accept('*')) {
            parseOperand();
            push(FormulaToken::Kind::Multiply);
        }
    }

    // operand = number | reference | function "(" reference ":" reference ")"
    void parseOperand()
    {
        skipBlanks();
        // A run of digits and dots goes whole to parseDecimal, and the formula fails when that
        // gives no value; there is no sign, so "-1" fails.
        if (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
            size_t end = pos_;
            while (end < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[end])) || text_[end] == '.'))
                ++end;
            auto value = parseDecimal(text_.substr(pos_, end - pos_));
            if (!value)
                fail();
            pos_ = end;
            FormulaToken token{FormulaToken::Kind::Number};
            token.number = *value;
            formula_.tokens.push_back(token);
            return;
        }
        size_t start = pos_;
        while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        std::string letters = text_.substr(start, pos_ - start);
        if (letters.empty())
            fail();
        // The letters name a function only when "(" follows at once, with no blank between; only
        // SUM is accepted, in any case, and it emits an Area token followed by Sum.
        if (pos_ < text_.size() && text_[pos_] == '(' ) {
            std::string upper;
            for (char c : letters)
                upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (upper != "SUM")
                fail();
            ++pos_;
            FormulaToken area{FormulaToken::Kind::Area};
            parseReference(area.row, area.column);
            if (!accept(':'))
                fail();
            parseReference(area.lastRow, area.lastColumn);
            if (!accept(')'))
                fail();
            // A range given corner to corner either way, as spreadsheets take it.
            if (area.lastRow < area.row)
                std::swap(area.row, area.lastRow);
            if (area.lastColumn < area.column)
                std::swap(area.column, area.lastColumn);
            formula_.tokens.push_back(area);
            push(FormulaToken::Kind::Sum);
            return;
        }
        // Not a function: rewind so the letters are read again as the column of a reference.
        pos_ = start;
        FormulaToken reference{FormulaToken::Kind::Reference};
        parseReference(reference.row, reference.column);
        formula_.tokens.push_back(reference);
    }

    void parseReference(int& row, int& column)
    {
        skipBlanks();
        int col = 0;
        size_t start = pos_;
        while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_]))) {
            // Letters count in base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28, column 27 after
            // the - 1 below, and "IV" gives 256, the last allowed; checking inside the loop stops
            // long runs before they overflow.
            col = col * 26 + (std::toupper(static_cast<unsigned char>(text_[pos_])) - 'A' + 1);
            if (col > maxColumns)
                fail();
            ++pos_;
        }
        if (pos_ == start)
            fail();
        long number = 0;
        size_t digits = pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            number = number * 10 + (text_[pos_] - '0');
            // The same early check for the row; "A0" and a missing number fail just below.
            if (number > maxRows)
                fail();
            ++pos_;
        }
        if (pos_ == digits || number < 1)
            fail();
        row = static_cast<int>(number - 1);
        column = col - 1;
    }

    void push(FormulaToken::Kind kind) { formula_.tokens.push_back(FormulaToken{kind}); }

    void skipBlanks()
    {
        // Only spaces count as blanks, so a tab makes the formula fail.
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
    }

    bool accept(char c)
    {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    [[noreturn]] void fail() const
    {
        // Every parse error ends here, with the whole formula text in the message.
        throw Error("Formule de tableur non reconnue : \"" + text_ + "\".");
    }

    const std::string& text_;
    size_t pos_ = 0;
    Formula formula_;
};

} // namespace

Formula parseFormula(const std::string& text)
{
    return FormulaParser(text).parse();
}

std::string cellName(int row, int column)
{
    std::string letters;
    // Bijective base 26: column 26 gives c = 27, so 'A', then c = 1 gives another 'A', and row 0
    // makes "AA1".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

std::string formulaText(const Formula& formula)
{
    // Operands and their precedence (2 product, 1 sum, 3 atom), rebuilt from the tokens.
    std::vector<std::pair<std::string, int>> stack;
    auto pop = [&stack] {
        if (stack.empty())
            throw Error("Formule de tableur incomplète.");
        auto top = stack.back();
        stack.pop_back();
        return top;
    };
    for (const FormulaToken& t : formula.tokens) {
        switch (t.kind) {
        case FormulaToken::Kind::Number:
            stack.push_back({formatShortest(t.number), 3});
            break;
        case FormulaToken::Kind::Reference:
            stack.push_back({cellName(t.row, t.column), 3});
            break;
        case FormulaToken::Kind::Area:
            stack.push_back({cellName(t.row, t.column) + ":" + cellName(t.lastRow, t.lastColumn), 3});
            break;
        case FormulaToken::Kind::Sum:
            // Printed as upper-case SUM, whatever case the source used.
            stack.push_back({"SUM(" + pop().first + ")", 3});
            break;
        case FormulaToken::Kind::Add: {
            auto right = pop();
            auto left = pop();
            stack.push_back({left.first + "+" + right.first, 1});
            break;
        }
        case FormulaToken::Kind::Multiply: {
            auto right = pop();
            auto left = pop();
            // A sum used as an operand of a product gets parentheses, so tokens 1, 2, Add, 3,
            // Multiply print as "(1+2)*3"; sums are never wrapped, since + is associative.
            auto wrap = [](const std::pair<std::string, int>& p) {
                return p.second < 2 ? "(" + p.first + ")" : p.first;
            };
            stack.push_back({wrap(left) + "*" + wrap(right), 2});
            break;
        }
        }
    }
    // An empty token list and leftover operands both throw.
    if (stack.size() != 1)
        throw Error("Formule de tableur incomplète.");
    return stack.front().first;
}

double evaluateFormula(const Formula& formula, const std::function<double(int, int)>& valueAt)
{
    std::vector<double> stack;
    std::vector<FormulaToken> areas;   // an Area waits for its SUM
    auto pop = [&stack] {
        if (stack.empty())
            throw Error("Formule de tableur incomplète.");
        double v = stack.back();
        stack.pop_back();
        return v;
    };
    for (const FormulaToken& t : formula.tokens) {
        switch (t.kind) {
        case FormulaToken::Kind::Number:
            stack.push_back(t.number);
            break;
        case FormulaToken::Kind::Reference:
            stack.push_back(valueAt(t.row, t.column));
            break;
        case FormulaToken::Kind::Area:
            areas.push_back(t);
            break;
        // Sum takes the latest pending Area and adds valueAt for each of its cells, row by row:
        // F8:F10 sums valueAt(7, 5), valueAt(8, 5) and valueAt(9, 5).
        case FormulaToken::Kind::Sum: {
            if (areas.empty())
                throw Error("Formule de tableur incomplète.");
            FormulaToken a = areas.back();
            areas.pop_back();
            double sum = 0;
            for (int r = a.row; r <= a.lastRow; ++r)
                for (int c = a.column; c <= a.lastColumn; ++c)
                    sum += valueAt(r, c);
            stack.push_back(sum);
            break;
        }
        case FormulaToken::Kind::Add: {
            // The right operand is on top of the stack, so it is popped first.
            double right = pop();
            double left = pop();
            stack.push_back(left + right);
            break;
        }
        case FormulaToken::Kind::Multiply: {
            double right = pop();
            double left = pop();
            stack.push_back(left * right);
            break;
        }
        }
    }
    if (stack.size() != 1)
        throw Error("Formule de tableur incomplète.");
    return stack.front();
}

} // namespace kelvo::xls

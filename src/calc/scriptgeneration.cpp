#include "scriptgeneration.h"

#include "calculationdata.h"

#include "base/text.h"
#include "pricebase/pricebase.h"

namespace kelvo {

namespace {

const std::string kLinksDeclaration = "var T1,T2,T3,T4,T5,T6,T7,T8,T9,T10:double;";
const std::string kBeginLine = "begin" + std::string(37, ' ');
const std::string kEndLine = "end;" + std::string(39, ' ');

void addLine(std::string& program, std::string_view line)
{
    program += line;
    program += '\n';
}

std::string withUnixLineBreaks(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace

std::string replaceAllIgnoringCase(std::string_view text, std::string_view what, std::string_view by)
{
    if (what.empty())
        return std::string(text);
    const std::string haystack = toLowerAscii(text);
    const std::string needle = toLowerAscii(what);
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, from)) {
        result.append(text.substr(from, at - from));
        result.append(by);
        from = at + needle.size();
    }
    result.append(text.substr(from));
    return result;
}

std::string_view trimmedFormula(std::string_view formula)
{
    // Blanks after the formula (an editor's final line break) would otherwise take the place
    // of the closing "end;" of a block formula.
    const std::size_t last = formula.find_last_not_of(" \t\r\n");
    return last == std::string_view::npos ? std::string_view() : formula.substr(0, last + 1);
}

std::string linksStatement(int position, std::string_view formula, std::vector<std::size_t>* sourceOffsets)
{
    formula = trimmedFormula(formula);
    const std::string result = "R" + std::to_string(position) + ":=";
    std::string statement;
    std::vector<std::size_t> offsets;
    const auto copy = [&](std::string_view text, std::size_t from) {
        statement.append(text);
        for (std::size_t i = 0; i < text.size(); ++i)
            offsets.push_back(from + i);
    };
    const auto insert = [&](std::string_view text, std::size_t at) {
        statement.append(text);
        offsets.insert(offsets.end(), text.size(), at);
    };
    const std::size_t begin = formula.find("begin");
    if (begin == std::string_view::npos) {
        insert(result, 0);
        copy(formula, 0);
        insert(";", formula.size());
    } else {
        // The block without its first "begin" (the found one: nothing before it is kept) and
        // without its last four characters; "result:=" in any letter case becomes "R<i>:=".
        const std::size_t start = begin + 5;
        std::string_view block = formula.substr(start);
        block.remove_suffix(block.size() < 4 ? block.size() : 4);
        const std::string haystack = toLowerAscii(block);
        constexpr std::string_view needle = "result:=";
        std::size_t from = 0;
        for (std::size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, from)) {
            copy(block.substr(from, at - from), start + from);
            insert(result, start + at);
            from = at + needle.size();
        }
        copy(block.substr(from), start + from);
    }
    if (sourceOffsets)
        *sourceOffsets = std::move(offsets);
    return statement;
}

std::string linksScriptText(const PriceBase& base)
{
    std::string program;
    addLine(program, kLinksDeclaration);
    addLine(program, kBeginLine);
    for (int i = 1; i <= PriceBase::kArticles; ++i) {
        std::string_view formula = trimmedFormula(base.articles[i].FORMULE);
        if (!formula.empty())
            addLine(program, linksStatement(i, formula));
    }
    addLine(program, kEndLine);
    return program;
}

std::string linksScriptHead()
{
    return kLinksDeclaration + "\n" + kBeginLine + "\n";
}

std::string linksScriptTail()
{
    return kEndLine + "\n";
}

std::string sumsScriptText(const CalculationData& data)
{
    std::string program;
    addLine(program, kBeginLine);
    for (int i = 1; i <= CalculationData::kSums; ++i) {
        const std::string& expression = data.sums[i].Expression;
        if (!expression.empty())
            addLine(program, "R" + std::to_string(i) + ":=" + expression + ";");
    }
    addLine(program, kEndLine);
    return program;
}

namespace {

int procedureCount(const CalculationData& data)
{
    int count = 0;
    while (count < CalculationData::kProcedures && !data.procedures[count + 1].Nom.empty())
        ++count;
    return count;
}

} // namespace

void expandProcedures(CalculationData& data)
{
    const int count = procedureCount(data);
    for (int i = 1; i <= count; ++i) {
        std::string text = data.procedures[i].Texte;
        for (int j = 1; j <= count; ++j)
            text = replaceAllIgnoringCase(text, data.procedures[j].Nom + ";", data.procedures[j].Texte);
        data.procedures[i].Texte = std::move(text);
    }
}

std::string mainProgramText(const CalculationData& data)
{
    std::string text = data.mainProgram;
    const int count = procedureCount(data);
    for (int j = 1; j <= count; ++j)
        text = replaceAllIgnoringCase(text, data.procedures[j].Nom + ";", data.procedures[j].Texte);
    return withUnixLineBreaks(text);
}

} // namespace kelvo

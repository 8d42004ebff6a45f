/*
 * Builds the text of the links, sums and main programs from the article formulas, the sums and the
 * procedures. The links and sums scripts are assembled one line at a time between fixed opening
 * and closing lines. A links statement can also report, for each of its bytes, the formula byte it
 * comes from. Procedure calls are expanded by repeated case-insensitive text replacement under
 * size caps. mainProgramText replaces each name only once, with that procedure's current text, so
 * nested calls are resolved only after expandProcedures has run.
 */
#include "scriptgeneration.h"

#include "calculationdata.h"

#include "base/error.h"
#include "base/text.h"
#include "pricebase/pricebase.h"

#include <algorithm>
#include <functional>

namespace kelvo {

namespace {

// Declares the temporaries T1 to T10 that block formulas may use.
const std::string kLinksDeclaration = "var T1,T2,T3,T4,T5,T6,T7,T8,T9,T10:double;";
const std::string kBeginLine = "begin" + std::string(37, ' ');
const std::string kEndLine = "end;" + std::string(39, ' ');

void addLine(std::string& program, std::string_view line)
{
    program += line;
    program += '\n';
}

// Turns "a\r\nb\rc" into "a\nb\nc". A CR LF pair gives one "\n", and a lone LF is copied as is.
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
    // With npos as the bound the size checks cannot fail, so the optional always holds a value.
    return *replaceAllIgnoringCase(text, what, by, std::string::npos);
}

std::optional<std::string> replaceAllIgnoringCase(std::string_view text, std::string_view what, std::string_view by,
                                                  std::size_t maxSize)
{
    if (text.size() > maxSize)
        return std::nullopt;
    // An empty needle would match at every position without advancing from, so the text is
    // returned unchanged instead.
    if (what.empty())
        return std::string(text);
    // Searched in place, letter case ignored (expanded programs reach megabytes: no lower-case
    // copy of them for each name).
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The searcher needs the hash to agree with the equality, so both work on the lower-cased
    // character: 'A' and 'a' hash alike.
    const auto hash = [lower](char c) { return std::hash<char>{}(lower(c)); };
    const auto equal = [lower](char a, char b) { return lower(a) == lower(b); };
    const std::boyer_moore_horspool_searcher searcher(what.begin(), what.end(), hash, equal);
    std::string result;
    auto from = text.begin();
    // Each search restarts just past the previous match. Replaced text is therefore never scanned
    // again, and matches do not overlap: replacing "aa" in "aaa" matches only at 0.
    for (auto at = std::search(from, text.end(), searcher); at != text.end(); at = std::search(from, text.end(), searcher)) {
        const auto kept = static_cast<std::size_t>(at - from);
        // The check comes before the append, so the result never grows past maxSize.
        if (result.size() + kept + by.size() > maxSize)
            return std::nullopt;
        result.append(from, at);
        result.append(by);
        from = at + static_cast<std::ptrdiff_t>(what.size());
    }
    if (result.size() + static_cast<std::size_t>(text.end() - from) > maxSize)
        return std::nullopt;
    result.append(from, text.end());
    return result;
}

std::string_view trimmedFormula(std::string_view formula)
{
    // Blanks after the formula (an editor's final line break) would otherwise take the place
    // of the closing "end;" of a block formula.
    const std::size_t last = formula.find_last_not_of(" \t\r\n");
    // A formula made only of blanks gives an empty view, which callers treat as "no line".
    return last == std::string_view::npos ? std::string_view() : formula.substr(0, last + 1);
}

// Builds the statement and its offsets side by side. copy maps each copied byte to its own formula
// position. insert maps every inserted byte to one position. For "V12*2" at position 5 this gives
// "R5:=V12*2;", with offsets 0,0,0,0, then 0 to 4, then 5.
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
    // The search for "begin" is case-sensitive, so "BEGIN" leaves a formula on the plain path.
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
        // A block shorter than four characters is emptied entirely.
        block.remove_suffix(block.size() < 4 ? block.size() : 4);
        // Positions found in the lower-case copy are used on block as they stand. For example, "
        // x:=1; RESULT:=x; " at position 7 becomes " x:=1; R7:=x; ".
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
    // The offsets are only handed out when the caller asks for them.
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
        // Articles whose formula trims to nothing give no line at all.
        if (!formula.empty())
            addLine(program, linksStatement(i, formula));
    }
    addLine(program, kEndLine);
    return program;
}

// Reproduces the first two lines of linksScriptText, so a caller can assemble the same script
// around its own statements.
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
        // Unlike formulas, expressions are not trimmed, so only a truly empty expression is
        // skipped.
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
    // Procedures are numbered from 1. Counting stops at the first empty name, so procedures after
    // a gap are never expanded or called.
    while (count < CalculationData::kProcedures && !data.procedures[count + 1].Nom.empty())
        ++count;
    return count;
}

[[noreturn]] void runawayExpansion(std::string_view what)
{
    // kLargestGeneratedProgram is 16 << 20, so the message says 16 Mo.
    throw Error("Le modèle de calcul n'est pas chargé : le développement " + std::string(what) + " dépasse " +
                std::to_string(kLargestGeneratedProgram >> 20) +
                " Mo, taille qu'aucun modèle réel n'atteint (des procédures s'appellent-elles les unes les autres "
                "sans fin ?).");
}

// "<name>;" of each procedure replaced in `text` by its text, in table order.
std::string expandCalls(std::string text, const CalculationData& data, int count, std::size_t maxSize,
                        std::string_view what)
{
    // Each procedure j is taken in order and replaced by its current text. Because
    // expandProcedures writes each result back, a later procedure receives the earlier ones
    // already expanded.
    for (int j = 1; j <= count; ++j) {
        std::optional<std::string> expanded =
            replaceAllIgnoringCase(text, data.procedures[j].Nom + ";", data.procedures[j].Texte, maxSize);
        if (!expanded)
            runawayExpansion(what);
        text = std::move(*expanded);
    }
    return text;
}

} // namespace

void expandProcedures(CalculationData& data)
{
    const int count = procedureCount(data);
    std::size_t total = 0;
    for (int i = 1; i <= count; ++i) {
        const std::string what = "de la procédure " + shownInMessage(data.procedures[i].Nom, 60);
        std::string text = expandCalls(data.procedures[i].Texte, data, count, kLargestGeneratedProgram, what);
        // Counts each expanded size toward the overall cap of four times the per-program cap.
        total += text.size();
        // Every expanded procedure stays in memory: their sum is bounded too.
        if (total > kLargestExpandedProcedures)
            runawayExpansion(what);
        // Written back only after both checks pass, so the procedure that fails keeps its previous
        // text.
        data.procedures[i].Texte = std::move(text);
    }
}

std::string mainProgramText(const CalculationData& data)
{
    const std::string text =
        expandCalls(data.mainProgram, data, procedureCount(data), kLargestGeneratedProgram, "du programme principal");
    // Line breaks are normalised after expansion, so the breaks inside inserted procedure texts
    // are converted too.
    return withUnixLineBreaks(text);
}

} // namespace kelvo

/*
 * Edits the price base: articles, lot lines, lot and chapter names, index grids and formula
 * checks. Article edits write into engine.priceBase() and then do the upkeep the change needs:
 * computeParents, regenerateLinksScript when positions or formulas change, and
 * markPriceBaseModified. Exchanges between lots and DPGF deletions ask through engine.port() first
 * and end with a full recalculation. Index grids are checked whole before anything is written.
 * checkFormula compiles a throwaway links script around one formula and reports the first problem
 * at its place in the formula.
 */
#include "pricebaseediting.h"

#include "engine.h"
#include "linksscripthost.h"
#include "scriptgeneration.h"
#include "scriptidentifiers.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/userport.h"
#include "pricebase/pricebase.h"

#include <algorithm>
#include <utility>

namespace kelvo {

namespace {

constexpr const char* kMonthNames[12] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                         "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    // Any byte up to the space counts, control characters included; bytes of UTF-8 sequences (0x80
    // and up) never do.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string trimmed(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

std::string cutId(std::string_view id)
{
    return std::string(id.substr(0, std::min(id.size(), kMaxIdLength)));
}

// A slot is free when its ID is empty. 0 means no slot is free, the same "none" value that find
// gives throughout this file.
int firstFreePosition(const PriceBase& base)
{
    for (int k = 1; k <= PriceBase::kArticles; ++k)
        if (base.articles[k].ID.empty())
            return k;
    return 0;
}

// An article's identity fields from its number.
void setNumber(TArticle& article, const std::string& id)
{
    article.ID = id;
    article.RACINE = id.substr(0, 2);
    article.CHAPITRE = chapterOfIdentifier(id);
}

void storeLines(PriceBase& base, int position, const ArticleDraft& draft, double computed)
{
    for (int l = 1; l <= PriceBase::kLots; ++l) {
        const ArticleLotDraft& lot = draft.lots[static_cast<std::size_t>(l - 1)];
        TDetailLot& line = base.lots.lots[l].lines[position];
        line.PU = lot.PU;
        line.QTE = lot.QTE;
        // The share is the lot's quantity over the computed one: computed 40 and a lot quantity of
        // 10 give 0.25. A computed 0 gives 1.0 instead of a division by zero.
        line.FORMULE_COEF = computed != 0.0 ? lot.QTE / computed : 1.0;
        line.ACTIF = lot.hidden ? 0 : 1;
    }
}

// The PU, QTE and FORMULE_COEF of a position exchanged between two lots; ACTIF and SHOW stay.
void swapLotLines(PriceBase& base, int position, int lotA, int lotB)
{
    TDetailLot& a = base.lots.lots[lotA].lines[position];
    TDetailLot& b = base.lots.lots[lotB].lines[position];
    std::swap(a.PU, b.PU);
    std::swap(a.QTE, b.QTE);
    std::swap(a.FORMULE_COEF, b.FORMULE_COEF);
}

// The article leaves the table (its ID cleared first); parents and links script follow.
void removeAt(Engine& engine, int position)
{
    PriceBase& base = engine.priceBase();
    // Parents are rebuilt only once the table holds its new arrangement. The links script is
    // generated again because its R<n> name article positions.
    base.articles[position] = TArticle{};
    base.removeArticle();
    base.computeParents();
    engine.regenerateLinksScript();
    engine.markPriceBaseModified();
    engine.global().Reselection = true;
}

// A new article placed at the first free position moves to its sorted place.
void insertAt(Engine& engine, const std::string& id)
{
    PriceBase& base = engine.priceBase();
    // The article and its lines were written at the first free position before insertArticle moves
    // them. DernierArticle gets the new number.
    base.insertArticle();
    base.computeParents();
    engine.global().DernierArticle = id;
    engine.regenerateLinksScript();
    engine.markPriceBaseModified();
}

bool confirmed(Engine& engine, Severity severity, const std::string& question, Buttons buttons)
{
    return engine.port().ask(severity, question, buttons) == Answer::Yes;
}

int validLot(int lot)
{
    return std::clamp(lot, 1, PriceBase::kLots);
}

// Asks "<subject>" du lot "<current>" basculera sur le lot "<to>"...; on Yes the positions
// `moved` selects exchange their lines between the current lot and `toLot`, then the
// recalculation. The same lot exchanges nothing and leaves the base unmodified.
template <typename Selection>
bool exchangeWithLot(Engine& engine, const std::string& subject, int toLot, Selection moved)
{
    PriceBase& base = engine.priceBase();
    const int from = validLot(base.lots.currentLot);
    const int to = validLot(toLot);
    // The subject opens a quoted name that the question closes. A subject 'Le chapitre "Voirie'
    // yields 'Le chapitre "Voirie" du lot "Lot N°1"', followed by the rest, with CRLF line breaks.
    const std::string question = subject + "\" du lot \"" + lotDisplayName(base, from) +
                                 "\"\r\nbasculera sur le lot \"" + lotDisplayName(base, to) +
                                 "\" et vis-versa.\r\nVoulez-vous continuer ?";
    if (!confirmed(engine, Severity::Confirmation, question, Buttons::YesNo))
        return false;
    // With the same lot on both sides nothing is swapped and the base stays unmodified, yet the
    // recalculation still runs after the Yes.
    if (from != to)
        for (int k = 1; k <= PriceBase::kArticles; ++k)
            if (moved(k))
                swapLotLines(base, k, from, to);
    engine.fullRecalculation();
    if (from != to)
        engine.markPriceBaseModified();
    return true;
}

// ---- Formula check helpers ----

// Byte offset of a (line, column) position in `text`, lines split at "\n", the column counted
// in characters; clamped to the text.
std::size_t offsetOf(std::string_view text, int line, int column)
{
    std::size_t at = 0;
    for (int l = 1; l < line && at < text.size(); ++l) {
        const std::size_t next = text.find('\n', at);
        if (next == std::string_view::npos)
            return text.size();
        at = next + 1;
    }
    for (int c = 1; c < column && at < text.size() && text[at] != '\n'; ++c) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

// (line, column) of a byte offset, lines split at "\n", the column counted in characters.
std::pair<int, int> positionOf(std::string_view text, std::size_t offset)
{
    // The inverse of offsetOf: offset 4 in "ab\ncé" gives (2, 2). Continuation bytes never advance
    // the column.
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

bool isIdentifierChar(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// First occurrence of `name` as a whole word; npos when none.
std::size_t findWord(std::string_view text, std::string_view name)
{
    // Each match is tried in turn until one stands alone. "V1" in "V12+V1" is refused at 0, where
    // "2" follows, and is found at 4.
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const bool startsWord = at == 0 || !isIdentifierChar(text[at - 1]);
        const std::size_t end = at + name.size();
        const bool endsWord = end >= text.size() || !isIdentifierChar(text[end]);
        if (startsWord && endsWord)
            return at;
    }
    return std::string_view::npos;
}

// Keeps what the links-script host does not know or refuses.
class CheckingHost final : public script::Host {
public:
    // Wraps the links-script host for one compilation. problems gathers each name it refuses, in
    // the order the names are asked for.
    explicit CheckingHost(script::Host& inner) : inner_(inner) {}

    std::unique_ptr<script::Binding> resolve(std::string_view name) override
    {
        try {
            auto binding = inner_.resolve(name);
            // A null binding is noted as unknown and still handed back, so the compiler treats the
            // name as it would without the wrapper.
            if (!binding)
                problems.emplace_back(std::string(name), "Identificateur inconnu : " + std::string(name));
            else if (const ScriptIdentifier id = classifyScriptIdentifier(name); id.kind == IdentifierKind::Result)
                checkResultNumber(name, id);
            else
                binding->read(); // V<n>, S<n> and PI read without side effect; a wrong number fails
            return binding;
        } catch (const std::exception& e) {
            // The exception is noted with its message, then rethrown so that it reaches the
            // compiler unchanged.
            problems.emplace_back(std::string(name), e.what());
            throw;
        }
    }

    std::vector<std::pair<std::string, std::string>> problems; // name, message

private:
    // R<n> can only be assigned: its number alone is checked.
    void checkResultNumber(std::string_view name, const ScriptIdentifier& id)
    {
        // R<n> is valid from 1 to kArticles, the positions of the article table.
        if (!id.validNumber || id.number < 1 || id.number > PriceBase::kArticles)
            problems.emplace_back(std::string(name), "Identificateur non valide : " + std::string(name));
    }

    script::Host& inner_;
};

} // namespace

std::string lotDisplayName(const PriceBase& base, int lot)
{
    const std::string& name = base.lots.lots[validLot(lot)].name;
    // Gives the lot's name when it is set, otherwise "Lot N°" and the number, e.g. "Lot N°3".
    return name.empty() ? "Lot N°" + std::to_string(lot) : name;
}

NumberProblem checkArticleNumber(const PriceBase& base, std::string_view typed, UserPort& port)
{
    const std::string id = cutId(typed);
    // The checks stop at the first problem, in this order: empty id, first two characters not
    // digits (checkChapterCode then tells the user why), chapter 0, and a number already in the
    // base.
    if (id.empty())
        return NumberProblem::Missing;
    if (id.size() < 2 || !isDigit(id[0]) || !isDigit(id[1])) {
        checkChapterCode(id, port); // tells why when the code is not a number at all
        return NumberProblem::ChapterCode;
    }
    if (chapterOfIdentifier(id) == 0)
        return NumberProblem::ChapterCode;
    if (base.find(id) != 0)
        return NumberProblem::Used;
    return NumberProblem::None;
}

ArticleDraft draftOf(const PriceBase& base, int position)
{
    const TArticle& article = base.articles[position];
    ArticleDraft draft;
    draft.ID = article.ID;
    draft.TITRE = article.TITRE;
    draft.UNITE = article.UNITE;
    draft.DESCRIPTION = article.DESCRIPTION;
    draft.FORMULE = article.FORMULE;
    draft.PC = article.PC;
    for (int l = 1; l <= PriceBase::kLots; ++l) {
        const TDetailLot& line = base.lots.lots[l].lines[position];
        // Per-lot drafts are 0-based, so lot l sits at lots[l - 1]. A line with ACTIF 0 is a
        // hidden one in the draft.
        draft.lots[static_cast<std::size_t>(l - 1)] = {line.PU, line.QTE, line.ACTIF == 0};
    }
    return draft;
}

double computedQuantity(const PriceBase& base, int position)
{
    const TArticle& article = base.articles[position];
    // A non-PC article's quantity is its R rounded by roundHalfEven to no decimals. A PC article's
    // quantity is the sum of its lot quantities: 10 in lot 1 and 5 in lot 2 give 15.
    if (!article.PC)
        return roundHalfEven(article.R, 0);
    double sum = 0.0;
    for (int l = 1; l <= PriceBase::kLots; ++l)
        sum += base.lots.lots[l].lines[position].QTE;
    return sum;
}

CreationCheck checkCreation(Engine& engine, std::string_view id)
{
    PriceBase& base = engine.priceBase();
    // A full count and a table with no free slot both refuse creation, with kArticleTableFull
    // shown; checkVariant gets the port for its own refusals.
    if (base.articleCount() >= PriceBase::kArticles || firstFreePosition(base) == 0) {
        engine.port().error(kArticleTableFull);
        return CreationCheck::TableFull;
    }
    return base.checkVariant(cutId(id), engine.port()) ? CreationCheck::Allowed : CreationCheck::VariantRefused;
}

StoreResult createArticle(Engine& engine, const ArticleDraft& draft, double computed)
{
    PriceBase& base = engine.priceBase();
    const int position = firstFreePosition(base);
    // The number is not checked again here; only a free slot is required.
    if (position == 0)
        return StoreResult::TableFull;
    TArticle article;
    setNumber(article, cutId(draft.ID));
    article.TITRE = draft.TITRE;
    article.UNITE = draft.UNITE;
    article.DESCRIPTION = draft.DESCRIPTION;
    // Only creation trims the formula of leading and trailing blanks.
    article.FORMULE = trimmed(draft.FORMULE);
    article.PC = draft.PC;
    base.articles[position] = article;
    storeLines(base, position, draft, computed);
    insertAt(engine, article.ID);
    return StoreResult::Stored;
}

StoreResult updateArticle(Engine& engine, const ArticleDraft& draft, double computed)
{
    PriceBase& base = engine.priceBase();
    const int position = base.find(draft.ID);
    if (position == 0)
        return StoreResult::NotFound;
    TArticle& article = base.articles[position];
    // Compared before the overwrite. Only a changed formula regenerates the links script, which
    // holds one statement per formula, while parents are recomputed on every update.
    const bool formulaChanged = article.FORMULE != draft.FORMULE;
    article.TITRE = draft.TITRE;
    article.UNITE = draft.UNITE;
    article.DESCRIPTION = draft.DESCRIPTION;
    article.FORMULE = draft.FORMULE;
    article.PC = draft.PC;
    storeLines(base, position, draft, computed);
    base.computeParents();
    engine.markPriceBaseModified();
    if (formulaChanged)
        engine.regenerateLinksScript();
    return StoreResult::Stored;
}

StoreResult deleteArticle(Engine& engine, std::string_view id)
{
    const int position = engine.priceBase().find(id);
    if (position == 0)
        return StoreResult::NotFound;
    removeAt(engine, position);
    return StoreResult::Stored;
}

StoreResult duplicateArticle(Engine& engine, std::string_view sourceId, std::string_view newId)
{
    PriceBase& base = engine.priceBase();
    const int source = base.find(sourceId);
    if (source == 0)
        return StoreResult::NotFound;
    const int position = firstFreePosition(base);
    if (position == 0)
        return StoreResult::TableFull;
    // The copy keeps every field of the source except its identity fields, becomes PC with REDQTE
    // cleared, and each lot line takes the source's PU, QTE and ACTIF with a share of 1.0.
    TArticle copy = base.articles[source];
    setNumber(copy, cutId(newId));
    copy.PC = true;
    copy.REDQTE = false;
    base.articles[position] = copy;
    for (TLot& lot : base.lots.lots) {
        const TDetailLot& from = lot.lines[source];
        TDetailLot& line = lot.lines[position];
        line.PU = from.PU;
        line.QTE = from.QTE;
        line.ACTIF = from.ACTIF;
        line.FORMULE_COEF = 1.0;
    }
    insertAt(engine, copy.ID);
    return StoreResult::Stored;
}

bool moveChapter(Engine& engine, int chapter, int toLot)
{
    PriceBase& base = engine.priceBase();
    // A chapter outside 1..kChapters returns false without asking anything.
    if (chapter < 1 || chapter > PriceBase::kChapters)
        return false;
    return exchangeWithLot(engine, "Le chapitre \"" + base.chapitres[chapter].name, toLot,
                           [&](int k) { return base.articles[k].CHAPITRE == chapter; });
}

bool moveLine(Engine& engine, std::string_view shownId, int toLot)
{
    // A copy: the text may belong to a DPGF row that a refresh rebuilds while the user is asked.
    const std::string id(shownId);
    PriceBase& base = engine.priceBase();
    return exchangeWithLot(engine, "Le N° de Prix \"" + id, toLot,
                           [&](int k) { return !id.empty() && base.articles[k].ID == id; });
}

bool deleteComplementaryArticle(Engine& engine, std::string_view shownId)
{
    const std::string id(shownId); // see moveLine
    // The user is asked before the article is looked up: after a Yes, an id no longer in the base
    // still returns false.
    if (!confirmed(engine, Severity::Warning, kDeleteLineQuestion, Buttons::YesCancel))
        return false;
    PriceBase& base = engine.priceBase();
    const int position = base.find(id);
    if (position == 0)
        return false;
    const int chapter = base.articles[position].CHAPITRE;
    for (TLot& lot : base.lots.lots) {
        const TDetailLot& line = lot.lines[position];
        // Each lot's total and chapter total lose the line's amount before removal. PU 12.5 x QTE
        // 4 x ACTIF 1 takes 50 off, while an inactive line takes nothing off.
        const double amount = line.PU * line.QTE * line.ACTIF;
        lot.total -= amount;
        if (chapter >= 1 && chapter <= PriceBase::kChapters)
            lot.chapterTotals[chapter] -= amount;
    }
    removeAt(engine, position);
    engine.fullRecalculation();
    return true;
}

bool copyLot1Prices(Engine& engine)
{
    if (!confirmed(engine, Severity::Confirmation, kCopyPricesQuestion, Buttons::YesCancel))
        return false;
    PriceBase& base = engine.priceBase();
    // Lots 2 to kLots take lot 1's unit price at every position, free ones included; quantities
    // are left alone.
    for (int k = 1; k <= PriceBase::kArticles; ++k)
        for (int l = 2; l <= PriceBase::kLots; ++l)
            base.lots.lots[l].lines[k].PU = base.lots.lots[1].lines[k].PU;
    engine.fullRecalculation();
    engine.markPriceBaseModified();
    return true;
}

void renameLots(Engine& engine, const std::array<std::string, 12>& names)
{
    for (int l = 1; l <= PriceBase::kLots; ++l)
        engine.priceBase().lots.lots[l].name = names[static_cast<std::size_t>(l - 1)];
    engine.markPriceBaseModified();
}

void renameChapters(Engine& engine, const std::array<std::string, 15>& names)
{
    for (int c = 1; c <= PriceBase::kChapters; ++c)
        engine.priceBase().chapitres[c].name = names[static_cast<std::size_t>(c - 1)];
    engine.markPriceBaseModified();
}

std::string indexKey(int year, int month)
{
    // Pads the month to two digits: month 3 of year y gives "y-03", month 11 gives "y-11".
    return std::to_string(year) + (month < 10 ? "-0" : "-") + std::to_string(month);
}

int indexPosition(int year, int month)
{
    // Months are counted from January of kFirstIndexYear at 0, so March of the next year is 12 + 2
    // = 14. A year before the first gives a negative position.
    return (year - kFirstIndexYear) * 12 + (month - 1);
}

std::vector<IndexYearRow> indexGrid(const IndexTable& table, int currentYear)
{
    std::vector<IndexYearRow> rows;
    // One row per year from kFirstIndexYear through currentYear, each month looked up with
    // valueAtDate by its indexKey.
    for (int year = kFirstIndexYear; year <= currentYear; ++year) {
        IndexYearRow row;
        row.year = year;
        for (int month = 1; month <= 12; ++month)
            row.months[static_cast<std::size_t>(month - 1)] = valueAtDate(table, indexKey(year, month));
        rows.push_back(row);
    }
    return rows;
}

std::optional<std::string> applyIndexGrids(IndexTables& tables, const std::vector<IndexYearRow>& tp01,
                                           const std::vector<IndexYearRow>& tp09)
{
    const std::pair<const char*, const std::vector<IndexYearRow>*> grids[] = {{"TP01", &tp01}, {"TP09", &tp09}};
    // A first pass checks both grids before anything is written. A non-zero value past
    // kLastStoredIndexPosition refuses the whole change, while zeros there are accepted and
    // dropped.
    for (const auto& [name, rows] : grids)
        for (const IndexYearRow& row : *rows)
            for (int month = 1; month <= 12; ++month) {
                const int k = indexPosition(row.year, month);
                if (row.months[static_cast<std::size_t>(month - 1)] != 0.0 && k > kLastStoredIndexPosition) {
                    // The last storable month is derived from its position: 14 gives year
                    // kFirstIndexYear + 1 and kMonthNames[2], "mars".
                    const int lastYear = kFirstIndexYear + kLastStoredIndexPosition / 12;
                    const int lastMonth = kLastStoredIndexPosition % 12;
                    return "L'indice " + std::string(name) + " de " + kMonthNames[month - 1] + " " +
                           std::to_string(row.year) + " ne peut pas être enregistré :\r\nles tables d'indices "
                           "s'arrêtent en " + kMonthNames[lastMonth] + " " + std::to_string(lastYear) + ".";
                }
            }
    const auto apply = [](IndexTable& table, const std::vector<IndexYearRow>& rows) {
        for (const IndexYearRow& row : rows)
            for (int month = 1; month <= 12; ++month) {
                const int k = indexPosition(row.year, month);
                // Positions before the first year or past the last are skipped; a zero inside the
                // range is written like any other value.
                if (k >= 0 && k <= kLastStoredIndexPosition)
                    table[k] = {indexKey(row.year, month), row.months[static_cast<std::size_t>(month - 1)]};
            }
    };
    apply(tables.TP01, tp01);
    apply(tables.TP09, tp09);
    return std::nullopt;
}

bool validateIndices(Engine& engine, const std::vector<IndexYearRow>& tp01, const std::vector<IndexYearRow>& tp09)
{
    // Works on a copy: a refusal or a failed write leaves the engine's indices as they were.
    IndexTables tables = engine.indices();
    if (auto refusal = applyIndexGrids(tables, tp01, tp09)) {
        engine.port().error(*refusal);
        return false;
    }
    const std::string& path = engine.global().FichierIndices;
    try {
        writeIndices(path, tables);
        // The engine takes the tables as read back from the file, not the edited copy.
        engine.setIndices(readIndices(path, IndexTables{}));
    } catch (const Error& e) {
        engine.port().error(e.what());
        return false;
    }
    return true;
}

std::optional<script::ScriptError> checkFormula(Engine& engine, std::string_view formula)
{
    if (trimmed(formula).empty())
        return std::nullopt;
    std::vector<std::size_t> sources;
    // sources receives, for each byte of the generated statement, the formula offset it came from;
    // it maps a compile error back into the formula.
    const std::string statement = linksStatement(1, formula, &sources);
    // A second statement after it, as the next article's formula would follow in the script:
    // a formula that swallows what comes after it (an open comment, a missing "end") is caught.
    const std::string head = linksScriptHead();
    const std::string program = head + statement + "\nR2:=0;\n" + linksScriptTail();

    LinksScriptHost links(engine.data(), engine.priceBase());
    CheckingHost host(links);
    // The program is only compiled here, not run.
    const script::CompileResult compiled = script::compile(program, host);

    std::size_t sourceOffset = 0;
    script::ScriptError problem;
    if (!compiled.ok()) {
        problem = compiled.error;
        const std::size_t at = offsetOf(program, problem.line, problem.column);
        // An error in the head points at the formula's start, one in the statement at the formula
        // byte it came from, and one after it at the formula's end. With a 100-byte head, an error
        // at offset 105 maps through sources[5].
        if (at < head.size())
            sourceOffset = 0;
        else if (at - head.size() < sources.size())
            sourceOffset = sources[at - head.size()];
        else
            sourceOffset = formula.size();
    } else {
        std::size_t first = std::string_view::npos;
        for (const auto& [name, message] : host.problems) {
            const std::size_t at = findWord(formula, name);
            // The problem earliest in the formula wins, and the first one recorded is always
            // taken. A name not found in the formula (npos) never displaces another, and it lands
            // at offset 0 when it is the only problem.
            if (at < first || problem.message.empty()) {
                first = at;
                problem.message = message;
            }
        }
        if (problem.message.empty())
            return std::nullopt;
        sourceOffset = first == std::string_view::npos ? 0 : first;
    }
    const auto [line, column] = positionOf(formula, std::min(sourceOffset, formula.size()));
    problem.line = line;
    problem.column = column;
    return problem;
}

} // namespace kelvo

/*
 * Builds a tree that explains how one article's amount in one lot was reached: amount from
 * quantity, unit price and active flag; quantity from the article's R and the lot share; R from
 * its recorded assignment in the links script; and then down through sums and variables to the
 * inputs. Explainer keeps a Replay of scratch tables and compiled observable programs between
 * calls. Each explain call builds a fresh Session. The Session copies the project's values into
 * the scratch tables, records the sums and links scripts once, and then builds nodes recursively.
 * It finds a variable's origin by re-running the main program with chosen P triggers until one run
 * reproduces the stored value, and falls back to road-element replays and ascending rows. Origins
 * are cached per session, and both a depth option and a global node count bound the tree.
 */
#include "explainer.h"

#include "calculationdata.h"
#include "engine.h"
#include "linksscripthost.h"
#include "mainprogramhost.h"
#include "provenancerecorder.h"
#include "scriptidentifiers.h"
#include "sumsscripthost.h"
#include "totals.h"

#include "base/numbers.h"
#include "pricebase/indices.h"
#include "pricebase/pricebase.h"
#include "script/script.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace kelvo {

namespace {

// An explanation never grows past this many nodes (a model whose variables share many
// operands would otherwise repeat them without end); the rest is marked cut.
constexpr int kNodeLimit = 20000;

// A program's source text kept together with its compiled form, so that compilation can be skipped
// while the text stays the same; program is null when the text is empty or compiled to nothing.
struct ObservedProgram {
    std::string text;
    std::unique_ptr<script::Program> program;
};

// Gives the main-program host the road element being replayed; with no row set, every field reads
// as an empty string, so code run outside a road replay sees blanks.
class RowCursor final : public CurrentRoadElement {
public:
    std::string roadField(RoadField field) const override { return row ? roadFieldText(*row, field) : std::string(); }
    const RoadElementRow* row = nullptr;
};

// The line `line` (from 1) of a program's text, trimmed; empty when there is none.
std::string programLine(const std::string& text, int line)
{
    std::size_t from = 0;
    for (int l = 1; l < line; ++l) {
        from = text.find('\n', from);
        if (from == std::string::npos)
            return {};
        ++from;
    }
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos)
        end = text.size();
    std::string out = text.substr(from, end - from);
    // Only spaces, tabs and carriage returns are trimmed, so Windows line ends do not show in the
    // quoted line.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!out.empty() && blank(out.back()))
        out.pop_back();
    std::size_t start = 0;
    while (start < out.size() && blank(out[start]))
        ++start;
    return out.substr(start);
}

// The whole number an assignment gives a variable (the V<n> binding rounds half to even).
std::optional<std::int32_t> storedInteger(const script::Value& value)
{
    try {
        // Integer values pass through when they fit in 32 bits. Otherwise, and for non-finite or
        // out-of-range doubles, the result is empty, so reproducing() never matches such a value.
        if (value.isInteger()) {
            const long long v = value.integerValue();
            if (v < INT_MIN || v > INT_MAX)
                return std::nullopt;
            return static_cast<std::int32_t>(v);
        }
        const double rounded = roundHalfEven(value.toDouble());
        if (!std::isfinite(rounded) || rounded < INT_MIN || rounded > INT_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(rounded);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Formats a recorded script value for the details. Strings are wrapped in single quotes so that
// 'V' can be told apart from a name, and a value that fails to convert shows as "?".
std::string scriptValueText(const script::Value& value)
{
    try {
        return value.isString() ? "'" + value.toString() + "'" : value.toString();
    } catch (const std::exception&) {
        return "?";
    }
}

// Any state other than 0 or 1 is labelled as state 2.
std::string stateText(int state)
{
    switch (state) {
    case 0:
        return "0 (non touchée)";
    case 1:
        return "1 (calculée)";
    default:
        return "2 (saisie, par défaut ou verrouillée)";
    }
}

} // namespace

// The scratch tables the replays run on and the observable programs bound to them. Kept
// between explanations: a program is compiled again only when the engine's text changed.
struct Explainer::Replay {
    // These members are declared before the hosts, so they are constructed before the hosts take
    // references to them; moving them below the hosts would bind the hosts to unconstructed
    // objects.
    std::unique_ptr<CalculationData> data = std::make_unique<CalculationData>();
    std::unique_ptr<PriceBase> base = std::make_unique<PriceBase>();
    std::string projectKind;
    RowCursor cursor;
    MainProgramHost mainHost{*data, projectKind, &cursor};
    SumsScriptHost sumsHost{*data};
    LinksScriptHost linksHost{*data, *base};
    ObservedProgram main;
    ObservedProgram sums;
    ObservedProgram links;

    // Recompiles only when the text changed, or when a non-empty text has no program yet, which
    // retries a compile that previously produced nothing. An empty text leaves the program null,
    // and the replays that need it are then skipped.
    static void prepare(ObservedProgram& program, const std::string& text, script::Host& host)
    {
        if (program.text == text && (program.program || text.empty()))
            return;
        program.text = text;
        program.program.reset();
        if (text.empty())
            return;
        // Observable compilation lets a run report its assignments and reads to a recorder.
        // Statement errors are deferred, so a faulty statement does not stop the rest of the
        // program from compiling.
        script::CompileResult compiled =
            script::compile(text, host, {.deferStatementErrors = true, .observable = true});
        program.program = std::move(compiled.program);
    }
};

class Explainer::Session {
public:
    // Holds references to the engine's live data and to the shared Replay, so a Session must not
    // outlive the explain call that created it.
    Session(Explainer& explainer, const Engine& engine, const ExplainOptions& options)
        : engine_(engine),
          data_(engine.data()),
          base_(engine.priceBase()),
          replay_(*explainer.replay_),
          dictionary_(explainer.dictionary_),
          options_(options),
          separator_(engine.groupSeparator())
    {
    }

    Explanation run(std::string_view articleId)
    {
        Explanation out;
        out.articleId = std::string(articleId);
        out.lot = options_.lot;
        // An empty id is mapped to position 0 so that it fails the same range check as an unknown
        // article.
        const int position = articleId.empty() ? 0 : base_.find(articleId);
        if (position < 1 || position > base_.articleCount()) {
            out.error = "L'article \"" + std::string(articleId) + "\" n'existe pas dans la base de prix.";
            return out;
        }
        if (options_.lot < 1 || options_.lot > PriceBase::kLots) {
            out.error = "Le lot " + std::to_string(options_.lot) + " n'existe pas (1 à 12).";
            return out;
        }
        // The replays run only after both checks pass, so an invalid request leaves the scratch
        // tables untouched.
        prepare();
        out.root = amount(position);
        out.ok = true;
        return out;
    }

private:
    // trigger is set only for the Descending origin, assignment for General and Descending, and
    // row for Ascending.
    struct VariableOrigin {
        Origin origin = Origin::Kept;
        int trigger = 0;
        AssignmentPointer assignment;
        const AscendingRow* row = nullptr;
    };
    // One road element's share of a variable: row indexes engine_.roadElements(), and delta is
    // what that element's replay added to the project's value.
    struct RoadContribution {
        std::size_t row = 0;
        std::int32_t delta = 0;
        AssignmentPointer assignment;
    };

    // ---- replays ------------------------------------------------------------------------

    void prepare()
    {
        // Sessions reuse the compiled programs when the engine's texts have not changed since the
        // last explanation.
        Replay::prepare(replay_.main, engine_.mainProgram(), replay_.mainHost);
        Replay::prepare(replay_.sums, engine_.sumsScript(), replay_.sumsHost);
        Replay::prepare(replay_.links, engine_.linksScript(), replay_.linksHost);
        replay_.projectKind = engine_.global().TypeProjet;
        // Lock states 0 to 255 are copied so that replays see the same locked groups as the
        // project.
        for (int g = 0; g <= 255; ++g)
            replay_.data->lockStates[g] = data_.lockStates[g];
        resetValues();
        // The sums then the links, as the links pass runs them: every R and every sum with
        // the operands it read.
        if (replay_.sums.program) {
            // When a script assigns the same R<k> more than once, the map keeps the last
            // assignment, which is the one that left the final value.
            ProvenanceRecorder recorder;
            replay_.sums.program->run(recorder);
            for (const AssignmentPointer& a : recorder.assignments())
                if (const ScriptIdentifier id = classifyScriptIdentifier(a->name); id.kind == IdentifierKind::Result)
                    sums_[static_cast<int>(id.number)] = a;
        }
        if (replay_.links.program) {
            ProvenanceRecorder recorder;
            replay_.links.program->run(recorder);
            for (const AssignmentPointer& a : recorder.assignments())
                if (const ScriptIdentifier id = classifyScriptIdentifier(a->name); id.kind == IdentifierKind::Result)
                    results_[static_cast<int>(id.number)] = a;
        }
    }

    // The scratch values := the project's.
    void resetValues()
    {
        // Only values are copied; each replay starts from the project's values and an empty
        // changed list, so runs do not leak into one another.
        CalculationData& scratch = *replay_.data;
        for (int n = 1; n <= CalculationData::kVariables; ++n)
            scratch.variables[n].Valeur = data_.variables[n].Valeur;
        for (int k = 1; k <= CalculationData::kSums; ++k)
            scratch.sums[k].Valeur = data_.sums[k].Valeur;
        scratch.changedList.clear();
    }

    // The main program with P = trigger on the project's values, `perturbed` (when not 0)
    // holding another value than its own, over `row` as the current road element.
    ProvenanceRecorder replayMain(int trigger, int perturbed, const RoadElementRow* row)
    {
        ProvenanceRecorder recorder;
        if (!replay_.main.program)
            return recorder;
        resetValues();
        replay_.data->trigger = trigger;
        // The perturbed variable is moved off its own value by one (down by one at INT32_MAX to
        // avoid overflow). A replay can then reproduce the value only by assigning it, not by
        // keeping it. Example: V5 = 40 becomes 41 in scratch, and the run counts only if it stores
        // 40 again.
        if (perturbed != 0) {
            std::int32_t& v = replay_.data->variables[perturbed].Valeur;
            v = v == INT32_MAX ? v - 1 : v + 1;
        }
        // The row is set only for the run and cleared afterwards, so later replays without a row
        // see no road element.
        replay_.cursor.row = row;
        replay_.main.program->run(recorder);
        replay_.cursor.row = nullptr;
        return recorder;
    }

    // The assignment of a main-program replay that gives v its current value, or null.
    AssignmentPointer reproducing(int v, int trigger)
    {
        // Perturbs v itself and returns the last assignment to V<v>, if that assignment stores the
        // project's exact value.
        const ProvenanceRecorder recorder = replayMain(trigger, v, nullptr);
        AssignmentPointer a = recorder.lastAssignmentTo("V" + std::to_string(v));
        if (a && storedInteger(a->value) == data_.variables[v].Valeur)
            return a;
        return nullptr;
    }

    void computeRoadContributions()
    {
        // Runs at most once per session, and only when analyse() first needs it.
        if (roadDone_)
            return;
        roadDone_ = true;
        // Road elements are replayed only for projects whose TypeProjet is "V".
        if (engine_.global().TypeProjet != "V")
            return;
        const std::vector<RoadElementRow>& rows = engine_.roadElements();
        for (std::size_t r = 0; r < rows.size(); ++r) {
            // Each road element is replayed with P = 1 on fresh project values.
            const ProvenanceRecorder recorder = replayMain(1, 0, &rows[r]);
            std::set<int> seen;
            // Walking the recorded assignments backwards and keeping the first one seen per
            // variable picks each variable's last assignment in the run.
            for (auto it = recorder.assignments().rbegin(); it != recorder.assignments().rend(); ++it) {
                const ScriptIdentifier id = classifyScriptIdentifier((*it)->name);
                if (id.kind != IdentifierKind::Variable || !id.validNumber || id.number < 1 ||
                    id.number > CalculationData::kVariables || !seen.insert(static_cast<int>(id.number)).second)
                    continue;
                const int n = static_cast<int>(id.number);
                // The difference is taken in unsigned 32-bit arithmetic to avoid signed overflow
                // and then converted back. Example: a replay value of 50 against a project value
                // of 35 gives +15.
                const std::int32_t delta = static_cast<std::int32_t>(
                    static_cast<std::uint32_t>(replay_.data->variables[n].Valeur) -
                    static_cast<std::uint32_t>(data_.variables[n].Valeur));
                // Elements that leave a variable unchanged add no entry, so only contributing rows
                // are listed under it.
                if (delta != 0)
                    road_[n].push_back({r, delta, *it});
            }
        }
        for (auto& [n, list] : road_)
            std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
    }

    // Memoised per session, because one variable can be an operand of many others and analyse()
    // runs whole-program replays.
    const VariableOrigin& originOf(int v)
    {
        if (auto it = origins_.find(v); it != origins_.end())
            return it->second;
        return origins_[v] = analyse(v);
    }

    VariableOrigin analyse(int v)
    {
        // The checks run from cheapest to most expensive, and the first match wins: state, general
        // replay, road sum, descending replays, ascending row, then Kept.
        const TVariable& variable = data_.variables[v];
        VariableOrigin o;
        if (variable.Etat == 2) {
            // Default is chosen only for a non-zero default equal to the value. Example: default 5
            // with value 5 gives Default, value 7 gives Typed, and a default of 0 always gives
            // Typed.
            o.origin = data_.defaults[v] != 0 && variable.Valeur == data_.defaults[v] ? Origin::Default : Origin::Typed;
            return o;
        }
        // A pass that computes a variable names it in M, which makes it state 1; one still in
        // state 0 was never computed: an ascending total at most, else an input left empty.
        if (variable.Etat == 0) {
            // A zero value is never matched to an ascending row; it counts as Untouched.
            if (variable.Valeur != 0)
                if (const AscendingRow* row = matchingAscendingRow(v)) {
                    o.origin = Origin::Ascending;
                    o.row = row;
                    return o;
                }
            o.origin = variable.Valeur == 0 ? Origin::Untouched : Origin::Kept;
            return o;
        }
        // The general pass runs last in the input sequence.
        if ((o.assignment = reproducing(v, 0))) {
            o.origin = Origin::General;
            return o;
        }
        computeRoadContributions();
        if (auto it = road_.find(v); it != road_.end()) {
            // The deltas are summed modulo 2^32 as computeRoadContributions did. Example:
            // contributions +10 and +25 explain the variable only if its value is 35.
            std::uint32_t sum = 0;
            for (const RoadContribution& c : it->second)
                sum += static_cast<std::uint32_t>(c.delta);
            if (static_cast<std::int32_t>(sum) == variable.Valeur) {
                o.origin = Origin::Road;
                return o;
            }
        }
        // Each candidate trigger costs a full replay, and the first reproducing trigger is the one
        // reported.
        for (const int trigger : descendingTriggers(v)) {
            if ((o.assignment = reproducing(v, trigger))) {
                o.origin = Origin::Descending;
                o.trigger = trigger;
                return o;
            }
        }
        if (const AscendingRow* row = matchingAscendingRow(v)) {
            o.origin = Origin::Ascending;
            o.row = row;
            return o;
        }
        o.origin = Origin::Kept;
        return o;
    }

    // The ascending row of v whose sum is v's value, or null.
    const AscendingRow* matchingAscendingRow(int v) const
    {
        // The rows are filled from 1, and a target of 0 ends the list, so later slots are not
        // read.
        for (int r = 1; r <= CalculationData::kAscendingRows; ++r) {
            const AscendingRow& row = data_.ascendingRows[r];
            if (row.target == 0)
                break;
            // Only the first row with both the right target and the right sum counts.
            if (row.target == v && static_cast<std::int32_t>(ascendingSum(row)) == data_.variables[v].Valeur)
                return &row;
        }
        return nullptr;
    }

    std::uint32_t ascendingSum(const AscendingRow& row) const
    {
        std::uint32_t sum = 0;
        // The sources stop at the first 0 or after 256 entries. Out-of-range source numbers are
        // skipped, and the unsigned sum wraps instead of overflowing.
        for (std::size_t s = 0; s < row.sources.size() && s < 256 && row.sources[s] != 0; ++s)
            if (row.sources[s] >= 1 && row.sources[s] <= CalculationData::kVariables)
                sum += static_cast<std::uint32_t>(data_.variables[row.sources[s]].Valeur);
        return sum;
    }

    // The triggers whose descending pass may have set v: its ancestors, typed ones first and
    // the nearest first, then the other typed variables that run the descending pass.
    std::vector<int> descendingTriggers(int v) const
    {
        std::vector<int> ancestors;
        std::set<int> seen{v};
        // The Parent chain is followed while it stays in range; seen stops it at a repeated
        // variable, so a parent cycle cannot loop forever.
        for (int p = data_.variables[v].Parent; p >= 1 && p <= CalculationData::kVariables && seen.insert(p).second;
             p = data_.variables[p].Parent)
            ancestors.push_back(p);
        std::vector<int> out;
        // Example: V9 with parent V40 (state 2) whose parent is V30 (state 1) gives 40, 30, then
        // the other typed variables with DeclDesc set.
        for (const int a : ancestors)
            if (data_.variables[a].Etat == 2)
                out.push_back(a);
        for (const int a : ancestors)
            if (data_.variables[a].Etat != 2)
                out.push_back(a);
        for (int n = 1; n <= CalculationData::kVariables; ++n)
            if (data_.variables[n].DeclDesc && data_.variables[n].Etat == 2 && !seen.count(n))
                out.push_back(n);
        // P = 0, 1 and 2 are the general pass and the road elements, never a descending one.
        std::erase_if(out, [](int t) { return t <= 2; });
        return out;
    }

    // ---- formatting ---------------------------------------------------------------------

    std::string number(double x) const
    {
        // Infinite and NaN values skip grouping.
        if (!std::isfinite(x))
            return formatShortest(x);
        // Whole numbers below 1e15 are shown grouped with no decimals.
        if (x == std::floor(x) && std::fabs(x) < 1e15)
            return formatGrouped(x, 0, separator_);
        // Other values use four decimals with trailing zeros and the point stripped, e.g. 2.5000
        // becomes 2.5.
        std::string text = formatGrouped(x, 4, separator_);
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

    std::string money(double x) const { return formatMoney(x, separator_); }

    // ---- the tree -----------------------------------------------------------------------

    // A new node at `level` below the amount; false in `expand` when its children must be
    // left out (depth limit or node limit).
    ExplanationNode node(ExplanationKind kind, std::string name, double value, std::string valueText, std::string text)
    {
        // Every node created counts toward kNodeLimit, including leaves that mayExpand never
        // checks.
        ++nodes_;
        ExplanationNode n;
        n.kind = kind;
        n.name = std::move(name);
        n.number = value;
        n.value = std::move(valueText);
        n.text = std::move(text);
        return n;
    }

    bool mayExpand(int level) const
    {
        // A negative depth means no depth limit. The amount is level 0, so depth 1 shows only its
        // direct children.
        return (options_.depth < 0 || level < options_.depth) && nodes_ < kNodeLimit;
    }

    ExplanationNode amount(int i)
    {
        const TArticle& article = base_.articles[i];
        const TDetailLot& line = base_.lots.lots[options_.lot].lines[i];
        // The amount is recomputed by lineAmount, not read from a stored field, so it matches the
        // current lot data.
        const double total = lineAmount(base_, options_.lot, i);
        ExplanationNode n = node(ExplanationKind::Amount, "Montant", total, money(total),
                                 "Qté × PU × actif, arrondi au centime");
        n.details.push_back({"article", article.ID + " " + article.TITRE});
        if (!article.UNITE.empty())
            n.details.push_back({"unité", article.UNITE});
        const std::string& lotName = base_.lots.lots[options_.lot].name;
        n.details.push_back({"lot", std::to_string(options_.lot) + (lotName.empty() ? "" : " " + lotName)});
        // When the amount itself may not expand, its three children are left out and it is marked
        // cut.
        if (!mayExpand(0)) {
            n.cut = true;
            return n;
        }
        n.children.push_back(quantity(i, 1));
        n.children.push_back(unitPrice(i, 1));
        n.children.push_back(node(ExplanationKind::Active, "Actif", line.ACTIF, std::to_string(line.ACTIF),
                                  line.ACTIF ? "la ligne compte" : "ligne masquée : elle compte zéro"));
        return n;
    }

    ExplanationNode quantity(int i, int level)
    {
        const TArticle& article = base_.articles[i];
        const TDetailLot& line = base_.lots.lots[options_.lot].lines[i];
        ExplanationNode n = node(ExplanationKind::Quantity, "Qté", line.QTE, number(line.QTE), "");
        // Articles with PC set stop here: their quantity gets no calculation detail and no
        // children.
        if (article.PC) {
            n.text = "article complémentaire : quantité saisie dans l'article, jamais calculée";
            n.origin = Origin::Typed;
            return n;
        }
        // Example: R = 2.5 with share 1 rounds half to even to 2; R = 3.5 rounds to 4.
        const double computed = roundHalfEven(article.R * line.FORMULE_COEF, 0);
        if (article.REDQTE) {
            n.text = "quantité figée : les quantités des lots ne font plus R arrondi, elles ne suivent plus la "
                     "formule";
        } else {
            n.text = "R × part du lot, arrondi à l'unité (demi au pair)";
            n.details.push_back({"calcul", number(article.R) + " × " + number(line.FORMULE_COEF) + " = " +
                                               number(article.R * line.FORMULE_COEF) + " → " + number(computed)});
        }
        if (!mayExpand(level)) {
            n.cut = true;
            return n;
        }
        n.children.push_back(result(i, level + 1));
        n.children.push_back(node(ExplanationKind::Share, "Part du lot", line.FORMULE_COEF, number(line.FORMULE_COEF),
                                  "FORMULE_COEF : part de R qui revient à ce lot"));
        // The note is shown only when the quantity still follows the formula but differs from it.
        if (!article.REDQTE && computed != line.QTE)
            n.children.push_back(node(ExplanationKind::Note, "", 0.0, "",
                                      "la quantité enregistrée diffère de R × part : le projet n'a pas été recalculé"));
        return n;
    }

    ExplanationNode result(int i, int level)
    {
        const TArticle& article = base_.articles[i];
        ExplanationNode n = node(ExplanationKind::Result, "R", article.R, number(article.R), "résultat de la formule");
        if (article.FORMULE.empty()) {
            n.text = "pas de formule : R garde sa valeur";
            return n;
        }
        n.details.push_back({"formule", article.FORMULE});
        // results_ is keyed by the article's position, filled from the links script's R<i>
        // assignments in prepare().
        auto it = results_.find(i);
        if (it == results_.end()) {
            n.details.push_back({"calcul des liens", "la formule n'a rien donné (erreur du script des liens ?)"});
            return n;
        }
        const RecordedAssignment& a = *it->second;
        n.details.push_back({"ligne", std::to_string(a.line) + " du script des liens : " +
                                          programLine(engine_.linksScript(), a.line)});
        try {
            // Replaying may give a different R than the one stored. The difference is reported,
            // and a value that does not convert is ignored.
            const double replayed = a.value.toDouble();
            if (replayed != article.R)
                n.details.push_back({"attention", "le calcul donne maintenant " + number(replayed) +
                                                      " : le projet n'a pas été recalculé"});
        } catch (const std::exception&) {
        }
        addConditions(n, a);
        if (!mayExpand(level)) {
            n.cut = true;
            return n;
        }
        // currentProgram_ is null at this level, so declared-variable lines are read from the
        // links script.
        n.children = operands(a, level + 1);
        if (n.children.empty())
            n.text = "résultat de la formule, qui ne lit aucune variable";
        return n;
    }

    ExplanationNode unitPrice(int i, int level)
    {
        const TArticle& article = base_.articles[i];
        const TDetailLot& line = base_.lots.lots[options_.lot].lines[i];
        const TGlobal& global = engine_.global();
        ExplanationNode n = node(ExplanationKind::UnitPrice, "PU", line.PU, money(line.PU),
                                 "prix unitaire du lot dans la base de prix");
        const bool tp09 = article.CHAPITRE == kTP09Chapter;
        // The chapter picks the index pair: kTP09Chapter uses TP09, and every other chapter uses
        // TP01.
        const double coefficient = tp09 ? global.CoefTP09 : global.CoefTP01;
        const double discount = engine_.discount();
        // Example: PU 100, coefficient 1.05 and a 10 % discount give 94.50.
        n.details.push_back({"prix actualisé remisé", money(line.PU * coefficient * (1.0 - discount / 100.0))});
        if (!mayExpand(level)) {
            n.cut = true;
            return n;
        }
        const std::string index = tp09 ? "TP09" : "TP01";
        ExplanationNode c = node(ExplanationKind::Coefficient, "Coef. " + index, coefficient, formatFixed(coefficient, 4),
                                 engine_.actualisation() ? "actualisation cochée : dernier indice / indice de référence"
                                                         : "actualisation non cochée : 1");
        const IndexTables& indices = engine_.indices();
        const std::string& date = tp09 ? global.DateTP09 : global.DateTP01;
        c.details.push_back({"indice de référence", date.empty() ? std::string("aucune date de référence")
                                                                 : date + " : " + number(tp09 ? global.IndiceTP09
                                                                                              : global.IndiceTP01)});
        c.details.push_back({"dernier indice", number(latestValue(tp09 ? indices.TP09 : indices.TP01))});
        n.children.push_back(std::move(c));
        n.children.push_back(node(ExplanationKind::Discount, "Rabais", discount, number(discount) + " %",
                                  "appliqué au total du projet"));
        return n;
    }

    // The text of the host reads around an assignment that are not explained as nodes: the
    // conditions of the statements enclosing it, and P, PROJET, L<n>, T_... read by it.
    void addConditions(ExplanationNode& n, const RecordedAssignment& a) const
    {
        std::vector<std::string> parts;
        // The assigned name and M are never listed. Declared reads are also skipped, since they
        // become child nodes.
        std::set<std::string> seen{a.name, "M"};
        auto add = [&](const RecordedRead& r, bool all) {
            if (r.declared || !seen.insert(r.name).second)
                return;
            const IdentifierKind kind = classifyScriptIdentifier(r.name).kind;
            // Enclosing conditions list reads of every kind. Among the assignment's own reads,
            // variables and sums are left out because operands() turns them into children. A
            // result looks like "P = 0, PROJET = 'V'".
            if (!all && (kind == IdentifierKind::Variable || kind == IdentifierKind::Sum))
                return;
            parts.push_back(r.name + " = " + scriptValueText(r.value));
        };
        for (const RecordedRead& r : a.conditions)
            add(r, true);
        for (const RecordedRead& r : a.reads)
            add(r, false);
        if (parts.empty())
            return;
        std::string text;
        for (const std::string& p : parts)
            text += (text.empty() ? "" : ", ") + p;
        n.details.push_back({"conditions", text});
    }

    // The operands an assignment read, in order, each once: variables, sums and the
    // program's own variables (with the assignment that gave them their value).
    std::vector<ExplanationNode> operands(const RecordedAssignment& a, int level)
    {
        std::vector<ExplanationNode> out;
        // The assigned name is pre-seeded so that an assignment reading its own target, such as V5
        // = V5 + 1, does not list itself.
        std::set<std::string> seen{a.name};
        for (const RecordedRead& r : a.reads) {
            if (!seen.insert(r.name).second)
                continue;
            if (r.declared) {
                out.push_back(declared(r, level));
                continue;
            }
            const ScriptIdentifier id = classifyScriptIdentifier(r.name);
            // Names without a valid number, and numbers outside the variable or sum ranges, are
            // dropped silently.
            if (!id.validNumber)
                continue;
            if (id.kind == IdentifierKind::Variable && id.number >= 1 && id.number <= CalculationData::kVariables)
                out.push_back(variable(static_cast<int>(id.number), level));
            else if (id.kind == IdentifierKind::Sum && id.number >= 1 && id.number <= CalculationData::kSums)
                out.push_back(sum(static_cast<int>(id.number), level));
        }
        return out;
    }

    ExplanationNode declared(const RecordedRead& r, int level)
    {
        double value = 0.0;
        try {
            // A value that does not convert leaves the numeric field at 0; the text still shows
            // the script's value.
            value = r.value.toDouble();
        } catch (const std::exception&) {
        }
        ExplanationNode n = node(ExplanationKind::Declared, r.name, value, scriptValueText(r.value),
                                 "variable du programme");
        // With no source assignment recorded, the read value is the declaration's initial value,
        // and there is nothing below it.
        if (!r.source) {
            n.text += " (valeur initiale)";
            return n;
        }
        n.details.push_back({"ligne", std::to_string(r.source->line) + " : " + programLineOf(*r.source)});
        if (!mayExpand(level)) {
            // The node is marked cut only when its source read something that would have been
            // shown.
            n.cut = !r.source->reads.empty();
            return n;
        }
        n.children = operands(*r.source, level + 1);
        return n;
    }

    // Declared variables live in one program; the line is looked up in the program being
    // explained (set while a variable's or R's operands are built).
    std::string programLineOf(const RecordedAssignment& a) const
    {
        // With no program set, the links script is used; this is the case while R's operands are
        // built.
        return programLine(currentProgram_ ? *currentProgram_ : engine_.linksScript(), a.line);
    }

    ExplanationNode sum(int k, int level)
    {
        const double value = data_.sums[k].Valeur;
        const DictionaryEntry* entry = dictionary_.sum(k);
        ExplanationNode n = node(ExplanationKind::Sum, "S" + std::to_string(k), value, number(value),
                                 entry ? entry->caption : "somme intermédiaire");
        n.variable = k;
        if (entry && !entry->unit.empty())
            n.details.push_back({"unité", entry->unit});
        const std::string& expression = data_.sums[k].Expression;
        if (expression.empty()) {
            n.text += " (sans expression : garde sa valeur)";
            return n;
        }
        n.details.push_back({"expression", expression});
        auto it = sums_.find(k);
        // A sum whose assignment was never recorded keeps its expression detail but gets no
        // children and is not marked cut.
        if (it == sums_.end())
            return n;
        if (!mayExpand(level)) {
            n.cut = true;
            return n;
        }
        // currentProgram_ is saved and restored around the recursion so that nested sums and
        // variables switch programs correctly and the caller's program comes back afterwards.
        const std::string* saved = currentProgram_;
        currentProgram_ = &engine_.sumsScript();
        n.children = operands(*it->second, level + 1);
        currentProgram_ = saved;
        return n;
    }

    ExplanationNode variable(int v, int level)
    {
        const TVariable& var = data_.variables[v];
        const DictionaryEntry* entry = dictionary_.variable(v);
        ExplanationNode n = node(ExplanationKind::Variable, "V" + std::to_string(v), var.Valeur, number(var.Valeur),
                                 entry ? entry->caption : std::string());
        n.variable = v;
        n.state = var.Etat;
        if (entry && !entry->unit.empty())
            n.details.push_back({"unité", entry->unit});
        if (v == 11)
            n.details.push_back({"affiché", formatFixed(shownValue(v, var.Valeur), 2) + " (centièmes)"});
        n.details.push_back({"état", stateText(var.Etat)});
        describeInput(n, v);
        if (var.Groupe != 0)
            n.details.push_back({"verrouillage", "bloc " + std::to_string(var.Groupe) +
                                                     (data_.lockStates[var.Groupe] ? " verrouillé" : " non verrouillé")});
        // The cycle check runs before originOf, so a variable already on the stack is not analysed
        // again; it ends the branch instead.
        if (std::find(stack_.begin(), stack_.end(), v) != stack_.end()) {
            n.origin = Origin::Cycle;
            n.details.push_back({"cycle", "V" + std::to_string(v) + " dépend d'elle-même : explication coupée ici"});
            return n;
        }
        const VariableOrigin& o = originOf(v);
        n.origin = o.origin;
        switch (o.origin) {
        case Origin::General:
        case Origin::Descending: {
            // For these origins a reproducing assignment was found, so o.assignment is non-null
            // here.
            const RecordedAssignment& a = *o.assignment;
            n.details.push_back({"passe", o.origin == Origin::General
                                              ? std::string("calcul général (P = 0)")
                                              : "calcul descendant (P = " + std::to_string(o.trigger) + ")"});
            n.details.push_back({"ligne", std::to_string(a.line) + " du programme principal : " +
                                              programLine(engine_.mainProgram(), a.line)});
            addConditions(n, a);
            if (!mayExpand(level)) {
                n.cut = true;
                return n;
            }
            // v is pushed while its operands are built, so any operand that leads back to v is
            // reported as a cycle.
            stack_.push_back(v);
            const std::string* saved = currentProgram_;
            currentProgram_ = &engine_.mainProgram();
            n.children = operands(a, level + 1);
            currentProgram_ = saved;
            stack_.pop_back();
            return n;
        }
        case Origin::Ascending: {
            std::string sources;
            int zero = 0;
            int count = 0;
            // Example: V20 = V3 + V4 + V5 with V4 = 0 adds the detail "1 sur 3" and explains only
            // V3 and V5.
            for (std::size_t s = 0; s < o.row->sources.size() && s < 256 && o.row->sources[s] != 0; ++s) {
                ++count;
                sources += (sources.empty() ? "" : " + ") + ("V" + std::to_string(o.row->sources[s]));
                if (o.row->sources[s] >= 1 && o.row->sources[s] <= CalculationData::kVariables &&
                    data_.variables[o.row->sources[s]].Valeur == 0)
                    ++zero;
            }
            n.details.push_back({"ligne ascendante", "V" + std::to_string(v) + " = " + sources});
            if (zero && zero != count)
                n.details.push_back({"sources à zéro", std::to_string(zero) + " sur " + std::to_string(count) +
                                                           " (non détaillées)"});
            if (!mayExpand(level)) {
                n.cut = true;
                return n;
            }
            // The sources that count; all of them when none does (a zero total of untouched
            // inputs), so that the chain still ends at the inputs.
            const bool all = zero == count;
            stack_.push_back(v);
            std::set<int> seen;
            for (std::size_t s = 0; s < o.row->sources.size() && s < 256 && o.row->sources[s] != 0; ++s) {
                const int source = o.row->sources[s];
                if (source >= 1 && source <= CalculationData::kVariables &&
                    (all || data_.variables[source].Valeur != 0) && seen.insert(source).second)
                    n.children.push_back(variable(source, level + 1));
            }
            stack_.pop_back();
            return n;
        }
        // Road contributions become leaf nodes with no deeper explanation, so v is not pushed on
        // the stack.
        case Origin::Road: {
            if (!mayExpand(level)) {
                n.cut = true;
                return n;
            }
            const std::vector<RoadElementRow>& rows = engine_.roadElements();
            // road_ is filled because an origin of Road is found only after
            // computeRoadContributions() ran.
            for (const RoadContribution& c : road_[v]) {
                const RoadElementRow& row = rows[c.row];
                ExplanationNode e = node(ExplanationKind::RoadElement, row.PROFIL + " " + row.TYPE, c.delta,
                                         (c.delta > 0 ? "+" : "") + number(c.delta),
                                         row.FAMI + ", largeur " + number(row.LARG) + ", longueur " + number(row.LONG));
                e.origin = Origin::Road;
                e.details.push_back({"ligne", std::to_string(c.assignment->line) + " du programme principal (P = 1) : " +
                                                  programLine(engine_.mainProgram(), c.assignment->line)});
                e.details.push_back({"élément", "n° " + std::to_string(row.ID)});
                n.children.push_back(std::move(e));
            }
            return n;
        }
        default:
            return n;
        }
    }

    // The input that edits v (ev_ or cv_, and lv_ when a linked field shows it) with its tab.
    void describeInput(ExplanationNode& n, int v) const
    {
        const BoundInputs& inputs = engine_.boundInputs();
        // Composant is a 1-based index into the bound inputs; 0 or an out-of-range value falls
        // through to the link search.
        const int component = data_.variables[v].Composant;
        const BoundInput* input = nullptr;
        if (component >= 1 && component <= static_cast<int>(inputs.inputs.size()))
            input = &inputs.inputs[static_cast<std::size_t>(component - 1)];
        // The links are searched only while no input has been found. find returns a 1-based
        // position, and 0 means not found.
        for (int l = 1; l <= CalculationData::kLinks && !input; ++l)
            if (data_.links[l].ev == v && data_.links[l].lv != 0)
                if (const int at = inputs.find("lv_" + std::to_string(data_.links[l].lv)))
                    input = &inputs.inputs[static_cast<std::size_t>(at - 1)];
        if (!input)
            return;
        n.input = input->name;
        n.tab = input->tab;
        n.tabTitle = input->tabTitle;
        std::string where = input->tabTitle;
        // The location is written as tab › page › section, leaving out the empty parts.
        for (const std::string* part : {&input->page, &input->section})
            if (!part->empty())
                where += " › " + *part;
        n.details.push_back({"champ", input->name + " — " + where + (input->caption.empty() ? "" : " — " + input->caption)});
    }

    const Engine& engine_;
    const CalculationData& data_;
    const PriceBase& base_;
    // Shared with the Explainer and reused by later sessions; its scratch values are reset before
    // every replay.
    Replay& replay_;
    const ModelDictionary& dictionary_;
    ExplainOptions options_;
    std::string separator_;

    std::map<int, AssignmentPointer> sums_;    // sum k: its assignment R<k> in the sums script
    std::map<int, AssignmentPointer> results_; // article position i: R<i> in the links script
    // Cache for originOf(), valid only for one session's snapshot of the project.
    std::map<int, VariableOrigin> origins_;
    // Per variable, its road contributions in row order; filled by computeRoadContributions().
    std::map<int, std::vector<RoadContribution>> road_;
    bool roadDone_ = false;
    std::vector<int> stack_; // variables being explained, outermost first
    // The program whose line numbers declared-variable sources refer to; null means the links
    // script.
    const std::string* currentProgram_ = nullptr;
    // Counts every node built in this session, for kNodeLimit.
    int nodes_ = 0;
};

// The model dictionary is read once, and the Replay is created empty, so the first explanation
// compiles all three programs.
Explainer::Explainer(const std::string& appDir)
    : dictionary_(readModelDictionary(appDir)), replay_(std::make_unique<Replay>())
{
}

Explainer::~Explainer() = default;

Explanation Explainer::explain(const Engine& engine, std::string_view articleId, const ExplainOptions& options)
{
    // A new Session per call: origins, road contributions and node counts start empty each time,
    // while the Replay's compiled programs carry over.
    Session session(*this, engine, options);
    return session.run(articleId);
}

} // namespace kelvo

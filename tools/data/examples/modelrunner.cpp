/*
 * Rebuilds the shipped calculation model's three scripts as text and runs them against a
 * CalculationData. The main program gets its procedures inlined, the sums become one assignment
 * each, and the article formulas become one assignment or block each. The constructor reads the
 * indices before the price base, then initialises and defaults the variables, builds the three
 * hosts and compiles the scripts; a failed compile is recorded in errors and leaves that program
 * null. Typing a value stores it and runs the main program and the ascending rows as the
 * variable's flags ask, and recalculate then runs sums before links so every article gets its R.
 * While a road element is applied, its fields sit in road_, and the main host reads them through
 * roadField.
 */
#include "modelrunner.h"

#include "base/encoding.h"
#include "base/safefile.h"
#include "calc/boundinputs.h"
#include "calc/linksscripthost.h"
#include "calc/mainprogramhost.h"
#include "calc/sumsscripthost.h"
#include "pricebase/calculationmodelfile.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace kelvo {

namespace {

std::string lower(std::string s)
{
    // The cast to unsigned char keeps std::tolower defined for bytes above 127, and each byte maps
    // to one byte, so the lowered copy has the same length and offsets as the input.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Every occurrence of `what` (letter case ignored) replaced by `text`.
std::string replaceAll(const std::string& in, const std::string& what, const std::string& text)
{
    const std::string needle = lower(what);
    const std::string low = lower(in);
    std::string out;
    size_t from = 0;
    // Matches are found in the lowered copy but the slices come from `in`, so text outside the
    // matches keeps its case; the search resumes after each match, so inserted text is never
    // rescanned. Example: in "A;b;a;" with what "a;" and text "X", the result is "Xb;X".
    for (size_t at = low.find(needle); at != std::string::npos; at = low.find(needle, from)) {
        out += in.substr(from, at - from) + text;
        from = at + needle.size();
    }
    return out + in.substr(from);
}

} // namespace

std::vector<CatalogueRow> readCatalogue(const std::string& path)
{
    // The file is decoded from Windows-1252 to UTF-8 before parsing, the first line is skipped as
    // a header and a trailing CR is cut from each line.
    std::istringstream in(cp1252ToUtf8(readFileBytes(path)));
    std::vector<CatalogueRow> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');)
            f.push_back(x);
        // A short line is padded with empty fields and any field past the fifth is dropped, so the
        // five-field row below can always be built.
        f.resize(5);
        rows.push_back({f[0], f[1], f[2], f[3], f[4]});
    }
    return rows;
}

std::string expandedMainProgram(const CalculationData& data)
{
    std::vector<std::pair<std::string, std::string>> procs;
    // Procedures are read in slot order, and the list stops at the first slot with an empty name.
    for (int i = 1; i <= CalculationData::kProcedures && !data.procedures[i].Nom.empty(); ++i)
        procs.emplace_back(data.procedures[i].Nom, data.procedures[i].Texte);
    // This is a single pass: each procedure's calls are replaced by the other texts as they stand
    // at that moment, so a call to a procedure already expanded brings in its expansion. A call
    // matches only as the name directly followed by ";", in any letter case.
    for (auto& [name, text] : procs)
        for (auto& [other, otherText] : procs)
            text = replaceAll(text, other + ";", otherText);
    std::string main = data.mainProgram;
    for (auto& [name, text] : procs)
        main = replaceAll(main, name + ";", text);
    return main;
}

std::string sumsScriptText(const CalculationData& data)
{
    std::string s = "begin" + std::string(37, ' ') + "\n";
    // One line per non-empty expression: an expression V4+V5 in sum slot 3 becomes R3:=V4+V5; and
    // empty slots are skipped.
    for (int i = 1; i <= CalculationData::kSums; ++i)
        if (!data.sums[i].Expression.empty())
            s += "R" + std::to_string(i) + ":=" + data.sums[i].Expression + ";\n";
    return s + "end;" + std::string(39, ' ');
}

std::string linksScriptText(const PriceBase& base)
{
    // T1 to T10 are declared once for the whole script, so every formula block shares them.
    std::string s = "var T1,T2,T3,T4,T5,T6,T7,T8,T9,T10:double;\nbegin" + std::string(37, ' ') + "\n";
    for (int i = 1; i <= PriceBase::kArticles; ++i) {
        const std::string& f = base.articles[i].FORMULE;
        if (f.empty())
            continue;
        const std::string r = "R" + std::to_string(i) + ":=";
        const size_t b = f.find("begin");
        // A formula without begin becomes a single assignment to R<i>.
        if (b == std::string::npos) {
            s += r + f + ";\n";
            continue;
        }
        // Anything before begin is dropped and the last four characters are cut. For article 7
        // with "begin result:=2; end;" this leaves " result:=2; ", which becomes " R7:=2; ".
        std::string block = f.substr(b + 5);
        block.resize(block.size() >= 4 ? block.size() - 4 : 0);
        s += replaceAll(block, "result:=", r) + "\n";
    }
    return s + "end;" + std::string(39, ' ');
}

ModelRunner::ModelRunner(const std::string& dataDir, const std::string& basePath, const std::string& projectKind)
    : data(std::make_unique<CalculationData>()), kind(projectKind)
{
    indices = readIndices(dataDir + "/indices.xml", IndexTables{});
    model = readCalculationModel(dataDir + "/initV2.xml");
    base = readPriceBase(basePath, indices, port);
    // The defaults are applied only after initialise has built the variables from the model and
    // the bound inputs.
    data->initialise(*model, readBoundInputs(dataDir + "/saisies.xml"));
    data->applyDefaults();
    // The main host gets this object as its current road element, so its reads of road fields go
    // to roadField.
    mainHost_ = std::make_unique<MainProgramHost>(*data, kind, this);
    sumsHost_ = std::make_unique<SumsScriptHost>(*data);
    linksHost_ = std::make_unique<LinksScriptHost>(*data, *base.base);
    // The hosts must exist before compiling, because each script is compiled against its host. A
    // failed compile leaves that program null, and runMain and recalculate then skip it.
    main_ = compile(expandedMainProgram(*data), *mainHost_, "programme principal");
    sums_ = compile(sumsScriptText(*data), *sumsHost_, "sommes");
    links_ = compile(linksScriptText(*base.base), *linksHost_, "liens");
}

// Defined here, where the host classes forward-declared in the header are complete, because the
// unique_ptr members must be able to destroy them.
ModelRunner::~ModelRunner() = default;

std::unique_ptr<script::Program> ModelRunner::compile(const std::string& text, script::Host& host, const char* what)
{
    script::CompileResult c = script::compile(text, host);
    if (!c.ok()) {
        errors.push_back(std::string(what) + ": " + c.error.text());
        return nullptr;
    }
    return std::move(c.program);
}

void ModelRunner::runMain(int trigger)
{
    if (!main_)
        return;
    data->trigger = trigger;
    // Cleared so that the list holds only the variables changed by this run.
    data->changedList.clear();
    script::RunResult r = main_->run();
    if (!r.ok())
        errors.push_back("programme principal (P=" + std::to_string(trigger) + "): " + r.error.text());
    // The list is read even when the run failed. Each comma-separated number marks its variable
    // with Etat 1 and empty pieces are skipped, so "12,15," marks 12 and 15.
    std::istringstream list(data->changedList);
    for (std::string piece; std::getline(list, piece, ',');)
        if (!piece.empty())
            data->variables[std::stoi(piece)].Etat = 1;
}

void ModelRunner::ascending()
{
    // Rows run in order until the first row whose target is 0, so a later row sees totals written
    // by earlier rows in the same pass.
    for (int i = 1; i <= CalculationData::kAscendingRows && data->ascendingRows[i].target != 0; ++i) {
        std::int32_t total = 0;
        for (int s : data->ascendingRows[i].sources)
            total += value(s);
        value(data->ascendingRows[i].target) = total;
    }
}

void ModelRunner::type(int n, std::int32_t v)
{
    data->markTyped(n);
    value(n) = v;
    // The passes follow the variable's flags in a fixed order: descending with the typed number as
    // trigger, then ascending, then general with trigger 0.
    if (data->variables[n].DeclDesc)
        runMain(n);
    if (data->variables[n].DeclAsc)
        ascending();
    if (data->variables[n].DeclGen)
        runMain(0);
}

void ModelRunner::typeLinked(int lv, std::int32_t v)
{
    const int n = data->linkedVariable(lv);
    // A field with no linked variable is ignored: nothing is marked, stored or run.
    if (n == 0)
        return;
    data->markTyped(n);
    value(n) = v;
    runMain(n);
    ascending();
    runMain(0);
}

void ModelRunner::tick(int n, bool ticked)
{
    // A tick only records the state, locks the variable's group and stores 1 or 0; no pass runs.
    data->variables[n].Etat = 2;
    data->lockStates[data->variables[n].Groupe] = 1;
    value(n) = ticked ? 1 : 0;
}

void ModelRunner::roadElement(const std::map<RoadField, std::string>& fields, int mode)
{
    // The fields can be seen through roadField only while the main program and the ascending pass
    // run; clearing them makes later runs see empty strings.
    road_ = fields;
    runMain(mode);
    ascending();
    road_.clear();
}

std::string ModelRunner::roadField(RoadField field) const
{
    auto it = road_.find(field);
    return it == road_.end() ? std::string() : it->second;
}

void ModelRunner::recalculate()
{
    // Sums run before links, and a failure in one does not stop the other.
    for (auto [program, what] : {std::pair{sums_.get(), "sommes"}, std::pair{links_.get(), "liens"}}) {
        if (!program)
            continue;
        script::RunResult r = program->run();
        if (!r.ok())
            errors.push_back(std::string(what) + ": " + r.error.text());
    }
}

double ModelRunner::result(const std::string& id) const
{
    // A linear search where the first article with a matching ID wins; -1 is returned when none
    // matches.
    for (int i = 1; i <= base.base->articleCount(); ++i)
        if (base.base->articles[i].ID == id)
            return base.base->articles[i].R;
    return -1;
}

} // namespace kelvo

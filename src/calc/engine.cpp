// The engine's records, start-up loading, program generation and script-failure reports.
// The input sequences and passes are in enginepasses.cpp, the DPGF and totals in enginedpgf.cpp.

#include "engine.h"

#include "calculationdata.h"
#include "linksscripthost.h"
#include "mainprogramhost.h"
#include "scriptgeneration.h"
#include "sumsscripthost.h"

#include "base/error.h"
#include "base/numbers.h"
#include "base/safefile.h"
#include "base/userport.h"
#include "pricebase/calculationmodelfile.h"
#include "pricebase/pricebase.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace kelvo {

namespace {

// An empty folder stays empty rather than becoming "/", so paths built from it stay relative;
// "/opt/app" becomes "/opt/app/".
std::string withTrailingSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// How each failing program is named in its message, and its debug file.
struct PassNames {
    const char* inMessage;
    const char* debugFile;
};

// A value outside the four passes gives empty strings for both names.
PassNames names(ScriptPass pass)
{
    switch (pass) {
    case ScriptPass::Descending:
        return {"dans le calcul descendant", "descendant.pas"};
    case ScriptPass::General:
        return {"dans le calcul general", "general.pas"};
    case ScriptPass::Sums:
        return {"dans le calcul des sommes", "sommes.pas"};
    case ScriptPass::Links:
        return {"dans le calcul des liens", "liens.pas"};
    }
    return {"", ""};
}

// Only kelvo::Error is caught and turned into false, so the caller can try another folder. Other
// exceptions pass through.
bool tryWrite(const std::string& path, const std::string& text)
{
    try {
        writeFileAtomically(path, text);
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

// A generated program: its text, and either the compiled program or why it did not compile.
// Neither when nothing was generated (the pass then does nothing).
struct Engine::CompiledProgram {
    // Kept even when compilation fails, so a failure report can still write it to the debug file.
    std::string text;
    std::unique_ptr<script::Program> program;
    std::optional<script::ScriptError> compileError;
};

// The current road element as the main program reads it: the row given to generalPassOn(), or
// the current row of the road-element table.
class Engine::RoadCursor final : public CurrentRoadElement {
public:
    // Holds only a reference to the engine and asks for the row at each call, so it follows later
    // changes of the override or of the current row.
    explicit RoadCursor(const Engine& engine) : engine_(engine) {}

    std::string roadField(RoadField field) const override
    {
        const RoadElementRow* row = engine_.currentRoadRow();
        return row ? roadFieldText(*row, field) : std::string();
    }

private:
    const Engine& engine_;
};

Engine::Engine(UserPort& port, EngineSettings settings)
    : port_(port),
      settings_(std::move(settings)),
      data_(std::make_unique<CalculationData>()),
      base_(std::make_unique<PriceBase>()),
      roadCursor_(std::make_unique<RoadCursor>(*this)),
      main_(std::make_unique<CompiledProgram>()),
      sums_(std::make_unique<CompiledProgram>()),
      links_(std::make_unique<CompiledProgram>())
{
    // The folder is normalised before the start-up paths are derived from it.
    settings_.appDir = withTrailingSeparator(settings_.appDir);
    global_.RepAppli = settings_.appDir;
    global_.FichierInit = settings_.appDir + "initV2.xml";
    global_.FichierIndices = settings_.appDir + "indices.xml";
    base_->setArticleCount(0);
    base_->resetChapterNumbers();
    // The hosts below are built on *data_ and *base_. usePriceBase assigns into *base_, so the
    // same object stays in place.
    data_->clearTables();
    mainHost_ = std::make_unique<MainProgramHost>(*data_, global_.TypeProjet, roadCursor_.get());
    sumsHost_ = std::make_unique<SumsScriptHost>(*data_);
    linksHost_ = std::make_unique<LinksScriptHost>(*data_, *base_);
    for (int l = 1; l <= PriceBase::kLots; ++l)
        dpgf_.lots[static_cast<std::size_t>(l - 1)].number = l;
    dpgf_.totalText = formatMoney(0.0, settings_.groupSeparator);
}

Engine::~Engine() = default;

void Engine::setObserver(EngineObserver* observer)
{
    // A null observer falls back to the quiet one, so observer_ is never null after this call.
    observer_ = observer ? observer : &quietObserver_;
}

bool Engine::loadApplicationData()
{
    bool complete = true;
    // Each read runs on its own. A failure is reported and marks the load incomplete, but it does
    // not stop the remaining reads or the initialisation, which then uses whatever the failed
    // member already held.
    auto attempt = [&](auto&& read) {
        try {
            read();
        } catch (const Error& e) {
            port_.error(e.what());
            complete = false;
        }
    };
    attempt([&] { catalogue_ = readElementCatalogue(global_.RepAppli + "Voirie.lst"); });
    attempt([&] { indices_ = readIndices(global_.FichierIndices, IndexTables{}); });
    attempt([&] { inputs_ = readBoundInputs(global_.RepAppli + "saisies.xml"); });
    initialiseCalculationData();
    // True only when all three reads succeeded and the sums script was compiled from a complete
    // model.
    return complete && global_.SommesPretes;
}

void Engine::initialiseCalculationData()
{
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<CalculationModel> model;
    try {
        model = readCalculationModel(global_.FichierInit);
        if (!model->complete)
            port_.error(model->error);
    } catch (const Error& e) {
        port_.error(e.what());
        // An unreadable model becomes an empty, incomplete one. The tables are still initialised
        // and a main program is still compiled, but no sums script is.
        model = std::make_unique<CalculationModel>();
        model->complete = false;
    }
    useCalculationModel(*model);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // A load that took 120 milliseconds shows "Init Val:120ms".
    setPanel(kPanelInitOrOpen, "Init Val:" + std::to_string(elapsed.count()) + "ms");
}

void Engine::useCalculationModel(const CalculationModel& model)
{
    data_->initialise(model, inputs_);
    std::string mainText;
    bool runaway = false;
    try {
        // Procedures are expanded into the tables before the main program text is generated from
        // them.
        expandProcedures(*data_);
        mainText = mainProgramText(*data_);
    } catch (const Error& e) {
        // Runaway procedures: the model is not loaded (no sums, no main program), and the
        // user is told which procedure.
        port_.error(e.what());
        runaway = true;
    }
    // An incomplete model keeps the main program but drops the sums, while a runaway procedure
    // drops both. An emptied CompiledProgram makes its pass do nothing.
    if (model.complete && !runaway) {
        compile(*sums_, sumsScriptText(*data_), *sumsHost_);
        global_.SommesPretes = true;
    } else {
        *sums_ = CompiledProgram{};
        global_.SommesPretes = false;
    }
    if (runaway)
        *main_ = CompiledProgram{};
    else
        compile(*main_, std::move(mainText), *mainHost_);
    mainProgramCopy_.clear();
}

void Engine::applyDefaults()
{
    data_->applyDefaults();
}

void Engine::loadPriceBase(const std::string& path)
{
    PriceBaseReading reading = readPriceBase(path, indices_, port_);
    usePriceBase(*reading.base, reading.header);
}

void Engine::usePriceBase(const PriceBase& base, const PriceBaseHeader& header)
{
    // The same object stays: the compiled links script holds its articles.
    *base_ = base;
    // A newly used base always starts on lot 1.
    base_->lots.currentLot = 1;
    global_.DateTP01 = header.DateTP01;
    global_.DateTP09 = header.DateTP09;
    global_.VersionBase = header.VersionBase;
    // Reference values are looked up before actualisation is applied. The links script is
    // regenerated because its text is built from the new base's articles.
    lookUpReferenceValues(global_, indices_);
    if (actualisation_)
        applyActualisation(global_, indices_, true);
    regenerateLinksScript();
}

void Engine::regenerateLinksScript()
{
    compile(*links_, linksScriptText(*base_), *linksHost_);
}

void Engine::markPriceBaseModified()
{
    global_.BaseModifiee = true;
    observer().saveEnabled();
}

void Engine::setIndices(const IndexTables& indices)
{
    indices_ = indices;
    // Same order as in usePriceBase, followed by a refresh of the totals for the new indices.
    lookUpReferenceValues(global_, indices_);
    if (actualisation_)
        applyActualisation(global_, indices_, true);
    refreshTotals();
}

const std::string& Engine::linksScript() const
{
    return links_->text;
}

const std::string& Engine::sumsScript() const
{
    return sums_->text;
}

const std::string& Engine::mainProgram() const
{
    return main_->text;
}

void Engine::compile(CompiledProgram& program, std::string text, script::Host& host)
{
    // An error in one formula or sum must not leave all the others uncomputed: what comes
    // before it runs, and the run then fails there and is reported like any run failure.
    script::CompileResult compiled = script::compile(text, host, {.deferStatementErrors = true});
    // The text is stored whether or not it compiled. The previous compile error is cleared, so
    // only this compilation's error remains.
    program.text = std::move(text);
    program.program = std::move(compiled.program);
    program.compileError.reset();
    if (!program.program)
        program.compileError = compiled.error;
}

// There are three cases. A compiled program runs and reports a run failure. A program that did not
// compile reports its compile error at each run. Nothing generated counts as success.
bool Engine::run(CompiledProgram& program, ScriptPass pass)
{
    if (program.program) {
        const script::RunResult result = program.program->run();
        if (result.ok())
            return true;
        reportFailure(pass, program.text, result.error);
        return false;
    }
    if (program.compileError) {
        reportFailure(pass, program.text, *program.compileError);
        return false;
    }
    return true;
}

std::string Engine::temporaryFolder() const
{
    // The configured folder comes first, then the system temporary folder, and "/tmp" when the
    // system cannot give one.
    if (!settings_.temporaryFolder.empty())
        return withTrailingSeparator(settings_.temporaryFolder);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return withTrailingSeparator(error ? std::string("/tmp") : folder.string());
}

std::string Engine::debugFolder() const
{
    // With a project path set, RepProjet is used, or else the folder holding CheminProjet. An
    // empty result falls through to the temporary folder.
    if (!global_.CheminProjet.empty()) {
        const std::string folder = global_.RepProjet.empty()
                                       ? std::filesystem::path(global_.CheminProjet).parent_path().string()
                                       : global_.RepProjet;
        if (!folder.empty())
            return withTrailingSeparator(folder);
    }
    return temporaryFolder();
}

void Engine::reportFailure(ScriptPass pass, const std::string& text, const script::ScriptError& error)
{
    // The debug file goes to the project's folder (or the temporary folder); when that folder
    // cannot take it, to the temporary folder. The message names where it is.
    const PassNames passNames = names(pass);
    std::string file = debugFolder() + passNames.debugFile;
    if (!tryWrite(file, text)) {
        const std::string fallback = temporaryFolder() + passNames.debugFile;
        // The fallback is tried only when it is a different path. When both writes fail, the
        // message still names the first path.
        if (fallback != file && tryWrite(fallback, text))
            file = fallback;
    }
    ScriptFailure failure;
    failure.pass = pass;
    failure.passName = passNames.inMessage;
    failure.file = file;
    failure.error = error;
    failure.message = "Erreur " + failure.passName + " \r\nPour débugger : regarder le fichier \"" + file +
                      "\" qui vient d'être créer.\r\nMessage Complet : " + error.text();
    // The failure is shown as a warning and also kept in failures_, in order of occurrence.
    port_.warning(failure.message);
    failures_.push_back(std::move(failure));
}

void Engine::setPanel(StatusPanel panel, std::string text)
{
    // The panel's enum value is its index in panels_.
    panels_[static_cast<std::size_t>(panel)] = std::move(text);
}

void Engine::showAllValues()
{
    std::vector<int> numbers;
    // Only variables with a non-zero Composant are announced. The observer is then asked to
    // refresh the linked fields and the lock states as well.
    for (int n = 1; n <= CalculationData::kVariables; ++n)
        if (data_->variables[n].Composant != 0)
            numbers.push_back(n);
    observer().variablesShown(numbers);
    observer().linkedFieldsRefreshed();
    observer().lockStatesChanged();
}

void Engine::setOpenDuration(int milliseconds)
{
    setPanel(kPanelInitOrOpen, "Ouv:" + std::to_string(milliseconds) + "ms");
    observer().timingsChanged();
}

const RoadElementRow* Engine::currentRoadRow() const
{
    // An override row takes precedence over the table's current row. An out-of-range current index
    // gives nullptr, which RoadCursor turns into empty text.
    if (roadOverride_)
        return roadOverride_;
    if (currentRoadElement_ >= 0 && currentRoadElement_ < static_cast<int>(roadElements_.size()))
        return &roadElements_[static_cast<std::size_t>(currentRoadElement_)];
    return nullptr;
}

} // namespace kelvo

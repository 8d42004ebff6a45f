// The input sequences and the passes of the engine.

#include "engine.h"

#include "calculationdata.h"

#include "base/numbers.h"
#include "base/userport.h"
#include "pricebase/pricebase.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace kelvo {

namespace {

const char* const kResetQuestion = "Si vous continuez cela va réinitialiser le projet\r\nVoulez-vous continuer ?";
const char* const kSiteAreaMessage = "Le projet comporte trop de bâtiments par rapport à la surface du terrain";

using Clock = std::chrono::steady_clock;

int millisecondsSince(Clock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

bool isVariable(int n)
{
    return n >= 1 && n <= CalculationData::kVariables;
}

// The typed value as stored in variable n (hundredths for variable 11), rounded half to even;
// a value beyond the 32-bit range stores the nearest bound.
std::int32_t storedInteger(int n, std::optional<double> typed)
{
    // An emptied field and NaN both store 0. When storedValue gives no value the sign picks the
    // bound; e.g. 3e10 stores INT32_MAX.
    if (!typed || std::isnan(*typed))
        return 0;
    if (const std::optional<std::int32_t> value = storedValue(n, *typed))
        return *value;
    return *typed > 0 ? INT32_MAX : INT32_MIN;
}

} // namespace

bool Engine::confirmReset(int n)
{
    // With no typed descendant there is nothing to reset and no question is asked.
    if (!data_->variables[n].DescendantSaisi)
        return true;
    // Any answer other than Yes counts as Abort. After Yes the descendants are reset before the
    // caller stores the new value.
    if (port_.ask(Severity::Confirmation, kResetQuestion, Buttons::YesAbort) != Answer::Yes)
        return false;
    resetDescendantsOf(n);
    return true;
}

void Engine::resetDescendantsOf(int n)
{
    // The reset numbers and the lock icons are shown at once, before the caller's passes run.
    const std::vector<int> reset = data_->resetDescendants(n);
    observer().lockStatesChanged();
    observer().variablesShown(reset);
}

// The common end of the value sequences; the lock icons are redrawn because markTyped or a reset
// may have changed them.
void Engine::markModified()
{
    global_.ProjetModifie = true;
    observer().projectModified();
    observer().lockStatesChanged();
    observer().recalculationRequested();
}

InputOutcome Engine::inputChanged(int n, std::optional<double> typed)
{
    if (!isVariable(n))
        return InputOutcome::Aborted;
    if (!confirmReset(n)) {
        // On Abort, n and the linked fields show the stored values again, replacing what was
        // typed.
        observer().variablesShown({n});
        observer().linkedFieldsRefreshed();
        return InputOutcome::Aborted;
    }
    // Order matters: the site-area check sees the new value, and the descending pass runs before
    // the ascending and general passes, so each pass reads what the previous one wrote.
    data_->markTyped(n);
    TVariable& variable = data_->variables[n];
    variable.Valeur = storedInteger(n, typed);
    // The result is ignored; a failed check does not stop the sequence.
    siteAreaCheck();
    if (variable.DeclDesc)
        descendingPass(n);
    if (variable.DeclAsc)
        ascendingPass();
    if (variable.DeclGen)
        generalPass(0);
    observer().linkedFieldsRefreshed();
    observer().variablesShown({n});
    markModified();
    return InputOutcome::Done;
}

bool Engine::treeCellChanged(int n, std::optional<double> typed)
{
    if (!isVariable(n))
        return false;
    TVariable& variable = data_->variables[n];
    // There is no markTyped call here: the state is set directly, and only the direct parent gets
    // DescendantSaisi, so the lock icons are not told.
    variable.Etat = 2;
    variable.Valeur = storedInteger(0, typed);
    // A Parent of 0, or one outside 1..kVariables, marks nothing.
    if (variable.Parent != 0 && isVariable(variable.Parent))
        data_->variables[variable.Parent].DescendantSaisi = 1;
    if (variable.DeclAsc)
        ascendingPass();
    if (variable.DeclGen)
        generalPass(0);
    observer().linkedFieldsRefreshed();
    observer().variablesShown({n});
    global_.ProjetModifie = true;
    observer().projectModified();
    observer().recalculationRequested();
    return true;
}

InputOutcome Engine::linkedFieldChanged(int lv, std::optional<double> typed)
{
    // The value is converted before the link is looked up because lv shows it even when it has no
    // link entry.
    const std::int32_t value = storedInteger(0, typed);
    const int ev = data_->linkedVariable(lv);
    // A result outside 1..kVariables means no link entry; then no pass runs and no question is
    // asked.
    if (isVariable(ev)) {
        if (!confirmReset(ev)) {
            observer().linkedFieldsRefreshed();
            return InputOutcome::Aborted;
        }
        data_->markTyped(ev);
        data_->variables[ev].Valeur = value;
        // All three passes run whatever the flags are, and here the site-area check comes after
        // them.
        descendingPass(ev);
        ascendingPass();
        generalPass(0);
        observer().linkedFieldsRefreshed();
        siteAreaCheck();
    }
    observer().linkedFieldShown(lv, value);
    markModified();
    return InputOutcome::Done;
}

void Engine::checkBoxClicked(int n, bool ticked)
{
    if (!isVariable(n))
        return;
    TVariable& variable = data_->variables[n];
    variable.Etat = 2;
    // The whole group is locked through its lockStates entry. No pass runs; the timer's
    // fullRecalculation picks the value up.
    data_->lockStates[variable.Groupe] = 1;
    variable.Valeur = ticked ? 1 : 0;
    observer().lockStatesChanged();
    observer().recalculationRequested();
    global_.ProjetModifie = true;
    observer().projectModified();
}

void Engine::fullRecalculation()
{
    if (global_.ModePrintVar)
        return;
    linksPass();
    refreshDpgf();
}

bool Engine::siteAreaCheck()
{
    const CalculationData& data = *data_;
    // The sum is computed in 64 bits so large counts cannot overflow; e.g. V6 = 10 and V5 = 20
    // need 1100, so a V50 of 1000 shows the message.
    const long long needed = 50LL * data.variables[6].Valeur + 30LL * data.variables[5].Valeur;
    if (needed <= data.variables[50].Valeur)
        return true;
    port_.error(kSiteAreaMessage);
    observer().siteAreaExceeded();
    return false;
}

// M, split at ",": each number names a variable computed by the run (state 1). Pieces that are
// empty, not numbers or outside 1..5000 are skipped. Returns the numbers with a numeric input,
// for their inputs to show them.
std::vector<int> Engine::applyChangedList(bool ascendingForRoads)
{
    std::vector<int> shown;
    // The ascending pass below does not touch M, but take a copy: M is the script's.
    const std::string list = data_->changedList;
    std::size_t from = 0;
    // The `<=` reads the piece after the last comma; e.g. "12,,x,7" yields 12 and 7, and an empty
    // list yields one empty piece, which is skipped.
    while (from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos)
            comma = list.size();
        const std::string_view piece = std::string_view(list).substr(from, comma - from);
        from = comma + 1;
        const std::optional<long long> number = piece.empty() ? std::nullopt : parseInteger(piece);
        if (!number || !isVariable(static_cast<int>(*number)))
            continue;
        const int b = static_cast<int>(*number);
        TVariable& variable = data_->variables[b];
        variable.Etat = 1;
        // For each such variable the whole ascending pass runs again, before the next piece is
        // read.
        if (ascendingForRoads && variable.DeclAsc)
            ascendingPass();
        const int component = variable.Composant;
        // Composant is a 1-based index into the bound inputs; only variables whose input is
        // Numeric are returned.
        if (component >= 1 && component <= static_cast<int>(inputs_.inputs.size()) &&
            inputs_.inputs[static_cast<std::size_t>(component - 1)].kind == InputKind::Numeric)
            shown.push_back(b);
    }
    return shown;
}

void Engine::descendingPass(int trigger)
{
    const Clock::time_point start = Clock::now();
    // M is cleared so that applyChangedList sees only this run's names.
    data_->changedList.clear();
    data_->trigger = trigger;
    // The result is ignored: after a failed run the changed list is still applied.
    run(*main_, ScriptPass::Descending);
    observer().variablesShown(applyChangedList(false));
    setPanel(kPanelDescending, "Desc:" + std::to_string(millisecondsSince(start)) + "ms");
    observer().timingsChanged();
}

void Engine::ascendingPass()
{
    const Clock::time_point start = Clock::now();
    std::vector<int> targets;
    for (int r = 1; r <= CalculationData::kAscendingRows; ++r) {
        const AscendingRow& row = data_->ascendingRows[r];
        // A target of 0 ends the table; a target out of range skips only its row.
        if (row.target == 0)
            break;
        if (!isVariable(row.target))
            continue;
        // Integer arithmetic of the model: wraps around like the 32-bit variables it sums.
        std::uint32_t sum = 0;
        // Sources stop at the first 0 or after 256 entries. The unsigned sum wraps, so INT32_MAX +
        // 1 stores INT32_MIN.
        for (std::size_t s = 0; s < row.sources.size() && s < 256 && row.sources[s] != 0; ++s)
            if (isVariable(row.sources[s]))
                sum += static_cast<std::uint32_t>(data_->variables[row.sources[s]].Valeur);
        data_->variables[row.target].Valeur = static_cast<std::int32_t>(sum);
        targets.push_back(row.target);
    }
    observer().variablesShown(targets);
    setPanel(kPanelAscending, "Ascendant:" + std::to_string(millisecondsSince(start)) + " ms");
    observer().timingsChanged();
}

void Engine::generalPass(int trigger)
{
    const Clock::time_point start = Clock::now();
    data_->changedList.clear();
    data_->trigger = trigger;
    writeMainProgramCopy();
    run(*main_, ScriptPass::General);
    // TypeProjet "V" turns on the ascending pass for the variables of M that have DeclAsc.
    observer().variablesShown(applyChangedList(global_.TypeProjet == "V"));
    setPanel(kPanelGeneral, "Général:" + std::to_string(millisecondsSince(start)) + "ms");
    observer().timingsChanged();
}

// "DESCGEN.pas", the main program as the general pass runs it, for reading only: written again
// whenever the program was generated anew or the file no longer holds it whole (a plain write,
// no sync to disk; the pass does not depend on it).
void Engine::writeMainProgramCopy()
{
    const std::string path = temporaryFolder() + "DESCGEN.pas";
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // The write is skipped when the same path was written last and the file still has the
    // program's size. A failed write clears mainProgramCopy_, so the next pass writes it again.
    if (path == mainProgramCopy_ && !error && size == mainProgram().size())
        return;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << mainProgram();
    mainProgramCopy_ = file ? path : std::string();
}

void Engine::generalPassOn(const RoadElementRow& row, int trigger)
{
    // Restore puts the previous override back even if generalPass throws, so nested calls each
    // restore their own row.
    struct Restore {
        const RoadElementRow*& current;
        const RoadElementRow* previous;
        ~Restore() { current = previous; }
    } restore{roadOverride_, roadOverride_};
    roadOverride_ = &row;
    generalPass(trigger);
}

void Engine::linksPass()
{
    // Without SommesPretes nothing runs, not even the totals step, and no timing changes.
    if (!global_.SommesPretes)
        return;
    const Clock::time_point start = Clock::now();
    global_.CalculEnCours = true;
    run(*sums_, ScriptPass::Sums);
    run(*links_, ScriptPass::Links);
    // The Scripts panel times both programs; the Calc Liens panel also includes the totals step.
    setPanel(kPanelScripts, "Scripts:" + std::to_string(millisecondsSince(start)) + "ms");
    totalsStep(*base_);
    setPanel(kPanelLinks, "Calc Liens:" + std::to_string(millisecondsSince(start)) + "ms");
    global_.CalculEnCours = false;
    observer().timingsChanged();
}

} // namespace kelvo

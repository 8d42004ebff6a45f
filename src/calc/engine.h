#pragma once
// The calculation engine: the one object that owns the process-wide records (the global record,
// the calculation tables, the price base, the index tables, the road-element table and the
// element catalogue, the three compiled programs, the DPGF tables) and runs the input sequences,
// the five passes and the totals on them. The GUI and the command-line tool own one each; every
// test creates its own. Nothing here touches a widget: questions and messages go through the
// UserPort, and what the window must show again is told to an EngineObserver.
//
// Start-up:
//   Engine engine(port, {appDir, groupSeparator, temporaryFolder});
//   engine.setObserver(&window);
//   engine.loadApplicationData();          // Voirie.lst, indices.xml, saisies.xml, initV2.xml
// A project on a price base (new project; the projects module does the same for an opened one
// after it has put the stored values and states into data()):
//   engine.initialiseCalculationData(); engine.applyDefaults();   // new project only
//   engine.loadPriceBase(path);            // throws kelvo::Error, tables untouched
//   engine.linksPass(); engine.refreshDpgf();
// Each typed value:
//   engine.inputChanged(n, value);         // may ask, runs the immediate passes
// and when the observer's recalculationRequested() timer fires (150 ms, single shot):
//   engine.fullRecalculation();            // links pass, then the DPGF refresh
//
// The sequences are not re-entrant: the observer must not call back into the engine from its
// notifications (the window suspends its inputs' change events while it shows values).

#include "dpgftables.h"
#include "engineobserver.h"
#include "elementcatalogue.h"
#include "roadelement.h"
#include "totals.h"

#include "base/tglobal.h"
#include "boundinputs.h"
#include "currentroadelement.h"
#include "pricebase/indices.h"
#include "pricebase/pricebasefile.h"
#include "script/script.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class CalculationData;
class PriceBase;
class UserPort;
class MainProgramHost;
class SumsScriptHost;
class LinksScriptHost;
struct CalculationModel;

enum class InputOutcome {
    Done,    // the value was stored and the sequence ran
    Aborted, // the reset question was answered Abort: nothing changed
};

// The four programs runs a failure is reported for.
enum class ScriptPass { Descending, General, Sums, Links };

// A failed run (or a program that did not compile) as it was reported to the user.
struct ScriptFailure {
    ScriptPass pass = ScriptPass::Descending;
    std::string passName;  // "dans le calcul descendant", ...
    std::string file;      // path of the debug file holding the program's text
    script::ScriptError error;
    std::string message;   // the whole text shown
};

struct EngineSettings {
    // The application folder: initV2.xml, indices.xml, Voirie.lst and saisies.xml are read
    // from it. A trailing separator is added when missing.
    std::string appDir;
    // Digit grouping of money texts (",0.00"): the system's grouping separator.
    std::string groupSeparator = " ";
    // Where "DESCGEN.pas" goes before each general pass, and the debug files of a project never
    // saved. Empty: the system's temporary folder.
    std::string temporaryFolder;
};

// Status-bar panels (developer mode), by panel number.
enum StatusPanel : int {
    kPanelInitOrOpen = 0, // "Init Val:%dms" or "Ouv:%dms"
    kPanelDescending = 3, // "Desc:%dms"
    kPanelAscending = 4,  // "Ascendant:%d ms"
    kPanelGeneral = 5,    // "Général:%dms"
    kPanelLinks = 6,      // "Calc Liens:%dms"
    kPanelScripts = 7,    // "Scripts:%dms"
    kPanelRefresh = 8,    // "refresh_md:%dms"
    kPanelRefreshCount = 9, // "Nb:%d"
    kPanelVisibility = 10,  // "R1:%dms"
};
using StatusPanels = std::array<std::string, 12>;

class Engine {
public:
    Engine(UserPort& port, EngineSettings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // nullptr: nobody is told.
    void setObserver(EngineObserver* observer);

    // ---- Start-up and calculation model ------------------------------------------------------

    // Reads the element catalogue, the indices, the bound inputs and the calculation model of
    // the application folder (initialiseCalculationData()). A file that cannot be read is
    // reported through the port and the others are still read. True when everything was read
    // and the model is complete (SommesPretes).
    bool loadApplicationData();
    // Initialises the calculation tables from "initV2.xml" (FichierInit) and the bound inputs,
    // generates and compiles the sums script (only when the model was read completely:
    // SommesPretes) and assembles and compiles the main program. Lock states are kept.
    // Status panel 0: "Init Val:%dms".
    void initialiseCalculationData();
    // The same from a model already in memory (tests, benchmarks).
    void useCalculationModel(const CalculationModel& model);
    // Every variable with a default takes it, state 2 (a new project).
    void applyDefaults();

    // ---- Price base and indices --------------------------------------------------------------

    // Reads a price base (its lines reset first) and makes it the engine's: current lot 1,
    // reference dates and values, version, links script generated and compiled. Throws
    // kelvo::Error with the French message when the file cannot be read; the engine's tables
    // are then untouched. The caller sets CheminBase and the other paths.
    void loadPriceBase(const std::string& path);
    // The same from tables in memory.
    void usePriceBase(const PriceBase& base, const PriceBaseHeader& header);
    // After articles were added, removed or their formulas changed.
    void regenerateLinksScript();
    // A change of the price base (articles, lines, lots, chapters): BaseModifiee, Save enabled.
    void markPriceBaseModified();
    // New index tables (the indices form): reference values looked up again; while
    // "Actualiser" is ticked the coefficients follow the new latest values.
    void setIndices(const IndexTables& indices);

    // ---- Input sequences ---------------------------------------------------------------------

    // A value typed into ev_<n> (nullopt: the field was emptied, stores 0; ev_11 in metres,
    // stored in hundredths). When a descendant of n was typed the reset question is asked (Yes /
    // Abort); Abort changes nothing and shows n's value back. Otherwise: descendants reset, n
    // marked typed, value stored (rounded half to even), site-area check, the descending,
    // ascending and general passes that n's flags ask for, linked fields refreshed, project
    // modified, lock icons, recalculation requested. A number outside 1..5000 changes nothing.
    InputOutcome inputChanged(int n, std::optional<double> typed);
    // A count typed into a cell of a tree or shrub detail grid (ev_<n>; nullopt stores 0): state 2,
    // the value as a whole number, only the direct parent's DescendantSaisi set (no lock state
    // changes), the ascending pass if DeclAsc, the general pass with P = 0 if DeclGen, linked
    // fields refreshed, project modified, recalculation requested. Never the reset question,
    // never the descending pass. False (nothing changes) for a number outside 1..5000.
    bool treeCellChanged(int n, std::optional<double> typed);
    // A value typed into lv_<lv>. With a link entry: as above for its variable, with all three
    // passes whatever its flags. Without one: only the field is shown back. Either way the
    // project is marked modified and the recalculation requested (unless Aborted).
    InputOutcome linkedFieldChanged(int lv, std::optional<double> typed);
    // A click on cv_<n>: state 2, its group locked, 1 or 0 stored, lock icons, recalculation
    // requested, project modified. No pass runs.
    void checkBoxClicked(int n, bool ticked);
    // The timer, F7, "Executer": links pass then DPGF refresh; nothing in PRINT_VAR mode.
    void fullRecalculation();
    // A new or opened project: every variable that has an input, the linked fields and the lock
    // icons are shown again (variablesShown, linkedFieldsRefreshed, lockStatesChanged).
    void showAllValues();

    // ---- Passes ------------------------------------------------------------------------------

    // The main program with P = trigger; variables named in M become computed (state 1) and are
    // shown. Status panel 3.
    void descendingPass(int trigger);
    // The ascending rows in order; their targets are shown. Status panel 4.
    void ascendingPass();
    // The main program with P = 0 (after an input), 1 (a road element added or changed) or 2
    // (about to be changed or removed), over the current road element; the temporary folder's
    // "DESCGEN.pas" holds the main program's text first. In a road project each variable of M with the ascending
    // flag runs the ascending pass. Status panel 5.
    void generalPass(int trigger);
    // The general pass with `row` as the current road element (the roads module passes the row
    // with its old or new values).
    void generalPassOn(const RoadElementRow& row, int trigger);
    // Sums script, links script, totals step; nothing before the sums script exists
    // (SommesPretes). CalculEnCours meanwhile. Status panels 7 and 6.
    void linksPass();
    // The DPGF refresh of the current lot: visibility pass under the two filters, mdlot rebuilt
    // with the quantity checks, lots rows, dxchapitre, displayed total, current row kept by ID.
    // Occupe meanwhile; NbRafraich counts it. Nothing in PRINT_VAR mode. Status panels 10, 8, 9.
    void refreshDpgf();
    // 50 x V6 + 30 x V5 > V50: the message "Le projet comporte trop de bâtiments par rapport à
    // la surface du terrain" and siteAreaExceeded(). False when it was shown.
    bool siteAreaCheck();

    // ---- DPGF view ---------------------------------------------------------------------------

    const DpgfTables& dpgf() const { return dpgf_; }
    // The view's focus moved (kept by ID at the next refresh).
    void setCurrentRow(int row);
    void setCurrentChapterRow(int row);
    const DpgfFilters& filters() const { return filters_; }
    // Sets the two "Affichage" filters and refreshes.
    void setFilters(const DpgfFilters& filters);
    // The lot switch: current lot := lot (1..12), refreshed without keeping the focused line.
    void selectLot(int lot);
    // A posted DPGF line of the current lot (line edit update): totals, lots rows, dxchapitre,
    // displayed total, the mdlot row; BaseModifiee; saveEnabled(). False when no article of the
    // lot has that ID (nothing changes).
    bool lineEdited(const DpgfLineEdit& edit);

    // ---- Displayed total ---------------------------------------------------------------------

    // "Actualiser": coefficients from the latest index values, or 1.0 when unticked.
    void setActualisation(bool ticked);
    bool actualisation() const { return actualisation_; }
    // teRABAIS, in percent (an empty field is 0).
    void setDiscount(double percent);
    double discount() const { return discount_; }
    // A change the user made outside the inputs that the project keeps (discount, actualisation):
    // ProjetModifie, and the window told (projectModified).
    void markProjectModified();
    double displayedTotalValue() const;
    // teTOTAL as last refreshed.
    const std::string& displayedTotal() const { return dpgf_.totalText; }
    const std::string& groupSeparator() const { return settings_.groupSeparator; }
    // The port questions and messages go through.
    UserPort& port() { return port_; }

    // ---- Records -----------------------------------------------------------------------------

    TGlobal& global() { return global_; }
    const TGlobal& global() const { return global_; }
    CalculationData& data() { return *data_; }
    const CalculationData& data() const { return *data_; }
    PriceBase& priceBase() { return *base_; }
    const PriceBase& priceBase() const { return *base_; }
    const IndexTables& indices() const { return indices_; }
    const BoundInputs& boundInputs() const { return inputs_; }
    const std::vector<TypFamRow>& elementCatalogue() const { return catalogue_; }

    // The road-element table (dxVoirie) and its current row (-1: none), read by T_PROFIL...
    std::vector<RoadElementRow>& roadElements() { return roadElements_; }
    const std::vector<RoadElementRow>& roadElements() const { return roadElements_; }
    void setCurrentRoadElement(int index) { currentRoadElement_ = index; }
    // A row of the road-element table was added, changed or deleted: "Enregistrer" enabled
    // (saveEnabled()), without ProjetModifie.
    void roadElementsChanged() { observer().saveEnabled(); }
    int currentRoadElement() const { return currentRoadElement_; }

    // The generated program texts.
    const std::string& linksScript() const;
    const std::string& sumsScript() const;
    const std::string& mainProgram() const;

    // ---- Diagnostics -------------------------------------------------------------------------

    const StatusPanels& statusPanels() const { return panels_; }
    // "Ouv:%dms" in panel 0 (the projects module times an opening).
    void setOpenDuration(int milliseconds);
    // Every script failure reported since the last clear, in order.
    const std::vector<ScriptFailure>& scriptFailures() const { return failures_; }
    void clearScriptFailures() { failures_.clear(); }
    // Where the debug files of failed runs go: the project's folder once the project has been
    // saved (CheminProjet set), else the temporary folder.
    std::string debugFolder() const;
    std::string temporaryFolder() const;

private:
    struct CompiledProgram;
    class RoadCursor;

    EngineObserver& observer() { return *observer_; }
    void compile(CompiledProgram& program, std::string text, script::Host& host);
    bool run(CompiledProgram& program, ScriptPass pass);
    void reportFailure(ScriptPass pass, const std::string& text, const script::ScriptError& error);
    std::vector<int> applyChangedList(bool ascendingForRoads);
    void resetDescendantsOf(int n);
    bool confirmReset(int n);
    void markModified();
    void refreshTotals();
    void setPanel(StatusPanel panel, std::string text);
    void writeMainProgramCopy();
    const RoadElementRow* currentRoadRow() const;

    UserPort& port_;
    EngineSettings settings_;
    EngineObserver quietObserver_;
    EngineObserver* observer_ = &quietObserver_;

    TGlobal global_;
    std::unique_ptr<CalculationData> data_;
    std::unique_ptr<PriceBase> base_;
    IndexTables indices_;
    BoundInputs inputs_;
    std::vector<TypFamRow> catalogue_;

    std::vector<RoadElementRow> roadElements_;
    int currentRoadElement_ = -1;
    const RoadElementRow* roadOverride_ = nullptr;
    std::unique_ptr<RoadCursor> roadCursor_;

    std::unique_ptr<MainProgramHost> mainHost_;
    std::unique_ptr<SumsScriptHost> sumsHost_;
    std::unique_ptr<LinksScriptHost> linksHost_;
    std::unique_ptr<CompiledProgram> main_;
    std::unique_ptr<CompiledProgram> sums_;
    std::unique_ptr<CompiledProgram> links_;

    DpgfTables dpgf_;
    DpgfFilters filters_;
    bool actualisation_ = false;
    double discount_ = 0.0;

    StatusPanels panels_;
    std::vector<ScriptFailure> failures_;
    std::string mainProgramCopy_; // DESCGEN.pas written for the current main program
};

} // namespace kelvo

/*
 * Drives the life of a project: creating one on a chosen price base, opening a project file with
 * the base it names, and saving both files. `newProject` and `loadProject` read everything first
 * and only then reset the engine's globals, variables, road elements and base. `checkProjectFile`
 * runs before `loadProject` to read the header and locate the base. Saving goes through
 * `writeFiles`, which prepares both files and commits the project file first;
 * `afterProjectWritten` then updates the title and menus. `baseArticlesNotRead_`,
 * `valuesAreNumbers_`, `texts_` and `menus_` carry state between these calls, and the view is told
 * of each change.
 */
#include "project.h"

#include "projecttitle.h"

#include "base/error.h"
#include "base/safefile.h"
#include "base/text.h"
#include "base/userport.h"
#include "base/version.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "calc/totals.h"
#include "pricebase/pricebase.h"
#include "pricebase/pricebasefile.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace kelvo {

namespace {

const char* const kPriceBaseChoiceTitle = "Choisir un fichier de base de prix";
const char* const kPriceBaseFilter = "Base (*.dpg)|*.dpg";
const char* const kProjectFilter = "Vavur Orozo (*.am)|*.am";
const char* const kSaveTitle = "Enregistrer le projet";
const char* const kMissingPriceBaseQuestion =
    "Le fichier de base des prix n'existe pas ou n'a pas été trouvé.\r\nVoulez-vous le créer ?";
const char* const kPrintVarRefusal =
    "Le projet a été ouvert en mode PRINT_VAR : les valeurs affichées sont les numéros des variables, pas "
    "celles du fichier. Il n'est pas enregistré sur son fichier (\"Enregistrer sous\" l'enregistre sous un "
    "autre nom).";

std::string missingFile(const std::string& path)
{
    return "Le fichier " + shownInMessage(path) + " n'existe pas";
}

// The trailing space is the message's own.
std::string existingFile(const std::string& path)
{
    return "Le fichier " + shownInMessage(path) + " existe déjà ";
}

const char* const kSaveUnderAnotherName =
    " Le projet n'est pas enregistré ; « Enregistrer sous » l'enregistre sous un autre nom avec sa propre base.";

// The total is rebuilt from the 2000 articles read plus those left out. For example, with
// `notRead` at 150 the message says 2150 articles, of which the other 150 would be lost.
std::string cutBaseRefusal(const std::string& base, int notRead)
{
    return "La base de prix \"" + shownInMessage(base) + "\" contient " + std::to_string(2000 + notRead) +
           " articles, dont seuls les 2000 premiers ont été lus : l'enregistrer à sa place effacerait les " +
           std::to_string(notRead) + " autres." + kSaveUnderAnotherName;
}

std::string ownBaseInTheWay(const std::string& base, const std::string& own)
{
    return "La base de prix de ce projet est \"" + shownInMessage(base) +
           "\", qui n'est pas la sienne, et le fichier \"" + shownInMessage(own) +
           "\" qui serait sa propre base existe déjà : aucun des deux n'est remplacé." + kSaveUnderAnotherName;
}

std::string ownBaseWritten(const std::string& other, const std::string& own)
{
    return "La base de prix de ce projet était \"" + shownInMessage(other) +
           "\", qui n'est pas à côté de lui sous le même nom : le projet a maintenant sa propre base \"" +
           shownInMessage(own) + "\". Le fichier \"" + shownInMessage(other) + "\" n'a pas été modifié.";
}

// The `error_code` overloads make filesystem failures read as "not a file" instead of throwing.
bool isFile(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool exists(const std::string& path)
{
    std::error_code error;
    // An empty path is treated as absent without asking the filesystem.
    return !path.empty() && fs::exists(fs::path(path), error);
}

std::string absolutePath(const std::string& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(path), error);
    // On failure the path is returned as given. Otherwise dot segments are folded, so
    // "/p/x/../Route.am" becomes "/p/Route.am".
    return error ? path : absolute.lexically_normal().string();
}

// The same file (through links too), or the same path when either does not exist.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    // `equivalent` reports an error, not true, when either path is missing. The fallback then
    // compares normalized absolute paths as text.
    if (fs::equivalent(fs::path(a), fs::path(b), error))
        return true;
    return absolutePath(a) == absolutePath(b);
}

// The price base every saved project has: NAME.dpg beside NAME.am.
std::string ownPriceBasePath(const std::string& projectPath)
{
    fs::path base(projectPath);
    // For example, "/p/Route.am" gives "/p/Route.dpg"; a path without an extension gets ".dpg"
    // appended.
    base.replace_extension(".dpg");
    return base.string();
}

// The part after the last "\" or "/": paths written on Windows keep their folders that way.
std::string fileNameOf(const std::string& path)
{
    // For example, "C:\\Bases\\prix.dpg" gives "prix.dpg", even on a system whose separator is
    // only "/".
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
        return {};
    // A separator at position 0 keeps the root, so "/x.dpg" gives "/". A bare name gives an empty
    // folder, which `checkProjectFile` replaces with the project's folder.
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d/%m/%Y", &local);
    return text;
}

// Sets a flag for the lifetime of the object (SauvegardeEnCours during a save); nested scopes
// leave it set until the outermost ends.
class FlagScope {
public:
    // Restoring the previous value, not false, is what keeps the flag set when `save` calls
    // `saveUnder`, which opens its own scope.
    explicit FlagScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

// The lock states a project brings: the group of every typed variable is locked, the others are
// not (nothing of the replaced project's locking survives).
void lockTypedGroups(CalculationData& data)
{
    // `lockStates` is indexed by group number. Group 0 is never locked, and only variables with
    // `Etat` 2 lock their group.
    data.lockStates.fill(0);
    for (const TVariable& variable : data.variables)
        if (variable.Etat == 2 && variable.Groupe != 0)
            data.lockStates[variable.Groupe] = 1;
}

void clearRoadEditState(TGlobal& global)
{
    global.AncienneLongueur = 0.0;
    global.AncienneLargeur = 0.0;
    global.AncienType.clear();
    // Both creation and loading call this, so no road-edit state crosses from the replaced
    // project.
    global.EtatProfils = "Done";
}

} // namespace

std::string findPriceBase(const std::string& stored, const std::string& projectFolder)
{
    if (stored.empty())
        return {};
    // Backslashes become "/" so paths written on Windows can be tested here.
    std::string slashed = stored;
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    // A drive letter ("C:...") or a UNC prefix ("//server") marks a Windows absolute path. Such a
    // path cannot name a file here, so only its file name beside the project is tried.
    const bool windowsAbsolute = (slashed.size() >= 2 && slashed[1] == ':') || slashed.rfind("//", 0) == 0;
    // An absolute path is taken as it is; a relative one is relative to the project's folder,
    // never to the program's current folder.
    if (slashed.front() == '/' && !windowsAbsolute) {
        if (isFile(slashed))
            return absolutePath(slashed);
    } else if (!projectFolder.empty() && !windowsAbsolute) {
        const fs::path relative = fs::path(projectFolder) / slashed;
        if (isFile(relative))
            return absolutePath(relative.string());
    }
    const std::string name = fileNameOf(slashed);
    // "." and ".." name folders, so they are never looked up as the base.
    if (!projectFolder.empty() && !name.empty() && name != "." && name != "..") {
        const fs::path beside = fs::path(projectFolder) / name;
        if (isFile(beside))
            return absolutePath(beside.string());
    }
    // An empty result means not found; `checkProjectFile` then asks the user.
    return {};
}

std::array<bool, 10> profileTabsShown(const std::vector<RoadElementRow>& rows)
{
    std::array<bool, 10> shown{};
    for (const RoadElementRow& row : rows)
        for (int p = 1; p <= 10; ++p)
            if (row.PROFIL == "PROFIL" + std::to_string(p))
                shown[static_cast<std::size_t>(p - 1)] = true;
    // Without rows, the first tab is still shown.
    if (rows.empty())
        shown[0] = true;
    return shown;
}

Project::Project(Engine& engine, UserPort& port) : engine_(engine), port_(port), baseTitle_(kTitleNoProject) {}

void Project::setView(ProjectView* view)
{
    // A null view is replaced by the quiet one, so `view_` is never null in the methods below.
    view_ = view ? view : &quietView_;
}

void Project::show(const std::string& operation)
{
    view_->operationShown(operation);
}

void Project::refuse(const std::string& message)
{
    port_.error(message);
}

void Project::setMenus(const ProjectMenuState& menus)
{
    menus_ = menus;
    view_->stateChanged();
}

void Project::setTitle(std::string title)
{
    baseTitle_ = std::move(title);
    view_->stateChanged();
}

// ---- New project -----------------------------------------------------------------------------

bool Project::newProject(const std::string& kind)
{
    TGlobal& global = engine_.global();
    const std::optional<std::string> chosen =
        port_.chooseOpenFile(kPriceBaseChoiceTitle, kPriceBaseFilter, global.RepAppli);
    if (!chosen)
        return false;
    // Something that is there but is no regular file is refused by the reader, which says why.
    if (!exists(*chosen)) {
        refuse(missingFile(*chosen));
        return false;
    }
    // The price base is read before anything of the current project changes.
    PriceBaseReading reading;
    try {
        // A reading failure returns here with the current project untouched.
        reading = readPriceBase(*chosen, engine_.indices(), port_);
    } catch (const Error& error) {
        refuse(error.what());
        return false;
    }

    global.TypeProjet = kind;
    baseArticlesNotRead_ = reading.header.articlesNotRead;
    // A new project has no file until it is first saved, so `save` will ask for a name.
    global.CheminProjet.clear();
    global.NomProjet.clear();
    global.RepProjet.clear();
    global.DateCreation = today();
    global.DateModif = global.DateCreation;
    global.CheminBase = absolutePath(*chosen);
    global.NomBase = fileNameOf(global.CheminBase);
    global.RepBase = folderOf(global.CheminBase);
    clearRoadEditState(global);
    texts_ = ProjectTexts{};
    view_->headerShown();

    show("Initialisation");
    engine_.initialiseCalculationData();
    engine_.applyDefaults();
    // A new project starts with nothing locked, unlike a loaded one, whose typed groups are
    // locked.
    engine_.data().lockStates.fill(0);
    // The replaced project's road elements never reach the new one.
    engine_.roadElements().clear();
    engine_.setCurrentRoadElement(-1);
    lastRoadElementIdRead_.reset();

    show("Chargement du projet");
    engine_.showAllValues();
    engine_.usePriceBase(*reading.base, reading.header);
    // Discount and actualisation belong to the project: a new one starts without them.
    engine_.setActualisation(false);
    engine_.setDiscount(0.0);
    resetQuantitiesForNewProject(engine_.priceBase());
    engine_.linksPass();
    engine_.refreshDpgf();
    show("");

    valuesAreNumbers_ = false;
    global.ProjetModifie = true;
    global.BaseModifiee = false;
    global.ProjetOuvert = true;
    view_->projectShown();
    // The menus are assigned before `setTitle`, whose `stateChanged` call shows them.
    menus_ = {.Nouveau = true, .Ouvrir = true, .Projet = true, .Enregistrer = false, .EnregistrerSous = true};
    setTitle(kTitleNewProject);
    return true;
}

// ---- Open --------------------------------------------------------------------------------------

bool Project::open()
{
    // The dialog starts in the last folder used when it still exists, else in the projects folder.
    const std::optional<std::string> chosen = port_.chooseOpenFile("", kProjectFilter, openFolder());
    if (!chosen)
        return false;
    return openFile(*chosen);
}

bool Project::openFile(const std::string& path)
{
    const std::optional<CheckedProject> checked = checkProjectFile(path);
    if (!checked)
        return false;
    // Only the load is timed, so the time spent in `checkProjectFile`'s questions and dialogs is
    // not counted.
    const auto start = std::chrono::steady_clock::now();
    if (!loadProject(*checked))
        return false;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    engine_.setOpenDuration(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    return true;
}

std::optional<CheckedProject> Project::checkProjectFile(const std::string& path)
{
    // Each refusal is shown to the user before returning nothing, so callers only stop.
    if (path.empty()) {
        refuse("Chemin vide");
        return std::nullopt;
    }
    if (!exists(path)) {
        refuse(missingFile(path));
        return std::nullopt;
    }
    CheckedProject checked;
    checked.CheminProjet = absolutePath(path);
    checked.NomProjet = fs::path(checked.CheminProjet).filename().string();
    checked.RepProjet = fs::path(checked.CheminProjet).parent_path().string();
    try {
        // The project's absolute path is read, so a relative `path` does not depend on later
        // changes of the current folder.
        checked.header = readProjectHeader(checked.CheminProjet);
    } catch (const Error& error) {
        refuse(error.what());
        return std::nullopt;
    }

    std::string base = findPriceBase(checked.header.CheminBase, checked.RepProjet);
    if (base.empty()) {
        if (port_.ask(Severity::Error, kMissingPriceBaseQuestion, Buttons::YesCancel) != Answer::Yes)
            return std::nullopt;
        // A cancelled choice keeps the missing path: the load then says it is missing.
        const std::optional<std::string> chosen = port_.chooseOpenFile("", kPriceBaseFilter, checked.RepProjet);
        // For example, when no base is found and the user cancels the chooser, the stored path is
        // kept and `loadProject` then refuses it as missing.
        base = chosen ? absolutePath(*chosen) : checked.header.CheminBase;
    }
    checked.header.CheminBase = base;
    checked.NomBase = fileNameOf(base);
    checked.RepBase = folderOf(base);
    if (checked.RepBase.empty())
        checked.RepBase = checked.RepProjet;
    std::error_code error;
    // A missing folder is only reported and the check still succeeds; the load then fails on the
    // missing base file.
    if (!fs::is_directory(fs::path(checked.RepBase), error))
        refuse("Le dossier \"" + shownInMessage(checked.RepBase) + "\" de la base de prix \"" + shownInMessage(base) +
               "\" n'existe pas.");
    return checked;
}

bool Project::loadProject(const CheckedProject& checked)
{
    TGlobal& global = engine_.global();
    show("Initialisation");
    // Everything is read before anything of the current project changes.
    auto body = std::make_unique<ProjectBody>();
    PriceBaseReading reading;
    try {
        *body = readProjectBody(checked.CheminProjet, global.ModePrintVar, checked.header.TypeProjet);
        if (!exists(checked.header.CheminBase))
            throw Error(missingFile(checked.header.CheminBase));
        reading = readPriceBase(checked.header.CheminBase, engine_.indices(), port_);
    } catch (const Error& error) {
        show("");
        refuse(error.what());
        return false;
    }

    baseArticlesNotRead_ = reading.header.articlesNotRead;
    global.CheminProjet = checked.CheminProjet;
    global.NomProjet = checked.NomProjet;
    global.RepProjet = checked.RepProjet;
    global.TypeProjet = checked.header.TypeProjet;
    global.DateCreation = checked.header.DateCreation;
    global.DateModif = checked.header.DateModif;
    global.CheminBase = checked.header.CheminBase;
    global.NomBase = checked.NomBase;
    global.RepBase = checked.RepBase;
    clearRoadEditState(global);
    texts_ = {checked.header.Nom, checked.header.Phase, checked.header.Commentaire};
    view_->headerShown();

    CalculationData& data = engine_.data();
    // Variables are numbered from 1 while the body arrays start at 0, so variable 1 reads
    // `Valeur[0]`.
    for (int n = 1; n <= CalculationData::kVariables; ++n) {
        TVariable& variable = data.variables[n];
        variable.Valeur = body->Valeur[static_cast<std::size_t>(n - 1)];
        variable.Etat = body->Etat[static_cast<std::size_t>(n - 1)];
        variable.DescendantSaisi = 0; // flagged again from this project's typed variables below
    }
    // This must follow the copy of `Etat`, which it reads to choose the locked groups.
    lockTypedGroups(data);
    engine_.roadElements() = body->voiries;
    engine_.setCurrentRoadElement(-1);
    lastRoadElementIdRead_.reset();
    // The last road-element id read is kept only when the project has road elements.
    if (!body->voiries.empty())
        lastRoadElementIdRead_ = body->DernierIdVoirie;

    show("Chargement du projet");
    engine_.showAllValues();
    // This follows the reset of `DescendantSaisi` above, which it sets again from the loaded
    // values.
    data.markAncestorsOfTyped();
    engine_.usePriceBase(*reading.base, reading.header);
    // Unlike a new project, the loaded one takes its actualisation and discount from its header.
    engine_.setActualisation(checked.header.Actualiser);
    engine_.setDiscount(checked.header.Rabais);
    engine_.linksPass();
    engine_.refreshDpgf();
    show("");

    // The next open dialog starts in this project's folder, through `openFolder`.
    global.DernierRepertoire = global.RepProjet;
    valuesAreNumbers_ = global.ModePrintVar;
    global.ProjetModifie = false;
    global.BaseModifiee = false;
    global.ProjetOuvert = true;
    view_->projectShown();
    menus_ = {.Nouveau = true, .Ouvrir = false, .Projet = true, .Enregistrer = false, .EnregistrerSous = true};
    setTitle(projectTitle(global.NomProjet));
    return true;
}

// ---- Save ----------------------------------------------------------------------------------------

bool Project::save()
{
    TGlobal& global = engine_.global();
    FlagScope saving(global.SauvegardeEnCours);
    // A project never saved has no path, so it is named through the dialog and written by
    // `saveUnder`.
    if (global.CheminProjet.empty()) {
        const std::optional<std::string> chosen =
            port_.chooseSaveFile(kSaveTitle, kProjectFilter, ".am", proposedProjectFile(global.RepProjets));
        return chosen && saveUnder(*chosen);
    }
    // Values shown in PRINT_VAR mode are variable numbers, so writing them to the project's own
    // file is refused.
    if (valuesAreNumbers_) {
        refuse(kPrintVarRefusal);
        return false;
    }
    // A project writes only its own price base, NAME.dpg beside NAME.am: one that uses
    // another file (a project copied in a file manager names the original's base) gets its
    // own copy there, and the other file is never written.
    const std::string own = ownPriceBasePath(global.CheminProjet);
    const bool ownBase = sameFile(global.CheminBase, own);
    // A base cut to its first articles cannot be written over its own file without losing the
    // rest.
    if (ownBase && baseArticlesNotRead_ > 0) {
        refuse(cutBaseRefusal(global.CheminBase, baseArticlesNotRead_));
        // The save menu stays available so the user can try again, for example with "Enregistrer
        // sous".
        enableSave();
        return false;
    }
    if (!ownBase && exists(own)) {
        refuse(ownBaseInTheWay(global.CheminBase, own));
        enableSave();
        return false;
    }
    // The own base is written at its absolute path when the project currently uses another file.
    const std::string base = ownBase ? global.CheminBase : absolutePath(own);
    // The save menu is switched off while writing; it comes back only through `enableSave` on
    // failure.
    ProjectMenuState menus = menus_;
    menus.Enregistrer = false;
    setMenus(menus);
    if (!writeFiles(global.CheminProjet, base)) {
        enableSave(); // still modified: the next attempt must be possible
        return false;
    }
    if (!ownBase) {
        const std::string other = global.CheminBase;
        global.CheminBase = base;
        global.NomBase = fs::path(base).filename().string();
        global.RepBase = fs::path(base).parent_path().string();
        // The own base now holds exactly what was read, so later saves on it are no longer
        // refused.
        baseArticlesNotRead_ = 0;
        port_.message(Severity::Information, ownBaseWritten(other, base));
    }
    afterProjectWritten(global.CheminProjet);
    return true;
}

bool Project::saveAs()
{
    TGlobal& global = engine_.global();
    FlagScope saving(global.SauvegardeEnCours);
    // The dialog starts in the project's folder, or in the projects folder for a new project.
    const std::string folder = global.RepProjet.empty() ? global.RepProjets : global.RepProjet;
    const std::optional<std::string> chosen =
        port_.chooseSaveFile(kSaveTitle, kProjectFilter, ".am", proposedProjectFile(folder));
    return chosen && saveUnder(*chosen);
}

bool Project::saveUnder(const std::string& projectPath)
{
    TGlobal& global = engine_.global();
    FlagScope saving(global.SauvegardeEnCours);
    // An existing project file, or the price base it would get, is never overwritten under a new name.
    if (exists(projectPath)) {
        refuse(existingFile(projectPath));
        return false;
    }
    // The price base takes the project's name with ".dpg", for example "/p/Route.am" gives
    // "/p/Route.dpg".
    fs::path base(projectPath);
    base.replace_extension(".dpg");
    if (exists(base.string())) {
        refuse(existingFile(base.string()));
        return false;
    }
    const std::string projectFile = absolutePath(projectPath);
    const std::string baseFile = absolutePath(base.string());
    if (!writeFiles(projectFile, baseFile)) {
        // A project file written before its price base failed goes: it would name a base that is
        // not there, and would stand in the way of saving under the same name again.
        if (isFile(projectFile) && !isFile(baseFile)) {
            std::error_code error;
            fs::remove(projectFile, error);
        }
        enableSave();
        return false;
    }
    // The globals switch to the new names only after both files are written, so a failure leaves
    // the project on its old files.
    global.RepProjet = fs::path(projectFile).parent_path().string();
    global.NomProjet = fs::path(projectFile).filename().string();
    global.CheminProjet = projectFile;
    global.CheminBase = baseFile;
    global.NomBase = fs::path(baseFile).filename().string();
    global.RepBase = fs::path(baseFile).parent_path().string();
    baseArticlesNotRead_ = 0;  // the new base holds what was read
    valuesAreNumbers_ = false; // the new file holds what is shown
    afterProjectWritten(projectFile);
    return true;
}

bool Project::writeFiles(const std::string& projectPath, const std::string& basePath)
{
    TGlobal& global = engine_.global();
    const CalculationData& data = engine_.data();
    auto body = std::make_unique<ProjectBody>();
    // The engine's 1-based variables go to the 0-based body arrays, the reverse of `loadProject`.
    for (int n = 1; n <= CalculationData::kVariables; ++n) {
        body->Valeur[static_cast<std::size_t>(n - 1)] = data.variables[n].Valeur;
        body->Etat[static_cast<std::size_t>(n - 1)] = data.variables[n].Etat;
    }
    // Road elements are written only for projects of type "V".
    if (global.TypeProjet == "V")
        body->voiries = engine_.roadElements();
    ProjectFileContent content;
    content.header.TypeProjet = global.TypeProjet;
    content.header.CheminBase = basePath;
    content.header.Nom = texts_.Nom;
    content.header.Phase = texts_.Phase;
    content.header.Commentaire = texts_.Commentaire;
    content.header.Rabais = engine_.discount();
    content.header.Actualiser = engine_.actualisation();
    content.version = GetVersionValue("Version");
    // This one timestamp goes into both files and, on success, becomes `DateModif`.
    content.lastModif = formatDateTime(currentTime());
    content.body = body.get();

    // `writing(false)` is called on both the failure path and the success path, so the view never
    // stays in its writing state.
    view_->writing(true);
    try {
        AtomicFile project(projectPath);
        AtomicFile priceBase(basePath);
        project.prepare(projectFileBytes(content));
        // The probe, when set, is called between the steps of the save.
        if (saveStepProbe)
            saveStepProbe(SaveStep::ProjectPrepared);
        // The price base XML is built before any commit, so a failure while building it leaves
        // both files as they were.
        priceBase.prepare(priceBaseXml(engine_.priceBase(), global.DateTP01, global.DateTP09, content.lastModif));
        if (saveStepProbe)
            saveStepProbe(SaveStep::PriceBasePrepared);
        // The project file first: it holds the estimator's typed work.
        project.commit();
        if (saveStepProbe)
            saveStepProbe(SaveStep::ProjectCommitted);
        priceBase.commit();
    } catch (const Error& error) {
        view_->writing(false);
        refuse(error.what());
        return false;
    }
    view_->writing(false);
    // `DateModif` and `BaseModifiee` change only after both commits succeed.
    global.DateModif = content.lastModif;
    global.BaseModifiee = false;
    return true;
}

void Project::afterProjectWritten(const std::string& projectPath)
{
    TGlobal& global = engine_.global();
    global.NomProjet = fs::path(projectPath).filename().string();
    global.DernierRepertoire = fs::path(projectPath).parent_path().string();
    global.ProjetModifie = false;
    menus_.Enregistrer = false;
    // `NomProjet` is set before the title, which is built from it.
    setTitle(projectTitle(global.NomProjet));
    view_->projectSaved();
}

std::string Project::displayName() const
{
    const std::string& file = engine_.global().NomProjet;
    if (!file.empty())
        return file;
    // The file name comes first, then the title text, then the default title of `ProjectTexts`.
    return texts_.Nom.empty() ? ProjectTexts{}.Nom : texts_.Nom;
}

std::string Project::openFolder() const
{
    const TGlobal& global = engine_.global();
    std::error_code error;
    if (!global.DernierRepertoire.empty() && fs::is_directory(fs::path(global.DernierRepertoire), error))
        return global.DernierRepertoire;
    return global.RepProjets;
}

std::string Project::proposedProjectFile(const std::string& folder) const
{
    // The title as a file name: characters no file name may hold become "_".
    std::string name = texts_.Nom;
    // For example, "Rue: A/B. " gives "Rue_ A_B" after the replacements and the trimming below,
    // and then "Rue_ A_B.am".
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|' || static_cast<unsigned char>(c) < 32)
            c = '_';
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    while (!name.empty() && (name.front() == ' ' || name.front() == '.'))
        name.erase(0, 1);
    // A title made only of blanks and dots falls back to the default title.
    if (name.empty())
        name = ProjectTexts{}.Nom;
    if (folder.empty())
        return name + ".am";
    return (fs::path(folder) / (name + ".am")).string();
}

bool Project::writePriceBase()
{
    TGlobal& global = engine_.global();
    // A saved project whose base is another file's gets its own with the project file.
    if (!global.CheminProjet.empty() && !sameFile(global.CheminBase, ownPriceBasePath(global.CheminProjet)))
        return save();
    // A project not yet saved writes the base it was created from, once the cut-base check passes.
    if (baseArticlesNotRead_ > 0) {
        refuse(cutBaseRefusal(global.CheminBase, baseArticlesNotRead_));
        return false;
    }
    try {
        ::kelvo::writePriceBase(global.CheminBase, engine_.priceBase(), global.DateTP01, global.DateTP09);
    } catch (const Error& error) {
        refuse(error.what());
        return false;
    }
    global.BaseModifiee = false;
    return true;
}

// ---- Header texts and modified state -----------------------------------------------------------

void Project::setName(const std::string& name)
{
    // Setting the same text again does not mark the project as modified.
    if (name == texts_.Nom)
        return;
    texts_.Nom = name;
    markModified();
}

void Project::setPhase(const std::string& phase)
{
    if (phase == texts_.Phase)
        return;
    texts_.Phase = phase;
    markModified();
}

void Project::setComment(const std::string& comment)
{
    if (comment == texts_.Commentaire)
        return;
    texts_.Commentaire = comment;
    markModified();
}

void Project::markModified()
{
    engine_.global().ProjetModifie = true;
    enableSave();
}

void Project::enableSave()
{
    // The view is told only when the menu actually changes, not on every edit.
    if (menus_.Enregistrer)
        return;
    menus_.Enregistrer = true;
    view_->stateChanged();
}

} // namespace kelvo

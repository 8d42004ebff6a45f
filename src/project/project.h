#pragma once
// The project and its lifecycle: new (building or road) on a chosen price base, check and load
// of a project file, open, save, save under a new name, the "modified" bookkeeping, the window
// title and the menu states. Every question, message and file choice goes through the UserPort;
// what the window must show again is told to a ProjectView. No widget here.
//
//   Project project(engine, port);
//   project.setView(&window);            // optional
//   project.newProject("B");             // asks for the price base
//   project.open();                      // asks for the project file; or openFile(path)
//   project.save(); project.saveAs();
//
// A new or opened project replaces the current one only once everything it needs has been read:
// a cancelled choice, a missing or unreadable file leaves the current project exactly as it was.
// A save writes the project file and its price base as a pair (both written to temporary files
// first, then renamed over their targets); when anything fails, the previous files stay whole,
// the user is told which file and why, and the project stays modified.

#include "projectfile.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class Engine;
class UserPort;

// The header texts of the project (the header block's title, phase and comments fields).
struct ProjectTexts {
    std::string Nom = "Nouveau Projet";
    std::string Phase = "Phase N°1";
    std::string Commentaire; // lines separated by "\n"

    bool operator==(const ProjectTexts&) const = default;
};

// Enabled state of the lifecycle's commands: "Nouveau", "Ouvrir", the "Projet" menu,
// "Enregistrer", "Enregistrer sous".
struct ProjectMenuState {
    bool Nouveau = true;
    bool Ouvrir = true;
    bool Projet = false;
    bool Enregistrer = false;
    bool EnregistrerSous = false;

    bool operator==(const ProjectMenuState&) const = default;
};

// What the window shows of the project. Every call is a no-op by default.
class ProjectView {
public:
    virtual ~ProjectView() = default;
    // The busy screen with the operation under way ("Initialisation", "Chargement du projet");
    // an empty text closes it.
    virtual void operationShown(const std::string& /*text*/) {}
    // Project::texts() changed by the program (new, open): the header fields of the project's
    // kind show them, without marking the project modified.
    virtual void headerShown() {}
    // A new or opened project is in the engine (values already shown through the engine's
    // observer): the tabs of its kind, the estimation panel, the road profiles.
    virtual void projectShown() {}
    // Project::baseTitle() or Project::menuState() changed.
    virtual void stateChanged() {}
    // Files are being written (busy cursor): true before, false after.
    virtual void writing(bool /*busy*/) {}
    // The project file was written under CheminProjet (a road project's selected profile is
    // shown again).
    virtual void projectSaved() {}
};

// A project file that passed the check: where it is and what its header says, the price base
// found for it. Nothing of the current project has changed yet.
struct CheckedProject {
    std::string CheminProjet; // absolute
    std::string NomProjet;
    std::string RepProjet;
    ProjectHeader header;     // header.CheminBase: the price base found (or chosen)
    std::string NomBase;
    std::string RepBase;
};

// The steps of a save, for tests that interrupt or fail one (see Project::saveStepProbe).
enum class SaveStep {
    ProjectPrepared,   // the project file's temporary copy is written and flushed
    PriceBasePrepared, // the price base's too; nothing renamed yet
    ProjectCommitted,  // the project file has replaced its target; the price base not yet
};

// The price base a project file names, looked for from the project's folder: the stored path,
// then that path relative to the project's folder (with "\" read as "/"), then its file name
// (the part after the last "\" or "/") in the project's folder. Empty when none exists.
std::string findPriceBase(const std::string& stored, const std::string& projectFolder);

// Which of the ten profile tabs a road-element table shows: a tab exactly when a row belongs to
// its profile ("PROFIL" + number); "Profil 1" also when the table is empty.
std::array<bool, 10> profileTabsShown(const std::vector<RoadElementRow>& rows);

class Project {
public:
    Project(Engine& engine, UserPort& port);
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // nullptr: nobody is told.
    void setView(ProjectView* view);

    // ---- Lifecycle ---------------------------------------------------------------------------

    // New project of kind "V" (road) or any other (building): asks for the price base, reads it,
    // initialises the calculation data with the model's defaults, resets the quantities for a
    // new project, runs the links pass and the DPGF refresh. False when the choice was
    // cancelled or the price base could not be read (the current project is untouched).
    bool newProject(const std::string& kind);

    // "Ouvrir": the open dialogue in openFolder(), then openFile(). False when nothing was opened.
    bool open();
    // Check then load; the load's duration goes to status panel 0 ("Ouv:%dms").
    bool openFile(const std::string& path);
    // The check of a project file: "Chemin vide", "Le fichier %s n'existe pas", the price base
    // looked for (findPriceBase) and, when it is still missing, the question whether to choose
    // one. nullopt when the file cannot be opened; changes nothing of the current project.
    std::optional<CheckedProject> checkProjectFile(const std::string& path);
    // Reads the body and the price base, then makes them the project: values, states, lock
    // states, road elements, links pass and DPGF refresh, not modified, "Ouvrir" disabled.
    // False (with the message) when a file cannot be read; the current project is untouched.
    bool loadProject(const CheckedProject& checked);

    // "Enregistrer": rewrites the project file and its price base in place, or, for a project
    // never saved, asks for a name ("Enregistrer le projet") and saves under it. A project
    // whose price base is not its own NAME.dpg beside NAME.am writes its own copy there and
    // is pointed at it (the user is told; the other file is never written); refused, nothing
    // written, when that NAME.dpg already exists. A price base whose articles beyond 2000 were
    // not read is not rewritten in place (refused, nothing written).
    bool save();
    // "Enregistrer sous": asks for a name and saves under it.
    bool saveAs();
    // The save under a new name once the name is chosen: refused (nothing written) when the
    // file or its ".dpg" exists; otherwise both written, and the project takes the new paths.
    bool saveUnder(const std::string& projectPath);
    // The closing question's write of the price base to CheminBase (a whole save() for a saved
    // project whose price base is not its own; refused for a base that was not wholly read).
    bool writePriceBase();

    // The name the closing questions give the project: its file name once saved, else its title
    // ("Nouveau Projet" when the title is empty).
    std::string displayName() const;
    // Where "Ouvrir" starts: the folder of the last project opened or saved when it still
    // exists, else the projects folder.
    std::string openFolder() const;
    // What the save dialogue proposes: the project's title as a file name (characters a file
    // name cannot hold replaced by "_") with ".am", in `folder`.
    std::string proposedProjectFile(const std::string& folder) const;

    // ---- Header texts and modified state -----------------------------------------------------

    const ProjectTexts& texts() const { return texts_; }
    // A header field changed by the user: stored, and the project marked modified when the text
    // differs.
    void setName(const std::string& name);
    void setPhase(const std::string& phase);
    void setComment(const std::string& comment);

    // ProjetModifie and "Enregistrer" enabled.
    void markModified();
    // "Enregistrer" enabled without ProjetModifie (a road element or DPGF line changed).
    void enableSave();

    // ---- What the window shows ---------------------------------------------------------------

    const ProjectMenuState& menuState() const { return menus_; }
    // "Kelvo VRD", "Nouveau Projet - Kelvo VRD" or "<file name> - Kelvo VRD" (without the marks
    // of the command-line modes).
    const std::string& baseTitle() const { return baseTitle_; }
    // The identifier of the road element read last by the latest load, when it read any (the
    // window's DernierIdVoirie takes it; a new project leaves that counter alone).
    std::optional<int> lastRoadElementIdRead() const { return lastRoadElementIdRead_; }

    Engine& engine() { return engine_; }

    // Test seam: called at each step of a save; may throw kelvo::Error (a failure at that
    // point) or end the process (an interrupted save).
    std::function<void(SaveStep)> saveStepProbe;

private:
    bool writeFiles(const std::string& projectPath, const std::string& basePath);
    void afterProjectWritten(const std::string& projectPath);
    void setMenus(const ProjectMenuState& menus);
    void setTitle(std::string title);
    void show(const std::string& operation);
    void refuse(const std::string& message);

    Engine& engine_;
    UserPort& port_;
    ProjectView quietView_;
    ProjectView* view_ = &quietView_;

    ProjectTexts texts_;
    ProjectMenuState menus_;
    std::string baseTitle_;
    std::optional<int> lastRoadElementIdRead_;
    // The values in memory are the variables' numbers (read in PRINT_VAR mode), not the file's.
    bool valuesAreNumbers_ = false;
    // Articles of CheminBase beyond the table's capacity, not read: that file is not rewritten.
    int baseArticlesNotRead_ = 0;
};

} // namespace kelvo

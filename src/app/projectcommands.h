#pragma once
// The project commands of the main window: "Nouveau" > "Projet batiment" / "Projet voirie",
// "Ouvrir", "Enregistrer", "Enregistrer sous", "Propriétés", the start form's choices and the
// closing questions' saves run the core lifecycle (project/project.h), and what it tells is shown:
// the splash with the operation under way, the header fields, the tabs of the project's kind,
// the menus and the title.
//
// Header fields are found by object name when they are filled: te_PROJECT / te_PHASE for a
// building project, te_PROJECT_V / te_PHASE_V for a road project, me_COMMENTAIRES. They are filled
// with their signals blocked; what the user types goes back to the project record and marks the
// project modified.

#include "project/project.h"

#include "calc/engineobserver.h"

#include <QObject>

#include <functional>
#include <memory>

namespace kelvo {

class TFormMAINFORM;
class TFormSplashScreen;

class ProjectCommands : public QObject, private ProjectView, private EngineObserver {
    Q_OBJECT
public:
    // Installs the window's hooks and becomes the project's view. Destroy it before the window.
    ProjectCommands(TFormMAINFORM& window, Project& project);
    ~ProjectCommands() override;

    // "Propriétés": the properties form, modal.
    void ShowProperties();

private:
    // ProjectView
    void operationShown(const std::string& text) override;
    void headerShown() override;
    void projectShown() override;
    void stateChanged() override;
    void writing(bool busy) override;
    void projectSaved() override;
    // EngineObserver: "Enregistrer" enabled by an input change or a DPGF line edit.
    void projectModified() override;
    void saveEnabled() override;

    void connectHeaderFields();
    // Runs a lifecycle command; an allocation failure inside it (a file or a model far too
    // large) is reported and the command counts as failed, instead of ending the program.
    bool guarded(const std::function<bool()>& command);

    TFormMAINFORM& window_;
    Project& project_;
    std::unique_ptr<TFormSplashScreen> splash_;
    bool writing_ = false;
};

} // namespace kelvo

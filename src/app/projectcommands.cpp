/*
 * Links the main window to the project lifecycle. The constructor routes the window's hooks
 * through guarded, which turns an allocation failure into a message and a false result. It also
 * makes this object both the project's view and an engine observer. As view it shows operations on
 * a splash, fills the header fields, turns to the tabs of the project's kind ("V" is road),
 * mirrors the menu state and title, and stores the last folder in the settings. Header edits reach
 * the project through setters that are wired once per field.
 */
#include "projectcommands.h"

#include "processsetup.h"

#include "tformmainform.h"
#include "tformprojetprop.h"
#include "tformsplashscreen.h"

#include "base/userport.h"
#include "calc/engine.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>

#include <new>

namespace kelvo {

namespace {

// A dynamic property marks a field as already wired, so connectHeaderFields can run on every
// headerShown without adding duplicate connections.
const char* const kConnected = "kelvoHeaderConnected";
const char* const kOutOfMemoryMessage =
    "Mémoire insuffisante : l'opération est abandonnée. Le projet ouvert n'a pas changé.";

bool isRoadProject(const TGlobal& global)
{
    return global.TypeProjet == "V";
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// The text of a header field, whatever kind of edit the window gives it.
void setFieldText(QWidget* field, const std::string& text)
{
    if (!field)
        return;
    // Signals are blocked so that filling a field does not call the project's setters as if the
    // user had typed the text.
    const QSignalBlocker quiet(field);
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(fromStd(text));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->setPlainText(fromStd(text));
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        rich->setPlainText(fromStd(text));
}

void setTabShown(QTabWidget* tabs, QWidget* page, bool shown)
{
    // A page that is not in the tab widget is left alone.
    const int index = tabs->indexOf(page);
    if (index >= 0)
        tabs->setTabVisible(index, shown);
}

} // namespace

ProjectCommands::ProjectCommands(TFormMAINFORM& window, Project& project)
    : window_(window), project_(project)
{
    setObjectName(QStringLiteral("ProjectCommands"));
    // View and observer are registered before the stateChanged call at the end, so the first menu
    // state and title come from the project. ProjectDisplayName and ShowProperties are the only
    // hooks not wrapped in guarded.
    project_.setView(this);
    window_.observers().add(this);
    TMainFormHooks& hooks = window_.Hooks;
    hooks.NewProject = [this](const std::string& kind) { return guarded([&] { return project_.newProject(kind); }); };
    hooks.OpenProject = [this] { return guarded([&] { return project_.open(); }); };
    hooks.SaveProject = [this] { return guarded([&] { return project_.save(); }); };
    hooks.SaveProjectAs = [this] { return guarded([&] { return project_.saveAs(); }); };
    hooks.WritePriceBase = [this] { return guarded([&] { return project_.writePriceBase(); }); };
    hooks.ProjectDisplayName = [this] { return project_.displayName(); };
    hooks.ShowProperties = [this] { ShowProperties(); };
    connectHeaderFields();
    stateChanged();
}

ProjectCommands::~ProjectCommands()
{
    // Unregisters both links, so neither the window nor the project keeps a pointer to this object
    // after it is gone.
    window_.observers().remove(this);
    project_.setView(nullptr);
}

bool ProjectCommands::guarded(const std::function<bool()>& command)
{
    try {
        return command();
    } catch (const std::bad_alloc&) {
        // Everything a new or opened project needs is read before the current one changes, and
        // files are replaced only once whole: the project on screen is still the one it was.
        if (writing_)
            writing(false);
        // The wait cursor and splash are taken down first, whichever step ran out of memory, and
        // only then is the fixed message shown.
        operationShown("");
        project_.engine().port().error(kOutOfMemoryMessage);
        return false;
    }
}

void ProjectCommands::ShowProperties()
{
    TFormPROJETPROP form(projectProperties(window_.global()), &window_);
    form.exec();
}

void ProjectCommands::operationShown(const std::string& text)
{
    // As at start-up: the splash fades in centred over the window and closes after its pause.
    // User input waits until the operation is over.
    if (text.empty()) {
        // An empty text with no splash showing does nothing.
        if (splash_)
            splash_->CloseAfterPause();
        splash_.reset();
        return;
    }
    // The first text creates a splash over the window that holds input and fades in. Later texts
    // only change its label; repaint plus processEvents without user input let the label show
    // during a long operation while clicks still wait.
    if (!splash_) {
        splash_ = std::make_unique<TFormSplashScreen>(fromStd(window_.global().RepAppli), &window_);
        splash_->HoldUserInput();
        splash_->lblope->setText(fromStd(text));
        splash_->FadeIn();
        return;
    }
    splash_->lblope->setText(fromStd(text));
    splash_->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProjectCommands::headerShown()
{
    // Wiring again here picks up header fields created after the constructor ran; the property
    // makes repeated calls cost nothing.
    connectHeaderFields();
    const bool road = isRoadProject(window_.global());
    const ProjectTexts& texts = project_.texts();
    setFieldText(window_.findChild<QWidget*>(road ? QStringLiteral("te_PROJECT_V") : QStringLiteral("te_PROJECT")),
                 texts.Nom);
    setFieldText(window_.findChild<QWidget*>(road ? QStringLiteral("te_PHASE_V") : QStringLiteral("te_PHASE")),
                 texts.Phase);
    setFieldText(window_.findChild<QWidget*>(QStringLiteral("me_COMMENTAIRES")), texts.Commentaire);
}

void ProjectCommands::connectHeaderFields()
{
    // textEdited fires only on user typing and calls the given Project setter. Building and road
    // fields share setName and setPhase.
    const auto connectLine = [this](const QString& name, void (Project::*store)(const std::string&)) {
        auto* field = window_.findChild<QLineEdit*>(name);
        if (!field || field->property(kConnected).toBool())
            return;
        field->setProperty(kConnected, true);
        connect(field, &QLineEdit::textEdited, this,
                [this, store](const QString& text) { (project_.*store)(text.toStdString()); });
    };
    connectLine(QStringLiteral("te_PROJECT"), &Project::setName);
    connectLine(QStringLiteral("te_PROJECT_V"), &Project::setName);
    connectLine(QStringLiteral("te_PHASE"), &Project::setPhase);
    connectLine(QStringLiteral("te_PHASE_V"), &Project::setPhase);

    QWidget* comments = window_.findChild<QWidget*>(QStringLiteral("me_COMMENTAIRES"));
    if (!comments || comments->property(kConnected).toBool())
        return;
    comments->setProperty(kConnected, true);
    // The comments field may be a plain or a rich text edit. textChanged also fires on
    // programmatic changes, which is why setFieldText blocks signals.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(comments))
        connect(plain, &QPlainTextEdit::textChanged, this,
                [this, plain] { project_.setComment(plain->toPlainText().toStdString()); });
    else if (auto* rich = qobject_cast<QTextEdit*>(comments))
        connect(rich, &QTextEdit::textChanged, this,
                [this, rich] { project_.setComment(rich->toPlainText().toStdString()); });
}

void ProjectCommands::projectShown()
{
    TGlobal& global = window_.global();
    const bool road = isRoadProject(global);
    window_.SetPagesVisible(true);
    setTabShown(window_.pc, window_.TS1, !road);
    setTabShown(window_.pc, window_.Ts1V, road);
    // A road project ("V") shows Ts1V and hides TS1; any other kind does the reverse. The shown
    // page becomes current.
    window_.pc->setCurrentWidget(road ? window_.Ts1V : window_.TS1);
    window_.pnl_estimation->show();
    rememberProjectsFolder(global.DernierRepertoire);
    // Identifiers of road elements continue from the last one read; a new project keeps counting.
    window_.RoadProjectLoaded(project_.lastRoadElementIdRead());
}

void ProjectCommands::stateChanged()
{
    const ProjectMenuState& menus = project_.menuState();
    window_.mnuNouveau->menuAction()->setEnabled(menus.Nouveau);
    window_.miOuvrir->setEnabled(menus.Ouvrir);
    window_.mnuProjet->menuAction()->setEnabled(menus.Projet);
    window_.miEnregistrer->setEnabled(menus.Enregistrer);
    window_.miEnregistrerSous->setEnabled(menus.EnregistrerSous);
    window_.SetTitle(project_.baseTitle());
}

void ProjectCommands::writing(bool busy)
{
    writing_ = busy;
    // Qt stacks override cursors, so each busy call needs a matching not-busy call. writing_ lets
    // guarded restore the cursor after a failure during a write.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ProjectCommands::projectSaved()
{
    rememberProjectsFolder(window_.global().DernierRepertoire);
    // A road project shows its selected profile again (length, schema).
    if (isRoadProject(window_.global()) && window_.Hooks.LayOutRoadSchema)
        window_.Hooks.LayOutRoadSchema();
    window_.update();
}

void ProjectCommands::projectModified()
{
    // Both observer events do the same thing: they enable saving.
    project_.enableSave();
}

void ProjectCommands::saveEnabled()
{
    project_.enableSave();
}

} // namespace kelvo

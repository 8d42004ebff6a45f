// The project commands of the main window on the small model of tests/calc/fixtures/petit-modele:
// menus, titles, tabs and header fields through new, change, save, open and a refused open; the
// properties form.

#include "qtenvironment.h"

#include "app/projectcommands.h"
#include "app/tformmainform.h"
#include "app/tformprojetprop.h"
#include "app/tformsplashscreen.h"

#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "project/project.h"
#include "project/projectfile.h"
#include "ui/dpgf/tdecimaledit.h"
#include "ui/dpgf/testimationpanel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <memory>
#include <new>
#include <optional>

namespace kelvo {
namespace {

// Drives the main window's project commands through their menu actions on a small model and price
// base, checking menus, window title, tab visibility, header fields and the files written. The
// fixture builds an engine on kModel, a Project on that engine, the form, and ProjectCommands on
// the form and the project. The port is scripted: each test queues file replies in port.files and
// answers in port.answers before triggering an action, then reads port.dialogs and port.shown to
// see what was asked. SplashWatch hooks the DPGF refresh to inspect the splash while an operation
// is still running.
const std::string kModel = KELVO_SOURCE_DIR "/tests/calc/fixtures/petit-modele/";
// kBase lies inside kModel; each new project in these tests is created by queueing it as the reply
// to the price-base file choice.
const std::string kBase = kModel + "petite-base.dpg";

// Scripted replies; a file choice can run out of memory, as reading a file far too large does.
struct PortThatCanRunOutOfMemory : ScriptedUserPort {
    // While set, every file choice throws; tests turn it on only after the state they want kept
    // has been saved.
    bool outOfMemory = false;
    std::optional<std::string> chooseOpenFile(const std::string& title, const std::string& filter,
                                              const std::string& folder) override
    {
        // Thrown before the base class is asked, so no queued file is used and the command itself
        // has to deal with the failure.
        if (outOfMemory)
            throw std::bad_alloc();
        return ScriptedUserPort::chooseOpenFile(title, filter, folder);
    }
};

class ProjectCommandsTest : public ::testing::Test {
protected:
    // Order: application data loaded, form built, header fields added to pn_ent, then
    // ProjectCommands created on the form and the project.
    ProjectCommandsTest()
    {
        engine->loadApplicationData();
        form = std::make_unique<TFormMAINFORM>(*engine, port);
        // The header fields as the quantity tabs name them.
        test::addHeaderFields(form.get(), form->pn_ent);
        commands = std::make_unique<ProjectCommands>(*form, project);
    }
    ~ProjectCommandsTest() override
    {
        // commands goes first, then form, the same order member destruction would give; project,
        // engine, port and folder follow.
        commands.reset();
        form.reset();
    }

    // If no QLineEdit has that object name, the text of the QPlainTextEdit me_COMMENTAIRES is
    // returned instead; that is how field("me_COMMENTAIRES") reads the comment box.
    QString field(const char* name) const
    {
        if (auto* line = form->findChild<QLineEdit*>(QLatin1String(name)))
            return line->text();
        return form->findChild<QPlainTextEdit*>(QStringLiteral("me_COMMENTAIRES"))->toPlainText();
    }
    TGlobal& global() { return engine->global(); }
    // Reports whether the page's tab is visible, not whether the page widget itself is shown.
    bool tabShown(QWidget* page) const { return form->pc->isTabVisible(form->pc->indexOf(page)); }

    // Enabled state of the five project menu entries, compared as a whole through the defaulted
    // operator==.
    struct Menus {
        bool nouveau, ouvrir, projet, enregistrer, enregistrerSous;
        bool operator==(const Menus&) const = default;
    };
    Menus menus() const
    {
        // Nouveau and Projet are submenus, so their enabled state is read from menuAction(); the
        // other three are plain actions.
        return {form->mnuNouveau->menuAction()->isEnabled(), form->miOuvrir->isEnabled(),
                form->mnuProjet->menuAction()->isEnabled(), form->miEnregistrer->isEnabled(),
                form->miEnregistrerSous->isEnabled()};
    }

    // Declared first, so it is destroyed last and removes every .am and .dpg the tests wrote into
    // it.
    QTemporaryDir folder;
    PortThatCanRunOutOfMemory port;
    // Built after port, which declaration order guarantees already exists when the engine takes
    // it.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(port, EngineSettings{kModel, " ", ""});
    // Takes engine and port, so it is declared after both.
    Project project{*engine, port};
    std::unique_ptr<TFormMAINFORM> form;
    std::unique_ptr<ProjectCommands> commands;
};

TEST_F(ProjectCommandsTest, MenusTitlesTabsAndHeaderThroughTheLifecycle)
{
    // Before any project exists, only Nouveau and Ouvrir are enabled.
    EXPECT_EQ(menus(), (Menus{true, true, false, false, false}));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo VRD"));
    int greenLocking = 0;
    // Counts calls to the green-cell locking hook, so the test can require at least one once the
    // project appears.
    form->Hooks.ApplyGreenCellLocking = [&] { ++greenLocking; };

    // "Nouveau" > "Projet batiment", the price-base choice cancelled: nothing changes.
    form->miProjetBatiment->trigger();
    // With no file queued, the price-base choice is cancelled and menus stay as before.
    EXPECT_EQ(menus(), (Menus{true, true, false, false, false}));
    EXPECT_FALSE(form->pc->isVisible());

    port.files.push_back(kBase);
    form->miProjetBatiment->trigger();
    EXPECT_EQ(port.dialogs.back().title, "Choisir un fichier de base de prix");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nouveau Projet - Kelvo VRD"));
    EXPECT_EQ(menus(), (Menus{true, true, true, false, true}));
    // isVisibleTo is used because the form itself is never shown in this test, so isVisible would
    // be false anyway.
    EXPECT_TRUE(form->pc->isVisibleTo(form.get()));
    EXPECT_TRUE(tabShown(form->TS1));
    EXPECT_FALSE(tabShown(form->Ts1V));
    EXPECT_EQ(form->pc->currentWidget(), form->TS1);
    EXPECT_TRUE(form->pnl_estimation->isVisibleTo(form.get()));
    EXPECT_EQ(field("te_PROJECT"), QStringLiteral("Nouveau Projet"));
    EXPECT_EQ(field("te_PHASE"), QStringLiteral("Phase N°1"));
    EXPECT_GE(greenLocking, 1);
    EXPECT_TRUE(global().ProjetModifie);

    // The user types a name: modified, "Enregistrer" enabled; filling by the program is not a change.
    auto* name = form->findChild<QLineEdit*>(QStringLiteral("te_PROJECT"));
    // selectAll makes the typing replace "Nouveau Projet"; QTest::keyClicks types like a user, so
    // QLineEdit emits textEdited, which setText would not.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Chantier"));
    EXPECT_EQ(project.texts().Nom, "Chantier");
    EXPECT_TRUE(form->miEnregistrer->isEnabled());
    // For the comment box, setPlainText is enough for Commentaire to follow, newline kept.
    form->findChild<QPlainTextEdit*>(QStringLiteral("me_COMMENTAIRES"))->setPlainText(QStringLiteral("X\nY"));
    EXPECT_EQ(project.texts().Commentaire, "X\nY");

    // "Enregistrer" of a project never saved asks for a name.
    const std::string path = folder.filePath(QStringLiteral("Chantier.am")).toStdString();
    // The project has no path yet, so Enregistrer opens a save dialogue; the queued path answers
    // it.
    port.files.push_back(path);
    form->miEnregistrer->trigger();
    EXPECT_EQ(port.dialogs.back().title, "Enregistrer le projet");
    EXPECT_TRUE(port.dialogs.back().save);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Chantier.am - Kelvo VRD"));
    // After the save, Enregistrer is disabled until the next change, while Enregistrer sous stays
    // enabled.
    EXPECT_EQ(menus(), (Menus{true, true, true, false, true}));
    EXPECT_FALSE(global().ProjetModifie);
    // readProjectHeader reads the file back from disk, so this shows that the comment, with its
    // newline, reached the .am file.
    EXPECT_EQ(readProjectHeader(path).Commentaire, "X\nY");

    // An input change enables "Enregistrer" again.
    engine->inputChanged(5, 3);
    // A change reported by the engine, not typed in the form, also enables Enregistrer again.
    EXPECT_TRUE(form->miEnregistrer->isEnabled());

    // "Nouveau" > "Projet voirie": the road tab and the road header fields.
    port.files.push_back(kBase);
    form->miProjetVoirie->trigger();
    EXPECT_FALSE(tabShown(form->TS1));
    EXPECT_TRUE(tabShown(form->Ts1V));
    EXPECT_EQ(form->pc->currentWidget(), form->Ts1V);
    EXPECT_EQ(field("te_PROJECT_V"), QStringLiteral("Nouveau Projet"));

    // "Ouvrir": the file's header in the fields of its kind, "Ouvrir" disabled, the load's time shown.
    // The new road project is not saved: its question is answered Non.
    port.answers.push_back(Answer::No);
    port.files.push_back(path);
    form->miOuvrir->trigger();
    EXPECT_EQ(port.dialogs.back().filter, "Vavur Orozo (*.am)|*.am");
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Chantier.am - Kelvo VRD"));
    // Unlike after a save, Ouvrir is disabled once a file has been opened.
    EXPECT_EQ(menus(), (Menus{true, false, true, false, true}));
    EXPECT_EQ(field("te_PROJECT"), QStringLiteral("Chantier"));
    EXPECT_EQ(field("me_COMMENTAIRES"), QStringLiteral("X\nY"));
    EXPECT_TRUE(tabShown(form->TS1));
    EXPECT_TRUE(form->StatusPanels[0]->text().startsWith(QStringLiteral("Ouv:")));
    EXPECT_FALSE(global().ProjetModifie); // filling the fields marked nothing

    // A refused opening changes nothing.
    port.shown.clear();
    // openFile is called on project directly, with no menu and no file dialogue.
    EXPECT_FALSE(project.openFile(folder.filePath(QStringLiteral("Absent.am")).toStdString()));
    EXPECT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Chantier.am - Kelvo VRD"));
    EXPECT_EQ(field("te_PROJECT"), QStringLiteral("Chantier"));
}

// What the splash looks like while a project is created or opened, seen from inside the
// operation (when the DPGF is refreshed, under "Chargement du projet").
struct SplashWatch : EngineObserver {
    // Window the splash must be centred over; the test sets it before the operation starts.
    const QWidget* over = nullptr;
    bool seen = false, visible = false, centred = false;
    int opacity = 0;
    QString operation;
    QElapsedTimer sinceRefresh;

    void dpgfRefreshed() override
    {
        // Scans every top-level window during the refresh and keeps the state of a visible
        // TFormSplashScreen; if several were visible, the last one scanned would win.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* splash = qobject_cast<TFormSplashScreen*>(window);
            if (!splash || !splash->isVisible())
                continue;
            seen = true;
            visible = splash->isVisible();
            // windowOpacity runs from 0 to 1, so scaling by 255 and rounding lets a finished
            // fade-in read exactly 255.
            opacity = qRound(splash->windowOpacity() * 255);
            // Centred means the two centres differ by at most 2 pixels in Manhattan length: an
            // offset of (1,1) passes, (2,1) fails. frameGeometry is used for the form so its frame
            // counts.
            centred = (splash->geometry().center() - over->frameGeometry().center()).manhattanLength() <= 2;
            operation = splash->lblope->text();
        }
        // Restarted on each refresh, so after the command returns, elapsed() covers the time from
        // the last refresh to the end of the command, including the splash's pause.
        sinceRefresh.start();
    }
};

TEST_F(ProjectCommandsTest, TheSplashFadesInCentredOverTheWindowAndClosesAfterItsPause)
{
    form->PremierAffichage = false; // no start form
    // A fixed geometry gives the centring check a known window; the form is moved before the open
    // below.
    form->setGeometry(40, 60, 800, 600);
    form->show();
    SplashWatch watch;
    watch.over = form.get();
    // The watch lives on the stack, so it is removed from the form's observers before the test
    // ends.
    form->observers().add(&watch);

    port.files.push_back(kBase);
    form->miProjetBatiment->trigger();
    ASSERT_TRUE(watch.seen);
    EXPECT_EQ(watch.opacity, 255);
    EXPECT_TRUE(watch.centred);
    EXPECT_EQ(watch.operation, QStringLiteral("Chargement du projet"));
    EXPECT_GT(watch.sinceRefresh.elapsed(), 100); // the pause before closing
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TFormSplashScreen*>(window) && window->isVisible());
    // The command must leave no override cursor behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Opening: the same splash.
    const std::string path = folder.filePath(QStringLiteral("Splash.am")).toStdString();
    port.files.push_back(path);
    // Enregistrer sous writes a file for the open below to read.
    form->miEnregistrerSous->trigger();
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    // Reset so that seen and the earlier measurements cannot carry over into the open.
    watch = SplashWatch{};
    watch.over = form.get();
    // Moving the form checks that the splash is centred on the current position, not the first
    // one.
    form->move(200, 120);
    port.files.push_back(path);
    form->miOuvrir->trigger();
    ASSERT_TRUE(watch.seen);
    EXPECT_EQ(watch.opacity, 255);
    EXPECT_TRUE(watch.centred);
    EXPECT_GT(watch.sinceRefresh.elapsed(), 100);
    form->observers().remove(&watch);
}

// An allocation failure inside a command is reported; the program goes on with the project it
// had.
TEST_F(ProjectCommandsTest, AnAllocationFailureInACommandIsReportedNotFatal)
{
    port.files.push_back(kBase);
    form->miProjetBatiment->trigger();
    // Saved first, so that replacing it asks nothing.
    const std::string path = folder.filePath(QStringLiteral("Memoire.am")).toStdString();
    port.files.push_back(path);
    form->miEnregistrerSous->trigger();
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    const QString title = form->windowTitle();
    const Menus before = menus();
    // From here on every file choice throws: Ouvrir fails at its project choice and Projet voirie
    // at its price-base choice.
    port.outOfMemory = true;
    port.shown.clear();
    form->miOuvrir->trigger();
    form->miProjetVoirie->trigger();
    // One identical message per failed command, two in all.
    EXPECT_EQ(port.texts(), (std::vector<std::string>(2, "Mémoire insuffisante : l'opération est abandonnée. Le "
                                                         "projet ouvert n'a pas changé.")));
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_EQ(menus(), before);
    // Still "B", as after miProjetBatiment, not the "V" that a road project gives.
    EXPECT_EQ(global().TypeProjet, "B");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ProjectCommandsTest, ReplacingAModifiedProjectAsksTheClosingQuestionsFirst)
{
    const std::string question = "Voulez-vous enregistrer les modifications apportées au projet \"Nouveau Projet\" ?";
    port.files.push_back(kBase);
    form->miProjetBatiment->trigger();
    engine->inputChanged(5, 3);
    // Each refused replacement must leave all four of these as the modified project had them.
    const auto unchanged = [&] {
        EXPECT_EQ(engine->data().variables[5].Valeur, 3);
        EXPECT_TRUE(global().ProjetModifie);
        EXPECT_TRUE(global().CheminProjet.empty());
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Nouveau Projet - Kelvo VRD"));
    };
    // The subfolder does not exist, so a save to this path fails.
    const std::string missingFolder = folder.filePath(QStringLiteral("absent/Tilleuls.am")).toStdString();
    const struct {
        const char* what;
        Answer answer;
        std::optional<std::string> saveAs; // the save dialogue's answer after Oui
    } kept[] = {
        {"Annuler", Answer::Cancel, std::nullopt},
        {"Oui, save dialogue cancelled", Answer::Yes, std::nullopt},
        {"Oui, the save fails", Answer::Yes, missingFolder},
    };
    // Every pairing of the three replacing commands with the three refusals is tried, nine runs,
    // each of which must ask the closing question first.
    for (QAction* command : {form->miProjetBatiment, form->miProjetVoirie, form->miOuvrir}) {
        for (const auto& c : kept) {
            SCOPED_TRACE(command->text().toStdString() + " / " + c.what);
            port.shown.clear();
            port.dialogs.clear();
            port.answers = {c.answer};
            // Only Oui leads to the save dialogue, so only then is its reply queued ahead of
            // kBase; a nullopt reply cancels that dialogue.
            if (c.answer == Answer::Yes)
                port.files.push_back(c.saveAs);
            port.files.push_back(kBase); // never asked for: nothing replaces the project
            command->trigger();
            ASSERT_FALSE(port.shown.empty());
            EXPECT_EQ(port.shown.front().text, question);
            EXPECT_EQ(port.shown.front().question, true);
            // Only the save dialogue may have been shown, never the price-base or project choice.
            for (const auto& dialog : port.dialogs)
                EXPECT_TRUE(dialog.save);
            unchanged();
            // Leftover replies are dropped so the next run starts with only its own.
            port.files.clear();
        }
    }

    // Non: the changes are dropped and the new project replaces the old one.
    port.shown.clear();
    port.answers = {Answer::No};
    port.files.push_back(kBase);
    form->miProjetBatiment->trigger();
    ASSERT_EQ(port.texts(), std::vector<std::string>{question});
    // Non drops the edit: the replacing project starts with variable 5 back at 0.
    EXPECT_EQ(engine->data().variables[5].Valeur, 0);

    // Oui: saved first (the first save proposes the title), then replaced.
    engine->inputChanged(5, 4);
    // Points the save dialogue at the temporary folder, so the proposed path is that folder plus
    // the project title and ".am".
    global().RepProjets = folder.path().toStdString();
    const std::string saved = folder.filePath(QStringLiteral("Nouveau Projet.am")).toStdString();
    port.answers = {Answer::Yes};
    port.files.push_back(saved);
    port.files.push_back(kBase);
    form->miProjetBatiment->trigger();
    // The save dialogue is the second-to-last one, just before the price-base choice, and its
    // proposed path is saved.
    EXPECT_EQ(port.dialogs[port.dialogs.size() - 2].folder, saved);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(saved)));
    EXPECT_EQ(engine->data().variables[5].Valeur, 0);
    // The file was written, yet the replacing project is a new one with no path and value 0.
    EXPECT_TRUE(global().CheminProjet.empty());

    // "Ouvrir" over a new project: asked, Non, then the saved one opens with its value.
    port.shown.clear();
    port.answers = {Answer::No};
    port.files.push_back(saved);
    form->miOuvrir->trigger();
    EXPECT_EQ(port.texts(), std::vector<std::string>{question});
    // Opening the saved file restores value 4 and sets the project path to it.
    EXPECT_EQ(engine->data().variables[5].Valeur, 4);
    EXPECT_EQ(global().CheminProjet, saved);

    // An unmodified project is replaced without a question; a modified price base is asked about.
    port.shown.clear();
    // The opened project is unmodified, so only the price base's flag can raise a question; Cancel
    // keeps the batiment project.
    global().BaseModifiee = true;
    port.answers = {Answer::Cancel};
    port.files.push_back(kBase);
    form->miProjetVoirie->trigger();
    EXPECT_EQ(port.texts(), std::vector<std::string>{
                                "Voulez-vous enregistrer les modifications apportées à la base des prix \"Nouveau "
                                "Projet.dpg\" ?"});
    EXPECT_EQ(global().TypeProjet, "B");
    port.files.clear();
    port.shown.clear();
    // With neither flag set, Projet voirie replaces the project without any message.
    global().BaseModifiee = false;
    port.files.push_back(kBase);
    form->miProjetVoirie->trigger();
    EXPECT_TRUE(port.shown.empty());
    EXPECT_EQ(global().TypeProjet, "V");
}

TEST_F(ProjectCommandsTest, DiscountAndActualisationComeBackWithTheProject)
{
    port.files.push_back(kBase);
    form->miProjetBatiment->trigger();
    // Two inputs and a full recalculation give a total that the discount can change.
    engine->inputChanged(50, 1000);
    engine->inputChanged(5, 4);
    engine->fullRecalculation();
    auto* panel = form->findChild<TEstimationPanel*>();
    ASSERT_NE(panel, nullptr);
    const QString full = panel->teTOTAL->text();
    // Cleared so that the next assertion shows the discount edit alone marks a change.
    global().ProjetModifie = false;
    panel->teRABAIS->setText(QStringLiteral("5"));
    // setText does not emit textEdited, so the signal is emitted by hand to follow the user path.
    emit panel->teRABAIS->textEdited(panel->teRABAIS->text());
    EXPECT_TRUE(global().ProjetModifie); // kept with the project: a change to save
    panel->cbACTUALISER->click();
    const QString discounted = panel->teTOTAL->text();
    // Together, the 5 % discount and the checked actualisation must alter teTOTAL.
    EXPECT_NE(discounted, full);
    const std::string path = folder.filePath(QStringLiteral("Rabais.am")).toStdString();
    port.files.push_back(path);
    // saveAs is called on project directly; its save dialogue takes the queued path.
    ASSERT_TRUE(project.saveAs());

    port.files.push_back(kBase);
    form->miProjetBatiment->trigger();
    // A new project resets both: discount 0 and actualisation off.
    EXPECT_EQ(panel->teRABAIS->value(), 0);
    EXPECT_FALSE(panel->cbACTUALISER->isChecked());

    // The new project is modified, so its closing question comes first; Non drops it before the
    // open.
    port.answers = {Answer::No};
    port.files.push_back(path);
    form->miOuvrir->trigger();
    EXPECT_EQ(panel->teRABAIS->text(), QStringLiteral("5.00"));
    EXPECT_TRUE(panel->cbACTUALISER->isChecked());
    // The discount comes back with two decimals, and the same total as before the save shows that
    // both settings took effect on load.
    EXPECT_EQ(panel->teTOTAL->text(), discounted);
    // Restoring these settings on load marks no change.
    EXPECT_FALSE(global().ProjetModifie);
}

TEST_F(ProjectCommandsTest, TheClosingQuestionNamesANeverSavedProjectByItsTitle)
{
    port.files.push_back(kBase);
    form->miProjetBatiment->trigger();
    port.answers = {Answer::Cancel};
    // Cancel on the closing question makes FormCloseQuery return false.
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_EQ(port.texts().back(), "Voulez-vous enregistrer les modifications apportées au projet \"Nouveau Projet\" ?");
    // While the project still has no file, setName changes the name the question uses.
    project.setName("Lotissement Les Tilleuls");
    port.answers = {Answer::Cancel};
    EXPECT_FALSE(form->FormCloseQuery());
    EXPECT_EQ(port.texts().back(),
              "Voulez-vous enregistrer les modifications apportées au projet \"Lotissement Les Tilleuls\" ?");
}

TEST_F(ProjectCommandsTest, RoadElementIdentifiersContinueFromTheOpenedProject)
{
    const std::string path = folder.filePath(QStringLiteral("Route.am")).toStdString();
    // Writes a minimal road project by hand: a [HEAD] with TYPPROJ=V and the base, then two
    // [VOIRIES] entries with identifiers 1 and 7, leaving a gap.
    std::ofstream(path) << "[HEAD]\nTYPPROJ=V\nDPGF=" << kBase
                        << "\n[VOIRIES]\nPROFID1=1|PROFIL1|Voirie|V60|3|10|imgDst1\n"
                           "PROFID7=7|PROFIL2|Voirie|V61|2|10|imgDst2\n";
    form->Roads().projectLoaded(3); // the counter stands at 3
    port.files.push_back(kBase);
    form->miProjetVoirie->trigger();
    EXPECT_EQ(form->Roads().lastId(), 3); // a new project keeps counting
    ASSERT_TRUE(project.openFile(path));
    // The counter continues from identifier 7 of PROFID7, not from the entry count of 2.
    EXPECT_EQ(form->Roads().lastId(), 7);
    EXPECT_TRUE(form->Roads().tabShown(2));
    EXPECT_EQ(engine->roadElements().size(), 2u);
}

TEST_F(ProjectCommandsTest, TitleCarriesTheModes)
{
    global().ModeDebug = true;
    port.files.push_back(kBase);
    form->miProjetBatiment->trigger();
    // ModeDebug appends "/Mode  DEBUG " to the title, with its double space and trailing space.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nouveau Projet - Kelvo VRD /Mode  DEBUG "));
}

TEST_F(ProjectCommandsTest, PropertiesForm)
{
    port.files.push_back(kBase);
    form->miProjetBatiment->trigger();
    // Besides Chantier.am, the save leaves a Chantier.dpg in the folder; both sizes are read for
    // the expected texts.
    port.files.push_back(folder.filePath(QStringLiteral("Chantier.am")).toStdString());
    ASSERT_TRUE(project.saveAs());
    const auto size = [](const QString& file) { return QFileInfo(file).size(); };
    const qint64 projectBytes = size(folder.filePath(QStringLiteral("Chantier.am")));
    const qint64 baseBytes = size(folder.filePath(QStringLiteral("Chantier.dpg")));

    bool checked = false;
    // onNextModal runs the checks while the dialog is open; checked shows that the callback ran at
    // all.
    test::onNextModal<TFormPROJETPROP>([&](TFormPROJETPROP* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Propriété du projet"));
        EXPECT_EQ(dialog->PageControl1->tabText(0), QStringLiteral("Vavur orozo"));
        EXPECT_EQ(dialog->PageControl1->tabText(1), QStringLiteral("Base des prix"));
        QStringList labels;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            labels << label->text();
        for (const char* caption : {"Fichier avant métré :", "Emplacement :", "Date de création :",
                                    "Date de dernière modification :", "Taille : ", "Fichier base :",
                                    "Indices des prix TP01 : ", "Indices des prix TP09 : ", "Date : "})
            EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
        EXPECT_EQ(dialog->edFichierProjet->text(), QStringLiteral("Chantier.am"));
        EXPECT_EQ(dialog->edEmplacementProjet->text(), folder.path());
        // Kilobytes are rounded up: 1025 bytes give "2 Ko (1025 octets)", 1024 bytes give "1 Ko
        // (1024 octets)".
        EXPECT_EQ(dialog->edTailleProjet->text(),
                  QStringLiteral("%1 Ko (%2 octets)").arg((projectBytes + 1023) / 1024).arg(projectBytes));
        EXPECT_EQ(dialog->edFichierBase->text(), QStringLiteral("Chantier.dpg"));
        EXPECT_EQ(dialog->edTailleBase->text(),
                  QStringLiteral("%1 Ko (%2 octets)").arg((baseBytes + 1023) / 1024).arg(baseBytes));
        EXPECT_FALSE(dialog->edDateModifBase->text().isEmpty()); // the file's own dates
        EXPECT_EQ(dialog->edIndiceTP01->text().size(), 8);
        EXPECT_EQ(dialog->edDateTP01->text(), QStringLiteral("2024-01"));
        // Names framed and read-only; other values borderless; index fields editable.
        EXPECT_TRUE(dialog->edFichierProjet->hasFrame());
        EXPECT_TRUE(dialog->edFichierProjet->isReadOnly());
        EXPECT_FALSE(dialog->edEmplacementProjet->hasFrame());
        EXPECT_TRUE(dialog->edEmplacementProjet->isReadOnly());
        EXPECT_FALSE(dialog->edIndiceTP09->hasFrame());
        EXPECT_FALSE(dialog->edIndiceTP09->isReadOnly());
        EXPECT_FALSE(dialog->BChangerBase->isVisible());
        EXPECT_FALSE(dialog->BChangerBase->isEnabled());
        checked = true;
        // Clicking BOK closes the dialog, so trigger() can return and checked can be tested.
        dialog->BOK->click();
    });
    form->miProprietes->trigger();
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace kelvo

// The main window: menus, titles, empty state, recalculation timer and key, first display,
// developer mode, closing questions, window placement.

#include "qtenvironment.h"

#include "app/processsetup.h"
#include "app/startup.h"
#include "app/tformmainform.h"
#include "app/tformpassword.h"

#include "base/userport.h"
#include "calc/engine.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace kelvo {
namespace {

using test::waitFor;

// Each test builds its form on an engine over the shipped data folder. The scripted user port
// answers the questions, and hooks count the recalculations.
class MainFormTest : public ::testing::Test {
protected:
    MainFormTest() { global.RepAppli = KELVO_SOURCE_DIR "/data/"; }

    std::unique_ptr<TFormMAINFORM> makeForm()
    {
        global.RepAppli = KELVO_SOURCE_DIR "/data/"; // the quantity tabs' description is read from it
        auto form = std::make_unique<TFormMAINFORM>(*engine, port);
        // The hook replaces the real full recalculation, so tests count calls instead of
        // computing.
        form->Hooks.FullRecalculation = [this] { ++recalculations; };
        return form;
    }

    // Shows the window and gets past the start form with `choice`.
    void showPastStartForm(TFormMAINFORM& form, int choice = 3)
    {
        // A hook replaces the start form: it counts each showing and stores `choice` in
        // ChoixDemarrage.
        form.Hooks.ShowStartForm = [this, choice] {
            ++startFormShown;
            global.ChoixDemarrage = choice;
        };
        form.show();
        // First display finishes asynchronously after show, and PremierAffichage turning false
        // marks its end.
        ASSERT_TRUE(waitFor([&] { return !form.PremierAffichage; }));
    }

    ScriptedUserPort port;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(port, EngineSettings{KELVO_SOURCE_DIR "/data/", " ", ""});
    // A reference to the engine's own TGlobal, so assigning a fresh TGlobal resets what the form
    // reads.
    TGlobal& global = engine->global();
    int recalculations = 0;
    int startFormShown = 0;
};

// One expected action: its object name, its text, its shortcut in QKeySequence text form (empty
// for none) and its two states.
struct MenuItem {
    const char* name;
    const char* caption;
    const char* shortcut;
    bool enabled;
    bool visible;
};

TEST_F(MainFormTest, MenusAtStart)
{
    auto form = makeForm();
    const MenuItem items[] = {
        {"miProjetBatiment", "Projet batiment", "", true, true},
        {"miProjetVoirie", "Projet voirie", "", true, true},
        {"miOuvrir", "Ouvrir", "Ctrl+O", true, true},
        {"miEnregistrer", "Enregistrer", "Ctrl+S", false, true},
        {"miEnregistrerSous", "Enregistrer sous", "Ctrl+Shift+S", false, true},
        {"miImprimerDPGFChiffre", "Chiffré", "", true, true},
        {"miImprimerDPGFVierge", "Vierge", "", true, true},
        {"miImprimerDescriptif", "Descriptif", "", true, true},
        {"miExportExcelChiffre", "Chiffré", "", true, true},
        {"miExportExcelVierge", "Vierge", "", true, true},
        {"miQuitter", "Quitter", "", true, true},
        {"miExecuter", "Executer", "F7", true, false},
        {"miProprietes", "Propriétés", "", true, true},
        {"miTousLesArticles", "Tous les articles", "", false, true},
        {"miArticlesComplementaires", "Articles complémentaires", "", false, true},
        {"miStatusBar", "Status Bar", "", true, false},
        {"miCreerArticle", "Créer un article", "", true, true},
        {"miDupliquerArticle", "Dupliquer un article", "", true, true},
        {"miGestionLots", "Gestion des lots", "", true, true},
        {"miGestionChapitres", "Gestion des chapitres", "", true, true},
        {"miIndices", "Indices", "", true, true},
        {"miCopierPrix", "Copier les prix", "", true, false},
        {"miAideKelvo", "Aide Kelvo", "", true, true},
        {"miMiseAJour", "Mise à jour", "", true, true},
        {"miModeDeveloppeur", "Mode développeur", "", true, false},
        {"miAPropos", "A Propos", "", true, true},
        // Menus, through their menu actions.
        {"mnuFichierAction", "Fichier", "", true, true},
        {"mnuNouveauAction", "Nouveau", "", true, true},
        {"mnuImprimerAction", "Imprimer", "", false, true},
        {"mnuImprimerDPGFAction", "DPGF", "", true, true},
        {"mnuExportExcelAction", "Export Excel", "", false, true},
        {"mnuProjetAction", "Projet", "", false, true},
        {"mnuAffichageAction", "Affichage", "", true, true},
        {"mnuBasePrixAction", "Base de prix", "", true, false},
        {"mnuAideAction", "Aide", "", true, true},
    };
    // Each action is looked up by object name, so a renamed action fails here with its name
    // printed.
    for (const MenuItem& item : items) {
        auto* action = form->findChild<QAction*>(QLatin1String(item.name));
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
        EXPECT_EQ(action->shortcut().toString(), QLatin1String(item.shortcut)) << item.name;
        EXPECT_EQ(action->isVisible(), item.visible) << item.name;
        if (item.visible) { // Qt reports a hidden action as disabled
            EXPECT_EQ(action->isEnabled(), item.enabled) << item.name;
        }
    }
    // The separator before "Copier les prix" is hidden along with it.
    EXPECT_FALSE(form->miSepCopierPrix->isVisible());
    EXPECT_TRUE(form->miTousLesArticles->isCheckable());
    EXPECT_TRUE(form->miArticlesComplementaires->isCheckable());
    // The order of the menu bar.
    QStringList bar;
    // The bar's actions include hidden menus, so "Base de prix" is listed although it is not shown
    // at start.
    for (QAction* action : form->menuBar()->actions())
        bar << action->text();
    EXPECT_EQ(bar, (QStringList{"Fichier", "Projet", "Affichage", "Base de prix", "Aide"}));
}

TEST_F(MainFormTest, EmptyFrame)
{
    auto form = makeForm();
    showPastStartForm(*form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo VRD"));
    // With no project open, the pages, the estimate panel, the status bar and the recalculation
    // timer are all off.
    EXPECT_FALSE(form->pc->isVisible());
    EXPECT_FALSE(form->pnl_estimation->isVisible());
    EXPECT_FALSE(form->statusBar()->isVisible());
    EXPECT_FALSE(form->Timer1->isActive());

    // Object names and captions of the nine pages, in tab order.
    const QStringList pages = {"TS1", "Ts1V", "TS2", "TS3", "TS4", "TS5", "TS6", "TS7", "TS9"};
    const QStringList captions = {"Entete",
                                  "Voirie",
                                  "Surfaces",
                                  "Terrassement/Bordures",
                                  "Réseaux hydrauliques",
                                  "Réseaux Secs",
                                  "Espaces Verts",
                                  "Serrurerie",
                                  "Descriptif"};
    ASSERT_EQ(form->pc->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(form->pc->widget(i)->objectName(), pages[i]);
        EXPECT_EQ(form->pc->tabText(i), captions[i]);
    }
    EXPECT_EQ(form->pc->tabPosition(), QTabWidget::South);

    // Widths of the twelve status bar panels, in order.
    const std::vector<int> widths{90, 90, 20, 95, 95, 95, 95, 95, 120, 90, 50, 50};
    ASSERT_EQ(form->StatusPanels.size(), widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i)
        EXPECT_EQ(form->StatusPanels[i]->width(), widths[i]) << i;
}

TEST_F(MainFormTest, TitlesWithBothModes)
{
    global.ModeDebug = true;
    global.ModePrintVar = true;
    auto form = makeForm();
    // Each mode adds its name after a double space, and the text ends with a space. The suffix
    // stays when SetTitle changes the title.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kelvo VRD /Mode  DEBUG  PRINT_VAR "));
    form->SetTitle(kTitleNewProject);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Nouveau Projet - Kelvo VRD /Mode  DEBUG  PRINT_VAR "));
    form->SetTitle(projectTitle("Chantier.am"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Chantier.am - Kelvo VRD /Mode  DEBUG  PRINT_VAR "));
    EXPECT_TRUE(form->miModeDeveloppeur->isVisible()); // DEBUG mode shows the item
}

TEST_F(MainFormTest, ChangesWithinTheDelayShareOneRecalculation)
{
    auto form = makeForm();
    // The first start sets the countdown, and the later starts inside the delay must leave it
    // running.
    form->StartRecalculationTimer();
    QTest::qWait(30);
    form->StartRecalculationTimer();
    QTest::qWait(30);
    form->StartRecalculationTimer();
    // At least 60 ms have passed since the first start: a restarted count would show ~150.
    EXPECT_LT(form->Timer1->remainingTime(), 120);
    // Up to two seconds are allowed for the single recalculation, then 400 ms more show that no
    // second one follows.
    ASSERT_TRUE(waitFor([&] { return recalculations > 0; }, 2000));
    QTest::qWait(400);
    EXPECT_EQ(recalculations, 1);
    EXPECT_FALSE(form->Timer1->isActive());

    // A later change gets its own recalculation.
    form->StartRecalculationTimer();
    ASSERT_TRUE(waitFor([&] { return recalculations == 2; }, 2000));
}

TEST_F(MainFormTest, KeyboardShortcuts)
{
    auto form = makeForm();
    showPastStartForm(*form);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // F7 sent to the tab widget reaches the window's shortcut, and the menu item does the same
    // thing.
    QTest::keyClick(form->pc, Qt::Key_F7);
    EXPECT_EQ(recalculations, 1);
    form->miExecuter->trigger();
    EXPECT_EQ(recalculations, 2);

    // "Nouveau" is a sub-menu: Ctrl+N pops it up.
    QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return form->mnuNouveau->isVisible(); }));
    // Closes the popped-up sub-menu so it does not linger.
    form->mnuNouveau->close();
}

TEST_F(MainFormTest, PrintVarModeSwitchesTheRecalculationOff)
{
    global.ModePrintVar = true;
    auto form = makeForm();
    // The direct call, the menu item and the timer are all tried, and in PRINT_VAR mode none of
    // them recalculates, even after waiting past the delay.
    form->RunFullRecalculation();
    form->miExecuter->trigger();
    form->StartRecalculationTimer();
    QTest::qWait(300);
    EXPECT_EQ(recalculations, 0);
}

TEST_F(MainFormTest, FileArgumentIsRefusedAndEndsTheProgram)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Chantier.am"));
    // Creates an empty file so the argument names a file that exists.
    QFile(file).open(QIODevice::WriteOnly);
    global.FichierArgument = file.toStdString();
    auto form = makeForm();
    form->Hooks.ShowStartForm = [this] { ++startFormShown; };
    int opened = 0;
    // Counts any call, and the test expects none.
    form->Hooks.OpenProject = [&] { return ++opened > 0; };
    form->show();
    // The window closes by itself after the refusal message, without the start form and without
    // opening anything.
    ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
    EXPECT_EQ(port.texts(), std::vector<std::string>{"Ouverture directe projet interdite"});
    EXPECT_EQ(port.shown.at(0).severity, Severity::Error);
    EXPECT_EQ(startFormShown, 0);
    EXPECT_EQ(opened, 0);
}

TEST_F(MainFormTest, StartFormChoiceIsCarriedOut)
{
    struct Case {
        int choice;
        std::string newKind;  // kind asked of NewProject, "" when not called
        bool opened;          // OpenProject called
        bool updated;         // CheckForUpdates called
        const char* logo;     // header picture, nullptr when none
        bool stillOpen;
    };
    // Choice 0 ends the program, 1 and 4 create a building or road project and show its header
    // logo, 2 opens a project and 3 checks for updates.
    const Case cases[] = {
        {0, "", false, false, nullptr, false},
        {1, "B", false, false, "logoKelvoCompletBatiment.png", true},
        {4, "V", false, false, "logoKelvoCompletVoirie.png", true},
        {2, "", true, false, nullptr, true},
        {3, "", false, true, nullptr, true},
    };
    for (const Case& c : cases) {
        // A fresh TGlobal for each case, with the data folder set again because the reset cleared
        // it.
        global = TGlobal{};
        global.RepAppli = KELVO_SOURCE_DIR "/data/";
        auto form = makeForm();
        std::string newKind;
        bool opened = false, updated = false, laidOut = false, locked = false;
        form->Hooks.NewProject = [&](const std::string& kind) {
            newKind = kind;
            return true;
        };
        form->Hooks.OpenProject = [&] { return opened = true; };
        form->Hooks.CheckForUpdates = [&] { updated = true; };
        form->Hooks.LayOutRoadSchema = [&] { laidOut = true; };
        form->Hooks.ApplyGreenCellLocking = [&] { locked = true; };
        showPastStartForm(*form, c.choice);
        // A short wait lets the steps queued after first display run.
        QTest::qWait(20);
        EXPECT_EQ(startFormShown, 1);
        startFormShown = 0;
        EXPECT_EQ(form->isVisible(), c.stillOpen) << c.choice;
        EXPECT_EQ(newKind, c.newKind) << c.choice;
        EXPECT_EQ(opened, c.opened) << c.choice;
        EXPECT_EQ(updated, c.updated) << c.choice;
        // The road schema is laid out only for a road project, and green-cell locking runs for
        // every choice but 0.
        EXPECT_EQ(laidOut, c.choice == 4) << c.choice;
        EXPECT_EQ(locked, c.choice != 0) << c.choice;
        // isVisibleTo checks the logo against the form alone, so the check holds even for choice
        // 0, where the form has closed.
        EXPECT_EQ(form->logoKelvo->isVisibleTo(form.get()), c.logo != nullptr) << c.choice;
        if (c.logo) {
            EXPECT_FALSE(form->logoKelvo->pixmap().isNull()) << c.logo;
            // The header panel takes this grey once a project logo is shown.
            EXPECT_EQ(form->pn_ent->palette().color(QPalette::Window), QColor(201, 198, 191));
        }
    }
}

TEST_F(MainFormTest, DefaultStartFormCloseButtonEndsTheProgram)
{
    auto form = makeForm();
    // Without a ShowStartForm hook, the real start form opens as a modal dialogue, and the handler
    // clicks its close button.
    test::onNextModal<QDialog>([](QDialog* start) {
        auto* close = start->findChild<QPushButton*>(QStringLiteral("BtnDelProfil"));
        ASSERT_NE(close, nullptr);
        close->click();
    });
    form->show();
    EXPECT_TRUE(waitFor([&] { return !form->isVisible(); }));
    // The close button stores 0, and the program ends with first display marked as done.
    EXPECT_EQ(global.ChoixDemarrage, 0);
    EXPECT_FALSE(form->PremierAffichage);
}

TEST_F(MainFormTest, DeveloperModeByPassword)
{
    // DEBUG mode is what makes the developer item visible.
    global.ModeDebug = true;
    auto form = makeForm();
    std::vector<bool> modeShown;
    form->Hooks.DeveloperModeChanged = [&](bool on) { modeShown.push_back(on); };
    showPastStartForm(*form);

    const auto enter = [&](const char* typed) {
        // The handler is set up before the trigger, so it fills in and validates the modal
        // password form that the trigger opens.
        test::onNextModal<TFormPASSWORD>([typed](TFormPASSWORD* password) {
            password->tePASSWORD->setText(QString::fromUtf8(typed));
            password->BVALID->click();
        });
        form->miModeDeveloppeur->trigger();
    };
    // All effects of the mode are checked together: the setting, the check mark, the status bar,
    // the price copy item with its separator, and the hook's last report.
    const auto expectMode = [&](bool on, const char* step) {
        EXPECT_EQ(global.ModeDev, on) << step;
        EXPECT_EQ(form->miModeDeveloppeur->isChecked(), on) << step;
        EXPECT_EQ(form->statusBar()->isVisible(), on) << step;
        EXPECT_EQ(form->miCopierPrix->isVisible(), on) << step;
        EXPECT_EQ(form->miSepCopierPrix->isVisible(), on) << step;
        ASSERT_FALSE(modeShown.empty());
        EXPECT_EQ(modeShown.back(), on) << step;
    };

    enter("TORDI");
    expectMode(false, "wrong case");
    enter("tordi");
    expectMode(true, "right password");
    enter("Tordi");
    expectMode(true, "wrong password after the right one");
    EXPECT_TRUE(port.shown.empty()); // no message for a wrong password
}

TEST_F(MainFormTest, DeveloperModeRefusedWhileAProjectIsOpen)
{
    global.ModeDebug = true;
    global.ProjetOuvert = true;
    auto form = makeForm();
    // With a project open, the item refuses with an error before any password is asked.
    form->miModeDeveloppeur->trigger();
    EXPECT_EQ(port.texts(),
              std::vector<std::string>{"Vous devez fermer le projet avant de pouvoir passer en mode développeur"});
    EXPECT_EQ(port.shown.at(0).severity, Severity::Error);
    EXPECT_FALSE(global.ModeDev);
    EXPECT_FALSE(form->miModeDeveloppeur->isChecked());
}

TEST_F(MainFormTest, CancelAtTheFirstQuestionKeepsTheWindowOpen)
{
    // Whatever the second answer, cancelling the project question keeps the window open. The base
    // question is still asked, though, and a Yes to it writes the base.
    for (Answer second : {Answer::Yes, Answer::No, Answer::Cancel}) {
        global.ProjetModifie = true;
        global.BaseModifiee = true;
        global.NomProjet = "Chantier.am";
        global.NomBase = "Chantier.dpg";
        auto form = makeForm();
        int basesWritten = 0;
        form->Hooks.WritePriceBase = [&] {
            ++basesWritten;
            return true;
        };
        showPastStartForm(*form);
        // Messages from start-up are cleared so that only the closing questions are counted.
        port.shown.clear();
        port.answers = {Answer::Cancel, second};
        // close() returns false when the close is refused.
        EXPECT_FALSE(form->close());
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(port.texts(),
                  (std::vector<std::string>{
                      "Voulez-vous enregistrer les modifications apportées au projet \"Chantier.am\" ?",
                      "Voulez-vous enregistrer les modifications apportées à la base des prix \"Chantier.dpg\" ?"}));
        EXPECT_EQ(basesWritten, second == Answer::Yes ? 1 : 0);
        form->hide();
    }
}

TEST_F(MainFormTest, ClosingQuestionsAnswers)
{
    struct Case {
        bool projectModified, baseModified;
        std::vector<Answer> answers;
        bool saveSucceeds;
        bool closes;
        int saves, baseWrites;
    };
    // Each case gives the modified flags, the answers in order, whether the save succeeds, and the
    // expected close result and counts. With both items modified, Yes then No saves the project,
    // skips the base and closes.
    const Case cases[] = {
        {false, false, {}, true, true, 0, 0},
        {true, false, {Answer::No}, true, true, 0, 0},
        {true, false, {Answer::Yes}, true, true, 1, 0},
        // A save that did not happen (cancelled dialogue, failed write) must not lose the work.
        {true, false, {Answer::Yes}, false, false, 1, 0},
        {false, true, {Answer::Yes}, true, true, 0, 1},
        {false, true, {Answer::Cancel}, true, false, 0, 0},
        {true, true, {Answer::No, Answer::Cancel}, true, false, 0, 0},
        {true, true, {Answer::Yes, Answer::No}, true, true, 1, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        global = TGlobal{};
        global.ProjetModifie = c.projectModified;
        global.BaseModifiee = c.baseModified;
        auto form = makeForm();
        int saves = 0, baseWrites = 0;
        form->Hooks.SaveProject = [&] {
            ++saves;
            return c.saveSucceeds;
        };
        form->Hooks.WritePriceBase = [&] {
            ++baseWrites;
            return true;
        };
        showPastStartForm(*form);
        port.shown.clear();
        port.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(form->close(), c.closes) << i;
        // The number of questions shown equals the number of answers queued in each case.
        EXPECT_EQ(port.shown.size(), c.answers.size()) << i;
        EXPECT_EQ(saves, c.saves) << i;
        EXPECT_EQ(baseWrites, c.baseWrites) << i;
        form->hide();
    }
}

TEST_F(MainFormTest, CloseDuringASaveWaitsForItsEnd)
{
    global.ProjetModifie = true;
    // SauvegardeEnCours marks a save in progress, so a close then only shows a plain waiting
    // message.
    global.SauvegardeEnCours = true;
    auto form = makeForm();
    showPastStartForm(*form);
    port.shown.clear();
    EXPECT_FALSE(form->close());
    ASSERT_EQ(port.shown.size(), 1u); // no question while saving
    EXPECT_EQ(port.shown[0].text, "Patientez, sauvegarde en cours");
    EXPECT_EQ(port.shown[0].severity, Severity::Plain);
    // The window is still open 120 ms later, because the save has not ended.
    QTest::qWait(120);
    EXPECT_TRUE(form->isVisible());
    // The save ends and has written the project.
    global.SauvegardeEnCours = false;
    global.ProjetModifie = false;
    // Once both flags clear, the window closes without another close() call, so the form keeps
    // retrying on its own.
    EXPECT_TRUE(waitFor([&] { return !form->isVisible(); }));
}

TEST_F(MainFormTest, PlacementIsKeptBetweenRuns)
{
    // No placement kept yet: the first start fills the screen.
    kelvoSettings()->remove(QStringLiteral("MainFormStore"));
    {
        auto first = makeForm();
        EXPECT_TRUE(first->windowState() & Qt::WindowMaximized);
        // The window is maximized to the primary screen's available area.
        EXPECT_EQ(first->geometry().size(), QGuiApplication::primaryScreen()->availableGeometry().size());
    }
    {
        auto form = makeForm();
        showPastStartForm(*form);
        form->resize(900, 640);
        form->move(40, 30);
        // Closing with nothing modified succeeds and stores the window's placement.
        ASSERT_TRUE(form->close());
    }
    auto settings = kelvoSettings();
    settings->beginGroup(QStringLiteral("MainFormStore"));
    // The placement is stored in pixels under the MainFormStore group.
    EXPECT_EQ(settings->value(QStringLiteral("Width")).toInt(), 900);
    EXPECT_EQ(settings->value(QStringLiteral("Height")).toInt(), 640);
    EXPECT_EQ(settings->value(QStringLiteral("Left")).toInt(), 40);
    EXPECT_EQ(settings->value(QStringLiteral("Top")).toInt(), 30);

    // A new form takes the stored placement back at construction, before it is shown.
    auto next = makeForm();
    EXPECT_EQ(next->size(), QSize(900, 640));
    EXPECT_EQ(next->pos(), QPoint(40, 30));
}

} // namespace
} // namespace kelvo

/*
 * The main window of the program. It builds the menus, a page control with tabs at the bottom
 * beside a fixed-width header column, a status bar of twelve panels, the quantity input tabs, the
 * DPGF view and the explanation panel. Menu commands go through the optional Hooks callbacks; when
 * a hook is unset, they fall back to the engine or to local dialogs. The window and the input tabs
 * are registered in observers_, which the engine calls back on recalculation requests,
 * modifications and new timings. Recalculation is debounced by the single-shot Timer1. Closing and
 * replacing a project both go through AskToSaveChanges, and the window's placement is kept in the
 * MainFormStore settings group.
 */
#include "tformmainform.h"

#include "ui/trees/ttreegridform.h"

#include "calc/roadschema.h"
#include "ui/roads/troadtab.h"

#include "processsetup.h"
#include "startup.h"
#include "tformabout.h"
#include "tformpassword.h"
#include "tformustart.h"

#include "base/error.h"
#include "ui/dpgf/tdpgfview.h"
#include "ui/input/inputdescription.h"
#include "ui/input/tinputtabs.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <array>

namespace kelvo {

namespace {

// Requests that arrive within this many milliseconds of a first one share a single recalculation,
// because StartRecalculationTimer never restarts a running timer.
constexpr int kRecalculationDelayMs = 150;
// One width in pixels per status panel. createStatusBar makes as many panels as there are entries
// here, and timingsChanged drops engine texts beyond that count.
constexpr std::array<int, 12> kStatusPanelWidths{90, 90, 20, 95, 95, 95, 95, 95, 120, 90, 50, 50};
// Background of the header column once ShowProjectKindHeader has shown a project kind.
const QColor kHeaderColour(201, 198, 191);

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// Gives the action an object name so it can be found by name. An empty key sequence leaves the
// action without any shortcut.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

// Top-level menu owned by parent. Its entry in the bar gets the menu's name plus "Action", so the
// entry can be found apart from the menu itself.
QMenu* addMenu(QWidget* parent, QMenuBar* bar, const char* name, const QString& caption)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Action"));
    bar->addMenu(menu);
    return menu;
}

// Uses the same naming as addMenu, but parentMenu creates and owns the sub-menu.
QMenu* addSubMenu(QMenu* parentMenu, const char* name, const QString& caption)
{
    QMenu* menu = parentMenu->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Action"));
    return menu;
}

} // namespace

TFormMAINFORM::TFormMAINFORM(Engine& engine, UserPort& port, QWidget* parent)
    : QMainWindow(parent), engine_(engine), global_(engine.global()), port_(port)
{
    // The window joins observers_ before the engine is handed the list; createInputTabs later adds
    // the input tabs to the same list.
    observers_.add(this);
    engine_.setObserver(&observers_);
    setObjectName(QStringLiteral("FormMAINFORM"));
    // roads_ exists from the start. The road schema and road tab that use it are made only on the
    // first call of RoadTab.
    roads_ = std::make_unique<RoadProfiles>(engine_, port_);
    ChargementEnCours = false;
    PremierAffichage = true;

    const QString backgroundFile = fromStd(global_.RepAppli) + QStringLiteral("sprites/background.jpg");
    if (QFileInfo::exists(backgroundFile))
        background_.load(backgroundFile); // a missing picture leaves the backgrounds empty

    // The order matters: createInputTabs needs pc and pn_ent from createClient, and
    // ApplyDeveloperMode below needs the menus and the status bar.
    createMenus();
    createClient();
    createStatusBar();
    createInputTabs();
    createDpgfView();
    createExplainPanel();

    // Single-shot, so a burst of requests gives exactly one RunFullRecalculation,
    // kRecalculationDelayMs after the first request.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(kRecalculationDelayMs);
    connect(Timer1, &QTimer::timeout, this, &TFormMAINFORM::Timer1Timer);

    // F7 anywhere in the window, whatever control has the focus.
    auto* recalculationKey = new QShortcut(QKeySequence(Qt::Key_F7), this);
    recalculationKey->setObjectName(QStringLiteral("F7Shortcut"));
    recalculationKey->setContext(Qt::WindowShortcut);
    connect(recalculationKey, &QShortcut::activated, this, &TFormMAINFORM::miExecuterClick);

    SetTitle(kTitleNoProject);
    // The developer-mode item is offered only when -DEBUG was given. ApplyDeveloperMode then
    // brings the tick, the price-copy items and the status bar in line with ModeDev.
    miModeDeveloppeur->setVisible(global_.ModeDebug);
    ApplyDeveloperMode();

    // Empty frame: no tabs until a project is open.
    SetPagesVisible(false);
    pnl_estimation->hide();

    // Default road-layout hook. RoadTab builds the road tab on first use, so the tab is created
    // only once a road project asks for its layout.
    Hooks.LayOutRoadSchema = [this] {
        if (TRoadTab* tab = RoadTab())
            tab->ShowRoadProject();
    };

    // Done last, so the stored geometry applies to the fully built window.
    restorePlacement();
}

TFormMAINFORM::~TFormMAINFORM()
{
    // The road tab's widgets go before the profiles and schema they forward to.
    delete roadTab_;
    roadTab_ = nullptr;
    // Detached so that the engine no longer calls into observers_, which is destroyed together
    // with this window.
    engine_.setObserver(nullptr);
}

TRoadTab* TFormMAINFORM::RoadTab()
{
    // Built lazily: the schema is made from roads_ and the element catalogue and told that the
    // profiles are loaded; the tab is then laid into page Ts1V with no margins. Every later call
    // returns the same tab.
    if (!roadTab_) {
        roadSchema_ = std::make_unique<RoadSchema>(*roads_, engine_.elementCatalogue(), port_);
        roadSchema_->profilesLoaded();
        roadTab_ = new TRoadTab(*roads_, *roadSchema_, fromStd(global_.RepAppli), Ts1V);
        auto* layout = new QVBoxLayout(Ts1V);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(roadTab_);
    }
    return roadTab_;
}

// The loaded profiles reach roads_ at once. The tab is mirrored only if RoadTab has already built
// it.
void TFormMAINFORM::RoadProjectLoaded(std::optional<int> lastIdRead)
{
    roads_->projectLoaded(lastIdRead);
    if (roadTab_)
        roadTab_->mirror();
}

void TFormMAINFORM::createInputTabs()
{
    // saisies.xml in the data folder describes the input tabs. A read error is reported through
    // port_ and leaves inputTabs_ null; the later uses in this class check it before use.
    const std::string file = global_.RepAppli + "saisies.xml";
    try {
        description_ = std::make_unique<InputDescription>(readInputDescription(file));
    } catch (const Error& error) {
        port_.error(error.what()); // the window opens without its quantity tabs
        return;
    }
    inputTabs_ = new TInputTabs(engine_, port_, *description_, pc, pn_ent, this);
    inputTabs_->setObjectName(QStringLiteral("InputTabs"));
    // Showing the descriptif toggles the price-base, print and export commands, and a modification
    // enables Save. A details button goes to the ShowTreeForm hook when it is set, otherwise to
    // ShowTreeDetails.
    inputTabs_->DescriptifShown = [this](bool shown) { ShowDescriptifCommands(shown); };
    inputTabs_->ProjectModified = [this] { miEnregistrer->setEnabled(true); };
    inputTabs_->DetailsClicked = [this](const std::string& button) {
        if (Hooks.ShowTreeForm)
            Hooks.ShowTreeForm(button);
        else
            ShowTreeDetails(button);
    };
    // Added only when construction succeeded, so observers_ never receives a null input tabs
    // pointer.
    observers_.add(inputTabs_);
}

// The price-base menu is hidden outright, while print, export and the two article views are only
// greyed out.
void TFormMAINFORM::ShowDescriptifCommands(bool shown)
{
    mnuBasePrix->menuAction()->setVisible(shown);
    mnuImprimer->menuAction()->setEnabled(shown);
    mnuExportExcel->menuAction()->setEnabled(shown);
    miTousLesArticles->setEnabled(shown);
    miArticlesComplementaires->setEnabled(shown);
}

// Engine requests are debounced through Timer1 instead of running at once.
void TFormMAINFORM::recalculationRequested() { StartRecalculationTimer(); }

void TFormMAINFORM::projectModified() { miEnregistrer->setEnabled(true); }

void TFormMAINFORM::saveEnabled() { miEnregistrer->setEnabled(true); }

// Copies each engine status text into the panel with the same index. An empty text leaves the
// panel's current text in place, and entries beyond the last panel are dropped.
void TFormMAINFORM::timingsChanged()
{
    const auto& panels = engine_.statusPanels();
    for (std::size_t i = 0; i < panels.size() && i < StatusPanels.size(); ++i)
        if (!panels[i].empty())
            SetStatusPanel(static_cast<int>(i), fromStd(panels[i]));
}

void TFormMAINFORM::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    mnuFichier = addMenu(this, bar, "mnuFichier", QStringLiteral("Fichier"));
    mnuNouveau = addSubMenu(mnuFichier, "mnuNouveau", QStringLiteral("Nouveau"));
    miProjetBatiment = addItem(mnuNouveau, "miProjetBatiment", QStringLiteral("Projet batiment"));
    miProjetVoirie = addItem(mnuNouveau, "miProjetVoirie", QStringLiteral("Projet voirie"));
    miOuvrir = addItem(mnuFichier, "miOuvrir", QStringLiteral("Ouvrir"), QKeySequence(Qt::CTRL | Qt::Key_O));
    miEnregistrer = addItem(mnuFichier, "miEnregistrer", QStringLiteral("Enregistrer"),
                            QKeySequence(Qt::CTRL | Qt::Key_S));
    miEnregistrerSous = addItem(mnuFichier, "miEnregistrerSous", QStringLiteral("Enregistrer sous"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    mnuFichier->addSeparator();
    mnuImprimer = addSubMenu(mnuFichier, "mnuImprimer", QStringLiteral("Imprimer"));
    mnuImprimerDPGF = addSubMenu(mnuImprimer, "mnuImprimerDPGF", QStringLiteral("DPGF"));
    miImprimerDPGFChiffre = addItem(mnuImprimerDPGF, "miImprimerDPGFChiffre", QStringLiteral("Chiffré"));
    miImprimerDPGFVierge = addItem(mnuImprimerDPGF, "miImprimerDPGFVierge", QStringLiteral("Vierge"));
    miImprimerDescriptif = addItem(mnuImprimer, "miImprimerDescriptif", QStringLiteral("Descriptif"));
    mnuExportExcel = addSubMenu(mnuFichier, "mnuExportExcel", QStringLiteral("Export Excel"));
    miExportExcelChiffre = addItem(mnuExportExcel, "miExportExcelChiffre", QStringLiteral("Chiffré"));
    miExportExcelVierge = addItem(mnuExportExcel, "miExportExcelVierge", QStringLiteral("Vierge"));
    mnuFichier->addSeparator();
    miQuitter = addItem(mnuFichier, "miQuitter", QStringLiteral("Quitter"));

    mnuProjet = addMenu(this, bar, "mnuProjet", QStringLiteral("Projet"));
    miExecuter = addItem(mnuProjet, "miExecuter", QStringLiteral("Executer"), QKeySequence(Qt::Key_F7));
    // The window's own F7 shortcut runs the recalculation; the item only shows the key.
    miExecuter->setShortcutContext(Qt::WidgetShortcut);
    miProprietes = addItem(mnuProjet, "miProprietes", QStringLiteral("Propriétés"));

    mnuAffichage = addMenu(this, bar, "mnuAffichage", QStringLiteral("Affichage"));
    miTousLesArticles = addItem(mnuAffichage, "miTousLesArticles", QStringLiteral("Tous les articles"));
    miArticlesComplementaires =
        addItem(mnuAffichage, "miArticlesComplementaires", QStringLiteral("Articles complémentaires"));
    miStatusBar = addItem(mnuAffichage, "miStatusBar", QStringLiteral("Status Bar"));

    mnuBasePrix = addMenu(this, bar, "mnuBasePrix", QStringLiteral("Base de prix"));
    miCreerArticle = addItem(mnuBasePrix, "miCreerArticle", QStringLiteral("Créer un article"));
    miDupliquerArticle = addItem(mnuBasePrix, "miDupliquerArticle", QStringLiteral("Dupliquer un article"));
    miGestionLots = addItem(mnuBasePrix, "miGestionLots", QStringLiteral("Gestion des lots"));
    miGestionChapitres = addItem(mnuBasePrix, "miGestionChapitres", QStringLiteral("Gestion des chapitres"));
    miIndices = addItem(mnuBasePrix, "miIndices", QStringLiteral("Indices"));
    miSepCopierPrix = mnuBasePrix->addSeparator();
    miSepCopierPrix->setObjectName(QStringLiteral("miSepCopierPrix"));
    miCopierPrix = addItem(mnuBasePrix, "miCopierPrix", QStringLiteral("Copier les prix"));

    mnuAide = addMenu(this, bar, "mnuAide", QStringLiteral("Aide"));
    miAideKelvo = addItem(mnuAide, "miAideKelvo", QStringLiteral("Aide Kelvo"));
    miMiseAJour = addItem(mnuAide, "miMiseAJour", QStringLiteral("Mise à jour"));
    miModeDeveloppeur = addItem(mnuAide, "miModeDeveloppeur", QStringLiteral("Mode développeur"));
    miAPropos = addItem(mnuAide, "miAPropos", QStringLiteral("A Propos"));

    // States at start: nothing open yet.
    miEnregistrer->setEnabled(false);
    miEnregistrerSous->setEnabled(false);
    mnuImprimer->menuAction()->setEnabled(false);
    mnuExportExcel->menuAction()->setEnabled(false);
    mnuProjet->menuAction()->setEnabled(false);
    miExecuter->setVisible(false);
    // The two article views are checkable toggles, greyed out until a descriptif is shown.
    for (QAction* item : {miTousLesArticles, miArticlesComplementaires}) {
        item->setCheckable(true);
        item->setEnabled(false);
    }
    // The Status Bar item and the price-base menu start hidden. The price-copy pair becomes
    // visible only through ApplyDeveloperMode when ModeDev is set.
    miStatusBar->setVisible(false);
    mnuBasePrix->menuAction()->setVisible(false);
    miSepCopierPrix->setVisible(false);
    miCopierPrix->setVisible(false);
    miModeDeveloppeur->setCheckable(true);

    // A sub-menu has no shortcut of its own: Ctrl+N pops "Nouveau" up under "Fichier".
    auto* newKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    newKey->setObjectName(QStringLiteral("CtrlNShortcut"));
    connect(newKey, &QShortcut::activated, this, [this] {
        const QRect fichier = menuBar()->actionGeometry(mnuFichier->menuAction());
        mnuNouveau->popup(menuBar()->mapToGlobal(fichier.bottomLeft()));
    });

    connect(miProjetBatiment, &QAction::triggered, this, &TFormMAINFORM::miProjetBatimentClick);
    connect(miProjetVoirie, &QAction::triggered, this, &TFormMAINFORM::miProjetVoirieClick);
    connect(miOuvrir, &QAction::triggered, this, &TFormMAINFORM::miOuvrirClick);
    connect(miEnregistrer, &QAction::triggered, this, &TFormMAINFORM::miEnregistrerClick);
    connect(miEnregistrerSous, &QAction::triggered, this, &TFormMAINFORM::miEnregistrerSousClick);
    connect(miQuitter, &QAction::triggered, this, &TFormMAINFORM::miQuitterClick);
    connect(miExecuter, &QAction::triggered, this, &TFormMAINFORM::miExecuterClick);
    connect(miProprietes, &QAction::triggered, this, &TFormMAINFORM::miProprietesClick);
    connect(miAideKelvo, &QAction::triggered, this, &TFormMAINFORM::miAideKelvoClick);
    connect(miMiseAJour, &QAction::triggered, this, &TFormMAINFORM::miMiseAJourClick);
    connect(miModeDeveloppeur, &QAction::triggered, this, &TFormMAINFORM::miModeDeveloppeurClick);
    connect(miAPropos, &QAction::triggered, this, &TFormMAINFORM::miAProposClick);
}

void TFormMAINFORM::createClient()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("pnClient"));
    auto* clientLayout = new QHBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);

    // The pages' area keeps its place while the page control is hidden.
    auto* pagesArea = new QWidget(client);
    pagesArea->setObjectName(QStringLiteral("pnPages"));
    auto* pagesLayout = new QVBoxLayout(pagesArea);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    // Tabs at the bottom, in document mode. pc stays hidden until SetPagesVisible(true) is called.
    pc = new QTabWidget(pagesArea);
    pc->setObjectName(QStringLiteral("pc"));
    pc->setTabPosition(QTabWidget::South);
    pc->setDocumentMode(true);
    pagesLayout->addWidget(pc);

    const auto addPage = [this](const char* name, const QString& caption) {
        auto* page = new QWidget(pc);
        page->setObjectName(QLatin1String(name));
        pc->addTab(page, caption);
        return page;
    };
    // Ts1V is the page that RoadTab fills with the road tab on first use.
    TS1 = addPage("TS1", QStringLiteral("Entete"));
    Ts1V = addPage("Ts1V", QStringLiteral("Voirie"));
    TS2 = addPage("TS2", QStringLiteral("Surfaces"));
    TS3 = addPage("TS3", QStringLiteral("Terrassement/Bordures"));
    TS4 = addPage("TS4", QStringLiteral("Réseaux hydrauliques"));
    TS5 = addPage("TS5", QStringLiteral("Réseaux Secs"));
    TS6 = addPage("TS6", QStringLiteral("Espaces Verts"));
    TS7 = addPage("TS7", QStringLiteral("Serrurerie"));
    TS9 = addPage("TS9", QStringLiteral("Descriptif"));

    // Right-hand header column, 260 px wide. Auto-fill lets ShowProjectKindHeader recolour it
    // through its palette.
    pn_ent = new QWidget(client);
    pn_ent->setObjectName(QStringLiteral("pn_ent"));
    pn_ent->setFixedWidth(260);
    pn_ent->setAutoFillBackground(true);
    auto* headerLayout = new QVBoxLayout(pn_ent);
    headerLayout->setContentsMargins(8, 8, 8, 8);
    logoKelvo = new QLabel(pn_ent);
    logoKelvo->setObjectName(QStringLiteral("logoKelvo"));
    logoKelvo->setAlignment(Qt::AlignCenter);
    // The logo stays hidden until ShowProjectKindHeader sets the picture for the project kind.
    logoKelvo->hide();
    headerLayout->addWidget(logoKelvo);
    pnl_estimation = new QWidget(pn_ent);
    pnl_estimation->setObjectName(QStringLiteral("pnl_estimation"));
    auto* estimationLayout = new QVBoxLayout(pnl_estimation);
    estimationLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(pnl_estimation);
    // The stretch keeps the logo and the estimation block at the top of the column.
    headerLayout->addStretch();

    // With stretch factor 1, the pages take all the width the header column leaves over.
    clientLayout->addWidget(pagesArea, 1);
    clientLayout->addWidget(pn_ent);
    setCentralWidget(client);
}

void TFormMAINFORM::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // Panels are numbered from 0 in the order of kStatusPanelWidths; SetStatusPanel and
    // timingsChanged address them by that index.
    for (std::size_t i = 0; i < kStatusPanelWidths.size(); ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(kStatusPanelWidths[i]);
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        bar->addWidget(panel);
        StatusPanels.push_back(panel);
    }
}

// The base title is kept apart from the shown one, which titleWithModes builds from it and the
// debug and print-var modes.
void TFormMAINFORM::SetTitle(const std::string& baseTitle)
{
    baseTitle_ = baseTitle;
    setWindowTitle(fromStd(titleWithModes(baseTitle, global_.ModeDebug, global_.ModePrintVar)));
}

// A request while the timer runs neither restarts nor extends it, so the recalculation comes 150
// ms after the first request of a burst.
void TFormMAINFORM::StartRecalculationTimer()
{
    if (!Timer1->isActive())
        Timer1->start();
}

void TFormMAINFORM::Timer1Timer()
{
    Timer1->stop();
    RunFullRecalculation();
}

// When showTreeForm returns false, nothing is redrawn or recalculated. Otherwise the window
// repaints and recalculates at once, without going through Timer1.
void TFormMAINFORM::ShowTreeDetails(const std::string& button)
{
    if (!showTreeForm(engine_, button, this))
        return;
    update();
    RunFullRecalculation();
}

// In print-var mode nothing is recalculated, whether the request comes from F7, the menu or the
// timer. A FullRecalculation hook, when set, replaces the engine's own recalculation.
void TFormMAINFORM::RunFullRecalculation()
{
    if (global_.ModePrintVar)
        return;
    if (Hooks.FullRecalculation)
        Hooks.FullRecalculation();
    else
        engine_.fullRecalculation();
}

// ModeDev, not ModeDebug, drives the tick, the price-copy items, the status bar, the input tabs,
// the DPGF view and the hook. ModeDebug only decides whether the menu item is visible.
void TFormMAINFORM::ApplyDeveloperMode()
{
    const bool on = global_.ModeDev;
    miModeDeveloppeur->setChecked(on);
    miSepCopierPrix->setVisible(on);
    miCopierPrix->setVisible(on);
    statusBar()->setVisible(on);
    if (inputTabs_)
        inputTabs_->ApplyDeveloperMode();
    if (dpgfView)
        dpgfView->SetDeveloperMode(on);
    if (Hooks.DeveloperModeChanged)
        Hooks.DeveloperModeChanged(on);
}

// Out-of-range indexes are ignored; for example, index 12 does nothing with twelve panels.
void TFormMAINFORM::SetStatusPanel(int index, const QString& text)
{
    if (index >= 0 && index < static_cast<int>(StatusPanels.size()))
        StatusPanels[static_cast<std::size_t>(index)]->setText(text);
}

// Any kind other than "V", the empty kind included, shows the building logo. The column is also
// recoloured, and the input tabs re-place their header block.
void TFormMAINFORM::ShowProjectKindHeader(const std::string& kind)
{
    const char* picture = kind == "V" ? "images/logoKelvoCompletVoirie.png" : "images/logoKelvoCompletBatiment.png";
    QPalette palette = pn_ent->palette();
    palette.setColor(QPalette::Window, kHeaderColour);
    pn_ent->setPalette(palette);
    logoKelvo->setPixmap(QPixmap(fromStd(global_.RepAppli) + QLatin1String(picture)));
    logoKelvo->show();
    if (inputTabs_)
        inputTabs_->PlaceHeaderBlock();
}

void TFormMAINFORM::SetPagesVisible(bool visible)
{
    pc->setVisible(visible);
}

// Stops when the open project may not be replaced, when no NewProject hook is set, or when the
// hook fails; by the last of these, ChoixDemarrage already holds choice. Only a road project ("V")
// lays out the road schema.
void TFormMAINFORM::startNewProject(int choice, const std::string& kind)
{
    if (!MayReplaceProject())
        return;
    global_.ChoixDemarrage = choice;
    if (!Hooks.NewProject || !Hooks.NewProject(kind))
        return;
    if (kind == "V" && Hooks.LayOutRoadSchema)
        Hooks.LayOutRoadSchema();
    ShowProjectKindHeader(kind);
    applyGreenCellLocking();
}

// Choice 1 with kind "B", the same pair as case 1 of FirstDisplay.
void TFormMAINFORM::miProjetBatimentClick()
{
    startNewProject(1, "B");
}

// Choice 4 with kind "V", the same pair as case 4 of FirstDisplay.
void TFormMAINFORM::miProjetVoirieClick()
{
    startNewProject(4, "V");
}

void TFormMAINFORM::miOuvrirClick()
{
    if (!MayReplaceProject())
        return;
    const bool opened = Hooks.OpenProject && Hooks.OpenProject();
    // Whatever happened, the road schema and the green inputs follow the open project.
    if (global_.TypeProjet == "V" && Hooks.LayOutRoadSchema)
        Hooks.LayOutRoadSchema();
    // Only a successful open switches the header to the project's kind.
    if (opened)
        ShowProjectKindHeader(global_.TypeProjet);
    applyGreenCellLocking();
}

// Without a hook, the save commands do nothing.
void TFormMAINFORM::miEnregistrerClick()
{
    if (Hooks.SaveProject)
        Hooks.SaveProject();
}

void TFormMAINFORM::miEnregistrerSousClick()
{
    if (Hooks.SaveProjectAs)
        Hooks.SaveProjectAs();
}

// Goes through closeEvent, so unsaved changes are asked about just as for the window's close
// button.
void TFormMAINFORM::miQuitterClick()
{
    close();
}

// Runs at once, bypassing Timer1; in print-var mode it does nothing.
void TFormMAINFORM::miExecuterClick()
{
    RunFullRecalculation();
}

void TFormMAINFORM::miProprietesClick()
{
    if (Hooks.ShowProperties)
        Hooks.ShowProperties();
}

void TFormMAINFORM::miAideKelvoClick()
{
    // The desktop's viewer reports its own problems; a missing file shows nothing here.
    QDesktopServices::openUrl(QUrl::fromLocalFile(fromStd(global_.RepAppli) + QStringLiteral("aide.pdf")));
}

void TFormMAINFORM::miMiseAJourClick()
{
    if (Hooks.CheckForUpdates)
        Hooks.CheckForUpdates();
}

// Developer mode may change only while no project is open. The password form receives global_, and
// ApplyDeveloperMode then shows whatever ModeDev holds afterwards.
void TFormMAINFORM::miModeDeveloppeurClick()
{
    if (global_.ProjetOuvert) {
        port_.error("Vous devez fermer le projet avant de pouvoir passer en mode développeur");
    } else {
        TFormPASSWORD form(global_, this);
        form.exec();
    }
    ApplyDeveloperMode(); // also undoes the tick the click itself toggled
}

// Modal; as a local object, the dialog is destroyed when exec returns.
void TFormMAINFORM::miAProposClick()
{
    TFormABOUT about(fromStd(global_.RepAppli), this);
    about.exec();
}

// FirstDisplay is queued with a zero delay, so it runs after the show event has been handled.
// firstDisplayQueued_ stops later show events from queuing it again.
void TFormMAINFORM::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!firstDisplayQueued_) {
        firstDisplayQueued_ = true;
        QTimer::singleShot(0, this, &TFormMAINFORM::FirstDisplay);
    }
}

void TFormMAINFORM::FirstDisplay()
{
    const std::string& argument = global_.FichierArgument;
    // With a file argument the start form never appears, even if the file is gone by now. If the
    // path still names a file, the refusal is reported and the window closes.
    if (!argument.empty()) {
        // A project is never opened from the command line.
        if (QFileInfo(fromStd(argument)).isFile()) {
            port_.error("Ouverture directe projet interdite");
            close();
        }
        return;
    }
    // PremierAffichage makes the start form appear at most once.
    if (!PremierAffichage)
        return;
    PremierAffichage = false;

    if (Hooks.ShowStartForm) {
        Hooks.ShowStartForm();
    } else {
        TFormUSTART start(global_, fromStd(global_.RepAppli), this);
        start.exec();
    }

    // ChoixDemarrage as the start form left it: 0 quits, 1 makes a building project, 4 makes a
    // road project, 2 opens a project and 3 checks for updates. Any other value does nothing here.
    switch (global_.ChoixDemarrage) {
    case 0:
        // close() still runs closeEvent and its save questions.
        close();
        return;
    case 1:
        global_.TypeProjet = "B";
        if (Hooks.NewProject)
            Hooks.NewProject("B");
        break;
    case 4:
        global_.TypeProjet = "V";
        if (Hooks.NewProject && Hooks.NewProject("V") && Hooks.LayOutRoadSchema)
            Hooks.LayOutRoadSchema();
        break;
    case 2:
        // The road schema is laid out only when the open succeeds and the project is a road one.
        if (Hooks.OpenProject && Hooks.OpenProject() && global_.TypeProjet == "V" && Hooks.LayOutRoadSchema)
            Hooks.LayOutRoadSchema();
        break;
    case 3:
        if (Hooks.CheckForUpdates)
            Hooks.CheckForUpdates();
        break;
    default:
        break;
    }
    // The header shows when a project is open or a kind was set. A failed new project from case 1
    // or 4 therefore still gets its kind's header.
    if (global_.ProjetOuvert || global_.TypeProjet == "V" || global_.TypeProjet == "B")
        ShowProjectKindHeader(global_.TypeProjet);
    applyGreenCellLocking();
}

// A hook replaces the input tabs' own green-cell locking. With neither present, nothing is locked.
void TFormMAINFORM::applyGreenCellLocking()
{
    if (Hooks.ApplyGreenCellLocking)
        Hooks.ApplyGreenCellLocking();
    else if (inputTabs_)
        inputTabs_->VerrouillageCasesVertes();
}

bool TFormMAINFORM::AskToSaveChanges(bool replacing)
{
    // The name comes from the ProjectDisplayName hook when it is set, otherwise from NomProjet.
    const std::string name = Hooks.ProjectDisplayName ? Hooks.ProjectDisplayName() : global_.NomProjet;
    // keep becomes true when an unsaved state must stay: on Cancel, or on Yes when the save hook
    // is missing or fails.
    bool keep = false;
    // Nothing is asked while a save is under way.
    if (global_.ProjetModifie && !global_.SauvegardeEnCours) {
        const Answer answer = port_.ask(Severity::Warning,
                                        "Voulez-vous enregistrer les modifications apportées au projet \"" + name +
                                            "\" ?",
                                        Buttons::YesNoCancel);
        // A save that did not happen (dialogue cancelled, write failed) keeps the project.
        if (answer == Answer::Cancel || (answer == Answer::Yes && !(Hooks.SaveProject && Hooks.SaveProject())))
            keep = true;
    }
    // Replacing stops at the first refusal: nothing more is asked, nothing else is written.
    if (keep && replacing)
        return false;
    // When closing (replacing false), the price base is still asked about after a refusal on the
    // project. The result is false if either question kept something.
    if (global_.BaseModifiee && !global_.SauvegardeEnCours) {
        const Answer answer = port_.ask(Severity::Warning,
                                        "Voulez-vous enregistrer les modifications apportées à la base des prix \"" +
                                            global_.NomBase + "\" ?",
                                        Buttons::YesNoCancel);
        if (answer == Answer::Cancel ||
            (answer == Answer::Yes && !(Hooks.WritePriceBase && Hooks.WritePriceBase())))
            keep = true;
    }
    // True means the caller may go on.
    return !keep;
}

// The questions come first. A save still running then overrides their answer and hands the close
// over to closeWhenSaveEnds.
bool TFormMAINFORM::FormCloseQuery()
{
    bool canClose = AskToSaveChanges(false);
    if (global_.SauvegardeEnCours) {
        port_.message(Severity::Plain, "Patientez, sauvegarde en cours");
        closeWhenSaveEnds();
        canClose = false;
    }
    return canClose;
}

// With nothing open there is nothing to lose. A save under way refuses without any message.
bool TFormMAINFORM::MayReplaceProject()
{
    if (!global_.ProjetOuvert)
        return true;
    if (global_.SauvegardeEnCours)
        return false;
    return AskToSaveChanges(true);
}

// Polls every 50 ms, with the timer made once and reused. When the save ends, it calls close()
// again, which runs closeEvent and so the save questions once more.
void TFormMAINFORM::closeWhenSaveEnds()
{
    if (!closeAfterSave_) {
        closeAfterSave_ = new QTimer(this);
        closeAfterSave_->setInterval(50);
        connect(closeAfterSave_, &QTimer::timeout, this, [this] {
            if (global_.SauvegardeEnCours)
                return;
            closeAfterSave_->stop();
            close();
        });
    }
    closeAfterSave_->start();
}

// Skips FormCloseQuery, but closeEvent still stops Timer1 and saves the placement.
void TFormMAINFORM::CloseWithoutQuestions()
{
    closeWithoutQuestions_ = true;
    close();
}

void TFormMAINFORM::closeEvent(QCloseEvent* event)
{
    if (!closeWithoutQuestions_ && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Stopping Timer1 keeps a pending recalculation from firing while the window closes.
    Timer1->stop();
    savePlacement();
    event->accept();
}

void TFormMAINFORM::restorePlacement()
{
    auto settings = kelvoSettings();
    settings->beginGroup(QStringLiteral("MainFormStore"));
    // All four keys must read as integers; a missing key fails its ok flag.
    bool ok[4] = {false, false, false, false};
    const int left = settings->value(QStringLiteral("Left")).toInt(&ok[0]);
    const int top = settings->value(QStringLiteral("Top")).toInt(&ok[1]);
    const int width = settings->value(QStringLiteral("Width")).toInt(&ok[2]);
    const int height = settings->value(QStringLiteral("Height")).toInt(&ok[3]);
    const QRect stored(left, top, width, height);

    bool onScreen = false;
    // The stored rectangle is kept only if it overlaps some screen's available area, which is not
    // the case when it was saved on a monitor now unplugged.
    for (QScreen* screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(stored);
    // The minimum of 200 by 150 rejects a stored window too small to use.
    if (ok[0] && ok[1] && ok[2] && ok[3] && width >= 200 && height >= 150 && onScreen) {
        resize(width, height);
        move(left, top);
        return;
    }
    // First start: the whole screen, so that nothing of the tabs is cut on a small screen. The
    // window covers the available area itself as well, for desktops that do not maximise.
    QRect available(0, 0, 1280, 800);
    // Without a primary screen, the fallback is 1280 by 800 at the origin.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    resize(available.size());
    move(available.topLeft());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormMAINFORM::savePlacement()
{
    auto settings = kelvoSettings();
    settings->beginGroup(QStringLiteral("MainFormStore"));
    // A maximised or full-screen window stores its normal geometry, so the next start restores the
    // un-maximised rectangle rather than maximising again.
    const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : QRect(pos(), size());
    settings->setValue(QStringLiteral("Height"), normal.height());
    settings->setValue(QStringLiteral("Left"), normal.x());
    settings->setValue(QStringLiteral("Top"), normal.y());
    settings->setValue(QStringLiteral("Width"), normal.width());
}

} // namespace kelvo

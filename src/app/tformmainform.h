#pragma once
// The main window: menus, the page control that will hold the input tabs, the right-hand
// header panel, the status bar of developer mode, the recalculation timer, the title rule,
// the first display (start form and its choice) and the closing questions.
//
// Object names (findChild<...>("name")), for the handlers that later parts connect:
//
//   Menus (QMenu)          Items (QAction; caption; shortcut; state at start)
//   mnuFichier "Fichier"
//     mnuNouveau "Nouveau" (Ctrl+N pops it up)
//                          miProjetBatiment "Projet batiment", miProjetVoirie "Projet voirie"
//                          miOuvrir "Ouvrir" Ctrl+O
//                          miEnregistrer "Enregistrer" Ctrl+S, disabled
//                          miEnregistrerSous "Enregistrer sous" Ctrl+Shift+S, disabled
//     mnuImprimer "Imprimer" (disabled)
//       mnuImprimerDPGF "DPGF"
//                          miImprimerDPGFChiffre "Chiffré", miImprimerDPGFVierge "Vierge"
//                          miImprimerDescriptif "Descriptif"
//     mnuExportExcel "Export Excel" (disabled)
//                          miExportExcelChiffre "Chiffré", miExportExcelVierge "Vierge"
//                          miQuitter "Quitter"
//   mnuProjet "Projet" (disabled)
//                          miExecuter "Executer" F7, hidden
//                          miProprietes "Propriétés"
//   mnuAffichage "Affichage"
//                          miTousLesArticles "Tous les articles" (check item), disabled
//                          miArticlesComplementaires "Articles complémentaires" (check item), disabled
//                          miStatusBar "Status Bar", hidden
//   mnuBasePrix "Base de prix" (hidden)
//                          miCreerArticle "Créer un article", miDupliquerArticle "Dupliquer un article",
//                          miGestionLots "Gestion des lots", miGestionChapitres "Gestion des chapitres",
//                          miIndices "Indices", miSepCopierPrix (separator), miCopierPrix "Copier les prix"
//                          (these two visible exactly in developer mode)
//   mnuAide "Aide"
//                          miAideKelvo "Aide Kelvo", miMiseAJour "Mise à jour",
//                          miModeDeveloppeur "Mode développeur" (check item; visible in DEBUG mode),
//                          miAPropos "A Propos"
//
//   Widgets: pc (QTabWidget, tabs at the bottom, hidden while no project is open) with the pages
//   TS1 "Entete", Ts1V "Voirie", TS2 "Surfaces", TS3 "Terrassement/Bordures",
//   TS4 "Réseaux hydrauliques", TS5 "Réseaux Secs", TS6 "Espaces Verts", TS7 "Serrurerie",
//   TS9 "Descriptif"; pn_ent (right-hand header panel) holding logoKelvo and pnl_estimation
//   (hidden at start); StatusBar1 with the panels StatusPanel0..StatusPanel11; Timer1.
//
// The quantity tabs (TS1 ... TS7 and the header block) are built from data/saisies.xml by
// TInputTabs (src/ui/input) when the window is created; they register with observers() and
// show what the engine tells them (values, linked fields, lock images, site-area focus).
//
// Work that later parts supply goes through `Hooks` (each may stay empty until then).

#include "base/tglobal.h"
#include "base/userport.h"
#include "calc/engine.h"
#include "calc/roadprofiles.h"
#include "engineobservers.h"

#include <QMainWindow>
#include <QPixmap>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;

namespace kelvo {

class TInputTabs;
struct InputDescription;
class TDpgfView;
class TExplainPanel;
class RoadSchema;
class TRoadTab;

struct TMainFormHooks {
    // The full recalculation: sums and links passes, totals, then the DPGF refresh.
    // Empty: Engine::fullRecalculation().
    std::function<void()> FullRecalculation;
    // New project of kind "B" or "V" (price-base choice, calculation, tabs, menus, title).
    // False when the price-base choice was cancelled.
    std::function<bool(const std::string& kind)> NewProject;
    // "Ouvrir": open dialogue, check and load. False when nothing was opened.
    std::function<bool()> OpenProject;
    // "Enregistrer" and "Enregistrer sous"; true when the files were written.
    std::function<bool()> SaveProject;
    std::function<bool()> SaveProjectAs;
    // Writes the price base (second closing question). True when written.
    std::function<bool()> WritePriceBase;
    // The project's name in the closing questions (its file name, or its title before the first
    // save). Empty: NomProjet.
    std::function<std::string()> ProjectDisplayName;
    // "Propriétés" of the "Projet" menu.
    std::function<void()> ShowProperties;
    // "Mise à jour" and the start form's update choice.
    std::function<void()> CheckForUpdates;
    // Developer mode was shown or confirmed: FORMULE_COEF column, variable hints, lock icons.
    std::function<void(bool on)> DeveloperModeChanged;
    // Road project: lay out the schema panels and redraw them from the profiles. Empty at
    // creation: the "Voirie" tab's ShowRoadProject().
    std::function<void()> LayOutRoadSchema;
    // The green-cell locking of the input tabs, after the start form's choice. Empty: the
    // tabs' VerrouillageCasesVertes.
    std::function<void()> ApplyGreenCellLocking;
    // Shows the start form and leaves the choice in ChoixDemarrage. Empty: TFormUSTART.
    std::function<void()> ShowStartForm;
    // A "Détails" button of the trees: "cxButton20" (ornamental trees), "cxButton21" (alignment
    // trees), "cxButton22" (isolated shrubs). Empty: ShowTreeDetails.
    std::function<void(const std::string& button)> ShowTreeForm;
};

class TFormMAINFORM : public QMainWindow, private EngineObserver {
    Q_OBJECT
public:
    // The window works on the engine (which owns the global record); `port` asks the user
    // (closing questions, refusals). The window becomes the engine's observer: modules that
    // want the engine's notifications register with observers().
    TFormMAINFORM(Engine& engine, UserPort& port, QWidget* parent = nullptr);
    ~TFormMAINFORM() override;

    Engine& engine() { return engine_; }
    // The process-wide record.
    TGlobal& global() { return engine_.global(); }
    const TGlobal& global() const { return engine_.global(); }
    UserPort& port() { return port_; }
    EngineObservers& observers() { return observers_; }
    // The quantity tabs; nullptr when their description could not be read.
    TInputTabs* inputTabs() const { return inputTabs_; }

    TMainFormHooks Hooks;

    // Title from a base title ("Kelvo VRD", "Nouveau Projet - Kelvo VRD", projectTitle(name))
    // with the suffixes of the command-line modes.
    void SetTitle(const std::string& baseTitle);

    // An accepted input change: starts the 150 ms timer unless it already runs, so changes
    // made within that time share one recalculation.
    void StartRecalculationTimer();
    // The tree or shrub form of a "Détails" button, modal; on close the window repaints and
    // runs the full recalculation.
    void ShowTreeDetails(const std::string& button);
    // The one entry point of the full recalculation (timer, F7, "Executer"); does nothing in
    // PRINT_VAR mode.
    void RunFullRecalculation();

    // Shows developer mode as the record says: menu tick, status bar, "Copier les prix".
    void ApplyDeveloperMode();
    // Status-bar panel 0..11.
    void SetStatusPanel(int index, const QString& text);
    // Header panel colour and logo of a project kind ("V" road; any other kind is a building
    // project); the header block and the road title follow the kind.
    void ShowProjectKindHeader(const std::string& kind);
    // "Descriptif" shown or left: the "Base de prix" menu, printing, export and view filters.
    void ShowDescriptifCommands(bool shown);
    // Shows or hides the page control (hidden while no project is open).
    void SetPagesVisible(bool visible);
    const QPixmap& BackgroundPicture() const { return background_; }

    // Window state (see the creation steps): the start form is still to be shown; a project
    // file is being read.
    bool PremierAffichage = true;
    bool ChargementEnCours = false;

    // The road profiles (DernierIdVoirie, the profile tabs, v_LONG) of the open project.
    RoadProfiles& Roads() { return *roads_; }
    // The content of the "Voirie" tab, made at its first use (the element catalogue has been
    // read by then).
    TRoadTab* RoadTab();
    // A new or opened project's road elements are in the engine: the profiles and the schema
    // follow (`lastIdRead`: the identifier of the element read last, when any).
    void RoadProjectLoaded(std::optional<int> lastIdRead);

    // Handlers.
    void Timer1Timer();
    void miProjetBatimentClick();
    void miProjetVoirieClick();
    void miOuvrirClick();
    void miEnregistrerClick();
    void miEnregistrerSousClick();
    void miQuitterClick();
    void miExecuterClick();
    void miProprietesClick();
    void miAideKelvoClick();
    void miMiseAJourClick();
    void miModeDeveloppeurClick();
    void miAProposClick();
    // The closing dialogue; true when the window may close.
    bool FormCloseQuery();
    // Closes the window without the closing dialogue (its questions were already answered,
    // e.g. before an update's installer started); the program ends.
    void CloseWithoutQuestions();
    // The closing dialogue's questions about unsaved changes of the project and of the price
    // base (Oui saves, Non discards, Annuler keeps). False when something is to be kept. Closing
    // asks both questions; replacing the project (replacing true) stops at the first refusal.
    bool AskToSaveChanges(bool replacing);
    // Before "Nouveau" or "Ouvrir" replaces an open project: its unsaved changes are asked about.
    // False when the current project is to stay.
    bool MayReplaceProject();
    // First display: refuses a file argument, else shows the start form and carries out its choice.
    void FirstDisplay();

    QMenu *mnuFichier = nullptr, *mnuNouveau = nullptr, *mnuImprimer = nullptr, *mnuImprimerDPGF = nullptr,
          *mnuExportExcel = nullptr, *mnuProjet = nullptr, *mnuAffichage = nullptr, *mnuBasePrix = nullptr,
          *mnuAide = nullptr;
    QAction *miProjetBatiment = nullptr, *miProjetVoirie = nullptr, *miOuvrir = nullptr, *miEnregistrer = nullptr,
            *miEnregistrerSous = nullptr, *miImprimerDPGFChiffre = nullptr, *miImprimerDPGFVierge = nullptr,
            *miImprimerDescriptif = nullptr, *miExportExcelChiffre = nullptr, *miExportExcelVierge = nullptr,
            *miQuitter = nullptr, *miExecuter = nullptr, *miProprietes = nullptr, *miTousLesArticles = nullptr,
            *miArticlesComplementaires = nullptr, *miStatusBar = nullptr, *miCreerArticle = nullptr,
            *miDupliquerArticle = nullptr, *miGestionLots = nullptr, *miGestionChapitres = nullptr,
            *miIndices = nullptr, *miSepCopierPrix = nullptr, *miCopierPrix = nullptr, *miAideKelvo = nullptr,
            *miMiseAJour = nullptr, *miModeDeveloppeur = nullptr, *miAPropos = nullptr;

    QTabWidget* pc = nullptr;
    QWidget *TS1 = nullptr, *Ts1V = nullptr, *TS2 = nullptr, *TS3 = nullptr, *TS4 = nullptr, *TS5 = nullptr,
            *TS6 = nullptr, *TS7 = nullptr, *TS9 = nullptr;
    QWidget* pn_ent = nullptr;
    QLabel* logoKelvo = nullptr;
    QWidget* pnl_estimation = nullptr;
    std::vector<QLabel*> StatusPanels;
    QTimer* Timer1 = nullptr;
    // The "Descriptif" tab's content and the estimate panel (mainformdpgf.cpp).
    TDpgfView* dpgfView = nullptr;
    // "Pourquoi cette quantité ?": the dockable explanation of the current DPGF line, opened by
    // the line's popup item or F8; it follows the current line while it is open.
    QDockWidget* dkPourquoi = nullptr;
    TExplainPanel* explainPanel = nullptr;
    // Shows the tab holding the input "ev_<n>", "cv_<n>" or "lv_<n>" and gives it the focus;
    // false when the window has no such input.
    bool ShowInput(const std::string& name);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void createClient();
    void createStatusBar();
    void createInputTabs();
    void applyGreenCellLocking();
    void createDpgfView();
    void createExplainPanel();
    void followDpgfLine();
    void restorePlacement();
    void savePlacement();
    void startNewProject(int choice, const std::string& kind);
    void closeWhenSaveEnds();

    // The frame's own share of the engine's notifications.
    void recalculationRequested() override;
    void projectModified() override;
    void saveEnabled() override;
    void timingsChanged() override;

    Engine& engine_;
    TGlobal& global_;
    UserPort& port_;
    EngineObservers observers_;
    std::unique_ptr<InputDescription> description_;
    TInputTabs* inputTabs_ = nullptr;
    std::string baseTitle_;
    QPixmap background_;
    QTimer* closeAfterSave_ = nullptr;
    bool firstDisplayQueued_ = false;
    bool closeWithoutQuestions_ = false;
    std::unique_ptr<RoadProfiles> roads_;
    std::unique_ptr<RoadSchema> roadSchema_;
    TRoadTab* roadTab_ = nullptr;
};

} // namespace kelvo

#pragma once
// The quantity tabs of the main window: builds every input of the description into the pages
// of the page control (TS1 ... TS7) and the header block, shows the variables in them, sends
// what the user types to the engine, and keeps the looks the engine's tables ask for (bold
// typed values, small text for three digits in a narrow cell, grey columns of a zero surface,
// green inputs read-only in a road project, lock images of developer mode).
//
// Inputs are reached by variable number (an index built once), never searched by name.
// Showing values never starts a calculation: the fields signal only what the user commits,
// and the handlers are suspended while the program writes into them.
//
// Handlers keep the names the window's designers gave them: EV_PropertiesEditValueChanged
// (ev_ and lv_ fields), cv_Click, pcPageChanging / pcChange / pcDrawTab, TS1Show / TS1Hide,
// bulock_Click / buunlock_Click, pmVerrouillerClick, pmdeverrouillerClick, pmUnlockReInitClick,
// imgCopierClick, VerrouillageCasesVertes.

#include "inputdescription.h"
#include "tabbuilder.h"

#include "calc/engineobserver.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QMenu;
class QTabWidget;
class QWidget;

namespace kelvo {

class Engine;
class THeaderBlock;
class TLockImage;
class TNumberEdit;
class UserPort;

class TInputTabs : public QObject, public EngineObserver {
    Q_OBJECT
public:
    // `pc`: the main page control holding the pages TS1 ... TS9 (found by object name);
    // `headerPanel`: the right-hand panel pn_ent (a vertical box layout), where the header block
    // goes while another tab than "Entete" is shown in a building project.
    // `port` shows the refusal of a tab change (the engine's port).
    TInputTabs(Engine& engine, UserPort& port, const InputDescription& description, QTabWidget* pc,
               QWidget* headerPanel, QObject* parent = nullptr);
    ~TInputTabs() override;

    // ---- Inputs ------------------------------------------------------------------------------

    TNumberEdit* numericInput(int variable) const;
    QCheckBox* checkBox(int variable) const;
    TNumberEdit* linkedField(int lv) const;
    // Every input, in description order.
    const std::vector<BuiltInput>& inputs() const { return built_.inputs; }
    THeaderBlock* headerBlock() const { return header_; }

    // ---- Showing values (handlers suspended) -------------------------------------------------

    // Every variable with an input, the linked fields and the lock images: after the variables
    // were initialised (new project) or read (open).
    void ShowAllValues();
    void ShowVariables(const std::vector<int>& numbers);
    void RefreshLinkedFields();
    void RefreshLockImages();
    // Grey italic text in the "Surfaces" columns whose surface is 0, regular text elsewhere.
    void RestyleSurfaceColumns();
    // The green inputs: read-only in a road project, editable otherwise.
    void VerrouillageCasesVertes();
    // Developer mode: the hints "Variable N° ..." and the lock images.
    void ApplyDeveloperMode();

    // ---- Header block ------------------------------------------------------------------------

    // Title, phase and comments of the project's kind (te_PROJECT/te_PHASE or the road
    // variants te_PROJECT_V/te_PHASE_V), set without marking the project modified.
    void SetHeaderTexts(const std::string& title, const std::string& phase, const std::string& comments);
    std::string headerTitle() const;
    std::string headerPhase() const;
    std::string headerComments() const;
    QWidget* roadHeader() const { return roadHeader_; }
    // Puts the header block where the current tab and the project's kind want it.
    void PlaceHeaderBlock();
    void TS1Show();
    void TS1Hide();

    // ---- Tab control -------------------------------------------------------------------------

    // Before another tab is shown: false (with the message) when the current one may not be left.
    bool pcPageChanging();
    // After a tab was shown: "Surfaces" restyled, the "Descriptif" menus, the header block.
    void pcChange(int index);

    // ---- Handlers ----------------------------------------------------------------------------

    void EV_PropertiesEditValueChanged(TNumberEdit* field);
    void cv_Click(QCheckBox* box);
    void imgCopierClick();
    void bulock_Click(TLockImage* image, const QPoint& globalPosition);
    void pmVerrouillerClick();
    void pmdeverrouillerClick();
    void pmUnlockReInitClick();

    QMenu* pmUnlock = nullptr;
    QAction *pmAction = nullptr, *pmVerrouiller = nullptr, *pmdeverrouiller = nullptr, *pmUnlockReInit = nullptr;

    // ---- What the window supplies ------------------------------------------------------------

    // "Descriptif" shown (true) or left (false): the "Base de prix" menu, printing, export and
    // the two view filters follow.
    std::function<void(bool shown)> DescriptifShown;
    // ProjetModifie was set by the tabs themselves (title, phase or comments changed by the
    // user, "Copier"): "Enregistrer" is to be enabled.
    std::function<void()> ProjectModified;
    // A "Détails" button of the trees (cxButton20, cxButton21, cxButton22).
    std::function<void(const std::string& button)> DetailsClicked;
    // Where the lock menu pops up (tests replace it; default: QMenu::popup).
    std::function<void(QMenu* menu, const QPoint& globalPosition)> PopupMenu;

    // ---- Engine observer (the window forwards these) -----------------------------------------

    void variablesShown(const std::vector<int>& numbers) override;
    void linkedFieldsRefreshed() override;
    void linkedFieldShown(int lv, std::int32_t value) override;
    void lockStatesChanged() override;
    void siteAreaExceeded() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const InputDescription& description);
    void wire();
    void showVariable(int n);
    void styleField(TNumberEdit* field, int variable);
    void showLinkedField(int lv, double value);
    void applyHint(QWidget* widget, int variable);
    void paintTabs();
    bool isBuildingProjectOpen() const;
    QWidget* page(const char* name) const;

    Engine& engine_;
    UserPort& port_;
    QTabWidget* pc_;
    QWidget* headerPanel_;
    BuiltTabs built_;
    THeaderBlock* header_ = nullptr;
    QWidget* roadHeader_ = nullptr;
    QWidget* te_PROJECT_V = nullptr;
    QWidget* te_PHASE_V = nullptr;

    // Index by number: the numeric field and the check box of each variable, the linked fields.
    std::vector<TNumberEdit*> numeric_;  // [0..5000]
    std::vector<QCheckBox*> boxes_;      // [0..5000]
    std::array<TNumberEdit*, 11> linked_{}; // [1..10]
    std::vector<TNumberEdit*> greenInputs_;
    int suspended_ = 0;     // > 0 while the program writes into the inputs
    int previousPage_ = -1;
};

} // namespace kelvo

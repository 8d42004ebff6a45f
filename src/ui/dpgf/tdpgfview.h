#pragma once
// The "Descriptif" tab: the DPGF tree of the current lot (`cxDBTreeList1`, with the footer sum of
// its amounts), the lots grid "TOTALISATION DES LOTS" (`cxGridTVSLOT`), the chapter grid of the
// current lot under "LOT EN COURS D'EDITION" with the lot buttons `BLOTPREV` / `BLOTNEXT` around
// "LOT N°%d", the popup menus `pmdpgf` and `pmChangeAffectLot`, and the estimate panel. The
// models read the engine's tables; every action goes through the engine and the view follows
// its notifications (register the view as an EngineObserver).
//
// Handlers honour the engine's busy flags: nothing reacts to focus changes while a refresh runs
// (Occupe), while a lot switch is under way (SansRepositionnement) or while the chapter grid is
// being loaded (SynchroSuspendue); chapter-grid clicks are ignored while a chapter is moved.

#include "calc/engineobserver.h"

#include <QWidget>

#include <functional>
#include <string>

class QAction;
class QDialog;
class QLabel;
class QMenu;
class QModelIndex;
class QTableView;
class QToolButton;

namespace kelvo {

class ChapterTableModel;
class DpgfTreeModel;
class Engine;
class LotsTableModel;
class TDpgfTree;
class TEstimationPanel;
class UserPort;

class TDpgfView : public QWidget, public EngineObserver {
    Q_OBJECT
public:
    TDpgfView(Engine& engine, UserPort& port, QWidget* parent = nullptr);

    // Runs a modal form and gives its result (QDialog::exec by default; tests drive the forms).
    std::function<int(QDialog&)> ExecDialog;

    // The estimate panel, created on the first call under `parent` (the window's pnl_estimation).
    TEstimationPanel* EstimationPanel(QWidget* parent);

    // Engine notifications.
    void dpgfRefreshed() override;
    void totalsChanged() override;

    // The tab was shown: the whole tree expanded, the current lot's row and a tree line focused.
    void TS9Show();
    // The FORMULE_COEF column is shown in developer mode.
    void SetDeveloperMode(bool on);

    // "Affichage": "Tous les articles" (mmAllprices) and "Articles complémentaires" (cbfilterPC).
    void mmAllpricesClick(bool ticked);
    void cbfilterPCClick(bool ticked);
    // "Base de prix".
    void miCreerArticleClick();
    void miDupliquerArticleClick();
    void miGestionLotsClick();
    void miGestionChapitresClick();
    void miIndicesClick();
    void miCopierPrixClick();

    void BLOTNEXTClick();
    void BLOTPREVClick();
    void cxGridTVSLOTFocusedRecordChanged(int row);
    void cxGridChapitreCellClick(int row);
    void cxGridChapitreMouseDown(const QPoint& position);
    void cxDBTreeList1FocusedNodeChanged(const QModelIndex& current);
    void cxDBTreeList1DblClick(const QModelIndex& index);
    void cxDBTreeList1MouseDown(const QPoint& position);
    // Item visibility of pmdpgf for the current node, and the lot sub-items.
    void pmdpgfPopup();
    void miOuvrirDescriptifClick();
    void miSupprimerArticleClick();
    // Sub-items: chapter number x 100 + lot, and the lot of a line.
    void miBasculerChapitreClick(int code);
    void miBasculerLigneClick(int lot);

    // "Pourquoi cette quantité ?" (miPourquoi: the popup item, or F8 in the tree) on an article
    // line: explainRequested() is emitted; the window shows the explanation panel.
    void miPourquoiClick();
    // The ID of the current article line; empty on a chapter header or without a line.
    std::string CurrentArticleId() const;

    // The mdlot row shown as current (-1: none).
    int CurrentRow() const;
    // Makes mdlot row `row` current in the tree and the engine.
    void SelectRow(int row);

    TDpgfTree* cxDBTreeList1 = nullptr;
    DpgfTreeModel* mdlotModel = nullptr;
    QLabel* lblFooterTotal = nullptr;
    QLabel* lblTotalisation = nullptr;
    QTableView* cxGridTVSLOT = nullptr;
    LotsTableModel* lotsModel = nullptr;
    QLabel* lblLotEnCours = nullptr;
    QToolButton* BLOTPREV = nullptr;
    QLabel* lblLot = nullptr;
    QToolButton* BLOTNEXT = nullptr;
    QTableView* cxGridChapitre = nullptr;
    ChapterTableModel* chapitreModel = nullptr;
    QLabel* lblFooterChapitre = nullptr;
    QMenu* pmdpgf = nullptr;
    QAction* miOuvrirDescriptif = nullptr;
    QAction* miSupprimerArticle = nullptr;
    QAction* miPourquoi = nullptr;
    QMenu* mnuBasculerChapitre = nullptr;
    QMenu* mnuBasculerLigne = nullptr;
    QMenu* pmChangeAffectLot = nullptr;
    TEstimationPanel* estimation = nullptr;

signals:
    void explainRequested();
    // The user moved to another line, or the lines were rebuilt (a recalculation, a lot switch):
    // whoever follows the current line looks again.
    void currentLineChanged();

private:
    void build();
    void refreshGrids();
    void updateLotCaption();
    void switchLot(int lot);
    void focusLotRow(int lot);
    void fillLotItems(QMenu* menu, int chapter, const std::function<void(int)>& chosen);
    void openArticle(int row);
    // After an editor closed: recalculation, then the line `id` current again (or the row
    // before `row` when it vanished), the scroll position kept.
    void followUpEdit(const std::string& id, int row, int scroll);
    bool busy() const;
    int execDialog(QDialog& dialog);

    Engine& engine_;
    UserPort& port_;
    bool syncing_ = false;
    bool chapterMoveUnderWay_ = false;
};

} // namespace kelvo

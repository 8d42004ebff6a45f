// The main window's "Descriptif" tab: the DPGF view in TS9, the estimate panel in
// pnl_estimation, the "Affichage" filters and the "Base de prix" commands.

#include "tformmainform.h"

#include "ui/dpgf/tdpgfview.h"
#include "ui/dpgf/testimationpanel.h"

#include <QAction>
#include <QLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo {

void TFormMAINFORM::createDpgfView()
{
    dpgfView = new TDpgfView(engine_, port_, TS9);
    auto* page = new QVBoxLayout(TS9);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(dpgfView);
    pnl_estimation->layout()->addWidget(dpgfView->EstimationPanel(pnl_estimation));
    observers_.add(dpgfView);

    connect(miTousLesArticles, &QAction::triggered, dpgfView, &TDpgfView::mmAllpricesClick);
    connect(miArticlesComplementaires, &QAction::triggered, dpgfView, &TDpgfView::cbfilterPCClick);
    connect(miCreerArticle, &QAction::triggered, dpgfView, &TDpgfView::miCreerArticleClick);
    connect(miDupliquerArticle, &QAction::triggered, dpgfView, &TDpgfView::miDupliquerArticleClick);
    connect(miGestionLots, &QAction::triggered, dpgfView, &TDpgfView::miGestionLotsClick);
    connect(miGestionChapitres, &QAction::triggered, dpgfView, &TDpgfView::miGestionChapitresClick);
    connect(miIndices, &QAction::triggered, dpgfView, &TDpgfView::miIndicesClick);
    connect(miCopierPrix, &QAction::triggered, dpgfView, &TDpgfView::miCopierPrixClick);
    connect(pc, &QTabWidget::currentChanged, dpgfView, [this] {
        if (pc->currentWidget() == TS9)
            dpgfView->TS9Show();
    });
}

} // namespace kelvo

// The main window's "Descriptif" tab: the DPGF view in TS9, the estimate panel in
// pnl_estimation, the "Affichage" filters and the "Base de prix" commands, and the dockable
// panel "Pourquoi cette quantité ?".

#include "tformmainform.h"

#include "ui/dpgf/tdpgfview.h"
#include "ui/dpgf/testimationpanel.h"
#include "ui/dpgf/texplainpanel.h"
#include "ui/input/inputstyle.h"
#include "ui/input/tinputtabs.h"
#include "ui/input/tnumberedit.h"

#include "base/numbers.h"

#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelvo {

// Builds the DPGF view inside TS9, puts its estimate panel into pnl_estimation and adds the view
// to the window's observers.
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
    // TS9Show runs only when the tab switched to is TS9; other tab changes are ignored.
    connect(pc, &QTabWidget::currentChanged, dpgfView, [this] {
        if (pc->currentWidget() == TS9)
            dpgfView->TS9Show();
    });
}

// Needs dpgfView to exist already, since both connects at the end use it as sender. The dock
// starts hidden and is shown by the first explain request.
void TFormMAINFORM::createExplainPanel()
{
    explainPanel = new TExplainPanel(engine_, this);
    dkPourquoi = new QDockWidget(QStringLiteral("Pourquoi cette quantité ?"), this);
    dkPourquoi->setObjectName(QStringLiteral("dkPourquoi"));
    dkPourquoi->setWidget(explainPanel);
    addDockWidget(Qt::BottomDockWidgetArea, dkPourquoi);
    dkPourquoi->hide();
    // Returns the colour of the first built input whose item has this name. Window colour, an
    // unknown name or no input tabs give an invalid QColor.
    explainPanel->InputColour = [this](const std::string& name) -> QColor {
        if (!inputTabs_)
            return {};
        for (const BuiltInput& input : inputTabs_->inputs())
            if (input.item && input.item->name == name) {
                switch (input.item->colour) {
                case FieldColour::Green:
                    return kGreenField;
                case FieldColour::Beige:
                    return kBeigeField;
                case FieldColour::Window:
                    break;
                }
                return {};
            }
        return {};
    };
    explainPanel->GoToInput = [this](const std::string& name) { ShowInput(name); };
    connect(dpgfView, &TDpgfView::explainRequested, this, [this] {
        dkPourquoi->show();
        dkPourquoi->raise();
        followDpgfLine();
    });
    // While the dock is hidden it does not follow the current line; it catches up when
    // explainRequested shows it.
    connect(dpgfView, &TDpgfView::currentLineChanged, this, [this] {
        if (dkPourquoi->isVisible())
            followDpgfLine();
    });
}

// Reloads the panel when the article or the lot differs from what it shows, or when no article is
// current. For example, the same article id in another lot still calls ShowLine. Otherwise the
// same line is only refreshed.
void TFormMAINFORM::followDpgfLine()
{
    const std::string id = dpgfView->CurrentArticleId();
    const int lot = engine_.priceBase().lots.currentLot;
    if (id != explainPanel->articleId() || lot != explainPanel->lot() || id.empty())
        explainPanel->ShowLine(id, lot);
    else
        explainPanel->Refresh(); // the same line after a recalculation
}

// Turns an input name into its widget and brings it into view. The first three characters pick the
// kind (ev_ numeric, cv_ check box, lv_ linked field) and the rest is the number, so "ev_12" gives
// numericInput(12). A name under four characters, a non-numeric tail, an unknown prefix or a
// missing widget returns false.
bool TFormMAINFORM::ShowInput(const std::string& name)
{
    if (!inputTabs_ || name.size() < 4)
        return false;
    const std::optional<long long> number = parseInteger(std::string_view(name).substr(3));
    if (!number)
        return false;
    const int n = static_cast<int>(*number);
    const std::string prefix = name.substr(0, 3);
    QWidget* field = prefix == "ev_"   ? static_cast<QWidget*>(inputTabs_->numericInput(n))
                     : prefix == "cv_" ? static_cast<QWidget*>(inputTabs_->checkBox(n))
                     : prefix == "lv_" ? static_cast<QWidget*>(inputTabs_->linkedField(n))
                                       : nullptr;
    if (!field)
        return false;
    // Every page control around the field turns to the page that holds it, outermost first, so
    // that the main page control's own handlers (header block, tab checks) run as for a click.
    std::vector<std::pair<QTabWidget*, int>> pages;
    // Walking up from the field, a widget whose grandparent is a QTabWidget is one of its pages.
    // The pages are collected innermost first, so the reversed loop below sets them outermost
    // first.
    for (QWidget* w = field; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            const int index = tabs->indexOf(w);
            if (index >= 0)
                pages.emplace_back(tabs, index);
        }
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        it->first->setCurrentIndex(it->second);
    // Every enclosing scroll area, nested ones included, scrolls to show the field.
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w))
            scroll->ensureWidgetVisible(field);
    field->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace kelvo

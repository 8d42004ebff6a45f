// The engine's DPGF refresh, line edits and displayed total.

#include "engine.h"

#include "base/userport.h"
#include "pricebase/pricebase.h"

#include <algorithm>
#include <chrono>

namespace kelvo {

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsSince(Clock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

} // namespace

// In PRINT_VAR mode nothing changes and the observer is not told. Otherwise Occupe stays set
// across the visibility pass, the mdlot fill and the lots and chapters refresh; NbRafraich counts
// each completed refresh.
void Engine::refreshDpgf()
{
    if (global_.ModePrintVar)
        return;
    const Clock::time_point start = Clock::now();
    global_.Occupe = true;
    // The current lot is clamped before any lot table is read, so an out-of-range number still
    // names a lot; e.g. 0 becomes 1.
    base_->lots.currentLot = std::clamp(base_->lots.currentLot, 1, PriceBase::kLots);
    // R1 times only the visibility pass; refresh_md is timed from `start` and covers the whole
    // refresh.
    const Clock::time_point visibilityStart = Clock::now();
    visibilityPass(*base_, filters_);
    const int visibilityMs = millisecondsSince(visibilityStart);
    fillMdlot(dpgf_, *base_, filters_, global_, port_);
    refreshLotsAndChapters(dpgf_, *base_, global_, discount_, settings_.groupSeparator, port_);
    ++global_.NbRafraich;
    global_.Occupe = false;
    setPanel(kPanelVisibility, "R1:" + std::to_string(visibilityMs) + "ms");
    setPanel(kPanelRefresh, "refresh_md:" + std::to_string(millisecondsSince(start)) + "ms");
    setPanel(kPanelRefreshCount, "Nb:" + std::to_string(global_.NbRafraich));
    observer().dpgfRefreshed();
    observer().timingsChanged();
}

void Engine::setCurrentRow(int row)
{
    // An index outside mdlot's present rows stores -1, no current row.
    dpgf_.currentRow = row >= 0 && row < static_cast<int>(dpgf_.mdlot.size()) ? row : -1;
}

void Engine::setCurrentChapterRow(int row)
{
    dpgf_.currentChapterRow = row >= 0 && row < static_cast<int>(dpgf_.dxchapitre.size()) ? row : -1;
}

void Engine::setFilters(const DpgfFilters& filters)
{
    filters_ = filters;
    refreshDpgf();
}

void Engine::selectLot(int lot)
{
    // SansRepositionnement is raised only around this refresh so the focused line is not kept,
    // then lowered again.
    global_.SansRepositionnement = true;
    base_->lots.currentLot = std::clamp(lot, 1, PriceBase::kLots);
    refreshDpgf();
    global_.SansRepositionnement = false;
}

bool Engine::lineEdited(const DpgfLineEdit& edit)
{
    // lineEditUpdate returning false leaves mdlot, the totals and the observer untouched.
    if (!lineEditUpdate(*base_, global_, edit))
        return false;
    // Rows with H1 set are skipped; only the first row with the edited ID is updated in place from
    // the current lot's line and its article, so mdlot keeps its rows and totalsChanged is sent
    // rather than dpgfRefreshed.
    for (MdlotRow& row : dpgf_.mdlot) {
        if (row.H1 || row.ID != edit.ID)
            continue;
        const TDetailLot& line = base_->lots.lots[base_->lots.currentLot].lines[row.article];
        row.PU = line.PU;
        row.ACTIF = line.ACTIF;
        row.QTE = line.QTE;
        row.SIGMA_COEF_LOTS = base_->articles[row.article].SIGMA_COEF_LOTS;
        row.REDQTE = base_->articles[row.article].REDQTE;
        break;
    }
    refreshLotsAndChapters(dpgf_, *base_, global_, discount_, settings_.groupSeparator, port_);
    observer().totalsChanged();
    // Enables saving without setting ProjetModifie.
    observer().saveEnabled();
    return true;
}

void Engine::setActualisation(bool ticked)
{
    actualisation_ = ticked;
    applyActualisation(global_, indices_, ticked);
    // Only the displayed total is formatted again; mdlot is not rebuilt.
    refreshTotals();
}

void Engine::setDiscount(double percent)
{
    discount_ = percent;
    refreshTotals();
}

void Engine::markProjectModified()
{
    global_.ProjetModifie = true;
    observer().projectModified();
}

double Engine::displayedTotalValue() const
{
    return kelvo::displayedTotal(*base_, global_, discount_);
}

void Engine::refreshTotals()
{
    // The text is formatted with the configured grouping separator.
    dpgf_.totalText = formatMoney(displayedTotalValue(), settings_.groupSeparator);
    observer().totalsChanged();
}

} // namespace kelvo

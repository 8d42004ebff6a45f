#pragma once
// What the window must be told by the engine (see engine.h). The GUI implements it; the core
// never touches a widget.

#include <cstdint>
#include <vector>

namespace kelvo {

// What the window must show again after the engine changed something. Every call is a no-op
// by default; the core calls them, never a widget.
class EngineObserver {
public:
    virtual ~EngineObserver() = default;
    // Show these variables' values and states (bold when typed) in their ev_/cv_ inputs, and in
    // the lv_ fields whose link entry names one of them; numbers without an input are to be
    // ignored. Variable 11 shows Valeur / 100 (shownValue()).
    virtual void variablesShown(const std::vector<int>& /*numbers*/) {}
    // The lv_ fields show their linked variables again (CalculationData::links).
    virtual void linkedFieldsRefreshed() {}
    // The linked field lv_<lv> shows `value` (its own typed value, as an integer).
    virtual void linkedFieldShown(int /*lv*/, std::int32_t /*value*/) {}
    // The lock icons (CalculationData::lockStates) changed.
    virtual void lockStatesChanged() {}
    // Start the single-shot 150 ms recalculation timer if it is not running (do not restart it),
    // and call Engine::fullRecalculation() when it fires.
    virtual void recalculationRequested() {}
    // ProjetModifie was set: enable "Enregistrer".
    virtual void projectModified() {}
    // "Enregistrer" is to be enabled without ProjetModifie (a DPGF line edit).
    virtual void saveEnabled() {}
    // The site-area message was shown: focus ev_6 if it can take the focus.
    virtual void siteAreaExceeded() {}
    // mdlot, dxchapitre, the lots rows and the displayed total were rebuilt (Engine::dpgf()).
    virtual void dpgfRefreshed() {}
    // The lots rows, dxchapitre and the displayed total changed (mdlot kept its rows).
    virtual void totalsChanged() {}
    // Engine::statusPanels() changed.
    virtual void timingsChanged() {}
};

} // namespace kelvo

/*
 * Keeps the engine's road-element table in step with the project variables, and tracks which
 * profile tabs exist and which one is selected. Inserts and edits both go through post(). post()
 * checks FAMI and TYPE and runs a mode-2 general pass with the old values when the stored LONG and
 * LARG are both non-zero and either number moved. It then stores the row and, when a number moved,
 * runs a mode-1 pass and the full recalculation. changeElement() must put the old values into the
 * global edit state before post() reads them, and post() clears that state on every exit. Tab
 * selection, profile deletion and project loading update shown_, selectedTab_, currentProfile_ and
 * lengthText_, then tell the listener.
 */
#include "roadprofiles.h"

#include "engine.h"

#include "base/numbers.h"
#include "base/userport.h"

#include <algorithm>

namespace kelvo {

namespace {

const char* const kFamilyRequired = "Famille obligatoire";
const char* const kTypeRequired = "Type obligatoire";
const char* const kProfileOneKept = "Le profil 1 ne peux pas être supprimé";
// The project file keeps elements PROFID1 to PROFID5000: a higher identifier would not be read back.
const char* const kTooManyElements = "Le nombre maximal d'éléments de voirie (5000) est atteint.";
// insertElement tests the counter before incrementing it, so the last ID handed out is exactly
// 5000.
constexpr int kLastStoredId = 5000;

// Field widths of the road-element table.
constexpr std::size_t kProfilWidth = 20;
constexpr std::size_t kFamiWidth = 10;
constexpr std::size_t kTypeWidth = 5;
constexpr std::size_t kImageWidth = 20;

// Cuts by byte count; text at or under the width comes back unchanged.
std::string cut(const std::string& text, std::size_t width)
{
    return text.size() <= width ? text : text.substr(0, width);
}

} // namespace

std::string profileKey(int number)
{
    return "PROFIL" + std::to_string(number);
}

std::string profileCaption(int number)
{
    return "Profil " + std::to_string(number);
}

// A linear search against the generated keys, so "PROFIL11" or "profil3" give 0; projectLoaded
// relies on that 0 to skip rows of unknown profiles.
int profileNumber(const std::string& key)
{
    for (int n = 1; n <= kProfileCount; ++n)
        if (key == profileKey(n))
            return n;
    return 0;
}

std::string formatRoadElement(const RoadElementRow& row)
{
    // Example: ID 7 in PROFIL2, Voirie V61, LARG 3.5, LONG 120, slot imgDst4 gives
    // "7|PROFIL2|Voirie|V61|3.5|120|imgDst4".
    return std::to_string(row.ID) + "|" + row.PROFIL + "|" + row.FAMI + "|" + row.TYPE + "|" + formatShortest(row.LARG) +
           "|" + formatShortest(row.LONG) + "|" + row.IMAGE;
}

RoadProfiles::RoadProfiles(Engine& engine, UserPort& port) : engine_(engine), port_(port) {}

void RoadProfiles::setListener(RoadProfilesListener* listener)
{
    // Null falls back to the built-in no-op listener, so listener_ is never null and callers need
    // no check; RoadSchema's destructor relies on this.
    listener_ = listener ? listener : &quietListener_;
}

const std::vector<RoadElementRow>& RoadProfiles::rows() const
{
    return engine_.roadElements();
}

// Linear scan by ID; the pointer points into the engine's vector, so any insert or erase in the
// table invalidates it.
const RoadElementRow* RoadProfiles::row(int id) const
{
    for (const RoadElementRow& r : engine_.roadElements())
        if (r.ID == id)
            return &r;
    return nullptr;
}

RoadElementRow* RoadProfiles::findRow(int id)
{
    for (RoadElementRow& r : engine_.roadElements())
        if (r.ID == id)
            return &r;
    return nullptr;
}

bool RoadProfiles::tabShown(int number) const
{
    // The range check comes first so the array is indexed only for 1..10; 0 and kPlusTab are never
    // shown.
    return number >= 1 && number <= kProfileCount && shown_[static_cast<std::size_t>(number - 1)];
}

std::string RoadProfiles::selectedKey() const
{
    return selectedTab_ == kPlusTab ? std::string("+") : profileKey(selectedTab_);
}

double RoadProfiles::lengthValue() const
{
    return parseDecimal(lengthText_).value_or(0.0);
}

void RoadProfiles::setLengthText(std::string text)
{
    lengthText_ = std::move(text);
}

// post() reads a zero old length and width as "no previous contribution", so clearing them here
// keeps a fresh insert from running the mode-2 pass.
void RoadProfiles::clearEditState()
{
    TGlobal& global = engine_.global();
    global.AncienneLongueur = 0.0;
    global.AncienneLargeur = 0.0;
    global.AncienType.clear();
}

void RoadProfiles::runPass(const RoadElementRow& row, int mode)
{
    if (passProbe)
        passProbe(row, mode);
    engine_.generalPassOn(row, mode);
}

// The post of a row being inserted (stored == nullptr) or edited, against the edit state.
bool RoadProfiles::post(RoadElementRow& row, const RoadElementRow* stored)
{
    TGlobal& global = engine_.global();
    // A refusal also clears the edit state so no later post sees stale old values; when both
    // fields are empty, the family message wins.
    if (row.FAMI.empty() || row.TYPE.empty()) {
        port_.message(Severity::Plain, row.FAMI.empty() ? kFamilyRequired : kTypeRequired);
        clearEditState();
        return false;
    }
    // Exact comparisons: the contribution moves only when the numbers the model reads change.
    const bool changed = row.LONG != global.AncienneLongueur || row.LARG != global.AncienneLargeur;
    // Both old numbers must be non-zero, as they are only after changeElement loaded them from a
    // stored row. Example: LONG 100 to 120 with LARG 3 runs mode 2 with 100 and 3, then mode 1
    // with 120 and 3.
    if (changed && global.AncienneLongueur != 0.0 && global.AncienneLargeur != 0.0) {
        RoadElementRow old = row;
        old.LONG = global.AncienneLongueur;
        old.LARG = global.AncienneLargeur;
        // The old TYPE is used only when it differs, so the removal undoes exactly what was added
        // under that type.
        if (row.TYPE != global.AncienType)
            old.TYPE = global.AncienType;
        runPass(old, 2);
    }
    std::vector<RoadElementRow>& table = engine_.roadElements();
    // stored only selects edit over insert; the row is found again by its ID and overwritten in
    // place.
    if (stored) {
        *findRow(row.ID) = row;
    } else {
        // Keeps the table ordered by ID: the row goes before the first row with a larger ID, which
        // is the end for a counter-issued ID.
        const auto at = std::upper_bound(table.begin(), table.end(), row.ID,
                                         [](int id, const RoadElementRow& r) { return id < r.ID; });
        table.insert(at, row);
    }
    // Insertion shifts positions, so the engine's current row is reset before anyone is told the
    // table changed.
    engine_.setCurrentRoadElement(-1);
    engine_.roadElementsChanged();
    // A TYPE-only change runs no pass and no recalculation: only LONG or LARG count as changed.
    if (changed) {
        runPass(row, 1);
        engine_.fullRecalculation();
    }
    clearEditState();
    return true;
}

std::optional<int> RoadProfiles::insertElement(const NewRoadElement& values)
{
    if (DernierIdVoirie_ >= kLastStoredId) {
        port_.error(kTooManyElements);
        return std::nullopt;
    }
    RoadElementRow row;
    // The ID is used up even when the post below is refused, so a refused drop leaves a gap in the
    // IDs.
    row.ID = ++DernierIdVoirie_;
    row.PROFIL = profileKey(currentProfile_);
    row.LONG = lengthValue();
    clearEditState();
    row.FAMI = cut(values.FAMI, kFamiWidth);
    row.TYPE = cut(values.TYPE, kTypeWidth);
    row.IMAGE = cut(values.IMAGE, kImageWidth);
    // The drop's PROFIL replaces the current-profile default set above.
    row.PROFIL = cut(values.PROFIL, kProfilWidth);
    row.LARG = values.LARG;
    if (!post(row, nullptr))
        return std::nullopt;
    return row.ID;
}

bool RoadProfiles::changeElement(int id, const RoadElementChange& change)
{
    const RoadElementRow* stored = findRow(id);
    if (!stored)
        return false;
    TGlobal& global = engine_.global();
    // Old values are written before the copy is edited; post() reads them to remove the previous
    // contribution.
    global.AncienneLongueur = stored->LONG;
    global.AncienneLargeur = stored->LARG;
    global.AncienType = stored->TYPE;
    RoadElementRow row = *stored;
    if (change.LARG)
        row.LARG = *change.LARG;
    if (change.LONG)
        row.LONG = *change.LONG;
    if (change.TYPE)
        row.TYPE = cut(*change.TYPE, kTypeWidth);
    return post(row, stored);
}

bool RoadProfiles::deleteElement(int id)
{
    std::vector<RoadElementRow>& table = engine_.roadElements();
    const auto at = std::find_if(table.begin(), table.end(), [id](const RoadElementRow& r) { return r.ID == id; });
    if (at == table.end())
        return false;
    // A copy, because the contribution is removed and the recalculation runs while the row is
    // still in the table.
    const RoadElementRow row = *at;
    runPass(row, 2);
    engine_.fullRecalculation();
    // The passes do not touch the table, but find the row again rather than trust the iterator.
    table.erase(std::find_if(table.begin(), table.end(), [id](const RoadElementRow& r) { return r.ID == id; }));
    engine_.setCurrentRoadElement(-1);
    engine_.roadElementsChanged();
    return true;
}

void RoadProfiles::showLengthOf(int number)
{
    const std::string key = profileKey(number);
    // Takes LONG from the profile's first row in table order; a profile with no rows leaves
    // lengthText_ untouched.
    for (const RoadElementRow& r : engine_.roadElements())
        if (r.PROFIL == key) {
            lengthText_ = formatShortest(r.LONG);
            return;
        }
}

void RoadProfiles::selectTab(int tab)
{
    if (tab == kPlusTab) {
        const std::string& state = engine_.global().EtatProfils;
        // The first hidden number counting up from 1 is used, so a gap left by a deleted profile
        // is filled before any higher number.
        if (state.empty() || state == "Done") {
            for (int n = 1; n <= kProfileCount; ++n)
                if (!tabShown(n)) {
                    shown_[static_cast<std::size_t>(n - 1)] = true;
                    selectedTab_ = n;
                    currentProfile_ = n;
                    lengthText_.clear();
                    break;
                }
        }
    } else {
        if (!tabShown(tab))
            return;
        selectedTab_ = tab;
        currentProfile_ = tab;
        showLengthOf(tab);
    }
    // Reached for "+" even when nothing was added, but never for a hidden profile tab, which
    // returned above.
    listener_->profileSelected();
}

void RoadProfiles::showTab(int number)
{
    if (number >= 1 && number <= kProfileCount)
        shown_[static_cast<std::size_t>(number - 1)] = true;
}

void RoadProfiles::commitLength()
{
    if (selectedTab_ == kPlusTab)
        return;
    // IDs are collected first and each row is looked up again by changeElement; rows whose LONG
    // already equals the length run no pass.
    const std::string key = selectedKey();
    std::vector<int> ids;
    for (const RoadElementRow& r : engine_.roadElements())
        if (r.PROFIL == key)
            ids.push_back(r.ID);
    const double length = lengthValue();
    for (int id : ids)
        changeElement(id, RoadElementChange::length(length));
    engine_.roadElementsChanged();
}

bool RoadProfiles::deleteSelectedProfile()
{
    const int tab = selectedTab_;
    // kPlusTab is never shown, so deletion with "+" selected is refused silently.
    if (!tabShown(tab))
        return false;
    if (tab == 1) {
        port_.message(Severity::Plain, kProfileOneKept);
        return false;
    }
    if (port_.ask(Severity::Information, "Supprimer le " + profileCaption(tab), Buttons::YesNoCancel) != Answer::Yes)
        return false;
    const std::string key = profileKey(tab);
    std::vector<int> ids;
    for (const RoadElementRow& r : engine_.roadElements())
        if (r.PROFIL == key)
            ids.push_back(r.ID);
    // Deleted in the reverse of table order.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id)
        deleteElement(*id);
    listener_->profileDeleted(key);
    // Walks back to the nearest shown tab, stopping at 1: deleting 5 with 4 and 3 hidden selects 2
    // if it is shown, otherwise 1.
    int previous = tab - 1;
    while (previous > 1 && !tabShown(previous))
        --previous;
    selectTab(previous);
    // The tab is hidden only after the earlier tab is selected and laid out.
    shown_[static_cast<std::size_t>(tab - 1)] = false;
    return true;
}

void RoadProfiles::projectLoaded(std::optional<int> lastIdRead)
{
    // Stays set for the whole reload; nothing in this method runs a pass.
    ChargementEnCours_ = true;
    if (lastIdRead)
        DernierIdVoirie_ = *lastIdRead;
    shown_.fill(false);
    // Profile 1 can never be deleted, so it always exists, with or without elements.
    shown_[0] = true;
    // Row keys outside PROFIL1..PROFIL10 give 0 and show no tab.
    for (const RoadElementRow& r : engine_.roadElements())
        if (const int n = profileNumber(r.PROFIL))
            shown_[static_cast<std::size_t>(n - 1)] = true;
    TGlobal& global = engine_.global();
    global.EtatProfils = "Init";
    global.EtatProfils = "Done";
    clearEditState();
    ChargementEnCours_ = false;
    selectedTab_ = 1;
    currentProfile_ = 1;
    lengthText_.clear();
    showLengthOf(1);
    // Told last, so the schema rebuilds from the final tabs, selection and table.
    listener_->profilesLoaded();
}

} // namespace kelvo

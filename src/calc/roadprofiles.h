#pragma once
// The road profiles of a road project and the protocol that keeps the project variables
// consistent with the road-element table (the engine's roadElements(), dxVoirie): every row
// added runs the general pass with P = 1; every change first removes the row's old contribution
// (P = 2 with the old LONG, LARG and TYPE) then adds the new one (P = 1); a deleted row removes
// its contribution. The full recalculation follows each contribution added or removed.
//
// It also holds what the "Voirie" tab shows of the profiles: the ten profile tabs and "+"
// (TbProfils), the selected tab and the current profile number, the text of the length input
// v_LONG, the last identifier given (DernierIdVoirie) and the edit state (AncienneLongueur,
// AncienneLargeur, AncienType and EtatProfils, kept in the global record).
//
// No widget here: the "Voirie" tab and kelvovrd-cli drive the same object, so an element placed
// from the command line is stored exactly as one dropped in the window. Messages and questions
// go through the UserPort; the schema (roadschema.h) follows through RoadProfilesListener.

#include "roadelement.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class Engine;
class UserPort;

inline constexpr int kProfileCount = 10;
// The tab after the ten profile tabs: "+", "Ajout d'un nouveau profil".
inline constexpr int kPlusTab = 11;

// "PROFIL3": the key of profile 3 (the tab caption without spaces, upper-cased).
std::string profileKey(int number);
// "Profil 3".
std::string profileCaption(int number);
// 3 for "PROFIL3"; 0 when the key names no profile 1..10.
int profileNumber(const std::string& key);
// A row as the project file stores it: "ID|PROFIL|FAMI|TYPE|LARG|LONG|IMAGE".
std::string formatRoadElement(const RoadElementRow& row);

// What the schema must follow. Every call is a no-op by default.
class RoadProfilesListener {
public:
    virtual ~RoadProfilesListener() = default;
    // A tab was chosen (or chosen again): the schema is laid out for the selected profile.
    virtual void profileSelected() {}
    // The rows of the selected profile were deleted; its pictures go (the profile is still the
    // selected one).
    virtual void profileDeleted(const std::string& /*key*/) {}
    // A project was created or opened: the schema is rebuilt from the table.
    virtual void profilesLoaded() {}
};

// The values a drop gives a new row (besides the ID, the default profile and LONG).
struct NewRoadElement {
    std::string FAMI;
    std::string TYPE;
    std::string IMAGE;
    std::string PROFIL;
    double LARG = 0.0;
};

// A change of an existing row: the fields given take the new values.
struct RoadElementChange {
    std::optional<double> LARG;
    std::optional<double> LONG;
    std::optional<std::string> TYPE;

    static RoadElementChange width(double larg, std::optional<std::string> type = std::nullopt)
    {
        RoadElementChange change;
        change.LARG = larg;
        change.TYPE = std::move(type);
        return change;
    }
    static RoadElementChange length(double length)
    {
        RoadElementChange change;
        change.LONG = length;
        return change;
    }
};

class RoadProfiles {
public:
    RoadProfiles(Engine& engine, UserPort& port);
    RoadProfiles(const RoadProfiles&) = delete;
    RoadProfiles& operator=(const RoadProfiles&) = delete;

    // nullptr: nobody is told.
    void setListener(RoadProfilesListener* listener);

    // ---- State -------------------------------------------------------------------------------

    const std::vector<RoadElementRow>& rows() const;
    // The row of that ID; nullptr when there is none.
    const RoadElementRow* row(int id) const;

    // The last identifier given to a road element; it only grows, except that opening a project
    // with elements sets it to the last one read.
    int lastId() const { return DernierIdVoirie_; }
    // True while a project's elements are being taken in: no pass runs.
    bool loading() const { return ChargementEnCours_; }

    // Profile tab n (1..10) is shown: the profile exists.
    bool tabShown(int number) const;
    // The selected tab: 1..10, or kPlusTab.
    int selectedTab() const { return selectedTab_; }
    // The key of the selected tab ("PROFIL2"); "+" when "+" is selected.
    std::string selectedKey() const;
    // The profile number new rows take by default (the last profile tab chosen).
    int currentProfile() const { return currentProfile_; }

    // The text of v_LONG, and its value (0 when empty or not a number).
    const std::string& lengthText() const { return lengthText_; }
    double lengthValue() const;
    // Typed into v_LONG (nothing is committed until commitLength()).
    void setLengthText(std::string text);

    // ---- Rows --------------------------------------------------------------------------------

    // A new row: next ID, the current profile, LONG from v_LONG; then the drop's values, and
    // the post. nullopt when the post was refused ("Famille obligatoire", "Type obligatoire"):
    // nothing is stored. The row's ID otherwise.
    std::optional<int> insertElement(const NewRoadElement& values);
    // Edits the row of that ID and posts it (its old contribution removed, the new one added
    // when LONG or LARG changed). False when no row has that ID.
    bool changeElement(int id, const RoadElementChange& change);
    // Removes the row's contribution, runs the full recalculation and deletes the row. False
    // when no row has that ID.
    bool deleteElement(int id);

    // ---- Profiles ----------------------------------------------------------------------------

    // A tab chosen (1..10 or kPlusTab). A profile tab: current profile, v_LONG from the
    // profile's first row (kept when it has none). "+": the first hidden profile tab is shown
    // and selected with v_LONG emptied; with all ten shown (or while the tabs are being
    // rebuilt) nothing is added and the previously selected tab stays selected. A hidden
    // profile tab cannot be chosen (nothing happens). Then the schema is laid out.
    void selectTab(int tab);
    // Shows profile tab n (1..10) without selecting it.
    void showTab(int number);
    // v_LONG left after its text changed: every row of the selected profile takes LONG := the
    // length (0 when not a number), each through the post. Save enabled.
    void commitLength();
    // "Supprimer profil": refused for "Profil 1" ("Le profil 1 ne peux pas être supprimé");
    // otherwise asks "Supprimer le Profil n" (Yes / No / Cancel); on Yes deletes the profile's
    // rows from the last to the first, removes its pictures, selects the shown tab before it and
    // hides it. True when the profile was deleted.
    bool deleteSelectedProfile();

    // ---- Projects ----------------------------------------------------------------------------

    // A project was created or opened; its elements are already in the table. `lastIdRead`: the
    // ID of the element read last (DernierIdVoirie takes it); nullopt keeps counting. Tabs are
    // shown for "Profil 1" and every profile that has rows, profile 1 is selected with its
    // length, the edit state is cleared and the schema rebuilt. No pass runs.
    void projectLoaded(std::optional<int> lastIdRead);

    // Test seam: called with the row and the mode just before each general pass it runs.
    std::function<void(const RoadElementRow&, int mode)> passProbe;

private:
    RoadElementRow* findRow(int id);
    bool post(RoadElementRow& row, const RoadElementRow* stored);
    void runPass(const RoadElementRow& row, int mode);
    void clearEditState();
    void showLengthOf(int number);

    Engine& engine_;
    UserPort& port_;
    RoadProfilesListener quietListener_;
    RoadProfilesListener* listener_ = &quietListener_;

    int DernierIdVoirie_ = 0;
    bool ChargementEnCours_ = false;
    std::array<bool, kProfileCount> shown_{true};
    int selectedTab_ = 1;
    int currentProfile_ = 1;
    std::string lengthText_;
};

} // namespace kelvo

// The road profiles on the shipped model: the passes each change runs (counted by mode, with the
// row each one saw), the profile tabs, deletions, lengths, opening, and the property that adding
// any elements to a profile and deleting it gives back every variable.

#include "roadfixture.h"

#include <random>

using namespace kelvo;
using namespace kelvo::test;

namespace {

// Drives the road profile editor through a RoadSession and checks the recalculation passes each
// edit posts, recorded in s.passes with their mode and the row each pass saw. Mode 2 is a removing
// pass and mode 1 an adding pass. A change of width, length or diameter removes the old
// contribution before adding the new one, so value() follows the current rows only. Tests also
// cover profile tabs, their deletion, the ten-profile limit and reopening stored rows. A seeded
// random test checks that deleting a profile gives back every variable.
TEST(RoadProfiles, ANewElementRunsOneAddingPassThenTheFullRecalculation)
{
    RoadSession s;
    s.profiles->setLengthText("120");
    const int refreshes = s.refreshes();
    // drop returns the new element's id, and ids start at 1 in a fresh session.
    const int id = s.drop("V61");
    ASSERT_EQ(id, 1);
    ASSERT_EQ(s.passes.size(), 1u);
    EXPECT_EQ(s.passes[0].mode, 1);
    // The row keeps V61's width 2, the typed length 120 in LONG, and the first top slot imgDst1.
    EXPECT_EQ(s.passes[0].row, (RoadElementRow{1, "PROFIL1", "Voirie", "V61", 2, 120, "imgDst1"}));
    EXPECT_EQ(s.refreshes(), refreshes + 1);
    // 240 = width 2 × length 120.
    EXPECT_EQ(s.value(61), 240);
    EXPECT_EQ(s.profiles->rows(), std::vector<RoadElementRow>{s.passes[0].row});
}

TEST(RoadProfiles, AWidthChangeRemovesTheOldContributionThenAddsTheNewOne)
{
    RoadSession s;
    const int id = s.drop("V60");
    // Only the passes of the change below are kept.
    s.passes.clear();
    s.profiles->changeElement(id, RoadElementChange::width(3.5));
    ASSERT_EQ(s.passes.size(), 2u);
    EXPECT_EQ(s.passes[0].mode, 2);
    EXPECT_EQ(s.passes[0].row.LARG, 2);
    EXPECT_EQ(s.passes[1].mode, 1);
    EXPECT_EQ(s.passes[1].row.LARG, 3.5);
    EXPECT_EQ(s.profiles->row(id)->LARG, 3.5);
    // 420 = new width 3.5 × length 120; the old 2 × 120 was removed first.
    EXPECT_EQ(s.value(60), 420);
    // The edit state is cleared after the post.
    EXPECT_EQ(s.engine.global().AncienneLargeur, 0.0);
    EXPECT_EQ(s.engine.global().AncienType, "");
}

TEST(RoadProfiles, ADiameterChangeRemovesWithTheOldTypeAndAddsWithTheNew)
{
    RoadSession s;
    const int id = s.drop("V1213"); // EU, first diameter 315
    ASSERT_EQ(s.profiles->row(id)->LARG, 315);
    EXPECT_EQ(s.value(1213), 120);
    s.passes.clear();
    // The schema reaches the element through its slot's n.
    ASSERT_TRUE(s.schema->diameterChosen(s.slotOf(id).n, "200"));
    ASSERT_EQ(s.passes.size(), 2u);
    EXPECT_EQ(s.passes[0].mode, 2);
    EXPECT_EQ(s.passes[0].row.TYPE, "V1213");
    EXPECT_EQ(s.passes[0].row.LARG, 315);
    EXPECT_EQ(s.passes[1].mode, 1);
    EXPECT_EQ(s.passes[1].row.TYPE, "V1211");
    EXPECT_EQ(s.passes[1].row.LARG, 200);
    // Choosing 200 changes the type, so variable 1213 falls to 0 and 1211 takes the 120; this
    // network's variable is the length, not scaled by its diameter.
    EXPECT_EQ(s.value(1213), 0);
    EXPECT_EQ(s.value(1211), 120);
}

TEST(RoadProfiles, PassesFollowWhatChanged)
{
    struct Case {
        const char* what;
        double startLength;
        RoadElementChange change;
        int removing;
        int adding;
    };
    // Width 2 and length 120 both match the inserted row, so this change alters nothing.
    RoadElementChange both = RoadElementChange::width(2);
    both.LONG = 120;
    RoadElementChange type;
    type.TYPE = "V62";
    // The first case inserts under an empty length text, so there is no old contribution to
    // remove, only one to add.
    const Case cases[] = {
        {"no previous length: nothing to remove", 0, RoadElementChange::length(50), 0, 1},
        {"same width and length: no pass", 120, both, 0, 0},
        {"type alone: no pass", 120, type, 0, 0},
        {"length", 120, RoadElementChange::length(80), 1, 1},
    };
    for (const Case& c : cases) {
        RoadSession s;
        // startLength is only tested for zero; any other value sets "120".
        s.profiles->setLengthText(c.startLength == 0 ? "" : "120");
        const std::optional<int> id = s.profiles->insertElement({"Voirie", "V61", "imgDst1", "PROFIL1", 2});
        ASSERT_TRUE(id) << c.what;
        s.passes.clear();
        s.profiles->changeElement(*id, c.change);
        EXPECT_EQ(s.count(2), c.removing) << c.what;
        EXPECT_EQ(s.count(1), c.adding) << c.what;
    }
}

TEST(RoadProfiles, ARowWithoutFamilyOrTypeIsNotStored)
{
    RoadSession s;
    s.profiles->setLengthText("120");
    // An empty family or an empty type is refused with its own message, and no pass runs.
    EXPECT_FALSE(s.profiles->insertElement({"", "V61", "imgDst1", "PROFIL1", 2}));
    EXPECT_FALSE(s.profiles->insertElement({"Voirie", "", "imgDst1", "PROFIL1", 2}));
    EXPECT_EQ(s.port.texts(), (std::vector<std::string>{"Famille obligatoire", "Type obligatoire"}));
    EXPECT_TRUE(s.profiles->rows().empty());
    EXPECT_TRUE(s.passes.empty());
}

TEST(RoadProfiles, ALengthChangeMovesEveryElementOfTheProfileOnly)
{
    RoadSession s;
    // drop's second argument is the element's length text.
    s.drop("V60", "100");
    s.profiles->selectTab(kPlusTab);
    ASSERT_EQ(s.profiles->selectedTab(), 2);
    const int other = s.drop("V72", "30");
    s.profiles->selectTab(1);
    // Each tab keeps its own length text, so profile 1 shows 100 again.
    EXPECT_EQ(s.profiles->lengthText(), "100");
    s.drop("V762", "100");
    s.drop("V1213", "100");
    s.passes.clear();
    // Committing 150 runs a removal and an addition for each of the three profile-1 elements and
    // leaves the profile-2 V72 at 30.
    s.profiles->setLengthText("150");
    s.profiles->commitLength();
    EXPECT_EQ(s.count(2), 3);
    EXPECT_EQ(s.count(1), 3);
    for (const RoadElementRow& row : s.profiles->rows())
        EXPECT_EQ(row.LONG, row.ID == other ? 30 : 150) << row.ID;
    // 300 = 2 × 150; 60 = 2 × 30, unchanged; the V762 kerb has width 1, so 150.
    EXPECT_EQ(s.value(60), 300);
    EXPECT_EQ(s.value(72), 60);
    EXPECT_EQ(s.value(762), 150);
}

TEST(RoadProfiles, DeletingAProfileKeepsTheOthersAndFreesItsTab)
{
    RoadSession s;
    s.drop("V60");
    // Tabs 2 to 4 each open with an empty length and get a V72 of length 20, 30 and 40.
    for (int p = 2; p <= 4; ++p) {
        s.profiles->selectTab(kPlusTab);
        ASSERT_EQ(s.profiles->selectedTab(), p);
        EXPECT_EQ(s.profiles->lengthText(), "");
        s.drop("V72", std::to_string(10 * p));
    }
    s.profiles->selectTab(3);
    s.port.answers = {Answer::Yes};
    ASSERT_TRUE(s.profiles->deleteSelectedProfile());
    EXPECT_EQ(s.port.texts().back(), "Supprimer le Profil 3");
    std::vector<std::string> keys;
    for (const RoadElementRow& row : s.profiles->rows())
        keys.push_back(row.PROFIL);
    EXPECT_EQ(keys, (std::vector<std::string>{"PROFIL1", "PROFIL2", "PROFIL4"}));
    // Here deleting tab 3 selects tab 2 and shows its length.
    EXPECT_EQ(s.profiles->selectedTab(), 2);
    EXPECT_EQ(s.profiles->lengthText(), "20");
    EXPECT_FALSE(s.profiles->tabShown(3));
    // Only profiles 2 and 4 keep a V72: width 2 × (20 + 40).
    EXPECT_EQ(s.value(72), static_cast<int>(2 * (20 + 40)));
    s.profiles->selectTab(kPlusTab);
    // "+" reuses the freed number 3 rather than opening 5.
    EXPECT_EQ(s.profiles->selectedTab(), 3);
}

TEST(RoadProfiles, ProfileDeletionRefusalsDeleteNothing)
{
    RoadSession s;
    s.drop("V60");
    s.profiles->selectTab(kPlusTab);
    s.drop("V61");
    const std::vector<RoadElementRow> rows = s.profiles->rows();
    // Neither No nor Cancel deletes the selected profile 2.
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        s.port.answers = {answer};
        EXPECT_FALSE(s.profiles->deleteSelectedProfile());
    }
    s.profiles->selectTab(1);
    // Profile 1 is refused outright, with a message and no question.
    EXPECT_FALSE(s.profiles->deleteSelectedProfile());
    EXPECT_EQ(s.port.texts().back(), "Le profil 1 ne peux pas être supprimé");
    EXPECT_EQ(s.profiles->rows(), rows);
    EXPECT_TRUE(s.profiles->tabShown(2));
}

TEST(RoadProfiles, PlusStopsAtTenProfiles)
{
    RoadSession s;
    // Nine presses of "+" from tab 1 open profiles 2 to 10.
    for (int p = 2; p <= 10; ++p)
        s.profiles->selectTab(kPlusTab);
    ASSERT_EQ(s.profiles->selectedTab(), 10);
    s.profiles->selectTab(4);
    s.profiles->selectTab(kPlusTab);
    // With ten profiles open, "+" leaves the selection where it was.
    EXPECT_EQ(s.profiles->selectedTab(), 4);
    EXPECT_EQ(s.profiles->currentProfile(), 4);
    // While the tabs are being rebuilt "+" adds nothing either.
    RoadSession t;
    t.engine.global().EtatProfils = "Init";
    t.profiles->selectTab(kPlusTab);
    EXPECT_EQ(t.profiles->selectedTab(), 1);
    EXPECT_FALSE(t.profiles->tabShown(2));
}

TEST(RoadProfiles, OpeningTakesTheLastIdentifierAndShowsTheProfilesThatHaveRows)
{
    RoadSession s;
    // Rows with ids 1, 2 and 7 fill profiles 1 and 3, and profile 2 has none.
    s.engine.roadElements() = {{1, "PROFIL1", "Voirie", "V60", 6, 180, "imgDst1"},
                               {2, "PROFIL3", "Bordure", "V762", 1, 40, "imgDst2"},
                               {7, "PROFIL3", "Voirie", "V61", 3, 40, "imgDst3"}};
    // Loading redraws from the stored rows without running any pass.
    s.profiles->projectLoaded(7);
    EXPECT_TRUE(s.passes.empty());
    EXPECT_EQ(s.profiles->lastId(), 7);
    for (int p = 1; p <= 10; ++p)
        EXPECT_EQ(s.profiles->tabShown(p), p == 1 || p == 3) << p;
    EXPECT_EQ(s.profiles->selectedTab(), 1);
    EXPECT_EQ(s.profiles->lengthText(), "180");
    s.profiles->selectTab(3);
    EXPECT_EQ(s.profiles->lengthText(), "40");
    // The next id follows the last one given, 7.
    EXPECT_EQ(s.drop("V72", "40"), 8);
    // A new project keeps counting.
    s.engine.roadElements().clear();
    s.profiles->projectLoaded(std::nullopt);
    EXPECT_EQ(s.drop("V72"), 9);
}

TEST(RoadProfiles, AddingAnyElementsThenDeletingTheProfileGivesBackEveryVariable)
{
    RoadSession s;
    s.drop("V60", "90"); // profile 1 holds an element that must keep its contribution
    const std::vector<std::int32_t> before = s.values();
    const std::string total = s.engine.displayedTotal();
    std::vector<std::string> types;
    for (const PaletteItem& item : s.schema->paletteItems())
        types.push_back(item.type);
    // A fixed seed makes every run draw the same types, widths and lengths.
    std::mt19937 random(20261213);
    for (int round = 0; round < 6; ++round) {
        s.profiles->selectTab(kPlusTab);
        const int profile = s.profiles->selectedTab();
        // Each round deletes its profile, so "+" reopens tab 2 every time.
        ASSERT_EQ(profile, 2);
        const int count = 1 + static_cast<int>(random() % 7);
        for (int i = 0; i < count; ++i) {
            const std::string& type = types[random() % types.size()];
            const int id = s.drop(type, std::to_string(1 + random() % 400));
            ASSERT_GT(id, 0) << type;
            const SchemaSlot& slot = s.slotOf(id);
            // Widths and diameters changed on the way.
            if (s.profiles->row(id)->FAMI == "Voirie") {
                s.schema->widthEntered(slot.n);
                // The width text uses a comma decimal separator with a whole part from 0 to 19; a
                // refused value leaves the width as it was, and the round goes on.
                s.schema->widthLeft(slot.n, std::to_string(random() % 20) + "," + std::to_string(random() % 100), true);
            } else if (slot.choices.size() > 1) {
                s.schema->diameterChosen(slot.n, slot.choices[random() % slot.choices.size()]);
            }
        }
        s.profiles->setLengthText(std::to_string(random() % 300));
        s.profiles->commitLength();
        s.port.answers = {Answer::Yes};
        // Deleting profile 2 must remove every added contribution and leave profile 1's V60 alone.
        ASSERT_TRUE(s.profiles->deleteSelectedProfile());
        ASSERT_EQ(s.values(), before) << "round " << round;
        EXPECT_EQ(s.engine.displayedTotal(), total);
    }
    // Any script error raised during the rounds fails the test here.
    EXPECT_TRUE(s.engine.scriptFailures().empty());
}

TEST(RoadProfiles, TwoWidthChangesEndWhereOneChangeToTheLastWidthEnds)
{
    // Each call builds a fresh session with a kerb, a surface and a network, so the neighbours of
    // the changed slot are compared too.
    const auto widths = [](const std::vector<std::string>& typed) {
        RoadSession s;
        s.drop("V761");
        const int id = s.drop("V63", "75");
        s.drop("V1366");
        const int n = s.slotOf(id).n;
        for (const std::string& text : typed) {
            s.schema->widthEntered(n);
            s.schema->widthLeft(n, text, true);
        }
        return std::make_pair(s.values(), s.profiles->rows());
    };
    // Comma and dot forms both parse, and the width in between must leave no trace in the values
    // or the rows.
    EXPECT_EQ(widths({"3,5", "7.25"}), widths({"7.25"}));
    EXPECT_EQ(widths({"0,3", "12"}), widths({"12"}));
}

} // namespace

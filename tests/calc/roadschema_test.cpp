// The schema model: palettes, the layout in pixels, slot numbering, removals, the rebuild of a
// stored project, drops with their refusals, widths and diameters.

#include "roadfixture.h"

#include "base/error.h"
#include "project/project.h"

using namespace kelvo;
using namespace kelvo::test;

namespace {

// Checks the road schema that a RoadSession builds from the element catalogue: palette items and
// their panels, the pixel layout of dropped elements in a top row of surfaces and kerbs and a
// bottom row of networks, slot naming, refused drops, typed widths, diameter choices, and the
// rebuild of slots from stored rows when a project opens. Surfaces are drawn at 50 pixels per
// metre of width, and pictures in a row are one pixel apart, so most expected positions below are
// sums of earlier widths plus one. slotNames lists the slot names in the schema's own order so
// they can be compared.
std::vector<std::string> slotNames(const RoadSchema& schema)
{
    std::vector<std::string> names;
    for (const SchemaSlot& slot : schema.schemaSlots())
        names.push_back(slot.name);
    return names;
}

TEST(RoadSchemaPalettes, ItemsFollowTheCatalogue)
{
    RoadSession s;
    const RoadSchema& schema = *s.schema;
    // Palette items are looked up by "Composant" followed by the type.
    const PaletteItem* v60 = schema.paletteItem("ComposantV60");
    ASSERT_NE(v60, nullptr);
    // SchemaRect holds left, top, width, height and visibility, in that order.
    EXPECT_EQ(v60->picture, (SchemaRect{10, 20, 44, 11, true}));
    EXPECT_EQ(v60->label.left, 64);
    EXPECT_EQ(v60->caption, "lourde bitum.");
    // Two lines left empty after V65.
    EXPECT_EQ(schema.paletteItem("ComposantV72")->picture.top, 20 + 15 * 8);
    EXPECT_EQ(schema.paletteItem("ComposantV72")->number, 9);
    // Kerbs: one sub-panel per group and material.
    EXPECT_EQ(schema.paletteItem("ComposantV763")->panel, "panTb");
    // Kerb pictures step 21 pixels from top 2 within their sub-panel: V763, the third, sits at 44.
    EXPECT_EQ(schema.paletteItem("ComposantV763")->picture.top, 2 + 21 * 2);
    EXPECT_EQ(schema.paletteItem("ComposantV773")->panel, "panCSb");
    EXPECT_EQ(schema.paletteItem("ComposantV796")->panel, "panCCg");
    EXPECT_EQ(schema.paletteItem("ComposantV796")->caption, "CC2");
    // Networks: one item per kind, sized and captioned by kind, EDF set apart.
    EXPECT_NE(schema.paletteItem("ComposantV1213"), nullptr);
    EXPECT_EQ(schema.paletteItem("ComposantV1212"), nullptr);
    EXPECT_EQ(schema.paletteItem("ComposantV1213")->caption, "Eaux usées");
    EXPECT_EQ(schema.paletteItem("ComposantV942")->picture, (SchemaRect{10, 10, 42, 42, true}));
    EXPECT_EQ(schema.paletteItem("ComposantV1213")->picture, (SchemaRect{10, 62, 42, 24, true}));
    EXPECT_EQ(schema.paletteItem("ComposantV1366")->picture, (SchemaRect{10, 96, 42, 16, true}));
    // Each network picture sits at the previous top plus that picture's height plus 10: 10, then
    // 62 (10 + 52), then 96 (62 + 34), then 122 after V1366's 16 + 10; four steps of 22 and 15
    // more follow.
    EXPECT_EQ(schema.paletteItem("ComposantV2400")->picture.top, 10 + 52 + 34 + 26 + 22 * 4 + 15);
    // A variant type with no item of its own maps to the item it is shown with, here V916 to V942.
    EXPECT_EQ(schema.paletteItemOfType("V916"), schema.paletteItem("ComposantV942"));
    // properties() is keyed by item or slot name and gives the element type.
    EXPECT_EQ(schema.properties().find("ComposantV942")->TypeElem, "V942");
}

TEST(RoadSchemaPalettes, KerbCountsRestartAtEachChangeOfGroup)
{
    const std::vector<TypFamRow> catalogue = {{"Bordure", "V761", "T1 Beton", "", ""},
                                              {"Bordure", "V762", "T2 Beton", "", ""},
                                              {"Bordure", "V764", "A1 Beton", "", ""},
                                              {"Bordure", "V763", "T3 Beton", "", ""},
                                              {"Bordure", "V790", "X1 Beton", "", ""}};
    RoadSession s(&catalogue);
    const RoadSchema& schema = *s.schema;
    // The 21-pixel step restarts whenever the group changes in catalogue order: V762 follows V761
    // at 2 + 21, V764 starts group A at 2, and V763 starts again at 2 although T already had two
    // items.
    EXPECT_EQ(schema.paletteItem("ComposantV761")->picture.top, 2);
    EXPECT_EQ(schema.paletteItem("ComposantV762")->picture.top, 23);
    EXPECT_EQ(schema.paletteItem("ComposantV764")->picture.top, 2);
    EXPECT_EQ(schema.paletteItem("ComposantV764")->panel, "panAb");
    EXPECT_EQ(schema.paletteItem("ComposantV763")->picture.top, 2);
    EXPECT_EQ(schema.paletteItem("ComposantV763")->panel, "panTb");
    // A group with no sub-panel of its own gets an empty panel name.
    EXPECT_EQ(schema.paletteItem("ComposantV790")->panel, "");
}

TEST(RoadSchemaPalettes, FamilyButtonsChooseThePanel)
{
    RoadSession s;
    EXPECT_EQ(s.schema->shownPanel(), "panVoirie");
    s.schema->chooseFamily("Bordure");
    EXPECT_EQ(s.schema->shownPanel(), "panBordureBeton");
    // Kerbs open on the concrete panel; the material switch moves to granite and keeps the family.
    s.schema->chooseKerbMaterial(true);
    EXPECT_EQ(s.schema->shownPanel(), "panBordureGranite");
    EXPECT_EQ(s.schema->currentFamily(), "Bordure");
    s.schema->chooseFamily("Reseau");
    EXPECT_EQ(s.schema->shownPanel(), "panReseau");
}

TEST(RoadSchemaLayout, SurfacesAreFiftyPixelsPerMetreSideBySide)
{
    RoadSession s;
    const int a = s.drop("V61");
    const int b = s.drop("V73");
    const int c = s.drop("V74");
    // V61 at width 2 is 100 pixels wide.
    EXPECT_EQ(s.slotOf(a).picture, (SchemaRect{15, 23, 100, 20, true})); // V61: a heavy surface
    // 116 = 15 + 100 + 1.
    EXPECT_EQ(s.slotOf(b).picture.left, 116);
    const struct {
        const char* typed;
        int width;
    } widths[] = {{"3.5", 175}, {"0,15", 7}, {"2.3", 115}, {"12", 600}};
    for (const auto& w : widths) {
        s.schema->widthEntered(s.slotOf(b).n);
        ASSERT_TRUE(s.schema->widthLeft(s.slotOf(b).n, w.typed, true)) << w.typed;
        EXPECT_EQ(s.slotOf(b).picture.width, w.width) << w.typed;
        // The next picture follows at left + width + 1.
        EXPECT_EQ(s.slotOf(c).picture.left, 116 + w.width + 1) << w.typed;
    }
    // The width input is centred under a wide picture, its unit label beside it.
    const SchemaSlot& wide = s.slotOf(b);
    // The group centred under the 600-pixel picture is the 30-pixel input, a 5-pixel gap and the
    // unit label.
    EXPECT_EQ(wide.input.left, 116 + (600 - (30 + SchemaMetrics::kUnitWidth + 5)) / 2);
    // 35 = input width 30 + gap 5.
    EXPECT_EQ(wide.unit.left, wide.input.left + 35);
    EXPECT_EQ(wide.unit.top, 77 + 4);
    EXPECT_EQ(wide.inputText, "12");
    // The label spans the picture's full width at top 50.
    EXPECT_EQ(wide.label, (SchemaRect{116, 50, 600, 13, true}));
    EXPECT_EQ(wide.caption, "léger bitum.");
}

TEST(RoadSchemaLayout, HeavySurfacesAreTwentyPixelsHighAndSitOnAKerbReference)
{
    const std::vector<TypFamRow> catalogue = {
        {"Voirie", "V59", "Essai 59", "", ""}, {"Voirie", "V60", "Voirie lourde", "", ""},
        {"Voirie", "V62", "Voirie pavée", "", ""}, {"Voirie", "V65", "Voirie désactivée", "", ""},
        {"Voirie", "V66", "Essai 66", "", ""}, {"Voirie", "V52", "Essai 52", "", ""},
        {"Bordure", "V761", "T1 Beton", "", ""}};
    RoadSession s(&catalogue);
    const int kerb = s.drop("V761");
    EXPECT_EQ(s.slotOf(kerb).name, "imgDst1");
    // The kerb is 21 × 19 at top 23, so its bottom is at 42.
    EXPECT_EQ(s.slotOf(kerb).picture, (SchemaRect{15, 23, 21, 19, true}));
    for (const char* type : {"V59", "V60", "V62", "V65", "V66", "V52"}) {
        const SchemaSlot& slot = s.slotOf(s.drop(type));
        const int n = roadTypeNumber(type);
        // V59, V66 and V52 fall outside 60 to 65 and are drawn light.
        const bool heavy = n >= 60 && n <= 65;
        EXPECT_EQ(slot.picture.height, heavy ? 20 : 11) << type;
        // A heavy surface stands 11 pixels above the kerb's bottom; the others sit on it.
        EXPECT_EQ(slot.picture.top, heavy ? 23 + 19 - 11 : 23 + 19 - 11) << type;
        // Both kinds start at 31; heavy pictures are 20 high and end at 51, 9 below the kerb,
        // while the others are 11 high and end at 42.
        EXPECT_EQ(slot.picture.top + slot.picture.height, heavy ? 23 + 19 + 9 : 23 + 19) << type;
    }
}

TEST(RoadSchemaLayout, KerbsSitOnASurfaceReference)
{
    RoadSession s;
    s.drop("V60"); // heavy: 20 high at top 23
    const int kerb = s.drop("V762");
    // Top 23 - 19 + 11 = 15 puts the kerb's bottom at 34, 11 below the surface's top, and left 116
    // follows the 100-pixel V60.
    EXPECT_EQ(s.slotOf(kerb).picture, (SchemaRect{116, 23 - 19 + 11, 21, 19, true}));
    EXPECT_FALSE(s.slotOf(kerb).input.visible);
    // A kerb has no visible width input, and its text and stored width stay 1.
    EXPECT_EQ(s.slotOf(kerb).inputText, "1");
    EXPECT_EQ(s.slotOf(kerb).caption, "T2 ");
    EXPECT_EQ(s.slotOf(kerb).label, (SchemaRect{116, 0, 21, 13, true}));
    EXPECT_EQ(s.profiles->row(kerb)->LARG, 1);
}

TEST(RoadSchemaLayout, SlotsAreNumberedFromTheLastSlotMade)
{
    RoadSession s;
    // An empty schema holds one empty slot in each row, and the top hint shows while the top row
    // is empty.
    EXPECT_EQ(slotNames(*s.schema), (std::vector<std::string>{"imgDst1", "ImgDistReseau1"}));
    EXPECT_TRUE(s.schema->topHintShown());
    s.drop("V60");
    EXPECT_EQ(slotNames(*s.schema), (std::vector<std::string>{"imgDst1", "ImgDistReseau1", "imgDst2"}));
    EXPECT_FALSE(s.schema->topHintShown());
    EXPECT_TRUE(s.schema->bottomHintShown());
    const int network = s.drop("V2200");
    // The network fills the waiting ImgDistReseau1, and the new empty slot is numbered 3, after
    // imgDst2, the last slot made, so no ImgDistReseau2 exists.
    EXPECT_EQ(s.slotOf(network).name, "ImgDistReseau1");
    EXPECT_EQ(slotNames(*s.schema),
              (std::vector<std::string>{"imgDst1", "ImgDistReseau1", "imgDst2", "ImgDistReseau3"}));
    EXPECT_EQ(s.schema->slot("ImgDistReseau2"), nullptr);
    // The empty slots wait at the end of their rows, within the scroll box.
    EXPECT_EQ(s.schema->slot("imgDst2")->picture.left, 116);
    // 48 = 15 + 32 + 1, after the 32-pixel V2200 picture.
    EXPECT_EQ(s.schema->slot("ImgDistReseau3")->picture.left, 15 + 32 + 1);
    // An empty slot's number is 0; filled slots have numbers above 0.
    EXPECT_EQ(s.schema->slot("ImgDistReseau3")->number, 0);
    EXPECT_FALSE(s.schema->horizontalScrollBarShown());
    // Here nothing overflows the scroll box, and the background is 778 wide.
    EXPECT_EQ(s.schema->backgroundWidth(), 778);
}

TEST(RoadSchemaLayout, NetworksAreSizedByKind)
{
    RoadSession s;
    const struct {
        const char* type;
        SchemaRect picture;
        const char* caption;
        const char* hint;
        bool choice;
    } cases[] = {
        {"V942", {15, 140, 54, 42, true}, "EP", "", true},
        {"V1213", {70, 140, 54, 24, true}, "EU", "", true},
        {"V1366", {125, 130, 54, 16, true}, "AEP", "", true},
        {"V2200", {180, 120, 32, 12, true}, "TEL", "TELECOM", false},
        {"V2270", {213, 120, 32, 12, true}, "CABLE", "RESEAU CABLE", false},
        {"V2355", {246, 120, 32, 12, true}, "ECL", "ECLAIRAGE", false},
        {"V2380", {279, 120, 32, 12, true}, "GAZ", "GAZ", false},
    };
    std::vector<int> ids;
    // Pictures sit side by side at left + width + 1 whatever their height: 15, 70, 125, 180, 213,
    // 246, 279.
    for (const auto& c : cases)
        ids.push_back(s.drop(c.type));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const SchemaSlot& slot = s.slotOf(ids[i]);
        EXPECT_EQ(slot.picture, cases[i].picture) << cases[i].type;
        EXPECT_EQ(slot.caption, cases[i].caption) << cases[i].type;
        EXPECT_EQ(slot.hint, cases[i].hint) << cases[i].type;
        EXPECT_EQ(slot.input.visible, cases[i].choice) << cases[i].type;
        // The label sits 5 below the picture, and the diameter input sits 13 + 5 below the label.
        EXPECT_EQ(slot.label.top, slot.picture.top + slot.picture.height + 5) << cases[i].type;
        if (cases[i].choice) {
            EXPECT_EQ(slot.input.left, slot.picture.left + 2);
            EXPECT_EQ(slot.input.top, slot.label.top + 13 + 5);
        }
    }
    EXPECT_EQ(s.profiles->row(ids[3])->LARG, 1);
    // The stored LARG differs by kind: 1 for V2200, 1200 for V942.
    EXPECT_EQ(s.profiles->row(ids[0])->LARG, 1200);
}

TEST(RoadSchemaLayout, ANewProfileHidesTheOthersPictures)
{
    RoadSession s;
    const std::vector<int> ids = {s.drop("V60"), s.drop("V762"), s.drop("V942")};
    // Opening profile 2 hides every part of profile 1's slots and moves both empty slots back to
    // 15.
    s.profiles->selectTab(kPlusTab);
    for (int id : ids) {
        const SchemaSlot& slot = s.slotOf(id);
        EXPECT_FALSE(slot.picture.visible) << id;
        EXPECT_FALSE(slot.input.visible) << id;
        EXPECT_FALSE(slot.label.visible) << id;
        EXPECT_FALSE(slot.unit.visible) << id;
    }
    EXPECT_TRUE(s.schema->topHintShown());
    EXPECT_TRUE(s.schema->bottomHintShown());
    EXPECT_EQ(s.schema->emptySlot(SlotRow::Top)->picture.left, 15);
    EXPECT_EQ(s.schema->emptySlot(SlotRow::Bottom)->picture.left, 15);
    // Going back to tab 1 shows its pictures again and hides the top hint.
    s.profiles->selectTab(1);
    EXPECT_TRUE(s.slotOf(ids[0]).picture.visible);
    EXPECT_FALSE(s.schema->topHintShown());
}

TEST(RoadSchemaLayout, AFreedFirstSlotTakesAnotherProfilesElementFirstInItsRow)
{
    RoadSession s;
    s.profiles->selectTab(kPlusTab);
    s.drop("V60"); // profile 2 in imgDst1
    s.profiles->selectTab(1);
    const int a = s.drop("V61");
    const int b = s.drop("V72");
    // imgDst1 is held by profile 2, so profile 1's first element gets imgDst2.
    EXPECT_EQ(s.slotOf(a).name, "imgDst2");
    s.profiles->selectTab(2);
    s.port.answers = {Answer::Yes};
    ASSERT_TRUE(s.profiles->deleteSelectedProfile());
    EXPECT_EQ(s.profiles->selectedTab(), 1);
    // Deleting profile 2 empties imgDst1, which becomes the waiting top slot again.
    EXPECT_EQ(s.schema->slot("imgDst1")->number, 0);
    EXPECT_EQ(s.schema->emptySlot(SlotRow::Top)->name, "imgDst1");
    const int c = s.drop("V73");
    // The freed slot comes first in its row, draws at 15 and pushes a and b right: 116 and 217.
    EXPECT_EQ(s.slotOf(c).name, "imgDst1");
    EXPECT_EQ(s.slotOf(c).picture.left, 15);
    EXPECT_EQ(s.slotOf(a).picture.left, 116);
    EXPECT_EQ(s.slotOf(b).picture.left, 217);
}

TEST(RoadSchemaLayout, ALongProfileScrollsAndTheBackgroundFollows)
{
    RoadSession s;
    for (int i = 0; i < 4; ++i) {
        const int id = s.drop("V61");
        s.schema->widthEntered(s.slotOf(id).n);
        // Each V61 becomes 4 m, which is 200 pixels, or 201 with its gap.
        s.schema->widthLeft(s.slotOf(id).n, "4", true);
    }
    // 4 x 201 pixels: the top row's last picture ends at 15 + 4 * 201 - 1.
    const SchemaSlot* empty = s.schema->emptySlot(SlotRow::Top);
    EXPECT_EQ(empty->picture.left, 15 + 4 * 201);
    EXPECT_TRUE(s.schema->horizontalScrollBarShown());
    // The background is twice that right edge, 2 × 818 = 1636, and the scroll bar shows.
    EXPECT_EQ(s.schema->backgroundWidth(), 2 * (15 + 4 * 201 - 1));
}

TEST(RoadSchemaDrops, RefusalsComeInTheirOrderAndPlaceNothing)
{
    RoadSession s;
    const struct {
        const char* length;
        const char* item;
        const char* slot;
        const char* message;
    } cases[] = {
        {"", "ComposantV60", "imgDst1", "Renseigner une longueur"},
        {"0", "ComposantV942", "imgDst1", "Renseigner une longueur"},
        {"abc", "ComposantV60", "ImgDistReseau1", "Renseigner une longueur"},
        {"120", "ComposantV942", "imgDst1", "Déposer cet élément dans la zone Réseau"},
        {"120", "ComposantV60", "ImgDistReseau1", "Déposer cet élément dans la zone prévue"},
        {"120", "ComposantV762", "ImgDistReseau1", "Déposer cet élément dans la zone prévue"},
    };
    for (const auto& c : cases) {
        s.port.shown.clear();
        s.profiles->setLengthText(c.length);
        // acceptsDrop lets each of these through; the refusal and its message come from drop.
        EXPECT_TRUE(s.schema->acceptsDrop(c.item, c.slot));
        EXPECT_FALSE(s.schema->drop(c.item, c.slot)) << c.item;
        EXPECT_EQ(s.port.texts(), std::vector<std::string>{c.message}) << c.length << " " << c.item;
    }
    // No row, no filled slot and no pass is left behind.
    EXPECT_TRUE(s.profiles->rows().empty());
    EXPECT_EQ(s.schema->slot("imgDst1")->number, 0);
    EXPECT_TRUE(s.passes.empty());
    // A filled slot takes no drop.
    s.drop("V60");
    EXPECT_FALSE(s.schema->acceptsDrop("ComposantV61", "imgDst1"));
    EXPECT_FALSE(s.schema->drop("ComposantV61", "imgDst1"));
    EXPECT_EQ(s.profiles->rows().size(), 1u);
}

TEST(RoadSchemaDrops, AWaterNetworkOffersItsKindsDiameters)
{
    RoadSession s;
    const int id = s.drop("V1213");
    const SchemaSlot& slot = s.slotOf(id);
    // EU offers four diameters, largest first; index 0 is chosen and stored as LARG 315.
    EXPECT_EQ(slot.choices, (std::vector<std::string>{"315", "250", "200", "160"}));
    EXPECT_EQ(slot.choice, 0);
    EXPECT_EQ(*s.profiles->row(id), (RoadElementRow{id, "PROFIL1", "Reseau", "V1213", 315, 120, "ImgDistReseau1"}));
    ASSERT_TRUE(s.schema->diameterChosen(slot.n, "200"));
    // Choosing 200 switches the row's type to V1211 and updates the slot's properties.
    EXPECT_EQ(s.profiles->row(id)->TYPE, "V1211");
    EXPECT_EQ(s.profiles->row(id)->LARG, 200);
    EXPECT_EQ(s.schema->properties().find(slot.name)->TypeElem, "V1211");
    // The picture stays the palette's until the project is reopened.
    EXPECT_EQ(s.slotOf(id).pictureType, "V1213");
    // A value not among the choices is refused, and the width stays 200.
    EXPECT_FALSE(s.schema->diameterChosen(slot.n, "999"));
    EXPECT_EQ(s.profiles->row(id)->LARG, 200);
    // The row takes the element's own family whatever palette is shown.
    s.schema->chooseFamily("Voirie");
    ASSERT_TRUE(s.schema->drop("ComposantV2380", s.schema->emptySlot(SlotRow::Bottom)->name));
    EXPECT_EQ(s.profiles->row(s.profiles->lastId())->FAMI, "Reseau");
    // Variable 2380 holds 120, the element's length.
    EXPECT_EQ(s.engine.data().variables[2380].Valeur, 120);
}

TEST(RoadSchemaWidths, TypedWidthsAreCheckedAgainstTheirForms)
{
    // Accepted widths use a comma or a dot, have surrounding spaces trimmed, at most two decimals,
    // stay below 1000 and start at 0.10; any refusal puts back the shown and stored width 2 and
    // posts no pass.
    const struct {
        const char* typed;
        const char* message; // empty: accepted
        const char* shown;
        double stored;
    } cases[] = {
        {"3,5", "", "3.5", 3.5},
        {"12", "", "12", 12},
        {" 7.25 ", "", "7.25", 7.25},
        {"999.99", "", "999.99", 999.99},
        {"0.1", "", "0.1", 0.1},
        {"3.456", "La longueur d'une voirie est incorrecte", "2", 2},
        {"1000", "La longueur d'une voirie est incorrecte", "2", 2},
        {"1e2", "La longueur d'une voirie est incorrecte", "2", 2},
        {"-3", "La longueur d'une voirie est incorrecte", "2", 2},
        {"0,05", "La longueur minimum autorisée est de 0.10 m", "2", 2},
        {"0", "La longueur minimum autorisée est de 0.10 m", "2", 2},
        {"", "La longueur d'une voirie est obligatoire", "2", 2},
    };
    for (const auto& c : cases) {
        RoadSession s;
        const int id = s.drop("V61");
        const int n = s.slotOf(id).n;
        s.passes.clear();
        s.schema->widthEntered(n);
        // widthLeft returns true on acceptance, and a message appears only on refusal.
        EXPECT_EQ(s.schema->widthLeft(n, c.typed, true), *c.message == '\0') << c.typed;
        EXPECT_EQ(s.port.texts(), *c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.typed;
        EXPECT_EQ(s.slotOf(id).inputText, c.shown) << c.typed;
        EXPECT_EQ(s.profiles->row(id)->LARG, c.stored) << c.typed;
        // An accepted change posts a removal followed by an addition.
        EXPECT_EQ(s.passes.size(), *c.message ? 0u : 2u) << c.typed;
    }
}

TEST(RoadSchemaWidths, LeavingWithTheSameValueDoesNothing)
{
    RoadSession s;
    const int id = s.drop("V61");
    const int n = s.slotOf(id).n;
    s.passes.clear();
    // 2, 2.0 and 2,00 all equal the stored 2, so no pass runs.
    for (const char* typed : {"2", "2.0", "2,00"}) {
        s.schema->widthEntered(n);
        EXPECT_TRUE(s.schema->widthLeft(n, typed, true));
    }
    s.schema->widthEntered(n);
    EXPECT_TRUE(s.schema->widthLeft(n, "5", false)); // not typed by the user
    EXPECT_TRUE(s.passes.empty());
    EXPECT_TRUE(s.port.texts().empty());
    EXPECT_EQ(s.profiles->row(id)->LARG, 2);
}

TEST(RoadSchemaRebuild, TheRoadExampleIsDrawnFromItsRows)
{
    RoadSession s;
    Project project(s.engine, s.port);
    ASSERT_TRUE(project.openFile(kShippedData + "exemples/Voie nouvelle ZA.am"));
    // The example's rows fill profiles 1 and 2, and the last id read is 20.
    s.profiles->projectLoaded(project.lastRoadElementIdRead());
    EXPECT_TRUE(s.passes.empty());
    EXPECT_EQ(s.profiles->lastId(), 20);
    EXPECT_TRUE(s.profiles->tabShown(2));
    EXPECT_FALSE(s.profiles->tabShown(3));
    EXPECT_EQ(s.profiles->lengthText(), "180");
    for (const RoadElementRow& row : s.profiles->rows()) {
        const SchemaSlot* slot = s.schema->slot(row.IMAGE);
        ASSERT_NE(slot, nullptr) << row.IMAGE;
        // Each row gets back the slot named in its IMAGE, drawn with its stored type, and only
        // profile 1's pictures show.
        EXPECT_EQ(slot->pictureType, row.TYPE);
        EXPECT_GT(slot->number, 0);
        EXPECT_EQ(slot->picture.visible, row.PROFIL == "PROFIL1") << row.IMAGE;
    }
    // Profile 1: sidewalk 1.8 m, kerbs, 6 m road, kerbs, sidewalk, side by side.
    EXPECT_EQ(s.schema->slot("imgDst1")->picture, (SchemaRect{15, 23, 90, 11, true}));
    // 1.8 m is 90 pixels, so the next picture starts at 15 + 90 + 1 = 106.
    EXPECT_EQ(s.schema->slot("imgDst2")->picture.left, 106);
    // 6 m is 300 pixels.
    EXPECT_EQ(s.schema->slot("imgDst4")->picture.width, 300);
    EXPECT_EQ(s.schema->slot("imgDst4")->picture.height, 20);
    EXPECT_EQ(s.schema->slot("imgDst4")->inputText, "6");
    EXPECT_EQ(s.schema->slot("ImgDistReseau2")->choices, (std::vector<std::string>{"315", "250", "200", "160"}));
    // Index 2 of the choices is 200.
    EXPECT_EQ(s.schema->slot("ImgDistReseau2")->choice, 2);
    EXPECT_EQ(s.schema->slot("ImgDistReseau1")->caption, "EP");
    // The empty slots are named after the highest slots built, imgDst13 and ImgDistReseau9.
    EXPECT_EQ(s.schema->emptySlot(SlotRow::Top)->name, "imgDst13");
    EXPECT_EQ(s.schema->emptySlot(SlotRow::Bottom)->name, "ImgDistReseau9");
    s.profiles->selectTab(2);
    EXPECT_EQ(s.profiles->lengthText(), "120");
    // Profile 2's elements start both rows again at 15.
    EXPECT_EQ(s.schema->slot("imgDst8")->picture.left, 15);
    EXPECT_FALSE(s.schema->slot("imgDst1")->picture.visible);
    EXPECT_EQ(s.schema->slot("ImgDistReseau7")->picture.left, 15);
}

TEST(RoadSchemaRebuild, AStoredTypeWithoutPaletteItemKeepsItsRow)
{
    RoadSession s;
    s.engine.roadElements() = {{1, "PROFIL1", "Voirie", "V99", 2, 50, "imgDst1"},
                               {2, "PROFIL1", "Reseau", "V9999", 1, 50, "ImgDistReseau4"},
                               {3, "PROFIL1", "Voirie", "V61", 2, 50, "ImgDistReseau9"}};
    s.profiles->projectLoaded(3);
    EXPECT_EQ(s.profiles->rows().size(), 3u);
    // A type with no palette item keeps its row and still gets a filled slot, captioned with the
    // bare type.
    EXPECT_EQ(s.schema->slot("imgDst1")->pictureType, "V99");
    EXPECT_GT(s.schema->slot("imgDst1")->number, 0);
    EXPECT_EQ(s.schema->slot("ImgDistReseau4")->pictureType, "V9999");
    EXPECT_EQ(s.schema->slot("ImgDistReseau4")->caption, "V9999");
    EXPECT_EQ(s.schema->slot("ImgDistReseau9"), nullptr); // a surface names no network slot: not drawn
}

TEST(RoadSchemaRebuild, ANewProjectStartsFromTheTwoEmptyFirstSlots)
{
    RoadSession s;
    s.drop("V60");
    s.drop("V942");
    s.engine.roadElements().clear();
    s.profiles->projectLoaded(std::nullopt);
    // After clearing, only the two first slots remain, empty as at the start.
    EXPECT_EQ(slotNames(*s.schema), (std::vector<std::string>{"imgDst1", "ImgDistReseau1"}));
    EXPECT_EQ(s.schema->slot("imgDst1")->number, 0);
    EXPECT_EQ(s.schema->slot("imgDst1")->picture.height, 89);
    EXPECT_TRUE(s.schema->topHintShown());
    EXPECT_TRUE(s.schema->bottomHintShown());
}

TEST(RoadSchemaCaptions, TheSurfacesTabTakesTheCatalogueLabels)
{
    RoadSession s;
    const auto captions = roadSurfaceCaptions(s.engine.elementCatalogue());
    ASSERT_EQ(captions.size(), 11u);
    // The tab caption has \r\n where the palette caption has a space.
    EXPECT_EQ(captions[0], (std::pair<std::string, std::string>{"Lab60", "lourde\r\nbitum."}));
    EXPECT_EQ(captions[10], (std::pair<std::string, std::string>{"Lab76", "piéton."}));
    // A surface type with no number throws Error.
    EXPECT_THROW(roadSurfaceCaptions({{"Voirie", "VX1", "Essai", "", ""}}), Error);
    // This row, with its fourth column set, yields no caption.
    EXPECT_TRUE(roadSurfaceCaptions({{"Voirie", "V90", "Essai", "x", ""}}).empty());
}

} // namespace

// The description of the bound inputs (data/saisies.xml) and its reader.

#include "base/error.h"
#include "calc/boundinputs.h"
#include "calc/calculationdata.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace kelvo;

namespace {

// The shipped description is parsed on the first call only; the function-local static is then
// returned to every test of this file, so they all share one parse.
const BoundInputs& shipped()
{
    static const BoundInputs inputs = readBoundInputs(KELVO_SOURCE_DIR "/data/saisies.xml");
    return inputs;
}

} // namespace

TEST(BoundInputs, ShippedDescriptionHasEveryInputOfEveryTab)
{
    struct Count {
        int ev = 0, cv = 0, lv = 0;
        bool operator==(const Count&) const = default;
    };
    std::map<std::string, Count> byTab;
    for (const BoundInput& input : shipped().inputs) {
        // The key joins the tab code and its title, so an input with a different title for the
        // same tab makes an extra key and fails the size check below.
        Count& count = byTab[input.tab + " " + input.tabTitle];
        (input.kind == InputKind::Numeric ? count.ev : input.kind == InputKind::CheckBox ? count.cv : count.lv)++;
    }
    const std::map<std::string, Count> expected{
        {"TS1 Entete", {8, 0, 1}},
        {"TS2 Surfaces", {482, 34, 0}},
        {"TS3 Terrassement/Bordures", {50, 2, 0}},
        {"TS4 Réseaux hydrauliques", {267, 14, 0}},
        {"TS5 Réseaux Secs", {105, 3, 0}},
        {"TS6 Espaces Verts", {25, 2, 1}},
        {"TS7 Serrurerie", {570, 0, 0}},
    };
    // byTab[tab] inserts a zero count for a missing tab, so a missing tab fails on its counts; the
    // size check then shows no tab outside this list exists.
    for (const auto& [tab, count] : expected) {
        EXPECT_EQ(byTab[tab].ev, count.ev) << tab;
        EXPECT_EQ(byTab[tab].cv, count.cv) << tab;
        EXPECT_EQ(byTab[tab].lv, count.lv) << tab;
    }
    EXPECT_EQ(byTab.size(), expected.size());
    // 1507 is the sum of the numeric counts above (8+482+50+267+105+25+570), 55 the check boxes
    // and 2 the other inputs.
    EXPECT_EQ(shipped().inputs.size(), 1507U + 55U + 2U);
}

TEST(BoundInputs, ShippedSerrurerieSubTabsAndSurfacesSections)
{
    // TS7 inputs are counted by page and TS2 inputs by section, in the same map.
    std::map<std::string, int> counts;
    for (const BoundInput& input : shipped().inputs)
        if (input.tab == "TS7")
            ++counts[input.page];
        else if (input.tab == "TS2")
            ++counts[input.section];
    EXPECT_EQ(counts["Grillage clôture"], 50);
    EXPECT_EQ(counts["Portillons"], 40);
    EXPECT_EQ(counts["Portail Non Motorisé"], 240);
    EXPECT_EQ(counts["Portail Motorisé"], 240);
    for (const char* section : {"SURFACE GLOBALE", "VOIRIE", "TROTTOIRS", "DIVERS", "BATI", "E. VERTS"})
        EXPECT_GT(counts[section], 0) << section;
    // find gives a 1-based position, 0 when absent, so one is taken off to index inputs.
    const BoundInput& voirie = shipped().inputs[static_cast<std::size_t>(shipped().find("cv_114") - 1)];
    EXPECT_EQ(voirie.section, "VOIRIE");
    EXPECT_EQ(voirie.group, 2);
}

TEST(BoundInputs, ShippedTelephoneBlockHas36Members)
{
    auto data = std::make_unique<CalculationData>();
    data->initialise(CalculationModel{}, shipped());
    // Variable 11 has a component because ev_11 exists; there is no ev_12, so variable 12 has
    // none.
    EXPECT_EQ(data->groupMembers[9].size(), 36U);
    EXPECT_NE(data->variables[12 - 1].Composant, 0); // ev_11
    EXPECT_EQ(data->variables[12].Composant, 0);     // no ev_12
}

TEST(BoundInputs, FindIgnoresLetterCase)
{
    EXPECT_EQ(shipped().find("EV_4"), shipped().find("ev_4"));
    EXPECT_NE(shipped().find("lv_2"), 0);
    EXPECT_EQ(shipped().find("ev_12"), 0);
}

TEST(BoundInputs, BadDescriptionsAreRefused)
{
    struct Case {
        const char* what;
        const char* body;
        const char* reason;
    };
    // Each body is placed in a one-tab document. The reason is text the message must contain, and
    // every message must also name the file. The cases are a prefix other than ev, cv or lv, the
    // numbers 0 and 5001, link 11, a trailing letter, a sign, an unknown type, the same name twice
    // in another letter case, and group 300.
    const Case cases[] = {
        {"unknown prefix", "<saisie nom=\"xv_1\"/>", "xv_1"},
        {"variable 0", "<saisie nom=\"ev_0\"/>", "ev_0"},
        {"variable 5001", "<saisie nom=\"cv_5001\"/>", "cv_5001"},
        {"link 11", "<saisie nom=\"lv_11\"/>", "lv_11"},
        {"not a number", "<saisie nom=\"ev_1a\"/>", "ev_1a"},
        {"sign", "<saisie nom=\"ev_+1\"/>", "ev_+1"},
        {"wrong type", "<saisie nom=\"ev_1\" type=\"case\"/>", "\"case\""},
        {"twice", "<saisie nom=\"ev_1\"/><section><saisie nom=\"EV_1\"/></section>", "deux fois"},
        {"bad group", "<section groupe=\"300\"><saisie nom=\"ev_1\"/></section>", "300"},
    };
    for (const Case& c : cases) {
        try {
            parseBoundInputs(std::string("<saisies><onglet nom=\"TS1\">") + c.body + "</onglet></saisies>", "s.xml");
            // Reached only when the parse did not throw.
            ADD_FAILURE() << c.what;
        } catch (const Error& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.what << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find("s.xml"), std::string::npos) << c.what;
        }
    }
    // A root other than saisies is refused.
    EXPECT_THROW(parseBoundInputs("<inputs/>", "s.xml"), Error);
}

TEST(BoundInputs, UnknownAttributesAndElementsAreIgnored)
{
    // The unknown attributes and the libelle and ligne elements are skipped. The input inside
    // ligne still takes the section and group of its enclosing section.
    const BoundInputs inputs = parseBoundInputs(
        "<saisies><onglet nom=\"TS2\" titre=\"Surfaces\" couleur=\"x\"><section titre=\"VOIRIE\" groupe=\"2\">"
        "<libelle>enrobé</libelle><ligne><saisie nom=\"ev_100\" type=\"numerique\" max=\"999\"/></ligne>"
        "</section></onglet></saisies>",
        "s.xml");
    ASSERT_EQ(inputs.inputs.size(), 1U);
    EXPECT_EQ(inputs.inputs[0].number, 100);
    EXPECT_EQ(inputs.inputs[0].section, "VOIRIE");
    EXPECT_EQ(inputs.inputs[0].group, 2);
    EXPECT_EQ(inputs.inputs[0].tabTitle, "Surfaces");
}

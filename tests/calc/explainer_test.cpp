// "Pourquoi cette quantité ?" on a small hand-made model (fixtures/modele-explication): every
// operand of a line explained down to the typed inputs, defaults and road elements, figures that
// recompute the amount, a cycle cut, and an engine left exactly as it was.

#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "calc/explainer.h"
#include "calc/totals.h"
#include "pricebasefixture.h"

#include "base/numbers.h"
#include "base/userport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace kelvo;
namespace fs = std::filesystem;

namespace {

const std::string kModel = std::string(KELVO_TEST_DIR) + "/fixtures/modele-explication/";

// Fixture members are initialised in declaration order, so the scratch directory name must exist
// before the engine, which receives it as its third argument.
struct ExplainerTest : ::testing::Test {
    // The process id keeps the scratch directory of concurrent test processes apart.
    fs::path temporary = fs::temp_directory_path() / ("kelvo_explain_" + std::to_string(::getpid()));
    ScriptedUserPort port;
    Engine engine{port, {kModel, " ", temporary.string()}};
    Explainer explainer{kModel};

    void SetUp() override
    {
        fs::create_directories(temporary);
        // Loading must succeed before anything else; on failure the first message the engine sent
        // to the scripted port is printed.
        ASSERT_TRUE(engine.loadApplicationData()) << (port.texts().empty() ? "" : port.texts().front());
        // The project type is set before defaults are applied; the road test switches it to "V"
        // later.
        engine.global().TypeProjet = "B";
        engine.applyDefaults();
        // Each entry gives an article id, its quantity formula and per-lot figures. For 0101 lot
        // 1, R = V5 + V6 + V40 = 10 + 3 + 23 = 36, and a 0.5 share gives 18 units at 12.50, which
        // is the 225.00 checked later. 0105 has no formula; its quantity is typed.
        engine.usePriceBase(*test::makePriceBase({
                                {"0101", "V5+V6+V40", {{1, 12.5, 0.5}, {2, 10.0, 0.5}}},
                                {"0102", "S1*V30", {{1, 3.0, 1.0}}},
                                {"0103", "begin T1:=V51*2; result:=T1+1; end;", {{1, 2.0, 1.0}}},
                                {"0104", "V61", {{1, 1.0, 1.0}}},
                                {"0105", "", {{1, 5.0, 0.0, 4.0}}, true},
                            }),
                            {});
        engine.inputChanged(5, 10);   // general pass: V40 = 2 x 10 + V6
        engine.inputChanged(6, 3);    // V40 = 23
        engine.inputChanged(50, 1000); // descending pass: V51 = 600, V52 = 400
        // A full recalculation after the inputs makes every article's R reflect them before any
        // explanation reads the engine.
        engine.fullRecalculation();
        // The failure message is only streamed when the list is not empty, so front() is reached
        // only when there is something to show.
        ASSERT_TRUE(engine.scriptFailures().empty()) << engine.scriptFailures().front().message;
    }
    // The scratch directory is deleted after every test, whatever the outcome.
    void TearDown() override { fs::remove_all(temporary); }

    // A depth of -1 explores without a limit; the depth test shows that 1 cuts the tree at the
    // quantity node. A failure is recorded without stopping the test, and the explanation is still
    // returned.
    Explanation explain(const std::string& id, int lot = 1, int depth = -1)
    {
        Explanation e = explainer.explain(engine, id, {lot, depth});
        EXPECT_TRUE(e.ok) << e.error;
        return e;
    }
};

// Returns the first direct child with that name, or nullptr when there is none. Several tests
// dereference the result unchecked, relying on the node being present.
const ExplanationNode* child(const ExplanationNode& node, const std::string& name)
{
    for (const ExplanationNode& c : node.children)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Every node of the tree, depth first.
void visit(const ExplanationNode& node, const std::function<void(const ExplanationNode&)>& f)
{
    f(node);
    for (const ExplanationNode& c : node.children)
        visit(c, f);
}

// Gives the 1-based line of the first occurrence by counting newlines before it, or 0 when the
// text is absent. For "a\nb V40", the match is at offset 2 after one newline, so the result is 2.
int lineOf(const std::string& text, const std::string& what)
{
    const std::size_t at = text.find(what);
    return at == std::string::npos ? 0 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

} // namespace

// R = 36 is traced through its three operands; their order follows the operands of the formula.
TEST_F(ExplainerTest, ExplainsEveryOperandOfTheFormulaDownToTheInputs)
{
    const Explanation e = explain("0101");
    const ExplanationNode* quantity = child(e.root, "Qté");
    ASSERT_NE(quantity, nullptr);
    const ExplanationNode* r = child(*quantity, "R");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->number, 36);
    EXPECT_EQ(r->detail("formule"), "V5+V6+V40");
    ASSERT_EQ(r->children.size(), 3u);

    const ExplanationNode& villas = r->children[0];
    EXPECT_EQ(villas.name, "V5");
    EXPECT_EQ(villas.number, 10);
    EXPECT_EQ(villas.origin, Origin::Typed);
    EXPECT_EQ(villas.input, "ev_5");
    EXPECT_EQ(villas.tab, "TS1");
    EXPECT_EQ(villas.text, "Nombre de villas");
    EXPECT_NE(villas.detail("champ").find("Nombre de villas (u)"), std::string::npos);
    EXPECT_EQ(r->children[1].name, "V6");
    EXPECT_EQ(r->children[1].number, 3);
    EXPECT_EQ(r->children[1].origin, Origin::Typed);

    // The computed one: the assignment of the general pass that set it, with what it read.
    const ExplanationNode& computed = r->children[2];
    EXPECT_EQ(computed.name, "V40");
    EXPECT_EQ(computed.number, 23);
    EXPECT_EQ(computed.origin, Origin::General);
    EXPECT_EQ(computed.detail("passe"), "calcul général (P = 0)");
    // The explanation must cite the actual line of the assignment in the main program, with that
    // number leading its "ligne" detail.
    const int line = lineOf(engine.mainProgram(), "V40 := x");
    ASSERT_GT(line, 0);
    EXPECT_EQ(computed.detail("ligne").rfind(std::to_string(line) + " du programme principal : ", 0), 0u)
        << computed.detail("ligne");
    EXPECT_NE(computed.detail("conditions").find("P = 0"), std::string::npos);
    ASSERT_EQ(computed.children.size(), 1u);
    // The local x of the main program, x := V5 * 2 + V6 = 10 * 2 + 3 = 23, carries the reads of V5
    // and V6 down to the typed inputs.
    const ExplanationNode& x = computed.children[0];
    EXPECT_EQ(x.kind, ExplanationKind::Declared);
    EXPECT_EQ(x.number, 23);
    EXPECT_NE(x.detail("ligne").find("x := V5 * 2 + V6;"), std::string::npos);
    ASSERT_EQ(x.children.size(), 2u);
    EXPECT_EQ(x.children[0].name, "V5");
    EXPECT_EQ(x.children[1].name, "V6");
}

TEST_F(ExplainerTest, SumsDefaultsDeclaredVariablesAndTheDescendingPass)
{
    // The sum S1 = V5 + V6 = 13 is shown with its expression and both operands; V30 was never
    // typed, so it comes from the defaults.
    const Explanation product = explain("0102");
    const ExplanationNode* r = child(*child(product.root, "Qté"), "R");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->children.size(), 2u);
    const ExplanationNode& sum = r->children[0];
    EXPECT_EQ(sum.name, "S1");
    EXPECT_EQ(sum.number, 13);
    EXPECT_EQ(sum.detail("expression"), "V5+V6");
    ASSERT_EQ(sum.children.size(), 2u);
    EXPECT_EQ(sum.children[0].origin, Origin::Typed);
    EXPECT_EQ(r->children[1].name, "V30");
    EXPECT_EQ(r->children[1].origin, Origin::Default);

    // A block formula: its scratch variable T1, fed by V51, which the descending pass of the
    // typed total V50 set (shown through its linked field lv_1).
    const Explanation block = explain("0103");
    r = child(*child(block.root, "Qté"), "R");
    ASSERT_EQ(r->children.size(), 1u);
    const ExplanationNode& t1 = r->children[0];
    EXPECT_EQ(t1.name, "T1");
    // T1 := V51 * 2 = 600 * 2 = 1200, where V51 is 600 from the descending pass of V50 = 1000.
    EXPECT_EQ(t1.number, 1200);
    ASSERT_EQ(t1.children.size(), 1u);
    const ExplanationNode& road = t1.children[0];
    EXPECT_EQ(road.name, "V51");
    EXPECT_EQ(road.origin, Origin::Descending);
    EXPECT_EQ(road.detail("passe"), "calcul descendant (P = 50)");
    ASSERT_EQ(road.children.size(), 1u); // x := Round(V50 * 0.6)
    ASSERT_EQ(road.children[0].children.size(), 1u);
    // The total is reached through the assignment line under V51: road → assignment → V50.
    const ExplanationNode& total = road.children[0].children[0];
    EXPECT_EQ(total.name, "V50");
    EXPECT_EQ(total.origin, Origin::Typed);
    EXPECT_EQ(total.input, "lv_1");
    EXPECT_EQ(total.tab, "TS2");
}

TEST_F(ExplainerTest, FiguresShownRecomputeTheLineAmountExactly)
{
    // A 10 discount is set so that every PU node carries it.
    engine.setDiscount(10);
    const PriceBase& base = engine.priceBase();
    // Each article is checked in both lots: the root amount must match lineAmount, and also Qté ×
    // PU × Actif rounded half-even to cents, so the displayed figures alone rebuild the amount.
    for (const char* id : {"0101", "0102", "0103", "0105"}) {
        for (const int lot : {1, 2}) {
            const Explanation e = explain(id, lot);
            const int position = base.find(id);
            SCOPED_TRACE(std::string(id) + " lot " + std::to_string(lot));
            const ExplanationNode* q = child(e.root, "Qté");
            const ExplanationNode* pu = child(e.root, "PU");
            const ExplanationNode* active = child(e.root, "Actif");
            ASSERT_TRUE(q && pu && active);
            EXPECT_EQ(e.root.number, lineAmount(base, lot, position));
            EXPECT_EQ(roundHalfEven(q->number * pu->number * active->number, 2), e.root.number);
            EXPECT_EQ(e.root.value, formatMoney(e.root.number, " "));
            // Articles with a formula show R and the lot share; rounding their product to units
            // must give the quantity, e.g. round(36 × 0.5) = 18.
            if (const ExplanationNode* r = child(*q, "R")) {
                const ExplanationNode* share = child(*q, "Part du lot");
                ASSERT_NE(share, nullptr);
                EXPECT_EQ(roundHalfEven(r->number * share->number, 0), q->number);
            } else {
                EXPECT_EQ(q->origin, Origin::Typed); // the complementary article
            }
            EXPECT_EQ(child(*pu, "Rabais")->number, 10);
        }
    }
    EXPECT_EQ(explain("0101").root.value, "225.00"); // 18 x 12.50
}

// V50 no longer typed (its block was unlocked): it is the ascending sum of V51 and V52, which
// the descending pass of V50 computed. The explanation stops where it comes back to V50.
TEST_F(ExplainerTest, ACycleInTheModelIsCutAndMarked)
{
    // Clearing the typed state of V50 makes it an ascending sum of V51 and V52, while V51 and V52
    // still come from the descending pass of V50, which closes a loop.
    engine.data().variables[50].Etat = 1;
    const Explanation e = explain("0103");
    const ExplanationNode* r = child(*child(e.root, "Qté"), "R");
    // The path from R goes through T1 to V51.
    const ExplanationNode& v51 = r->children[0].children[0];
    ASSERT_EQ(v51.name, "V51");
    EXPECT_EQ(v51.origin, Origin::Descending);
    // Below V51 sits its assignment line, and below that V50.
    const ExplanationNode& v50 = v51.children[0].children[0];
    ASSERT_EQ(v50.name, "V50");
    EXPECT_EQ(v50.origin, Origin::Ascending);
    EXPECT_EQ(v50.detail("ligne ascendante"), "V50 = V51 + V52");
    ASSERT_EQ(v50.children.size(), 2u);
    EXPECT_EQ(v50.children[0].name, "V51");
    EXPECT_EQ(v50.children[0].origin, Origin::Cycle);
    EXPECT_TRUE(v50.children[0].children.empty());
    EXPECT_EQ(v50.children[1].name, "V52");
    EXPECT_EQ(v50.children[1].origin, Origin::Descending);
    int cycles = 0;
    // Cycle nodes are counted over the whole tree, not just under V50.
    visit(e.root, [&](const ExplanationNode& n) { cycles += n.origin == Origin::Cycle; });
    EXPECT_EQ(cycles, 3); // V51 under V50; V50 and V51 read by V52 (x := V50 - V51)
}

TEST_F(ExplainerTest, RoadElementsAreTheLeavesOfARoadVariable)
{
    engine.global().TypeProjet = "V";
    // Each row is a road profile feeding V61: 3.5 × 120 = 420 and 5 × 40 = 200, which sum to the R
    // of 620 checked below.
    const std::vector<RoadElementRow> rows{{1, "PROFIL1", "Voirie", "V61", 3.5, 120, "imgDst1"},
                                           {2, "PROFIL2", "Voirie", "V61", 5, 40, "imgDst1"}};
    for (const RoadElementRow& row : rows) {
        // The general pass runs on each row before the row is stored; a full recalculation follows
        // so that 0104 sees both rows.
        engine.generalPassOn(row, 1);
        engine.roadElements().push_back(row);
    }
    engine.fullRecalculation();
    const Explanation e = explain("0104");
    const ExplanationNode* r = child(*child(e.root, "Qté"), "R");
    ASSERT_EQ(r->number, 620);
    const ExplanationNode& v61 = r->children[0];
    EXPECT_EQ(v61.origin, Origin::Road);
    ASSERT_EQ(v61.children.size(), 2u);
    EXPECT_EQ(v61.children[0].name, "PROFIL1 V61");
    EXPECT_EQ(v61.children[0].number, 420);
    EXPECT_EQ(v61.children[1].number, 200);
    // A road element's value is shown with its sign, as a term added to the variable.
    EXPECT_EQ(v61.children[1].value, "+200");
}

TEST_F(ExplainerTest, ExplainingChangesNothingInTheEngine)
{
    // The modified flags are cleared first, so any flag raised by explaining would show in the
    // snapshot.
    engine.data().variables[50].Etat = 1; // the cycle too
    engine.global().ProjetModifie = false;
    engine.global().BaseModifiee = false;
    // The defaulted equality compares every field, so a single changed variable, lock, sum,
    // result, quantity, flag or failure count makes the snapshots differ.
    struct Snapshot {
        std::vector<std::tuple<std::int32_t, int, int>> variables;
        std::vector<int> locks;
        std::vector<double> sums, results, quantities;
        std::string changed;
        int trigger;
        bool projectModified, baseModified;
        std::size_t failures;
        bool operator==(const Snapshot&) const = default;
    };
    auto snapshot = [&] {
        Snapshot s;
        const CalculationData& data = engine.data();
        // Variables and sums are indexed from 1 up to and including their counts; lock states
        // cover groups 0 to 255.
        for (int n = 1; n <= CalculationData::kVariables; ++n)
            s.variables.emplace_back(data.variables[n].Valeur, data.variables[n].Etat, data.variables[n].DescendantSaisi);
        for (int g = 0; g <= 255; ++g)
            s.locks.push_back(data.lockStates[g]);
        for (int k = 1; k <= CalculationData::kSums; ++k)
            s.sums.push_back(data.sums[k].Valeur);
        for (int i = 1; i <= engine.priceBase().articleCount(); ++i) {
            s.results.push_back(engine.priceBase().articles[i].R);
            for (int l = 1; l <= PriceBase::kLots; ++l)
                s.quantities.push_back(engine.priceBase().lots.lots[l].lines[i].QTE);
        }
        s.changed = data.changedList;
        s.trigger = data.trigger;
        s.projectModified = engine.global().ProjetModifie;
        s.baseModified = engine.global().BaseModifiee;
        s.failures = engine.scriptFailures().size();
        return s;
    };
    const Snapshot before = snapshot();
    // The message count is recorded so that explaining is also shown to send nothing to the user
    // port.
    const std::size_t messages = port.texts().size();
    for (const char* id : {"0101", "0102", "0103", "0104", "0105"})
        explain(id);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(port.texts().size(), messages);
}

TEST_F(ExplainerTest, DepthLimitUnknownArticleAndText)
{
    // With a depth of 1 the quantity node is produced but marked cut, with no children.
    const Explanation shallow = explain("0101", 1, 1);
    const ExplanationNode* q = child(shallow.root, "Qté");
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->cut);
    EXPECT_TRUE(q->children.empty());

    // An unknown article fails with a message naming the id; default options are used here.
    const Explanation missing = explainer.explain(engine, "9999", {});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "L'article \"9999\" n'existe pas dans la base de prix.");
    // A lot number of 13 is refused as well.
    EXPECT_FALSE(explainer.explain(engine, "0101", {13, -1}).ok);

    // The text rendering starts with the amount line and indents each operand with its label and
    // an origin tag such as [saisie].
    const std::string text = explanationText(explain("0101"));
    EXPECT_EQ(text.rfind("Montant = 225.00  Qté × PU × actif, arrondi au centime\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n      V5 = 10  Nombre de villas  [saisie]\n"), std::string::npos) << text;
}

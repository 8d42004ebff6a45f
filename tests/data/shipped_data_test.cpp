// The shipped data run through the calculation engine: every file loads without a message, the main program, the sums script and every article formula
// compile and run, road elements added then removed leave every variable as it was, typed totals
// survive the ascending pass, a small building project gives hand-computed article quantities, and
// the example projects open and price every trade as worked out by hand.

#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "pricebase/pricebase.h"
#include "calc/totals.h"
#include "project/project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

const std::string kData = std::string(KELVO_SOURCE_DIR) + "/data";

// The engine on the shipped model and a price base, as a new project of the given kind.
struct ModelRun {
    ScriptedUserPort port;
    Engine engine;

    ModelRun(const std::string& basePath, const std::string& kind)
        : engine(port, {kData, " ", std::filesystem::temp_directory_path().string()})
    {
        engine.loadApplicationData();
        engine.global().TypeProjet = kind;
        engine.applyDefaults();
        engine.loadPriceBase(basePath);
    }
    std::int32_t value(int n) const { return engine.data().variables[n].Valeur; }
    double result(const std::string& id) const
    {
        const int i = engine.priceBase().find(id);
        return i == 0 ? -1.0 : engine.priceBase().articles[i].R;
    }
    std::string firstFailure() const
    {
        return engine.scriptFailures().empty() ? "" : engine.scriptFailures().front().message;
    }
};

struct ShippedData : ::testing::Test {
    std::unique_ptr<ModelRun> run;

    void start(const std::string& kind)
    {
        run = std::make_unique<ModelRun>(kData + "/Base de prix VRD.dpg", kind);
        ASSERT_TRUE(run->engine.scriptFailures().empty()) << run->firstFailure();
    }
    void TearDown() override
    {
        if (run) {
            EXPECT_TRUE(run->engine.scriptFailures().empty()) << run->firstFailure();
        }
    }
};

TEST_F(ShippedData, EveryFileLoadsWithoutAMessage)
{
    start("B");
    EXPECT_TRUE(run->engine.global().SommesPretes);
    EXPECT_TRUE(run->port.texts().empty()) << run->port.texts().front();
    EXPECT_EQ(run->engine.global().VersionBase, "0.2");
    EXPECT_GT(run->engine.global().IndiceTP01, 0.0);
    EXPECT_GT(run->engine.global().IndiceTP09, 0.0);
    EXPECT_GE(run->engine.priceBase().articleCount(), 150);
    EXPECT_LE(run->engine.priceBase().articleCount(), 400);
    EXPECT_EQ(run->engine.data().linkedVariable(1), 50);
    EXPECT_EQ(run->engine.data().linkedVariable(2), 2510);
    EXPECT_GE(run->engine.elementCatalogue().size(), 20u);
}

TEST_F(ShippedData, ScriptsRunOnAnEmptyProjectAndOnTheDefaults)
{
    start("B");
    run->engine.linksPass();
    run->engine.generalPass(0);
    for (int p : {50, 900, 1200, 1350, 2200, 2270, 2340, 2380, 2400, 2510, 2535, 2536, 2537})
        run->engine.descendingPass(p);
    run->engine.fullRecalculation();
}

TEST_F(ShippedData, AddingThenRemovingEveryRoadElementRestoresEveryVariable)
{
    start("V");
    for (const TypFamRow& row : run->engine.elementCatalogue()) {
        const double larg = row.FAMI == "Voirie" ? 3.5 : row.DIAM.empty() ? 1.0 : std::stod(row.DIAM);
        const RoadElementRow element{1, "PROFIL1", row.FAMI, row.TYPE, larg, 137, "imgDst1"};
        std::vector<int> before;
        for (int n = 1; n <= CalculationData::kVariables; ++n)
            before.push_back(run->value(n));
        run->engine.generalPassOn(element, 1);
        const int fed = std::stoi(row.TYPE.substr(1));
        EXPECT_EQ(run->value(fed) - before[fed - 1], row.FAMI == "Voirie" ? 480 : 137) << row.TYPE; // round(479.5)
        EXPECT_NE(run->engine.data().changedList.find(std::to_string(fed) + ","), std::string::npos) << row.TYPE;
        EXPECT_EQ(run->engine.data().variables[fed].Etat, 1) << row.TYPE;
        run->engine.generalPassOn(element, 2);
        for (int n = 1; n <= CalculationData::kVariables; ++n)
            ASSERT_EQ(run->value(n), before[n - 1]) << row.TYPE << " V" << n;
    }
}

TEST_F(ShippedData, TypedTotalsSurviveTheAscendingPass)
{
    start("B");
    run->engine.inputChanged(5, 12);
    run->engine.inputChanged(6, 2);
    run->engine.inputChanged(8, 3);
    const std::map<int, int> totals = {{50, 23456}, {900, 517}, {1200, 433}, {1350, 389}, {2340, 17},
                                       {2510, 3001}, {2535, 9}, {2536, 7}, {2537, 31}};
    for (auto [n, value] : totals)
        run->engine.inputChanged(n, value);
    for (auto [n, value] : totals)
        EXPECT_EQ(run->value(n), value) << "V" << n;
    EXPECT_EQ(run->value(51) + run->value(52) + run->value(53) + run->value(54) + run->value(55), 23456);
}

TEST_F(ShippedData, SmallBuildingProjectGivesHandComputedQuantities)
{
    start("B");
    Engine& e = run->engine;
    e.inputChanged(5, 10);             // 10 villas: 10 connections, 1200 m2 of buildings
    e.linkedFieldChanged(1, 10000);    // roads 1800, pavements 700, misc. 500, buildings 1200, green 5800
    e.inputChanged(900, 400);          // EP: 240 m of Ø315, 160 m of Ø400
    e.inputChanged(1200, 300);         // EU: Ø200
    e.inputChanged(1350, 300);         // AEP: 150 m ductile Ø100, 150 m PE Ø75
    e.inputChanged(2200, 250);
    e.inputChanged(2340, 10);
    e.inputChanged(2380, 200);
    e.inputChanged(2400, 250);
    e.inputChanged(3242, 120);         // rigid panels, height 1.20 m
    e.fullRecalculation();

    const std::pair<const char*, double> expected[] = {
        {"0201", 1260.0},        // topsoil: (1800 + 700 + 500 + 1200) m2 x 0.30 m
        {"1301A", 216.0},        // BBSG: 1800 m2 x 0.05 m x 2.4 t/m3
        {"1302", 352.8},         // GB: 1800 m2 x 0.08 m x 2.45 t/m3
        {"0401A", 630.0},        // T2 kerbs proposed at 0.35 ml per m2 of road
        {"0505C", 240.0},        // PVC Ø315
        {"0530C", 10.0},         // one Ø1000 manhole per 40 m
        {"0501", 492.774},       // 240 x 0.815 x (1.00 + 0.415) + 160 x 0.90 x (1.00 + 0.50)
        {"0605B", 300.0},        // PVC Ø200
        {"0612", 80.0},          // 10 connections x 8 m
        {"0721B", 10.0},         // PE Ø32 connections
        {"0805B", 1000.0},       // 4 ducts Ø42/45 x 250 m
        {"0906B", 500.0},        // 2 ducts Ø90 x 250 m
        {"0922", 270.0},         // 10 points x 25 m + 2 x 10
        {"1005", 200.0},         // gas warning mesh
        {"1102", 4060.0},        // sown lawn: 70 % of 5800
        {"1107", 6960.0},        // 1740 m2 of beds x 4 plants
        {"1203A", 120.0},
        {"0106", 60.0},          // 40 days + 2 per dwelling
    };
    for (auto [id, value] : expected)
        EXPECT_NEAR(run->result(id), value, 1e-6) << id;
}

// The example projects open as "Ouvrir" opens them (each on its own price base beside it), price a
// line in every chapter (the building project) or in the road chapters (the road project), and
// give the hand-worked quantity and amount of one article per trade (summed over the lots).
TEST(ShippedExamples, OpenAndPriceAsWorkedOutByHand)
{
    struct Expected {
        const char* id;
        double quantity;
        double amount;
    };
    const struct {
        const char* name;
        std::vector<int> chapters;
        std::vector<Expected> articles;
    } examples[] = {
        // 24 villas, a block of 12 dwellings, 18 000 m2: buildings 24 x 120 + 400 = 3 280 m2, roads 18 % =
        // 3 240, pavements 7 % = 1 260, miscellaneous 5 % = 900, green spaces the rest = 9 320.
        {"Lotissement Les Tilleuls",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {
             {"0106", 112, 5040.00},    // 40 days + 2 per dwelling (36) x 45.00
             {"0201", 2604, 11067.00},  // topsoil: (3 240 + 1 260 + 900 + 3 280) m2 x 0.30 m x 4.25
             {"0302A", 810, 32400.00},  // GNT 0/60 under roads: 3 240 m2 x 0.25 m x 40.00
             {"0401A", 1134, 39123.00}, // T2 kerbs proposed at 0.35 ml per m2 of road x 34.50
             {"0505C", 312, 19656.00},  // EP 520 m: 60 % in PVC 315 x 63.00
             {"0605B", 450, 18000.00},  // EU 450 m in PVC 200 x 40.00
             {"0705B", 240, 19200.00},  // AEP 480 m: half in ductile iron 100 x 80.00
             {"0805B", 1720, 5504.00},  // telephone 430 m: 4 ducts x 3.20
             {"0906B", 860, 3612.00},   // electricity 430 m: 2 ducts 90 x 4.20
             {"1005", 380, 152.00},     // gas 380 m of warning mesh x 0.40
             {"1102", 6524, 14679.00},  // sown lawn: 70 % of 9 320 m2 x 2.25
             {"1203A", 420, 14700.00},  // rigid panels 1.50 m x 35.00
             {"1301A", 389, 42918.37},  // BBSG 3 240 x 0.05 x 2.4 = 388.8 t: lot 1 40 % -> 156, lot 2 60 % -> 233, x 110.33
             {"1401", 589, 706.80},     // road axis 3 240 / 5.50 m -> 589 ml x 1.20
             {"1501", 35, 9800.00},     // retaining walls x 280.00
         }},
        // Profile 1, 180 m: 6.00 m carriageway, two 1.80 m pavements, T2 and CS2 kerbs on both sides, EP 400,
        // EU 200, AEP, telephone, lighting, electricity. Profile 2, 120 m: 5.00 m carriageway, a 2.00 m
        // paved pavement, granite kerbs, P1 edging, EP 315, gas.
        {"Voie nouvelle ZA",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13, 14},
         {
             {"0106", 40, 1800.00},     // no dwelling: 40 days x 45.00
             {"0212", 2568, 3081.60},   // formation level: 1 080 + 648 + 600 + 240 m2 x 1.20
             {"0309B", 240, 11160.00},  // paved pavement 2.00 x 120 m x 46.50
             {"0401A", 360, 12420.00},  // concrete T2 kerbs 2 x 180 m x 34.50
             {"0505D", 180, 14400.00},  // EP 400 x 80.00
             {"0605B", 180, 7200.00},   // EU 200 x 40.00
             {"0705C", 180, 18900.00},  // ductile iron 150 x 105.00
             {"0805B", 720, 2304.00},   // telephone: 4 ducts x 180 m x 3.20
             {"0906B", 360, 1512.00},   // electricity: 2 ducts 90 x 180 m x 4.20
             {"1005", 120, 48.00},      // gas warning mesh x 0.40
             {"1301B", 78, 8962.20},    // BB 0/6 of the pavements: 648 m2 x 0.05 x 2.4 = 77.76 t x 114.90
             {"1407", 1, 1200.00},      // temporary signs
         }},
    };
    for (const auto& example : examples) {
        SCOPED_TRACE(example.name);
        ScriptedUserPort port;
        Engine engine(port, {kData, " ", std::filesystem::temp_directory_path().string()});
        ASSERT_TRUE(engine.loadApplicationData());
        Project project(engine, port);
        ASSERT_TRUE(project.openFile(kData + "/exemples/" + example.name + ".am"));
        EXPECT_EQ(engine.global().NomBase, std::string(example.name) + ".dpg");
        EXPECT_EQ(project.texts().Nom, example.name);
        engine.fullRecalculation();
        EXPECT_TRUE(engine.scriptFailures().empty()) << engine.scriptFailures().front().message;
        EXPECT_TRUE(port.texts().empty()) << port.texts().front();

        const PriceBase& base = engine.priceBase();
        std::vector<double> chapterAmount(16, 0.0);
        double lotsTotal = 0.0;
        for (int l = 1; l <= PriceBase::kLots; ++l) {
            for (int c = 1; c <= PriceBase::kChapters; ++c)
                chapterAmount[c] += base.lots.lots[l].chapterTotals[c];
            lotsTotal += base.lots.lots[l].total;
        }
        for (int c : example.chapters)
            EXPECT_GT(chapterAmount[c], 0.0) << "chapitre " << c;
        EXPECT_NEAR(lotsTotal, base.lots.totalWithoutChapter13 + base.lots.chapter13Total, 1e-6);

        for (const Expected& expected : example.articles) {
            const int position = base.find(expected.id);
            ASSERT_NE(position, 0) << expected.id;
            double quantity = 0.0, amount = 0.0;
            for (int l = 1; l <= PriceBase::kLots; ++l) {
                quantity += base.lots.lots[l].lines[position].QTE;
                amount += lineAmount(base, l, position);
            }
            EXPECT_EQ(quantity, expected.quantity) << expected.id;
            EXPECT_NEAR(amount, expected.amount, 0.005) << expected.id;
        }
    }
}

} // namespace

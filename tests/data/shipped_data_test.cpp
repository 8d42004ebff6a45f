// The shipped data run through the real readers and interpreter: every file loads without a
// message, the main program, the sums script and every article formula compile and run, road
// elements added then removed leave every variable as it was, typed totals survive the
// ascending pass, and a small building project gives hand-computed article quantities.
//
// The three programs are put together here the way the calculation model is meant to be run
// (procedures expanded into the main program by name followed by ";", sums as "R<n>:=expr;"
// lines, formulas as "R<i>:=formula;" or their begin ... end; block); the engine's own
// generator replaces these helpers once it exists.

#include "base/encoding.h"
#include "base/safefile.h"
#include "base/userport.h"
#include "calc/boundinputs.h"
#include "calc/calculationdata.h"
#include "calc/currentroadelement.h"
#include "calc/linksscripthost.h"
#include "calc/mainprogramhost.h"
#include "calc/sumsscripthost.h"
#include "pricebase/calculationmodelfile.h"
#include "pricebase/indices.h"
#include "pricebase/pricebasefile.h"
#include "script/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

const std::string kData = std::string(KELVO_SOURCE_DIR) + "/data/";

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Every occurrence of `needle` (letter case ignored) replaced by `text`.
std::string replaceAll(const std::string& in, const std::string& what, const std::string& text)
{
    const std::string needle = lower(what);
    std::string out;
    const std::string low = lower(in);
    size_t from = 0;
    for (size_t at = low.find(needle); at != std::string::npos; at = low.find(needle, from)) {
        out += in.substr(from, at - from) + text;
        from = at + needle.size();
    }
    return out + in.substr(from);
}

std::string mainProgram(const CalculationData& data)
{
    std::vector<std::pair<std::string, std::string>> procs;
    for (int i = 1; i <= CalculationData::kProcedures && !data.procedures[i].Nom.empty(); ++i)
        procs.emplace_back(data.procedures[i].Nom, data.procedures[i].Texte);
    for (auto& [name, text] : procs)
        for (auto& [other, otherText] : procs)
            text = replaceAll(text, other + ";", otherText);
    std::string main = data.mainProgram;
    for (auto& [name, text] : procs)
        main = replaceAll(main, name + ";", text);
    return main;
}

std::string sumsScript(const CalculationData& data)
{
    std::string s = "begin" + std::string(37, ' ') + "\n";
    for (int i = 1; i <= CalculationData::kSums; ++i)
        if (!data.sums[i].Expression.empty())
            s += "R" + std::to_string(i) + ":=" + data.sums[i].Expression + ";\n";
    return s + "end;" + std::string(39, ' ');
}

std::string linksScript(const PriceBase& base)
{
    std::string s = "var T1,T2,T3,T4,T5,T6,T7,T8,T9,T10:double;\nbegin" + std::string(37, ' ') + "\n";
    for (int i = 1; i <= PriceBase::kArticles; ++i) {
        const std::string& f = base.articles[i].FORMULE;
        if (f.empty())
            continue;
        const std::string r = "R" + std::to_string(i) + ":=";
        size_t b = f.find("begin");
        if (b == std::string::npos) {
            s += r + f + ";\n";
            continue;
        }
        std::string block = f.substr(b + 5);
        block = block.substr(0, block.size() - 4);
        s += replaceAll(block, "result:=", r) + "\n";
    }
    return s + "end;" + std::string(39, ' ');
}

struct Row {
    std::string fami, type, desi, diam;
};

std::vector<Row> catalogue()
{
    std::istringstream in(cp1252ToUtf8(readFileBytes(kData + "Voirie.lst")));
    std::vector<Row> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');)
            f.push_back(x);
        f.resize(5);
        rows.push_back({f[0], f[1], f[2], f[4]});
    }
    return rows;
}

class Element : public CurrentRoadElement {
public:
    std::map<RoadField, std::string> fields;
    std::string roadField(RoadField field) const override
    {
        auto it = fields.find(field);
        return it == fields.end() ? std::string() : it->second;
    }
};

class ShippedData : public ::testing::Test {
protected:
    ScriptedUserPort port;
    IndexTables indices;
    std::unique_ptr<CalculationModel> model;
    std::unique_ptr<CalculationData> data = std::make_unique<CalculationData>();
    PriceBaseReading base;
    std::string kind = "B";
    Element road;
    std::unique_ptr<MainProgramHost> mainHost;
    std::unique_ptr<SumsScriptHost> sumsHost;
    std::unique_ptr<LinksScriptHost> linksHost;
    std::unique_ptr<script::Program> main, sums, links;

    void SetUp() override
    {
        indices = readIndices(kData + "indices.xml", IndexTables{});
        model = readCalculationModel(kData + "initV2.xml");
        base = readPriceBase(kData + "Base de prix VRD.dpg", indices, port);
        data->initialise(*model, readBoundInputs(kData + "saisies.xml"));
        data->applyDefaults();
        mainHost = std::make_unique<MainProgramHost>(*data, kind, &road);
        sumsHost = std::make_unique<SumsScriptHost>(*data);
        linksHost = std::make_unique<LinksScriptHost>(*data, *base.base);
        main = compile(mainProgram(*data), *mainHost, "programme principal");
        sums = compile(sumsScript(*data), *sumsHost, "sommes");
        links = compile(linksScript(*base.base), *linksHost, "liens");
    }

    static std::unique_ptr<script::Program> compile(const std::string& text, script::Host& host, const char* what)
    {
        script::CompileResult c = script::compile(text, host);
        EXPECT_TRUE(c.ok()) << what << ": " << (c.ok() ? "" : c.error.text());
        return c.ok() ? std::move(c.program) : nullptr;
    }

    int& v(int n) { return data->variables[n].Valeur; }

    void runMain(int p)
    {
        ASSERT_TRUE(main);
        data->trigger = p;
        data->changedList.clear();
        script::RunResult r = main->run();
        ASSERT_TRUE(r.ok()) << "P=" << p << ": " << r.error.text();
    }

    void ascending()
    {
        for (int i = 1; i <= CalculationData::kAscendingRows && data->ascendingRows[i].target != 0; ++i) {
            int total = 0;
            for (int s : data->ascendingRows[i].sources)
                total += v(s);
            v(data->ascendingRows[i].target) = total;
        }
    }

    // What typing a value into ev_<n> runs: descending, ascending and general passes by its flags.
    void type(int n, int value)
    {
        data->markTyped(n);
        v(n) = value;
        if (data->variables[n].DeclDesc)
            runMain(n);
        if (data->variables[n].DeclAsc)
            ascending();
        if (data->variables[n].DeclGen)
            runMain(0);
    }

    void recalculate()
    {
        ASSERT_TRUE(sums && links);
        script::RunResult r = sums->run();
        ASSERT_TRUE(r.ok()) << r.error.text();
        r = links->run();
        ASSERT_TRUE(r.ok()) << r.error.text();
    }

    double result(const std::string& id)
    {
        for (int i = 1; i <= base.base->articleCount(); ++i)
            if (base.base->articles[i].ID == id)
                return base.base->articles[i].R;
        ADD_FAILURE() << "article " << id << " absent";
        return -1;
    }
};

TEST_F(ShippedData, EveryFileLoadsWithoutAMessage)
{
    EXPECT_TRUE(model->complete) << model->error;
    EXPECT_TRUE(port.texts().empty()) << port.texts().front();
    EXPECT_EQ(base.header.VersionBase, "0.2");
    EXPECT_GT(base.header.IndiceTP01, 0.0);
    EXPECT_GT(base.header.IndiceTP09, 0.0);
    EXPECT_GE(base.base->articleCount(), 150);
    EXPECT_LE(base.base->articleCount(), 400);
    EXPECT_EQ(data->linkedVariable(1), 50);
    EXPECT_EQ(data->linkedVariable(2), 2510);
}

TEST_F(ShippedData, ScriptsRunOnAnEmptyProjectAndOnTheDefaults)
{
    recalculate();
    for (int p : {0, 50, 900, 1200, 1350, 2200, 2270, 2340, 2380, 2400, 2510, 2535, 2536, 2537})
        runMain(p);
    recalculate();
}

TEST_F(ShippedData, AddingThenRemovingEveryRoadElementRestoresEveryVariable)
{
    kind = "V";
    for (const Row& row : catalogue()) {
        road.fields = {{RoadField::PROFIL, "PROFIL1"},
                       {RoadField::FAMI, row.fami},
                       {RoadField::TYPE, row.type},
                       {RoadField::LARG, row.fami == "Voirie" ? "3.5" : row.diam.empty() ? "1" : row.diam},
                       {RoadField::LONG, "137"}};
        std::vector<int> before;
        for (int n = 1; n <= CalculationData::kVariables; ++n)
            before.push_back(v(n));
        runMain(1);
        const int fed = std::stoi(row.type.substr(1));
        EXPECT_EQ(v(fed) - before[fed - 1], row.fami == "Voirie" ? 480 : 137) << row.type; // round(3.5 x 137)
        EXPECT_NE(data->changedList.find(std::to_string(fed) + ","), std::string::npos) << row.type;
        ascending();
        runMain(2);
        ascending();
        for (int n = 1; n <= CalculationData::kVariables; ++n)
            ASSERT_EQ(v(n), before[n - 1]) << row.type << " V" << n;
    }
}

TEST_F(ShippedData, TypedTotalsSurviveTheAscendingPass)
{
    type(5, 12);
    type(6, 2);
    type(8, 3);
    const std::map<int, int> totals = {{50, 23456}, {900, 517}, {1200, 433}, {1350, 389}, {2340, 17},
                                       {2510, 3001}, {2535, 9}, {2536, 7}, {2537, 31}};
    for (auto [n, value] : totals)
        type(n, value);
    for (auto [n, value] : totals)
        EXPECT_EQ(v(n), value) << "V" << n;
    EXPECT_EQ(v(51) + v(52) + v(53) + v(54) + v(55), 23456);
}

TEST_F(ShippedData, SmallBuildingProjectGivesHandComputedQuantities)
{
    type(5, 10);             // 10 villas: 10 connections, 1200 m2 of buildings
    type(50, 10000);         // roads 1800, pavements 700, misc. 500, buildings 1200, green 5800
    type(900, 400);          // EP: 240 m of Ø315, 160 m of Ø400
    type(1200, 300);         // EU: Ø200
    type(1350, 300);         // AEP: 150 m ductile Ø100, 150 m PE Ø75
    type(2200, 250);
    type(2340, 10);
    type(2380, 200);
    type(2400, 250);
    type(3242, 120);         // rigid panels, height 1.20 m
    recalculate();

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
        EXPECT_NEAR(result(id), value, 1e-6) << id;
}

} // namespace

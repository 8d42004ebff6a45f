// Speed of the engine on a maximal project: 2000 articles with formulas over 12 lots, 400 sums,
// a main program of 2000 statements, 256 ascending rows.
//   BM_LinksPass     sums script + links script + totals step (the timer's recalculation
//                    without the DPGF refresh)
//   BM_InputChange   one typed value whose variable runs the descending, ascending and general
//                    passes (the main program runs twice, "DESCGEN.pas" is written once);
//                    the argument: how many of the 1000 computed variables the value changes
//                    (1000: every one, M grows to 5000 characters in each run; 50: a usual input)
//   BM_DpgfRefresh   the refresh of lot 1 listing all 2000 articles
//   BM_Generation    sums script, main program and links script generated and compiled

#include "calc/calculationdata.h"
#include "calc/engine.h"

#include "base/userport.h"
#include "pricebase/calculationmodel.h"
#include "pricebase/pricebase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace kelvo;

constexpr int kTyped = 100; // the variable typed by BM_InputChange

// Deterministic pseudo-random numbers in 1..limit.
int draw(unsigned& seed, int limit)
{
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<unsigned>(limit)) + 1;
}

std::string v(int n)
{
    return "V" + std::to_string(n);
}

// `dependent` of the 1000 computed variables follow the typed one.
std::unique_ptr<CalculationModel> maximalModel(int dependent = 1000)
{
    auto model = std::make_unique<CalculationModel>();
    unsigned seed = 3;
    model->variables[kTyped].declDesc = true;
    model->variables[kTyped].declAsc = true;
    model->variables[kTyped].declGen = true;
    for (int i = 1; i <= CalculationModel::kSums; ++i)
        model->sumExpressions[i] = v(draw(seed, 3000)) + "+" + v(draw(seed, 3000)) + "*0.5";
    // 1000 pairs of statements as the shipped model writes them: compute, and when the value
    // changes, store it and name it in M.
    std::string program = "var x: integer;\nbegin\n";
    for (int k = 0; k < 1000; ++k) {
        const std::string target = std::to_string(4000 + k % 1000);
        const std::string typed = k % (1000 / dependent) == 0 ? v(kTyped) : "0";
        program += "  x := Round(" + v(draw(seed, 3000)) + " * 0.35 + " + typed + " / " +
                   std::to_string(k % 7 + 1) + ");\n  if V" + target + " <> x then begin V" + target +
                   " := x; M := M + '" + target + ",'; end;\n";
    }
    model->mainProgram = program + "end.\n";
    for (int r = 0; r < CalculationModel::kAscendingRows; ++r) {
        AscendingRow row;
        row.target = 3001 + r;
        for (int s = 0; s < 10; ++s)
            row.sources.push_back(draw(seed, 3000));
        model->ascendingRows.push_back(row);
    }
    return model;
}

std::unique_ptr<PriceBase> maximalBase()
{
    auto base = std::make_unique<PriceBase>();
    unsigned seed = 5;
    for (int c = 1; c <= PriceBase::kChapters; ++c)
        base->chapitres[c] = {(c < 10 ? "0" : "") + std::to_string(c), "Chapitre " + std::to_string(c)};
    for (int i = 1; i <= PriceBase::kArticles; ++i) {
        const int chapter = (i - 1) * PriceBase::kChapters / PriceBase::kArticles + 1;
        char id[16];
        std::snprintf(id, sizeof id, "%02d%04d", chapter, i);
        TArticle& article = base->articles[i];
        article.ID = id;
        article.RACINE = article.ID.substr(0, 2);
        article.CHAPITRE = chapter;
        article.TITRE = "Article " + article.ID;
        article.UNITE = "u";
        article.FORMULE = i % 4 == 0 ? "begin T1:=" + v(draw(seed, 3000)) + "*2; result:=T1+S" +
                                           std::to_string(draw(seed, 400)) + "; end;"
                                     : v(draw(seed, 3000)) + "*2.5+S" + std::to_string(draw(seed, 400));
        for (int l = 1; l <= PriceBase::kLots; ++l) {
            TDetailLot& line = base->lots.lots[l].lines[i];
            line.PU = 10.0 + i % 50 + l * 0.01;
            line.ACTIF = 1;
            line.FORMULE_COEF = l == 1 ? 0.5 : l == i % 11 + 2 ? 0.5 : 0.0;
        }
    }
    base->setArticleCount(PriceBase::kArticles);
    return base;
}

struct MaximalProject {
    ScriptedUserPort port;
    Engine engine{port, {"", " ", std::filesystem::temp_directory_path().string()}};

    explicit MaximalProject(int dependent = 1000)
    {
        engine.useCalculationModel(*maximalModel(dependent));
        engine.usePriceBase(*maximalBase(), {});
        for (int n = 1; n <= 3000; ++n)
            engine.data().variables[n].Valeur = n % 97;
        engine.linksPass();
        if (!engine.scriptFailures().empty())
            throw std::runtime_error(engine.scriptFailures().front().message);
    }
};

void BM_LinksPass(benchmark::State& state)
{
    MaximalProject project;
    for (auto _ : state)
        project.engine.linksPass();
    if (!project.engine.scriptFailures().empty())
        state.SkipWithError("script failure");
}
BENCHMARK(BM_LinksPass)->Unit(benchmark::kMicrosecond);

void BM_InputChange(benchmark::State& state)
{
    MaximalProject project(static_cast<int>(state.range(0)));
    int value = 0;
    for (auto _ : state)
        project.engine.inputChanged(kTyped, 1000 + (value++ % 2) * 500);
    if (!project.engine.scriptFailures().empty())
        state.SkipWithError("script failure");
}
BENCHMARK(BM_InputChange)->Arg(1000)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_DpgfRefresh(benchmark::State& state)
{
    MaximalProject project;
    project.engine.setFilters({true, false});
    for (auto _ : state)
        project.engine.refreshDpgf();
    state.counters["rows"] = static_cast<double>(project.engine.dpgf().mdlot.size());
}
BENCHMARK(BM_DpgfRefresh)->Unit(benchmark::kMicrosecond);

void BM_Generation(benchmark::State& state)
{
    MaximalProject project;
    const auto model = maximalModel();
    for (auto _ : state) {
        project.engine.useCalculationModel(*model);
        project.engine.regenerateLinksScript();
    }
}
BENCHMARK(BM_Generation)->Unit(benchmark::kMillisecond);

} // namespace

// "Pourquoi cette quantité ?" on the shipped building example (data/exemples/Lotissement Les
// Tilleuls.am, opened as "Ouvrir" does and recalculated):
//   BM_ExplainLine        one line explained by an explainer that has already compiled its
//                         observable programs (the panel following the current line): 0201, a
//                         sum of 17 surfaces read through the descending pass of the site area
//   BM_ExplainLineCold    the same by a new explainer (its first explanation: the dictionaries
//                         read and the three observable programs compiled)
//   BM_ExplainEveryLine   every priced line of lot 1 in turn; "per_line" is the mean time

#include "calc/engine.h"
#include "calc/explainer.h"
#include "project/project.h"

#include "base/userport.h"
#include "pricebase/pricebase.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace kelvo;

const std::string kData = KELVO_SOURCE_DIR "/data/";

struct Example {
    ScriptedUserPort port;
    Engine engine{port, {kData, " ", {}}};
    Project project{engine, port};

    Example()
    {
        engine.loadApplicationData();
        if (!project.openFile(kData + "exemples/Lotissement Les Tilleuls.am"))
            throw std::runtime_error("example not opened");
        engine.fullRecalculation();
    }
};

void BM_ExplainLine(benchmark::State& state)
{
    Example example;
    Explainer explainer(kData);
    explainer.explain(example.engine, "0201");
    for (auto _ : state)
        benchmark::DoNotOptimize(explainer.explain(example.engine, "0201"));
}
BENCHMARK(BM_ExplainLine)->Unit(benchmark::kMillisecond);

void BM_ExplainLineCold(benchmark::State& state)
{
    Example example;
    for (auto _ : state) {
        Explainer explainer(kData);
        benchmark::DoNotOptimize(explainer.explain(example.engine, "0201"));
    }
}
BENCHMARK(BM_ExplainLineCold)->Unit(benchmark::kMillisecond);

void BM_ExplainEveryLine(benchmark::State& state)
{
    Example example;
    Explainer explainer(kData);
    std::vector<std::string> lines;
    const PriceBase& base = example.engine.priceBase();
    for (int i = 1; i <= base.articleCount(); ++i)
        if (base.lots.lots[1].lines[i].QTE != 0)
            lines.push_back(base.articles[i].ID);
    for (auto _ : state)
        for (const std::string& id : lines)
            benchmark::DoNotOptimize(explainer.explain(example.engine, id));
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["per_line"] = benchmark::Counter(static_cast<double>(lines.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExplainEveryLine)->Unit(benchmark::kMillisecond);

} // namespace

// Speed of the interpreter on the product's workloads. Counters: "per_statement" is the time
// of one executed statement (compare_lua.sh puts it beside Lua 5.4's).

#include "workloads.h"

#include "script/scratchhost.h"
#include "script/script.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace kelvo::script;

// V1..V5000 hold whole numbers, as the product's variables do.
void fillVariables(ScratchHost& host)
{
    for (int n = 1; n <= 5000; ++n)
        host.set("V" + std::to_string(n), Value(n % 100));
}

std::unique_ptr<Program> compiled(const std::string& text, Host& host)
{
    CompileResult result = compile(text, host);
    if (!result.ok())
        throw std::runtime_error(result.error.text());
    return std::move(result.program);
}

void setPerStatement(benchmark::State& state, int statements)
{
    state.SetItemsProcessed(state.iterations() * statements);
    state.counters["per_statement"] =
        benchmark::Counter(statements, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// (a) a links pass: the 400 sums then the 2000 article formulas.
void BM_LinksPass(benchmark::State& state)
{
    ScratchHost host;
    fillVariables(host);
    auto sums = compiled(bench::sumsScript(), host);
    auto links = compiled(bench::linksScript(), host);
    for (auto _ : state) {
        if (!sums->run().ok() || !links->run().ok())
            state.SkipWithError("run failed");
    }
    setPerStatement(state, 2400);
}
BENCHMARK(BM_LinksPass);

// (b) the probe R1:=V1*2.5; R2:=R1+V2; repeated 1000 times.
void BM_Probe(benchmark::State& state)
{
    ScratchHost host;
    host.set("V1", Value(4));
    host.set("V2", Value(3));
    auto probe = compiled(bench::probeScript(), host);
    for (auto _ : state) {
        if (!probe->run().ok())
            state.SkipWithError("run failed");
    }
    setPerStatement(state, 2000);
}
BENCHMARK(BM_Probe);

// Compiling the links script, done once per generation.
void BM_CompileLinks(benchmark::State& state)
{
    const std::string text = bench::linksScript();
    for (auto _ : state) {
        ScratchHost host;
        benchmark::DoNotOptimize(compiled(text, host));
    }
}
BENCHMARK(BM_CompileLinks)->Unit(benchmark::kMillisecond);

} // namespace

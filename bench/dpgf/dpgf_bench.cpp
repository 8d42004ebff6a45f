// The DPGF tab on a full price base (2000 articles over the 15 chapters, a generic article with
// two variants every tenth number, every article listed with "Tous les articles"), the view
// shown at 1400 x 900 on Qt's offscreen platform:
//   BM_ViewUpdate          the tree model rebuilt and the views updated from mdlot
//                          (expanded, current row, lots and chapter grids, footers)
//   BM_TreeRefresh         the whole refresh: engine tables rebuilt, then the view update
//   BM_Layout              the whole refresh and the tree's rows laid out
//   BM_TreeRefreshPainted  the whole refresh and the tree's visible rows painted (layout included)
//   BM_PaintOnly           the visible rows painted again, nothing changed

#include "base/userport.h"
#include "calc/engine.h"
#include "pricebase/pricebase.h"
#include "ui/dpgf/tdpgftree.h"
#include "ui/dpgf/tdpgfview.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace kelvo;

std::string twoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::unique_ptr<PriceBase> fullBase()
{
    auto base = std::make_unique<PriceBase>();
    for (int c = 1; c <= PriceBase::kChapters; ++c)
        base->chapitres[c] = {twoDigits(c), "Chapitre " + std::to_string(c)};
    for (int l = 1; l <= PriceBase::kLots; ++l)
        base->lots.lots[l].name = "Lot " + std::to_string(l);
    int position = 0;
    for (int c = 1; c <= PriceBase::kChapters && position < PriceBase::kArticles; ++c)
        for (int k = 1; k <= 999 && position < PriceBase::kArticles; ++k) {
            if (position >= c * PriceBase::kArticles / PriceBase::kChapters)
                break;
            char number[8];
            std::snprintf(number, sizeof number, "%03d", k);
            const std::string id = twoDigits(c) + number;
            for (const std::string& suffix : k % 10 == 0 ? std::vector<std::string>{"", "A", "B"}
                                                         : std::vector<std::string>{""}) {
                if (position == PriceBase::kArticles)
                    break;
                TArticle& article = base->articles[++position];
                article.ID = id + suffix;
                article.RACINE = twoDigits(c);
                article.CHAPITRE = c;
                article.TITRE = "Article " + article.ID + " fourni et posé";
                article.UNITE = "m2";
                article.PC = true;
                for (int l = 1; l <= PriceBase::kLots; ++l) {
                    TDetailLot& line = base->lots.lots[l].lines[position];
                    line = {12.5 + l, static_cast<double>(position % 50 + 1), 1, 0, 1.0};
                }
            }
        }
    base->setArticleCount(position);
    base->computeParents();
    return base;
}

struct Setup {
    ScriptedUserPort port;
    Engine engine{port, {KELVO_SOURCE_DIR "/data/", " ", ""}};
    std::unique_ptr<TDpgfView> view;

    Setup()
    {
        engine.usePriceBase(*fullBase(), {});
        view = std::make_unique<TDpgfView>(engine, port);
        engine.setObserver(view.get());
        view->resize(1140, 860);
        view->show();
        engine.setFilters({true, false});
        QApplication::processEvents();
    }
};

Setup& setup()
{
    static int argc = 1;
    static char name[] = "dpgf_bench";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: nothing to tear down between the benchmarks.
    static auto* application = new QApplication(argc, argv);
    static auto* instance = new Setup;
    (void)application;
    return *instance;
}

void BM_ViewUpdate(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        s.view->dpgfRefreshed();
    state.counters["rows"] = static_cast<double>(s.engine.dpgf().mdlot.size());
}
BENCHMARK(BM_ViewUpdate)->Unit(benchmark::kMillisecond);

void BM_TreeRefresh(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        s.engine.refreshDpgf();
    state.counters["rows"] = static_cast<double>(s.engine.dpgf().mdlot.size());
}
BENCHMARK(BM_TreeRefresh)->Unit(benchmark::kMillisecond);

void BM_TreeRefreshPainted(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        s.engine.refreshDpgf();
        s.view->cxDBTreeList1->viewport()->repaint();
    }
}
BENCHMARK(BM_TreeRefreshPainted)->Unit(benchmark::kMillisecond);

void BM_Layout(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        s.engine.refreshDpgf();
        benchmark::DoNotOptimize(s.view->cxDBTreeList1->visualRect(s.view->cxDBTreeList1->currentIndex()));
    }
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);

void BM_PaintOnly(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        s.view->cxDBTreeList1->viewport()->repaint();
}
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond);

} // namespace

// The priced DPGF of a maximal lot (2000 articles over 15 chapters, every line priced):
// filling the report lines, preparing the template and writing the PDF, and what the preview
// needs before it shows its first page (preparation and the drawing of page 1 at page width).

#include "calc/reportlines.h"
#include "output/report/printreport.h"
#include "output/report/reportdata.h"
#include "output/report/reportengine.h"
#include "output/report/reportpainter.h"
#include "output/report/reporttemplate.h"
#include "pricebase/pricebase.h"
#include "calc/totals.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

using namespace kelvo;

const std::string kData = std::string(KELVO_SOURCE_DIR) + "/data";

// 2000 articles: per chapter a generic article with lettered variants and plain articles.
std::unique_ptr<PriceBase> maximalBase()
{
    auto base = std::make_unique<PriceBase>();
    for (int c = 1; c <= PriceBase::kChapters; ++c)
        base->chapitres[c] = {(c < 10 ? "0" : "") + std::to_string(c), "Chapitre de travaux numéro " + std::to_string(c)};
    int position = 0;
    for (int c = 1; c <= PriceBase::kChapters && position < PriceBase::kArticles; ++c) {
        // Allowing 134 articles per chapter over 15 chapters gives 2010 slots, so the position
        // bound stops at kArticles and chapter 15 gets fewer articles.
        for (int n = 1; n <= 134 && position < PriceBase::kArticles; ++n) {
            char id[16];
            // The number (n+3)/4 and the suffix cycle "", A, B, C make each generic article
            // followed by three variants: n=1..4 give 001, 001A, 001B, 001C, then n=5 gives 002.
            std::snprintf(id, sizeof id, "%02d%03d%s", c, (n + 3) / 4, n % 4 == 1 ? "" : n % 4 == 2 ? "A" : n % 4 == 3 ? "B" : "C");
            TArticle& article = base->articles[++position];
            article.ID = id;
            article.RACINE = article.ID.substr(0, 2);
            article.CHAPITRE = c;
            article.TITRE = "Fourniture et pose d'un ouvrage de voirie, article " + article.ID;
            article.UNITE = "m2";
            article.DESCRIPTION = "Description de l'ouvrage " + article.ID;
            article.R = 10 + n;
            for (int l = 1; l <= PriceBase::kLots; ++l)
                base->lots.lots[l].lines[position] = {12.5 + n, 0, 1, 0, l == 1 ? 1.0 : 0.0};
        }
    }
    base->setArticleCount(position);
    base->computeParents();
    // The totals step runs once while the base is built, outside every timed loop.
    totalsStep(*base);
    return base;
}

void LoadReportLinesOfAMaximalLot(benchmark::State& state)
{
    const auto base = maximalBase();
    for (auto _ : state) {
        ReportLines lines = LoadReportLines(*base, "Projet", "Phase");
        // Passing the lot-1 data to DoNotOptimize keeps the loaded lines from being optimised
        // away.
        benchmark::DoNotOptimize(lines.lot1.data());
    }
}
BENCHMARK(LoadReportLinesOfAMaximalLot)->Unit(benchmark::kMicrosecond);

void PricedDpgfPreparedAndWrittenAsPdf(benchmark::State& state)
{
    const auto base = maximalBase();
    // The template is read once before timing starts, and each iteration loads the lines, prepares
    // the pages and writes the PDF.
    const report::ReportTemplate layout = report::readTemplate(kData + "/DPGF.FR3");
    std::size_t pages = 0, bytes = 0;
    for (auto _ : state) {
        const ReportLines lines = LoadReportLines(*base, "Projet", "Phase");
        const report::PreparedReport prepared = report::prepareReport(layout, report::makeReportData(lines));
        const QByteArray pdf = report::pdfBytes(prepared, QStringLiteral("Projet"));
        // The counters keep only the last iteration's page count and PDF size, with pdf_kB counted
        // in units of 1024 bytes.
        pages = prepared.pages.size();
        bytes = static_cast<std::size_t>(pdf.size());
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(PricedDpgfPreparedAndWrittenAsPdf)->Unit(benchmark::kMillisecond);

void PreviewFirstPage(benchmark::State& state)
{
    const auto base = maximalBase();
    for (auto _ : state) {
        const ReportLines lines = LoadReportLines(*base, "Projet", "Phase");
        // Here the template is given by data directory and name instead of being read beforehand,
        // so however prepareTemplate obtains it is part of the timing.
        const report::PreparedReport prepared = report::prepareTemplate(kData, report::kPricedDpgfTemplate, lines);
        // Page width in a 1000-pixel wide preview.
        const QImage first = report::renderPage(prepared.pages.front(), 4.0);
        benchmark::DoNotOptimize(first.constBits());
    }
}
BENCHMARK(PreviewFirstPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set only when the environment names none, and it must be set
    // before the application object below is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The GUI application lives for all the benchmarks, since drawing report pages into images
    // needs one.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Exporting a maximal lot: 15 chapters and 2000 article lines (every tenth a lettered
// sub-line), priced, from the report lines to the file on disk, in .xls and in .xlsx; and
// the steps apart (sheet building with its formula results, each writer in memory).

#include "output/xls/dpgfexport.h"
#include "output/xls/xlsxoutput.h"
#include "output/xls/xlswriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::vector<kelvo::ReportLine> maximalLot()
{
    std::vector<kelvo::ReportLine> lot1;
    int article = 0;
    for (int chapter = 1; chapter <= 15; ++chapter) {
        char code[3];
        // The buffer holds two digits and the terminator, which is enough for chapters 1 to 15,
        // printed as 01 to 15.
        std::snprintf(code, sizeof code, "%02d", chapter);
        kelvo::ReportLine heading;
        heading.H1 = true;
        heading.ID = heading.RACINE = code;
        heading.TITRE = "CHAPITRE " + std::string(code) + " — RÉSEAUX ET VOIRIE";
        lot1.push_back(heading);
        // Chapters 1 to 5 take 134 lines and the other ten take 133: 5×134 + 10×133 = 2000. The
        // article counter counts only these lines, from 0 to 1999.
        const int count = chapter <= 5 ? 134 : 133;   // 2000 lines in all
        for (int k = 1; k <= count; ++k, ++article) {
            kelvo::ReportLine line;
            if (k % 10 == 0) {
                // Every tenth line is a sub-line of the line just before it. In chapter 03 at k =
                // 10, the previous line has ID 03109 and no PARENT, so this line gets PARENT 03109
                // and ID 03109A.
                line.PARENT = lot1.back().PARENT.empty() ? lot1.back().ID : lot1.back().PARENT;
                line.ID = line.PARENT + "A";
            } else {
                line.ID = std::string(code) + std::to_string(100 + k);
            }
            line.RACINE = code;
            line.TITRE = "Fourniture et pose de bordure béton T2 n° " + std::to_string(article) + " (m²)";
            // Quantity, unit and price cycle with the article number: QTE runs from 10.5 to 46.5
            // and PU from 12.34 to 112.34. Odd articles are in ml and even ones in m².
            line.QTE = 10.5 + article % 37;
            line.UNITE = article % 2 ? "ml" : "m²";
            line.PU = 12.34 + article % 101;
            line.ACTIF = 1;
            line.SHOWFLAG = true;
            lot1.push_back(line);
        }
    }
    return lot1;
}

const std::vector<kelvo::ReportLine>& lot()
{
    // Built on the first call, then shared by every benchmark in the process.
    static const std::vector<kelvo::ReportLine> lines = maximalLot();
    return lines;
}

void ExportToFile(benchmark::State& state, const char* extension)
{
    // The process id in the name keeps simultaneous runs from writing the same temporary file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kelvo_xls_bench_" + std::to_string(::getpid()) + extension)).string();
    std::string error;
    for (auto _ : state) {
        if (!kelvo::ExportDPGFToExcel(lot(), path, "Lotissement Les Tilleuls", "APD", false, error))
            state.SkipWithError(error.c_str());
    }
    // The size is that of the file written by the last iteration, which is deleted afterwards.
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void BM_ExportXlsFile(benchmark::State& state) { ExportToFile(state, ".xls"); }
void BM_ExportXlsxFile(benchmark::State& state) { ExportToFile(state, ".xlsx"); }

void BM_BuildSheet(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvo::DPGFSheet(lot(), "T", "P", false));
}

void BM_WriteXlsBytes(benchmark::State& state)
{
    // The sheet is built once, outside the loop, so only the writer is timed.
    const kelvo::xls::Sheet sheet = kelvo::DPGFSheet(lot(), "T", "P", false);
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvo::xls::writeXls(sheet));
}

void BM_WriteXlsxBytes(benchmark::State& state)
{
    const kelvo::xls::Sheet sheet = kelvo::DPGFSheet(lot(), "T", "P", false);
    for (auto _ : state)
        benchmark::DoNotOptimize(kelvo::xls::writeXlsx(sheet));
}

} // namespace

BENCHMARK(BM_ExportXlsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportXlsxFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXlsBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXlsxBytes)->Unit(benchmark::kMillisecond);

// Reading and writing a maximal price base (2000 articles, every line of the 12 lots
// filled, about 5 MB) and reading a large calculation model.

#include "base/safefile.h"
#include "base/userport.h"
#include "pricebase/calculationmodelfile.h"
#include "pricebase/pricebasefile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace kelvo;

namespace {

// Fills every one of the kArticles articles and every line of every lot, giving each article the
// same long description with CRLF breaks and accented characters, so the benchmarks below read and
// write the same fully populated base.
std::unique_ptr<PriceBase> maximalBase()
{
    auto base = std::make_unique<PriceBase>();
    base->resetLotLines();
    for (int i = 1; i <= PriceBase::kChapters; ++i)
        base->chapitres[i].name = "Chapitre " + std::to_string(i) + " : terrassements et réseaux divers";
    for (int l = 1; l <= PriceBase::kLots; ++l)
        base->lots.lots[l].name = "Lot " + std::to_string(l) + " - VRD";
    const std::string description =
        "Fourniture et mise en œuvre, y compris toutes sujétions de terrassement, de réglage, de compactage et "
        "d'évacuation des déblais excédentaires, conformément au CCTP et aux plans du dossier de consultation.\r\n"
        "Le prix comprend la signalisation provisoire du chantier, les essais de réception et le nettoyage final "
        "des abords ; il s'applique quelle que soit la nature du terrain rencontré, hors rocher compact.\r\n"
        "Mesuré au mètre carré réellement exécuté, sans plus-value pour les surfaces réduites ou les reprises.";
    for (int k = 1; k <= PriceBase::kArticles; ++k) {
        TArticle& article = base->articles[k];
        char id[16];
        // Spreads the articles evenly over 15 chapters. With 2000 articles, k=134 gives
        // 1+1995/2000 = chapter 1, k=135 gives 1+2010/2000 = chapter 2, and k=2000 gives chapter
        // 15, so the id of k=135 is "020135".
        std::snprintf(id, sizeof id, "%02d%04d", 1 + (k - 1) * 15 / PriceBase::kArticles, k);
        article.ID = id;
        article.RACINE = article.ID.substr(0, 2);
        // The chapter number is parsed back from the two leading digits of the id, so CHAPITRE
        // always agrees with RACINE ("02" gives 2).
        article.CHAPITRE = std::stoi(article.RACINE);
        article.TITRE = "Article " + article.ID + " : décapage de la terre végétale sur 30 cm et mise en dépôt";
        article.UNITE = "m²";
        article.DESCRIPTION = description;
        // Each formula reads its own V<k> and one of S1..S400: k=399 gives S400, and k=400 wraps
        // back to S1.
        article.FORMULE = "V" + std::to_string(k) + "*2+S" + std::to_string(1 + k % 400);
        // The flags depend on the article number, so both values of each flag appear in the file:
        // PC on every tenth article, REDQTE on every seventh.
        article.PC = k % 10 == 0;
        article.REDQTE = k % 7 == 0;
        for (int l = 1; l <= PriceBase::kLots; ++l) {
            TDetailLot& line = base->lots.lots[l].lines[k];
            line.PU = 10.0 + k * 0.37 + l;
            // Every third article has a zero quantity in every lot, and the others get k*1.25, for
            // example 5.0 for k=4.
            line.QTE = k % 3 == 0 ? 0.0 : k * 1.25;
            // One twelfth has no finite decimal form, so each coefficient is a non-round value.
            line.FORMULE_COEF = 1.0 / 12.0;
            // Every thirteenth article is inactive in all 12 lots.
            line.ACTIF = k % 13 == 0 ? 0 : 1;
        }
    }
    base->setArticleCount(PriceBase::kArticles);
    base->computeParents();
    return base;
}

// The function-local static builds and formats the base once, on first use, and shares the text
// between the parse and file-read benchmarks, so neither of them times the formatting.
const std::string& maximalBaseXml()
{
    static const std::string xml = priceBaseXml(*maximalBase(), "2008-01", "2008-01", "01/01/2024 12:00:00");
    return xml;
}

std::string temporaryPath(const char* name)
{
    // Appending the process id keeps concurrent runs from sharing a file: "kelvo-bench.dpg" in
    // process 4321 becomes "<temp>/kelvo-bench.dpg-4321".
    return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))).string();
}

void ParseMaximalPriceBase(benchmark::State& state)
{
    const std::string& xml = maximalBaseXml();
    // The index tables and the port are created once, outside the loop, so their construction is
    // not part of the timing.
    IndexTables indices;
    ScriptedUserPort port;
    for (auto _ : state)
        benchmark::DoNotOptimize(parsePriceBase(xml, "base.dpg", indices, port));
    // Bytes processed is the iteration count times the XML size, so the report shows parse
    // throughput, while "MB" records the input size in decimal megabytes.
    state.SetBytesProcessed(static_cast<long long>(state.iterations() * xml.size()));
    state.counters["MB"] = static_cast<double>(xml.size()) / 1e6;
}
BENCHMARK(ParseMaximalPriceBase)->Unit(benchmark::kMillisecond);

void ReadMaximalPriceBaseFile(benchmark::State& state)
{
    const std::string path = temporaryPath("kelvo-bench.dpg");
    // The file is written once before timing starts, every iteration reads that same file, and it
    // is removed after the loop.
    writeFileAtomically(path, maximalBaseXml());
    IndexTables indices;
    ScriptedUserPort port;
    for (auto _ : state)
        benchmark::DoNotOptimize(readPriceBase(path, indices, port));
    std::filesystem::remove(path);
}
BENCHMARK(ReadMaximalPriceBaseFile)->Unit(benchmark::kMillisecond);

void FormatMaximalPriceBase(benchmark::State& state)
{
    // The base is built outside the loop and formatted with the same version and date arguments as
    // maximalBaseXml, so only the formatting is timed.
    auto base = maximalBase();
    for (auto _ : state)
        benchmark::DoNotOptimize(priceBaseXml(*base, "2008-01", "2008-01", "01/01/2024 12:00:00"));
}
BENCHMARK(FormatMaximalPriceBase)->Unit(benchmark::kMillisecond);

// Includes the safe write: temporary file, flush to disk, rename.
void WriteMaximalPriceBaseFile(benchmark::State& state)
{
    auto base = maximalBase();
    const std::string path = temporaryPath("kelvo-bench-write.dpg");
    for (auto _ : state)
        writePriceBase(path, *base, "2008-01", "2008-01");
    std::filesystem::remove(path);
}
BENCHMARK(WriteMaximalPriceBaseFile)->Unit(benchmark::kMillisecond);

const std::string& largeModelXml()
{
    // The immediately invoked lambda assembles the model text once, on first use.
    static const std::string xml = [] {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<init>\n<default>\n";
        // Default values for V1..V5000 cycle through 0..96.
        for (int n = 1; n <= 5000; ++n)
            text += "\t<item><var>" + std::to_string(n) + "</var><val>" + std::to_string(n % 97) + "</val></item>\n";
        text += "</default>\n<parents>\n";
        // Parent p lists nine children numbered 500+p*9+c: p=1 gives 509..517, and p=500 gives
        // 5000..5008.
        for (int p = 1; p <= 500; ++p) {
            text += "\t<item><var>" + std::to_string(p) + "</var>";
            for (int c = 0; c < 9; ++c)
                text += "<child>" + std::to_string(500 + p * 9 + c) + "</child>";
            text += "</item>\n";
        }
        text += "</parents>\n<declenche_calcul><desc>";
        for (int n = 1; n <= 2000; ++n)
            text += "<var>" + std::to_string(n) + "</var>";
        // "&gt;" is the XML escape for ">", so each parsed procedure line reads "if V.. > 0 then
        // ...".
        text += "</desc><link><item><ev>50</ev><lv>1</lv></item><item><ev>2510</ev><lv>2</lv></item></link>"
                "</declenche_calcul>\n<procedures_calcul>\n";
        for (int p = 1; p <= 256; ++p) {
            text += "\t<procedure><name>CALC" + std::to_string(p) + "</name><pas>";
            // Procedure p has 20 statements, each testing V(p*10+line) and assigning the next
            // variable, so CALC1 reads V10..V29 and writes V11..V30.
            for (int line = 0; line < 20; ++line)
                text += "if V" + std::to_string(p * 10 + line) + " &gt; 0 then V" + std::to_string(p * 10 + line + 1) +
                        ":=V" + std::to_string(p) + "*2+S" + std::to_string(line + 1) + ";\n";
            text += "</pas></procedure>\n";
        }
        text += "</procedures_calcul>\n<program_principal>begin\n";
        // The main program calls all 256 procedures once each, in order.
        for (int p = 1; p <= 256; ++p)
            text += "CALC" + std::to_string(p) + ";\n";
        text += "end.</program_principal>\n<calculs_ascendants>\n";
        for (int r = 1; r <= 256; ++r) {
            text += "\t<item><var>" + std::to_string(r) + "</var>";
            // Row r names 16 sources from 1000+r*16+1 onward, which is 1017..1032 for r=1.
            for (int s = 1; s <= 16; ++s)
                text += "<n>" + std::to_string(1000 + r * 16 + s) + "</n>";
            text += "</item>\n";
        }
        text += "</calculs_ascendants>\n<dpgf><sommes>\n";
        // Sum s is V(s)*V(s+1)+V(s+2), e.g. S1=V1*V2+V3.
        for (int s = 1; s <= 400; ++s)
            text += "\t<item>S" + std::to_string(s) + "=V" + std::to_string(s) + "*V" + std::to_string(s + 1) + "+V" +
                    std::to_string(s + 2) + "</item>\n";
        return text + "</sommes></dpgf>\n</init>\n";
    }();
    return xml;
}

void ParseLargeCalculationModel(benchmark::State& state)
{
    const std::string& xml = largeModelXml();
    for (auto _ : state)
        benchmark::DoNotOptimize(parseCalculationModel(xml, "initV2.xml"));
    state.counters["MB"] = static_cast<double>(xml.size()) / 1e6;
}
BENCHMARK(ParseLargeCalculationModel)->Unit(benchmark::kMillisecond);

} // namespace

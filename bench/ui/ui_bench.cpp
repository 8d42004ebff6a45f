// The quantity tabs: the main window built with its 1564 inputs, all values shown after a
// project is read, and a value typed into a field through to the updated DPGF totals (the
// immediate passes, then what the 150 ms timer runs: links pass, totals, DPGF refresh; the
// wait itself is not counted). Project: the building example of data/exemples/.

#include "app/processsetup.h"
#include "app/tformmainform.h"
#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "calc/grouplocking.h"
#include "project/projectfile.h"
#include "ui/input/tinputtabs.h"
#include "ui/input/tnumberedit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <memory>

using namespace kelvo;

namespace {

const std::string kData = KELVO_SOURCE_DIR "/data/";

// An engine with the shipped model and the building example read into its tables.
struct Project {
    ScriptedUserPort port;
    Engine engine{port, EngineSettings{kData, " ", {}}};

    Project()
    {
        engine.loadApplicationData();
        const std::string path = kData + "exemples/Lotissement Les Tilleuls.am";
        const ProjectHeader header = readProjectHeader(path);
        engine.global().TypeProjet = header.TypeProjet;
        const ProjectBody body = readProjectBody(path, false, header.TypeProjet);
        for (int n = 1; n <= kProjectVariableCount; ++n) {
            engine.data().variables[n].Valeur = body.Valeur[static_cast<std::size_t>(n - 1)];
            engine.data().variables[n].Etat = body.Etat[static_cast<std::size_t>(n - 1)];
        }
        loadLockStates(engine.data());
        engine.data().markAncestorsOfTyped();
        engine.loadPriceBase(kData + "exemples/" + header.CheminBase);
        engine.global().ProjetOuvert = true;
        engine.linksPass();
        engine.refreshDpgf();
    }
};

void MainWindowConstruction(benchmark::State& state)
{
    Project project;
    for (auto _ : state) {
        TFormMAINFORM window(project.engine, project.port);
        benchmark::DoNotOptimize(window.inputTabs());
    }
}
BENCHMARK(MainWindowConstruction)->Unit(benchmark::kMillisecond);

// Built, values shown, then every tab displayed once (layouts computed, widgets polished).
void MainWindowShownWithEveryTab(benchmark::State& state)
{
    Project project;
    for (auto _ : state) {
        TFormMAINFORM window(project.engine, project.port);
        window.PremierAffichage = false;
        window.resize(1366, 768);
        window.SetPagesVisible(true);
        window.inputTabs()->ShowAllValues();
        window.show();
        for (int i = 0; i < window.pc->count(); ++i) {
            window.pc->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
        window.hide();
    }
}
BENCHMARK(MainWindowShownWithEveryTab)->Unit(benchmark::kMillisecond);

void ShowAllValues(benchmark::State& state)
{
    Project project;
    TFormMAINFORM window(project.engine, project.port);
    for (auto _ : state)
        window.inputTabs()->ShowAllValues();
}
BENCHMARK(ShowAllValues)->Unit(benchmark::kMillisecond);

// A field committed by the user, then the recalculation the timer starts.
void TypedValueToTotals(benchmark::State& state, int variable, double first, double second)
{
    Project project;
    TFormMAINFORM window(project.engine, project.port);
    window.inputTabs()->ShowAllValues();
    TNumberEdit* field = window.inputTabs()->numericInput(variable);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        field->setText(TNumberEdit::formatValue(flip ? first : second, field->decimals()));
        field->commitTyped();
        window.Timer1->stop();
        project.engine.fullRecalculation();
    }
    state.counters["total"] = project.engine.displayedTotalValue();
}
BENCHMARK_CAPTURE(TypedValueToTotals, layer_thickness_ev_141, 141, 8, 10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TypedValueToTotals, network_length_ev_1200, 1200, 450, 520)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    initialiseProcess(application);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

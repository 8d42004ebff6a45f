// Speed of the road profiles on the shipped calculation model and price base (a new road
// project):
//   BM_Drop       one palette item dropped on a profile: the row posted, its general pass, the
//                 full recalculation (links pass and DPGF refresh) and the layout, twice when the
//                 schema scrolls; the argument is the family (0 road surface, 1 kerb, 2 network)
//   BM_Rebuild    a project of 10 profiles x 20 elements taken in as an opening does: tabs, the
//                 schema rebuilt from the table and laid out
//   BM_Layout     the layout alone of a profile of 20 elements among 200

#include "calc/engine.h"
#include "calc/roadprofiles.h"
#include "calc/roadschema.h"
#include "calc/totals.h"

#include "base/userport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace kelvo;

const std::string kData = std::string(KELVO_SOURCE_DIR) + "/data/";

struct RoadProject {
    ScriptedUserPort port;
    Engine engine;
    std::unique_ptr<RoadProfiles> profiles;
    std::unique_ptr<RoadSchema> schema;

    RoadProject() : engine(port, {kData, " ", std::filesystem::temp_directory_path().string()})
    {
        engine.loadApplicationData();
        engine.global().TypeProjet = "V";
        engine.applyDefaults();
        engine.loadPriceBase(kData + "Base de prix VRD.dpg");
        resetQuantitiesForNewProject(engine.priceBase());
        engine.linksPass();
        engine.refreshDpgf();
        profiles = std::make_unique<RoadProfiles>(engine, port);
        schema = std::make_unique<RoadSchema>(*profiles, engine.elementCatalogue(), port);
        profiles->projectLoaded(std::nullopt);
    }
};

// 10 profiles of 20 elements: surfaces and kerbs on top, networks below, slots numbered as
// drops number them.
std::vector<RoadElementRow> fullProject()
{
    const char* const top[] = {"V60", "V761", "V72", "V762", "V61", "V773", "V75", "V778", "V63", "V774"};
    const char* const bottom[] = {"V916", "V1211", "V1365", "V2200", "V2270", "V2355", "V2380", "V2400", "V942", "V1213"};
    std::vector<RoadElementRow> rows;
    int id = 0;
    int slot = 1;
    for (int p = 1; p <= 10; ++p)
        for (int e = 0; e < 20; ++e) {
            const bool network = e % 2 == 1;
            const std::string type = network ? bottom[e / 2] : top[e / 2];
            const std::string family = network ? "Reseau" : (type == "V60" || type == "V72" || type == "V61" ||
                                                             type == "V75" || type == "V63")
                                                                ? "Voirie"
                                                                : "Bordure";
            const double width = family == "Voirie" ? 3.5 : family == "Bordure" ? 1 : 200;
            rows.push_back({++id, profileKey(p), family, type, width, 100.0 + p,
                            (network ? "ImgDistReseau" : "imgDst") + std::to_string(slot)});
            if (network)
                ++slot;
        }
    return rows;
}

void BM_Drop(benchmark::State& state)
{
    RoadProject project;
    const char* const items[] = {"ComposantV61", "ComposantV762", "ComposantV2200"};
    const std::string item = items[state.range(0)];
    const SlotRow row = state.range(0) == 2 ? SlotRow::Bottom : SlotRow::Top;
    project.profiles->setLengthText("120");
    project.schema->chooseFamily(state.range(0) == 0 ? "Voirie" : state.range(0) == 1 ? "Bordure" : "Reseau");
    int placed = 0;
    for (auto _ : state) {
        if (placed == 20) {
            state.PauseTiming();
            project.engine.roadElements().clear();
            project.profiles->projectLoaded(0); // identifiers from 1 again
            project.profiles->setLengthText("120");
            placed = 0;
            state.ResumeTiming();
        }
        const std::string slot = project.schema->emptySlot(row)->name;
        if (!project.schema->drop(item, slot)) {
            state.SkipWithError("drop refused");
            break;
        }
        ++placed;
    }
}
BENCHMARK(BM_Drop)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_Rebuild(benchmark::State& state)
{
    RoadProject project;
    const std::vector<RoadElementRow> rows = fullProject();
    for (auto _ : state) {
        project.engine.roadElements() = rows;
        project.profiles->projectLoaded(200);
        benchmark::DoNotOptimize(project.schema->schemaSlots().data());
    }
    state.counters["slots"] = static_cast<double>(project.schema->schemaSlots().size());
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

void BM_Layout(benchmark::State& state)
{
    RoadProject project;
    project.engine.roadElements() = fullProject();
    project.profiles->projectLoaded(200);
    project.profiles->selectTab(10);
    for (auto _ : state)
        project.schema->layOut();
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);

} // namespace

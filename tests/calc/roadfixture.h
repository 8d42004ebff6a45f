#pragma once
// A new road project on the shipped calculation model and price base, with the road profiles and
// the schema over it, and every general pass the profiles run recorded (row and mode).

#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "calc/roadprofiles.h"
#include "calc/roadschema.h"
#include "calc/totals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::test {

inline const std::string kShippedData = std::string(KELVO_SOURCE_DIR) + "/data/";

struct RecordedPass {
    RoadElementRow row;
    int mode = 0;
};

struct RoadSession {
    ScriptedUserPort port;
    Engine engine;
    std::unique_ptr<RoadProfiles> profiles;
    std::unique_ptr<RoadSchema> schema;
    std::vector<RecordedPass> passes;

    // `catalogue`: the schema's catalogue (the engine's when null).
    explicit RoadSession(const std::vector<TypFamRow>* catalogue = nullptr)
        : engine(port, {kShippedData, " ", std::filesystem::temp_directory_path().string()})
    {
        engine.loadApplicationData();
        engine.global().TypeProjet = "V";
        engine.applyDefaults();
        engine.loadPriceBase(kShippedData + "Base de prix VRD.dpg");
        resetQuantitiesForNewProject(engine.priceBase()); // as a new project does
        engine.linksPass();
        engine.refreshDpgf();
        profiles = std::make_unique<RoadProfiles>(engine, port);
        schema = std::make_unique<RoadSchema>(*profiles, catalogue ? *catalogue : engine.elementCatalogue(), port);
        profiles->passProbe = [this](const RoadElementRow& row, int mode) { passes.push_back({row, mode}); };
        profiles->projectLoaded(std::nullopt);
    }

    std::int32_t value(int n) const { return engine.data().variables[n].Valeur; }
    std::vector<std::int32_t> values() const
    {
        std::vector<std::int32_t> all;
        for (int n = 1; n <= CalculationData::kVariables; ++n)
            all.push_back(engine.data().variables[n].Valeur);
        return all;
    }
    int count(int mode) const
    {
        int n = 0;
        for (const RecordedPass& pass : passes)
            n += pass.mode == mode ? 1 : 0;
        return n;
    }
    int refreshes() const { return engine.global().NbRafraich; }

    // Types the length into v_LONG, then drops the palette item of TYPE on the first empty slot
    // of the row its family goes to (the palette of its family shown first). The new row's ID, or
    // 0 when the drop was refused.
    int drop(const std::string& type, const std::string& length = "120")
    {
        if (profiles->lengthText() != length) {
            profiles->setLengthText(length);
            profiles->commitLength();
        }
        const PaletteItem* item = schema->paletteItem("Composant" + type);
        if (!item)
            return 0;
        schema->chooseFamily(item->family);
        const SchemaSlot* target = schema->emptySlot(item->family == "Reseau" ? SlotRow::Bottom : SlotRow::Top);
        const int before = profiles->lastId();
        if (!target || !schema->drop(item->name, target->name))
            return 0;
        return profiles->lastId() == before ? 0 : profiles->lastId();
    }

    const SchemaSlot& slotOf(int id) const { return *schema->slotOfElement(id); }
};

} // namespace kelvo::test

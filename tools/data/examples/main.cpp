// Writes the two example projects of data/exemples/ from the shipped model and price base:
//   "Lotissement Les Tilleuls.am" (building project) and "Voie nouvelle ZA.am" (road project),
// each with its own copy of the price base beside it under the same base name.
// Usage: kelvo_examples <data folder>
// The quantities are typed as an estimator would type them, through the calculation engine; the
// passes of the model give the rest.

#include "base/safefile.h"
#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "project/projectfile.h"

#include <cstdio>
#include <filesystem>

using namespace kelvo;

namespace {

const char* kVersion = "1.0.0.1";
const char* kLastModif = "12/12/2026 12:00:00";

// An engine on the shipped model and price base, as a new project of that kind.
struct Run {
    ScriptedUserPort port;
    Engine engine;

    Run(const std::string& data, const std::string& kind) : engine(port, {data, " ", {}})
    {
        engine.loadApplicationData();
        engine.global().TypeProjet = kind;
        engine.applyDefaults();
        engine.loadPriceBase(data + "/Base de prix VRD.dpg");
    }
    void type(int n, double value) { engine.inputChanged(n, value); }
};

bool write(const Run& run, const std::string& data, const std::string& name, const ProjectHeader& header,
           const std::vector<RoadElementRow>& roads)
{
    // Messages (the site-area warning while the header is typed) are shown; script failures
    // stop the generation.
    for (const std::string& text : run.port.texts())
        std::fprintf(stderr, "kelvo_examples: message: %s\n", text.c_str());
    if (!run.engine.scriptFailures().empty() || !run.engine.global().SommesPretes)
        return false;
    ProjectBody body;
    for (int n = 1; n <= kProjectVariableCount; ++n) {
        body.Valeur[n - 1] = run.engine.data().variables[n].Valeur;
        body.Etat[n - 1] = run.engine.data().variables[n].Etat;
    }
    body.voiries = roads;
    ProjectFileContent content;
    content.header = header;
    content.version = kVersion;
    content.lastModif = kLastModif;
    content.body = &body;
    const std::string folder = data + "/exemples/";
    std::filesystem::create_directories(folder);
    writeFileAtomically(folder + name + ".am", projectFileBytes(content));
    writeFileAtomically(folder + name + ".dpg", readFileBytes(data + "/Base de prix VRD.dpg"));
    std::printf("%s%s.am\n", folder.c_str(), name.c_str());
    return true;
}

bool building(const std::string& data)
{
    Run run(data, "B");
    // Entete: 24 villas and one block of 12 dwellings over a basement
    run.type(4, 4);
    run.type(5, 24);
    run.type(6, 1);
    run.type(7, 12);
    run.type(8, 2);
    run.type(9, 600);
    run.type(10, 100);
    run.type(11, 2.60);      // metres
    run.engine.linkedFieldChanged(1, 18000);
    // networks
    run.type(900, 520);
    run.type(1200, 450);
    run.type(1350, 480);
    run.type(2200, 430);
    run.type(2340, 16);
    run.type(2380, 380);
    run.type(2400, 430);
    // green spaces: trees, hedge, first mowing
    run.type(2535, 24);
    run.type(2536, 10);
    run.type(2550, 180);
    run.engine.checkBoxClicked(2522, true);
    // fences and gates: rigid panels 1.50 m, a motorised sliding gate 4.00 x 1.50, a wicket gate
    run.type(3244, 420);
    run.type(3804, 1);
    run.type(3312, 1);
    // retaining wall
    run.type(802, 35);
    ProjectHeader header;
    header.TypeProjet = "B";
    header.CheminBase = "Lotissement Les Tilleuls.dpg";
    header.Nom = "Lotissement Les Tilleuls";
    header.Phase = "Phase N°1";
    header.Commentaire = "Exemple : 24 villas et un collectif de 12 logements sur 1,8 ha.\nPrix indicatifs.";
    return write(run, data, "Lotissement Les Tilleuls", header, {});
}

bool road(const std::string& data)
{
    Run run(data, "V");
    std::vector<RoadElementRow> rows;
    int top = 0, bottom = 0;
    auto add = [&](int profile, double length, const std::string& fami, const std::string& type, double larg) {
        RoadElementRow row;
        row.ID = int(rows.size()) + 1;
        row.PROFIL = "PROFIL" + std::to_string(profile);
        row.FAMI = fami;
        row.TYPE = type;
        row.LARG = larg;
        row.LONG = length;
        row.IMAGE = fami == "Reseau" ? "ImgDistReseau" + std::to_string(++bottom) : "imgDst" + std::to_string(++top);
        rows.push_back(row);
        run.engine.roadElements().push_back(row);
        run.engine.generalPassOn(row, 1);
    };
    // Profile 1, 180 m: heavy carriageway 6.00 m between T2 kerbs and CS2 channels, 1.80 m pavements
    add(1, 180, "Voirie", "V72", 1.8);
    add(1, 180, "Bordure", "V762", 1);
    add(1, 180, "Bordure", "V774", 1);
    add(1, 180, "Voirie", "V60", 6.0);
    add(1, 180, "Bordure", "V774", 1);
    add(1, 180, "Bordure", "V762", 1);
    add(1, 180, "Voirie", "V72", 1.8);
    add(1, 180, "Reseau", "V916", 400);
    add(1, 180, "Reseau", "V1211", 200);
    add(1, 180, "Reseau", "V1365", 150);
    add(1, 180, "Reseau", "V2200", 1);
    add(1, 180, "Reseau", "V2355", 1);
    add(1, 180, "Reseau", "V2400", 1);
    // Profile 2, 120 m: light carriageway 5.00 m, granite T2 kerbs, paved pavement, P1 edging
    add(2, 120, "Bordure", "V766", 1);
    add(2, 120, "Voirie", "V75", 2.0);
    add(2, 120, "Bordure", "V779", 1);
    add(2, 120, "Voirie", "V61", 5.0);
    add(2, 120, "Bordure", "V779", 1);
    add(2, 120, "Reseau", "V915", 315);
    add(2, 120, "Reseau", "V2380", 1);
    ProjectHeader header;
    header.TypeProjet = "V";
    header.CheminBase = "Voie nouvelle ZA.dpg";
    header.Nom = "Voie nouvelle ZA";
    header.Phase = "Phase N°1";
    header.Commentaire = "Exemple : voie nouvelle de zone d'activités, deux profils (180 m et 120 m).\nPrix indicatifs.";
    return write(run, data, "Voie nouvelle ZA", header, rows);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvo_examples <data folder>\n");
        return 2;
    }
    try {
        const bool ok = building(argv[1]) & road(argv[1]);
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvo_examples: %s\n", e.what());
        return 1;
    }
}

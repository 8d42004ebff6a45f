/*
 * Tests use these pieces together. Session builds the scripted port, the engine on the small model
 * and a project on both, loads the application data and only then attaches a RecordingView, so the
 * view records only what later operations report. A test takes a Snapshot before an operation and
 * compares it with a second Snapshot afterwards through the defaulted operator==. LifecycleTest
 * gives each test an empty per-process folder. Its openSavedProject creates "Enregistre.am"
 * through a full new-and-save cycle the first time, and afterwards only reopens it.
 */
#pragma once
// A project session (engine, scripted user, project) on the small model of
// tests/calc/fixtures/petit-modele, a scratch folder, and a snapshot of everything a failed
// operation must leave as it was.

#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "pricebase/pricebasefile.h"
#include "project/project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kelvo::test {

namespace fs = std::filesystem;

// KELVO_SOURCE_DIR comes from the build, so the model is found whatever the working directory is.
inline const std::string kModel = std::string(KELVO_SOURCE_DIR) + "/tests/calc/fixtures/petit-modele";
inline const std::string kBase = kModel + "/petite-base.dpg";

// What the window would be told.
struct RecordingView : ProjectView {
    // Every text passed to operationShown, in call order.
    std::vector<std::string> operations;
    int headers = 0;
    int projects = 0;
    int saved = 0;
    // Every busy flag passed to writing, in call order, so a test can check that a save reports
    // true and then false.
    std::vector<bool> writes;

    void operationShown(const std::string& text) override { operations.push_back(text); }
    void headerShown() override { ++headers; }
    void projectShown() override { ++projects; }
    void writing(bool busy) override { writes.push_back(busy); }
    void projectSaved() override { ++saved; }
};

struct Session {
    ScriptedUserPort port;
    Engine engine;
    Project project;
    RecordingView view;

    // The members are built in declaration order: port, engine, project, view. The engine receives
    // the port, and the project receives both the engine and the port, so reordering the members
    // would hand out references to unbuilt objects.
    Session() : engine(port, {kModel, " ", fs::temp_directory_path().string()}), project(engine, port)
    {
        // Application data is loaded before the view is attached, so loading does not count in the
        // view's totals.
        engine.loadApplicationData();
        project.setView(&view);
    }
};

// Everything of the current project that an operation refused or failed must not change.
struct Snapshot {
    // Each vector is filled in index order, so two snapshots compare equal only if every entry
    // matches at the same position.
    std::vector<std::int32_t> values;
    std::vector<int> states;
    std::vector<int> descendantFlags;
    std::vector<int> locks;
    std::vector<RoadElementRow> roads;
    std::vector<std::string> globals;
    std::vector<bool> flags;
    ProjectTexts texts;
    ProjectMenuState menus;
    std::string title;
    std::string priceBase;
    std::string total;

    explicit Snapshot(Session& s)
    {
        const CalculationData& data = s.engine.data();
        for (int n = 1; n <= CalculationData::kVariables; ++n) {
            values.push_back(data.variables[n].Valeur);
            states.push_back(data.variables[n].Etat);
            descendantFlags.push_back(data.variables[n].DescendantSaisi);
        }
        // Lock states are read for indices 0 through 255, both included.
        for (int g = 0; g <= 255; ++g)
            locks.push_back(data.lockStates[g]);
        roads = s.engine.roadElements();
        const TGlobal& g = s.engine.global();
        globals = {g.CheminProjet, g.NomProjet, g.RepProjet, g.TypeProjet, g.DateCreation,
                   g.DateModif,    g.CheminBase, g.NomBase, g.RepBase,  g.VersionBase};
        flags = {g.ProjetModifie, g.BaseModifiee, g.ProjetOuvert, g.SauvegardeEnCours};
        texts = s.project.texts();
        menus = s.project.menuState();
        title = s.project.baseTitle();
        // The price base is kept as its written XML with an empty timestamp, so any table change
        // shows up as a text difference and two captures of the same base compare equal.
        priceBase = priceBaseXml(s.engine.priceBase(), g.DateTP01, g.DateTP09, "");
        total = s.engine.displayedTotal();
    }
    // The defaulted comparison covers every member, including texts, menus, title and the
    // displayed total.
    bool operator==(const Snapshot&) const = default;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name depends only on the process id, so anything left by an earlier run with
        // the same id is removed before the folder is created.
        folder = fs::temp_directory_path() / ("kelvo-lifecycle-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string dir(const std::string& name) const { return (folder / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return dir(name);
    }

    // A road project with typed values, a comment and a road element, saved once in the folder
    // ("Enregistre.am"), then opened into the session.
    void openSavedProject(Session& s)
    {
        const std::string path = dir("Enregistre.am");
        // Within one test the project is built and saved only on the first call; later calls just
        // reopen the saved file.
        if (!fs::exists(path)) {
            // This queued file answers the file dialog that newProject opens for the price base.
            s.port.files.push_back(kBase);
            ASSERT_TRUE(s.project.newProject("V"));
            s.engine.inputChanged(50, 1000);
            s.engine.inputChanged(5, 12);
            s.engine.roadElements() = {{1, "PROFIL1", "Voirie", "V60", 3.5, 120, "imgDst1"}};
            s.project.setName("Enregistré");
            s.project.setComment("Première\nDeuxième");
            ASSERT_TRUE(s.project.saveUnder(path));
        }
        ASSERT_TRUE(s.project.openFile(path));
        // The port's record of messages and dialogs is emptied, so the test sees only what its own
        // operation causes.
        s.port.shown.clear();
        s.port.dialogs.clear();
    }

    fs::path folder;
};

} // namespace kelvo::test

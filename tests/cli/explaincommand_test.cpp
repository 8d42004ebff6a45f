// kelvovrd-cli explain on the shipped examples: one line per trade explained down to the typed
// values, the model's defaults and the road elements; the same amount as "calc"; the project's
// files left as they were; wrong command lines refused.

#include "clirunner.h"
#include "json.h"

#include <functional>
#include <set>

namespace {

using kelvo::test::Json;
using kelvo::test::JsonReader;

// This string ends in a slash, so an example's name and extension are appended straight to it.
const std::string kExamples = std::string(KELVO_SOURCE_DIR) + "/data/exemples/";

class ExplainCommand : public Cli {
protected:
    // A copy of an example project (and its price base) in the test's folder.
    std::string copyExample(const std::string& name)
    {
        // The price base is copied beside the project so that it is found next to it. The returned
        // path is wrapped in quotes because the example names contain spaces and run passes them
        // through the shell.
        fs::copy_file(kExamples + name + ".am", dir_ / (name + ".am"));
        fs::copy_file(kExamples + name + ".dpg", dir_ / (name + ".dpg"));
        return "\"" + (dir_ / (name + ".am")).string() + "\"";
    }
};

// Walks the tree depth first in pre-order: f sees a node before any of its "enfants" children, and
// children are visited in their stored order.
void visit(const Json& node, const std::function<void(const Json&)>& f)
{
    f(node);
    for (std::size_t i = 0; i < node["enfants"].size(); ++i)
        visit(node["enfants"][i], f);
}

// For the first priced line of each chapter: its amount is the one "calc" gives, and every
// variable at the end of a chain is a typed value, a default, an input left empty or a road
// element's contribution.
void checkOneLinePerTrade(const std::function<Outcome(const std::string&)>& cli, const std::string& project,
                          bool road)
{
    // The amounts from calc's JSON are the reference: each explained root must give exactly the
    // same number for the same article and lot.
    const Outcome calc = cli("calc " + project + " --json");
    ASSERT_EQ(calc.exitCode, 0) << calc.err;
    const Json dpgf = JsonReader::parse(calc.out);
    std::set<int> chapters;
    std::set<std::string> leaves;
    for (std::size_t i = 0; i < dpgf["articles"].size(); ++i) {
        const Json& article = dpgf["articles"][i];
        const int chapter = static_cast<int>(article["chapitre"].number());
        // Skips articles whose "pc" flag is set and chapters that already have an explained line,
        // so at most one article per chapter is explained.
        if (article["pc"].boolean() || chapters.count(chapter))
            continue;
        // Looks at the twelve lot lines and stops at the first one with a non-zero quantity. The
        // chapter counts as covered only once such a line is found, so an article with no quantity
        // in any lot lets the next article of that chapter try.
        for (std::size_t l = 0; l < 12; ++l) {
            const Json& line = article["lots"][l];
            if (line["qte"].number() == 0)
                continue;
            chapters.insert(chapter);
            const std::string id = article["id"].text();
            const int lot = static_cast<int>(line["lot"].number());
            SCOPED_TRACE(id + " lot " + std::to_string(lot));
            const Outcome o = cli("explain " + project + " " + id + " --lot " + std::to_string(lot) + " --json");
            ASSERT_EQ(o.exitCode, 0) << o.err;
            const Json explanation = JsonReader::parse(o.out);
            EXPECT_EQ(explanation["article"].text(), id);
            const Json& root = explanation["arbre"];
            // This is an exact comparison, so explain must round the same way calc does.
            EXPECT_EQ(root["nombre"].number(), line["montant"].number());
            visit(root, [&](const Json& node) {
                const std::string kind = node["genre"].text();
                // Only leaves count: a variable or element node with no children. Operators and
                // intermediate results are passed over.
                if (node["enfants"].size() != 0 || (kind != "variable" && kind != "element"))
                    return;
                const std::string origin = node["origine"].text();
                leaves.insert(origin);
                EXPECT_TRUE(origin == "saisie" || origin == "valeur par défaut du modèle" ||
                            origin == "non saisie" || origin == "éléments de voirie")
                    << node["nom"].text() << " : " << origin;
                if (origin == "saisie" && kind == "variable") {
                    EXPECT_TRUE(node.has("saisie")) << node["nom"].text(); // its input, to go and see it
                }
            });
            break;
        }
    }
    // At least twelve chapters must have reached a priced line, so most trades are covered.
    EXPECT_GE(chapters.size(), 12u);
    // The building example must end somewhere at a typed value and the road example at a road
    // element. Both must use at least one model default.
    EXPECT_TRUE(leaves.count(road ? "éléments de voirie" : "saisie"));
    EXPECT_TRUE(leaves.count("valeur par défaut du modèle"));
}

TEST_F(ExplainCommand, BuildingExampleOneLinePerTradeEndsAtWhatWasTyped)
{
    const std::string project = copyExample("Lotissement Les Tilleuls");
    // The bytes of both files are taken before the run, so the later check proves that calc and
    // explain wrote nothing to the project.
    const std::string before = slurp(dir_ / "Lotissement Les Tilleuls.am") + slurp(dir_ / "Lotissement Les Tilleuls.dpg");
    checkOneLinePerTrade([&](const std::string& args) { return run(args); }, project, false);
    EXPECT_EQ(slurp(dir_ / "Lotissement Les Tilleuls.am") + slurp(dir_ / "Lotissement Les Tilleuls.dpg"), before);
}

TEST_F(ExplainCommand, RoadExampleEndsAtTheRoadElements)
{
    checkOneLinePerTrade([&](const std::string& args) { return run(args); }, copyExample("Voie nouvelle ZA"), true);
}

TEST_F(ExplainCommand, TextTreeDepthAndRefusals)
{
    const std::string project = copyExample("Lotissement Les Tilleuls");
    Outcome o = run("explain " + project + " 0106");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // A result of 0 from rfind with a starting position of 0 means the output begins with this
    // root line.
    EXPECT_EQ(o.out.rfind("Montant = 5 040.00  Qté × PU × actif, arrondi au centime\n", 0), 0u) << o.out;
    // The six leading spaces put this general-calculation variable on a deeper level of the text
    // tree, not at the top.
    EXPECT_NE(o.out.find("\n      V4206 = 112  Durée prévisionnelle du chantier  [calcul général]\n"), std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("V5 = 24  Nombre de villas  [saisie]"), std::string::npos);

    o = run("explain " + project + " 0106 --depth 1 --json");
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const Json shallow = JsonReader::parse(o.out);
    // At depth 1, the root's first child is kept but marked as truncated, with its children
    // dropped.
    EXPECT_TRUE(shallow["arbre"]["enfants"][0]["tronque"].boolean());
    EXPECT_EQ(shallow["arbre"]["enfants"][0]["enfants"].size(), 0u);

    struct Case {
        std::string args;
        int exitCode;
        std::string err;
    };
    // Command-line mistakes end with exit 2 and an unknown article with exit 1. In every case the
    // error text must begin the standard error output and nothing goes to standard output.
    for (const Case& c : {Case{"explain " + project, 2, "Usage : "},
                          Case{"explain " + project + " 0106 --lot 13", 2, "--lot : un nombre entier de 1 à 12"},
                          Case{"explain " + project + " 0106 --depth", 2, "--depth : une valeur est attendue"},
                          Case{"explain " + project + " 0106 --vite", 2, "Option inconnue : --vite"},
                          Case{"explain " + project + " 9999", 1,
                               "L'article \"9999\" n'existe pas dans la base de prix."}}) {
        SCOPED_TRACE(c.args);
        o = run(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << o.err;
        EXPECT_EQ(o.out, "");
    }
}

} // namespace

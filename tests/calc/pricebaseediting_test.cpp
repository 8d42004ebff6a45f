// Editing the price base from the DPGF tab, through the engine: article numbers, creation,
// change, duplication and deletion, moves between lots, copying lot 1's prices, lot names, the
// indices grid and file, the formula check.

#include "calc/engine.h"
#include "calc/pricebaseediting.h"
#include "pricebasefixture.h"

#include "base/userport.h"
#include "pricebase/pricebase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace kelvo;
namespace fs = std::filesystem;

namespace {

// Every engine in these tests reads its application data from this model folder, and SetUp stops a
// test when that load fails.
const std::string kModel = std::string(KELVO_TEST_DIR) + "/fixtures/petit-modele/";

// Each test gets a fresh scripted port and engine. The port records every message the engine shows
// and gives back the answers queued in port.answers. Once the queue is used up, later
// confirmations go through, which lets a test refuse an operation once and then see it succeed.
struct PriceBaseEditing : ::testing::Test {
    ScriptedUserPort port;
    Engine engine{port, {kModel, " ", ""}};

    void SetUp() override { ASSERT_TRUE(engine.loadApplicationData()); }

    // The base in use, the links pass and the refresh of lot 1 done.
    void use(const PriceBase& base)
    {
        // The base is installed and fully recalculated, then BaseModifiee is cleared, so a true
        // flag later in a test can only come from the edit under test.
        engine.usePriceBase(base, {});
        engine.fullRecalculation();
        engine.global().BaseModifiee = false;
    }

    PriceBase& base() { return engine.priceBase(); }
    // The line is looked up by ID through find on every call, so it follows its article when a
    // creation or deletion shifts positions.
    const TDetailLot& line(int lot, std::string_view id) { return base().lots.lots[lot].lines[base().find(id)]; }
    std::vector<std::string> ids()
    {
        std::vector<std::string> result;
        // Article positions start at 1 and run up to articleCount inclusive.
        for (int k = 1; k <= base().articleCount(); ++k)
            result.push_back(base().articles[k].ID);
        return result;
    }
};

// Builds an editor draft whose lot entries are filled from index 0, which is lot 1. Each entry
// gets 10 as its first member, the given quantity and hidden false; lots not listed keep their
// default.
ArticleDraft draft(const std::string& id, const std::string& formula, bool pc, std::initializer_list<double> quantities)
{
    ArticleDraft d;
    d.ID = id;
    d.TITRE = "Nouvel article";
    d.UNITE = "m2";
    d.FORMULE = formula;
    d.PC = pc;
    std::size_t l = 0;
    for (double q : quantities)
        d.lots[l++] = {10.0, q, false};
    return d;
}

TEST_F(PriceBaseEditing, ArticleNumbersAreCheckedAsTheEditorTypesThem)
{
    use(*test::makePriceBase({{"0101", "1", {{1, 1, 1}}}}));
    struct Case {
        const char* id;
        NumberProblem problem;
        bool conversionBox;
    };
    // Each case gives the typed text, the expected problem and whether the integer-conversion
    // message must appear. Only "ab12" shows that message, and it names the "ab" prefix.
    const Case cases[] = {
        {"", NumberProblem::Missing, false},      {"1", NumberProblem::ChapterCode, false},
        {"16A", NumberProblem::ChapterCode, false}, {"00", NumberProblem::ChapterCode, false},
        {" 1", NumberProblem::ChapterCode, false}, {"ab12", NumberProblem::ChapterCode, true},
        {"0101", NumberProblem::Used, false},     {"0102", NumberProblem::None, false},
        {"1599999999X", NumberProblem::None, false}, // cut to 10 characters, as the field keeps them
    };
    for (const Case& c : cases) {
        // Clearing the shown messages first keeps one case's message from being counted in the
        // next case.
        port.shown.clear();
        EXPECT_EQ(checkArticleNumber(base(), c.id, port), c.problem) << c.id;
        EXPECT_EQ(port.texts(), c.conversionBox ? std::vector<std::string>{"'ab' n'est pas une valeur entière valide"}
                                                : std::vector<std::string>{})
            << c.id;
    }
}

TEST_F(PriceBaseEditing, CreatedArticleTakesItsPlaceAndTheFormulasFollowTheNewPositions)
{
    use(*test::makePriceBase({{"0101", "2", {{1, 1, 1}}}, {"0301", "3", {{1, 1, 1}}}}));
    // The formula has surrounding spaces and the computed quantity is 0. The checks below expect
    // the spaces trimmed and, because of the zero, a coefficient of 1 in every lot.
    ASSERT_EQ(createArticle(engine, draft("0201", "  5  ", false, {4, 0}), 0.0), StoreResult::Stored);
    EXPECT_EQ(ids(), (std::vector<std::string>{"0101", "0201", "0301"}));
    const TArticle& created = base().articles[2];
    EXPECT_EQ(created.FORMULE, "5");
    EXPECT_EQ(created.RACINE, "02");
    EXPECT_EQ(created.CHAPITRE, 2);
    EXPECT_EQ(engine.global().DernierArticle, "0201");
    EXPECT_TRUE(engine.global().BaseModifiee);
    // Computed quantity 0: every lot takes the whole quantity until it is distributed.
    EXPECT_EQ(line(1, "0201").FORMULE_COEF, 1.0);
    EXPECT_EQ(line(12, "0201").FORMULE_COEF, 1.0);
    engine.fullRecalculation();
    // R is filled only by the recalculation, not by createArticle. The new article at position 2
    // gets 5 from its trimmed formula.
    EXPECT_EQ(base().articles[2].R, 5);
    EXPECT_EQ(base().articles[3].R, 3); // 0301 moved to position 3: its formula went with it
}

TEST_F(PriceBaseEditing, AFullArticleTableRefusesCreationAndDuplication)
{
    auto full = test::makePriceBase({});
    for (int k = 1; k <= PriceBase::kArticles; ++k) {
        TArticle& article = full->articles[k];
        // For k = 1 this gives "01" + "10001" = "0110001", the source the duplication below tries
        // to copy. Every ID is distinct and in chapter 01, so no slot is free.
        article.ID = "01" + std::to_string(10000 + k);
        article.RACINE = "01";
        article.CHAPITRE = 1;
    }
    full->setArticleCount(PriceBase::kArticles);
    use(*full);
    // Both refusals leave no trace: the count is unchanged, find gives 0 for 0299, and the
    // modified flag stays false.
    EXPECT_EQ(createArticle(engine, draft("0299", "", true, {1}), 0.0), StoreResult::TableFull);
    EXPECT_EQ(duplicateArticle(engine, "0110001", "0299"), StoreResult::TableFull);
    EXPECT_EQ(base().articleCount(), PriceBase::kArticles);
    EXPECT_EQ(base().find("0299"), 0);
    EXPECT_FALSE(engine.global().BaseModifiee);
}

TEST_F(PriceBaseEditing, AChangedFormulaCountsAtTheNextRecalculation)
{
    use(*test::makePriceBase({{"0101", "2", {{1, 10, 1}}}}));
    // draftOf reads article 1 back into a draft, so the formula is the only difference from the
    // stored article.
    ArticleDraft changed = draftOf(base(), 1);
    changed.FORMULE = "7";
    ASSERT_EQ(updateArticle(engine, changed, computedQuantity(base(), 1)), StoreResult::Stored);
    engine.fullRecalculation();
    EXPECT_EQ(base().articles[1].R, 7);
    // After the recalculation, row 1 of the DPGF grid shows the new R as its quantity.
    EXPECT_EQ(engine.dpgf().mdlot[1].QTE, 7);
    EXPECT_EQ(engine.global().BaseModifiee, true);
}

TEST_F(PriceBaseEditing, LotQuantitiesOfTheEditorBecomeShares)
{
    use(*test::makePriceBase({{"0101", "10", {{1, 10, 1}}}}));
    ArticleDraft changed = draftOf(base(), 1);
    changed.lots[0].QTE = 4;
    changed.lots[1].QTE = 5;
    changed.lots[2].hidden = true;
    // With a computed quantity of 10, editor quantities 4 and 5 become shares 4 / 10 = 0.4 and 5 /
    // 10 = 0.5. Hiding lot 3 sets its ACTIF to 0 while lot 1 stays active.
    updateArticle(engine, changed, 10);
    EXPECT_DOUBLE_EQ(line(1, "0101").FORMULE_COEF, 0.4);
    EXPECT_DOUBLE_EQ(line(2, "0101").FORMULE_COEF, 0.5);
    EXPECT_EQ(line(3, "0101").ACTIF, 0);
    EXPECT_EQ(line(1, "0101").ACTIF, 1);
}

TEST_F(PriceBaseEditing, ADuplicateIsComplementaryWithWholeSharesAndTheSourceLines)
{
    auto start = test::makePriceBase({{"0101", "10", {{1, 3, 0.5}, {2, 4, 0.5}}}, {"0102", "1", {{1, 1, 1}}}});
    // Lot 2's line for position 1 is made inactive before the base is used, so the duplicate can
    // be seen taking over its source's ACTIF.
    start->lots.lots[2].lines[1].ACTIF = 0;
    use(*start);
    // The duplicate is inserted right after its source. It is complementary with parent 1 and has
    // coefficient 1 in every lot. In lot 1 it keeps PU 3, and its QTE of 5 matches the source's R
    // of 10 times its 0.5 share.
    ASSERT_EQ(duplicateArticle(engine, "0101", "0101B"), StoreResult::Stored);
    EXPECT_EQ(ids(), (std::vector<std::string>{"0101", "0101B", "0102"}));
    const TArticle& copy = base().articles[2];
    EXPECT_TRUE(copy.PC);
    EXPECT_EQ(copy.FORMULE, "10");
    EXPECT_EQ(copy.PARENT, 1);
    for (int l = 1; l <= PriceBase::kLots; ++l)
        EXPECT_EQ(line(l, "0101B").FORMULE_COEF, 1.0) << l;
    EXPECT_EQ(line(1, "0101B").PU, 3);
    EXPECT_EQ(line(1, "0101B").QTE, 5);
    EXPECT_EQ(line(2, "0101B").ACTIF, 0); // the source line's
    EXPECT_EQ(engine.global().DernierArticle, "0101B");
    EXPECT_TRUE(engine.global().BaseModifiee);
}

TEST_F(PriceBaseEditing, DeletingTheCurrentArticleMakesThePreviousLineCurrent)
{
    use(*test::makePriceBase({{"0101", "1", {{1, 1, 1}}},
                              {"0102", "", {{1, 5, 0, 2}, {3, 2, 0, 1}}, true},
                              {"0103", "1", {{1, 1, 1}}}}));
    // Making 0102's row current means that deleting it has to move the current row.
    engine.setCurrentRow(engine.dpgf().findRow("0102"));
    // The Cancel answer makes the first call return false with all three articles kept. The second
    // call finds no queued answer and goes through.
    port.answers = {Answer::Cancel};
    EXPECT_FALSE(deleteComplementaryArticle(engine, "0102"));
    EXPECT_EQ(base().articleCount(), 3);

    EXPECT_TRUE(deleteComplementaryArticle(engine, "0102"));
    EXPECT_EQ(ids(), (std::vector<std::string>{"0101", "0103"}));
    // The current row falls back to the line before the deleted one, which holds 0101.
    EXPECT_EQ(engine.dpgf().mdlot[static_cast<std::size_t>(engine.dpgf().currentRow)].ID, "0101");
    EXPECT_EQ(base().lots.lots[1].total, 2); // 0101 and 0103 at 1 x 1
    // 0102's 2 x 1 was lot 3's only amount, so that total drops to 0.
    EXPECT_EQ(base().lots.lots[3].total, 0);
    EXPECT_EQ(base().articles[2].R, 1);      // 0103's formula followed it
    EXPECT_TRUE(engine.global().BaseModifiee);
    // The last message shown is the deletion question.
    EXPECT_EQ(port.texts().back(), kDeleteLineQuestion);
}

TEST_F(PriceBaseEditing, MovingChapter04ToLot2SwapsItsLinesAndTotals)
{
    use(*test::makePriceBase({
        {"0101", "3", {{1, 2, 1}}},
        {"0401", "10", {{1, 5, 1}}},
        {"0402", "4", {{1, 2, 0.5}, {2, 3, 0.5}}},
        {"0403", "", {{2, 7, 0, 2}}, true},
    }));
    const double lot1Chapter4 = base().lots.lots[1].chapterTotals[4];
    const double lot2Chapter4 = base().lots.lots[2].chapterTotals[4];
    ASSERT_EQ(lot1Chapter4, 54); // 10 x 5 + 2 x 2
    ASSERT_EQ(lot2Chapter4, 20); // 2 x 3 + 2 x 7

    // Answering No refuses the move, so the totals and the modified flag stay as they were.
    port.answers = {Answer::No};
    EXPECT_FALSE(moveChapter(engine, 4, 2));
    EXPECT_EQ(base().lots.lots[1].chapterTotals[4], lot1Chapter4);
    EXPECT_FALSE(engine.global().BaseModifiee);

    // With the queue empty the move goes through. It swaps chapter 4 between lots 1 and 2 both
    // ways, so the totals 54 and 20 trade places.
    EXPECT_TRUE(moveChapter(engine, 4, 2));
    EXPECT_EQ(port.texts().back(), "Le chapitre \"Chapitre 4\" du lot \"Lot 1\"\r\nbasculera sur le lot \"Lot 2\" et "
                                   "vis-versa.\r\nVoulez-vous continuer ?");
    EXPECT_EQ(base().lots.lots[1].chapterTotals[4], lot2Chapter4);
    EXPECT_EQ(base().lots.lots[2].chapterTotals[4], lot1Chapter4);
    // 0401 now sits in lot 2 with its PU and full share, its lot 1 coefficient becomes 0, and the
    // complementary 0403 brings its QTE of 2 back into lot 1.
    EXPECT_EQ(line(2, "0401").PU, 5);
    EXPECT_EQ(line(2, "0401").FORMULE_COEF, 1);
    EXPECT_EQ(line(1, "0401").FORMULE_COEF, 0);
    EXPECT_EQ(line(1, "0403").QTE, 2);
    EXPECT_EQ(line(1, "0101").PU, 2); // other chapters stay
    // Lot 1's chapter 1 stays at 3 x 2 = 6.
    EXPECT_EQ(base().lots.lots[1].chapterTotals[1], 6);
    EXPECT_TRUE(engine.global().BaseModifiee);
}

TEST_F(PriceBaseEditing, MovingALineSwapsOnlyThatArticleAndTheSameLotOnlyRecalculates)
{
    use(*test::makePriceBase({{"0401", "10", {{1, 5, 1}}}, {"0402", "4", {{1, 2, 1}}}}));
    ASSERT_TRUE(moveLine(engine, "0402", 3));
    EXPECT_EQ(line(3, "0402").PU, 2);
    EXPECT_EQ(line(1, "0402").PU, 0);
    EXPECT_EQ(line(1, "0401").PU, 5);
    // Lot 3 now holds 0402 alone, giving 4 x 2 = 8, and lot 1 keeps only 0401, giving 10 x 5 = 50.
    EXPECT_EQ(base().lots.lots[3].total, 8);
    EXPECT_EQ(base().lots.lots[1].total, 50);

    engine.global().BaseModifiee = false;
    base().articles[1].R = 0; // the recalculation gives it back
    // Moving an article to the lot it is already in only recalculates. The R zeroed by hand comes
    // back as 10, the PU stays, and the flag cleared just before remains false.
    ASSERT_TRUE(moveLine(engine, "0401", 1));
    EXPECT_EQ(base().articles[1].R, 10);
    EXPECT_EQ(line(1, "0401").PU, 5);
    EXPECT_FALSE(engine.global().BaseModifiee);
}

TEST_F(PriceBaseEditing, CopyingLot1PricesReachesEveryLotAndMarksTheBaseModified)
{
    use(*test::makePriceBase({{"0101", "1", {{1, 4, 1}, {2, 9, 0}}}, {"0102", "1", {{2, 3, 0}}}}));
    port.answers = {Answer::Cancel};
    // The Cancel answer refuses the copy, so lot 2 keeps 0101's own PU of 9.
    EXPECT_FALSE(copyLot1Prices(engine));
    EXPECT_EQ(line(2, "0101").PU, 9);
    EXPECT_TRUE(copyLot1Prices(engine));
    // Every lot now carries lot 1's PU. 0101 gets 4 everywhere, and 0102, which has no lot 1
    // price, gets 0, which overwrites its lot 2 price of 3.
    for (int l = 1; l <= PriceBase::kLots; ++l) {
        EXPECT_EQ(line(l, "0101").PU, 4) << l;
        EXPECT_EQ(line(l, "0102").PU, 0) << l;
    }
    EXPECT_TRUE(engine.global().BaseModifiee);
}

TEST_F(PriceBaseEditing, ALotWithoutNameIsShownByItsNumber)
{
    use(*test::makePriceBase({}));
    std::array<std::string, 12> names;
    for (int l = 1; l <= 12; ++l)
        names[static_cast<std::size_t>(l - 1)] = "Lot " + std::to_string(l);
    // Index 2 holds lot 3's name, since lot l is stored at l - 1.
    names[2] = "";
    renameLots(engine, names);
    EXPECT_EQ(lotDisplayName(base(), 3), "Lot N°3");
    EXPECT_EQ(lotDisplayName(base(), 4), "Lot 4");
    EXPECT_TRUE(engine.global().BaseModifiee);
}

struct IndicesEditing : PriceBaseEditing {
    // The folder name carries the process id, so two test processes running at once use different
    // folders. TearDown removes the folder with everything written in it.
    fs::path folder = fs::temp_directory_path() / ("kelvo_indices_" + std::to_string(::getpid()));
    void SetUp() override
    {
        PriceBaseEditing::SetUp();
        fs::create_directories(folder);
        // Pointing the indices file into the folder means the file validateIndices writes lands
        // where TearDown removes it.
        engine.global().FichierIndices = (folder / "indices.xml").string();
    }
    void TearDown() override { fs::remove_all(folder); }
};

TEST_F(IndicesEditing, MarchOf2009LandsInEntry14AndTheFileIsReadBack)
{
    IndexTables tables;
    // Two entries share a date key. The grid built for a last year of 2026 has one row per year
    // from 2008, so 2026 - 2008 + 1 = 19 rows, and March 2009 (row 1, month index 2) shows the
    // entry at index 0.
    tables.TP01[0] = {"2009-03", 111.0}; // a key found first wins
    tables.TP01[14] = {"2009-03", 222.0};
    std::vector<IndexYearRow> tp01 = indexGrid(tables.TP01, 2026);
    ASSERT_EQ(tp01.size(), 19u);
    EXPECT_EQ(tp01.front().year, 2008);
    EXPECT_EQ(tp01.back().year, 2026);
    EXPECT_EQ(tp01[1].months[2], 111.0);

    // Setting the reference date to March 2009 makes validation look up IndiceTP01 again at the
    // edited month.
    engine.global().DateTP01 = "2009-03";
    tp01[1].months[2] = 650.5;
    tp01[0].months[0] = 600.0;
    std::vector<IndexYearRow> tp09 = indexGrid(tables.TP09, 2026);
    // Row 18 is 2008 + 18 = 2026, and month index 11 is December.
    tp09[18].months[11] = 90.25;

    IndexTables applied = engine.indices();
    // Applying the grids stores the edited March 2009 value in entry 14 and the new TP09 December
    // 2026 value at the position indexPosition computes.
    ASSERT_FALSE(applyIndexGrids(applied, tp01, tp09));
    EXPECT_EQ(applied.TP01[14].date, "2009-03");
    EXPECT_EQ(applied.TP01[14].valeur, 650.5);
    EXPECT_EQ(applied.TP09[indexPosition(2026, 12)].date, "2026-12");

    // Validation writes the file and then reads the values back into the engine's tables, which
    // the lookups below check.
    ASSERT_TRUE(validateIndices(engine, tp01, tp09));
    EXPECT_TRUE(fs::exists(engine.global().FichierIndices));
    EXPECT_EQ(valueAtDate(engine.indices().TP01, "2009-03"), 650.5);
    EXPECT_EQ(valueAtDate(engine.indices().TP09, "2026-12"), 90.25);
    EXPECT_EQ(engine.global().IndiceTP01, 650.5); // reference value looked up again
    EXPECT_EQ(latestValue(engine.indices().TP09), 90.25);
}

TEST_F(IndicesEditing, ValuesPastTheEndOfTheTablesAreRefused)
{
    std::vector<IndexYearRow> tp01 = indexGrid(engine.indices().TP01, 2030);
    std::vector<IndexYearRow> tp09 = indexGrid(engine.indices().TP09, 2030);
    // Row 21 is 2008 + 21 = 2029, and March is month index 2. Because March 2009 is entry 14,
    // March 2029 lands at 14 + 20 x 12 = 254.
    tp01[21].months[2] = 140; // March 2029: the last entry the file keeps
    IndexTables tables;
    EXPECT_FALSE(applyIndexGrids(tables, tp01, tp09));
    EXPECT_EQ(tables.TP01[254].date, "2029-03");
    EXPECT_EQ(tables.TP01[255].date, ""); // April 2029's zero is not stored

    // Row 22 is 2030, which lies past the last entry, so validation refuses the grids.
    tp09[22].months[0] = 141; // January 2030
    const IndexTables before = engine.indices();
    EXPECT_FALSE(validateIndices(engine, tp01, tp09));
    EXPECT_EQ(port.texts().back(), "L'indice TP09 de janvier 2030 ne peut pas être enregistré :\r\nles tables "
                                   "d'indices s'arrêtent en mars 2029.");
    // The refusal writes no file and leaves the engine's tables as they were before.
    EXPECT_FALSE(fs::exists(engine.global().FichierIndices));
    EXPECT_EQ(engine.indices().TP01[0].date, before.TP01[0].date);
}

TEST_F(PriceBaseEditing, FormulaErrorsAreFoundWhereTheEstimatorTypedThem)
{
    use(*test::makePriceBase({{"0101", "1", {{1, 1, 1}}}}));
    struct Case {
        const char* formula;
        // Line and column count from 1.
        int line, column; // 0: no error
        const char* message;
    };
    const Case cases[] = {
        {"V12*2", 0, 0, ""},
        {"begin\n  T1:=V3*2;\n  result:=T1+V4;\nend;", 0, 0, ""},
        {"Round(V3 / 2) + S5", 0, 0, ""},
        {"V12*", 1, 5, ""},
        {"begin\n  T1:=V3*2;\n  result:=T1+*V4;\nend;", 3, 14, ""},
        {"begin\n  result:=V1+X7;\nend;", 2, 14, "Identificateur inconnu : X7"},
        {"V1 // compté au mètre", 1, 22, ""}, // the comment swallows the statement's end
        {"V99999", 1, 1, ""},
    };
    for (const Case& c : cases) {
        const auto error = checkFormula(engine, c.formula);
        if (c.line == 0) {
            EXPECT_FALSE(error) << c.formula << ": " << error->text();
            continue;
        }
        ASSERT_TRUE(error) << c.formula;
        EXPECT_EQ(error->line, c.line) << c.formula << ": " << error->text();
        EXPECT_EQ(error->column, c.column) << c.formula << ": " << error->text();
        // An empty expected message means only the position of the error is checked.
        if (*c.message) {
            EXPECT_EQ(error->message, c.message);
        }
    }
}

} // namespace

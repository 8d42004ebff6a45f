// The lots, chapters and indices forms: what "Valider" stores, what "Annuler" asks, the indices
// file written and read back, and the tree rebuilt afterwards.

#include "dpgffixture.h"

#include "calc/pricebaseediting.h"
#include "pricebase/indices.h"
#include "ui/dpgf/chaptertablemodel.h"
#include "ui/dpgf/tformgchapitre.h"
#include "ui/dpgf/tformgindices.h"
#include "ui/dpgf/tdecimaledit.h"
#include "ui/dpgf/tformglot.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace kelvo::test {
namespace {

// Two articles, 0101 in chapter 01 and 0401 in chapter 04, so that renaming chapter 4 has a header
// row in the tree to check.
struct ManagementForms : DpgfFixture {
    void SetUp() override
    {
        DpgfFixture::SetUp();
        use(*makePriceBase({{"0101", "2", {{1, 3, 1}}}, {"0401", "1", {{1, 5, 1}}}}));
    }
};

TEST_F(ManagementForms, LotAndChapterNamesAreStoredOnValider)
{
    TFormGLOT lots(engine, port);
    EXPECT_EQ(lots.windowTitle(), "Gestion des Lots");
    // One field per lot, 12 in all, each filled with the lot's current name.
    ASSERT_EQ(lots.Fields.size(), 12u);
    EXPECT_EQ(lots.Fields[0]->objectName(), "teLOT1");
    EXPECT_EQ(lots.Fields[0]->text(), "Lot 1");
    EXPECT_FALSE(lots.Modifie);
    lots.Fields[2]->setText(QStringLiteral("Réseaux secs"));
    lots.BVALIDERClick();
    // Fields count from 0 and lots from 1, so Fields[2] is lot 3.
    EXPECT_EQ(base().lots.lots[3].name, "Réseaux secs");
    EXPECT_TRUE(engine.global().BaseModifiee);

    onNextForm<TFormGCHAPITRE>([](TFormGCHAPITRE& form) {
        EXPECT_EQ(form.windowTitle(), "Gestion des Chapitres");
        EXPECT_EQ(form.Fields.size(), 15u);
        form.Fields[3]->setText(QStringLiteral("Bordures et caniveaux"));
        form.BVALIDERClick();
        return form.result();
    });
    // The menu opens the chapter form modally; onNextForm drives it, and Fields[3] is chapter 4.
    view->miGestionChapitresClick();
    EXPECT_EQ(base().chapitres[4].name, "Bordures et caniveaux");
    // The tree was rebuilt: the header row and the chapter grid carry the new name.
    EXPECT_EQ(engine.dpgf().mdlot[static_cast<std::size_t>(engine.dpgf().findRow("04"))].TITRE, "Bordures et caniveaux");
    EXPECT_EQ(view->chapitreModel->index(3, ChapterTableModel::ColCHAPITRE).data().toString(), "Bordures et caniveaux");
}

TEST_F(ManagementForms, AnnulerAsksBeforeLeavingChangedNames)
{
    TFormGCHAPITRE unchanged(engine, port);
    // With no change, Annuler closes without asking anything.
    unchanged.BANNULERClick();
    EXPECT_TRUE(port.texts().empty());
    EXPECT_EQ(unchanged.result(), QDialog::Rejected);

    TFormGCHAPITRE changed(engine, port);
    changed.open();
    changed.Fields[0]->setText(QStringLiteral("Autre"));
    // No keeps the form open; the following Yes closes it, and nothing is stored either way.
    port.answers = {Answer::No};
    changed.BANNULERClick();
    EXPECT_TRUE(changed.isVisible()); // stays open
    port.answers = {Answer::Yes};
    changed.BANNULERClick();
    EXPECT_FALSE(changed.isVisible());
    EXPECT_EQ(port.texts(), (std::vector<std::string>{kLeaveNamesQuestion, kLeaveNamesQuestion}));
    EXPECT_EQ(base().chapitres[1].name, "Chapitre 1");
    EXPECT_FALSE(engine.global().BaseModifiee);
}

TEST_F(ManagementForms, TheIndicesGridWritesMarch2009IntoEntry14AndReadsTheFileBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    engine.global().FichierIndices = folder.filePath(QStringLiteral("indices.xml")).toStdString();
    engine.global().DateTP01 = "2009-03";

    // The grid has one row per year from 2008 through the year passed (2026 gives 19 rows) and 13
    // columns: the year, then January to December.
    TFormGINDICES form(engine, port, 2026);
    EXPECT_EQ(form.windowTitle(), "Indices TP01 & TP09");
    ASSERT_EQ(form.gridTP01->rowCount(), 19);
    ASSERT_EQ(form.gridTP01->columnCount(), 13);
    EXPECT_EQ(form.gridTP01->horizontalHeaderItem(2)->text(), "Fevrier");
    EXPECT_EQ(form.gridTP01->item(1, 0)->text(), "2009");
    // The year column is read-only.
    EXPECT_FALSE(form.gridTP01->item(1, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(form.Modifie);
    // Row 1 is 2009 and column 3 is March; an entry counts 12 x (year - 2008) + month - 1 from
    // January 2008, so 12 + 2 = 14.
    form.gridTP01->item(1, 3)->setText(QStringLiteral("651,40")); // March 2009
    EXPECT_TRUE(form.Modifie);

    form.open();
    // A key typed on a selected cell is the first character of its new value.
    form.activateWindow();
    form.gridTP01->setFocus();
    // Cell (1, 4) is April 2009.
    form.gridTP01->setCurrentCell(1, 4);
    QTest::qWait(30);
    QTest::keyClicks(form.gridTP01, QStringLiteral("6"));
    auto* cell = qobject_cast<TDecimalEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr);
    QTest::qWait(30);
    QTest::keyClicks(cell, QStringLiteral("52,5"));
    QTest::keyClick(cell, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The first key "6" starts the value, and the comma typed later is stored as "652.50".
    EXPECT_EQ(form.gridTP01->item(1, 4)->text(), "652.50");

    port.answers = {Answer::No};
    form.BANNULERClick();
    EXPECT_TRUE(form.isVisible());
    // Cancelling with No keeps the raw text as typed, comma included.
    EXPECT_EQ(form.gridTP01->item(1, 3)->text(), "651,40");
    EXPECT_EQ(port.texts(), std::vector<std::string>{kLeaveIndicesQuestion});

    // With every month before it filled, the file read back keeps the positions too.
    for (int k = 0; k < 14; ++k)
        form.gridTP01->item(k / 12, k % 12 + 1)->setText(QStringLiteral("600"));
    // Valider writes the file and closes the form; IndiceTP01 takes the value at DateTP01,
    // 2009-03.
    form.BVALIDERClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(engine.indices().TP01[14].date, "2009-03");
    EXPECT_EQ(engine.indices().TP01[14].valeur, 651.4);
    EXPECT_EQ(engine.global().IndiceTP01, 651.4);
    // Reads the written file back onto empty tables, so only what was written is seen.
    const IndexTables written = readIndices(engine.global().FichierIndices, IndexTables{});
    EXPECT_EQ(valueAtDate(written.TP01, "2009-03"), 651.4);
    EXPECT_EQ(valueAtDate(written.TP01, "2024-02"), 126.0); // the values already there stay
}

TEST_F(ManagementForms, AnIndexCellThatIsNotANumberKeepsTheFormOpen)
{
    QTemporaryDir folder;
    engine.global().FichierIndices = folder.filePath(QStringLiteral("indices.xml")).toStdString();
    TFormGINDICES form(engine, port, 2026);
    form.open();
    // Row 0, column 1 of TP09 is January 2008, the month the error message names.
    form.gridTP09->item(0, 1)->setText(QStringLiteral("abc"));
    form.BVALIDERClick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(port.texts(),
              std::vector<std::string>{"La valeur \"abc\" de l'indice TP09 (Janvier 2008) n'est pas un nombre."});
    // A cell that is not a number stops validation before anything is written, so the file does
    // not exist.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(engine.global().FichierIndices)));
}

} // namespace
} // namespace kelvo::test

// The "Imprimer" commands through the report form, and the preview: pages, zoom, search,
// outline and export, on the example project.

#include "app/qtenvironment.h"

#include "ui/report/tformfrx.h"
#include "ui/report/treportpreview.h"

#include "base/userport.h"
#include "calc/engine.h"
#include "project/project.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace kelvo;

namespace {

// Drives the report form TFormFRX on the example project and checks the TReportPreview it hands to
// ShowPreview: paging, zoom, outline, search, export and a missing template. onPreview replaces
// the preview window with a check that runs inside the print command and is counted. Each test
// installs it, runs one print command, then asserts on the count and on the form's report lines.
// The ScriptedUserPort supplies file names to the save dialogs in order and records every message
// and dialog.
const std::string kData = std::string(KELVO_SOURCE_DIR) + "/data/";
const std::string kExample = kData + "exemples/Lotissement Les Tilleuls.am";

struct ReportForm : ::testing::Test {
    ScriptedUserPort port;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Project> project;
    std::unique_ptr<TFormFRX> frx;
    // Number of previews opened, read after the print command returns.
    int previews = 0;

    // The data directory can be swapped; only the missing-template test passes another one. The
    // form is built last because it takes the opened project.
    void open(const std::string& appDir = kData)
    {
        engine = std::make_unique<Engine>(port, EngineSettings{appDir, " ", ""});
        engine->loadApplicationData();
        project = std::make_unique<Project>(*engine, port);
        ASSERT_TRUE(project->openFile(kExample));
        engine->fullRecalculation();
        frx = std::make_unique<TFormFRX>(*project, port, nullptr);
    }

    template <typename F>
    void onPreview(F check)
    {
        // The count is raised before the check runs, so it is right even when an ASSERT in the
        // check returns early.
        frx->ShowPreview = [this, check](TReportPreview& preview) {
            ++previews;
            check(preview);
        };
    }

    static QToolButton* button(TReportPreview& preview, const char* name)
    {
        // Looked up by object name; null if no such button exists.
        return preview.findChild<QToolButton*>(QLatin1String(name));
    }
};

} // namespace

TEST_F(ReportForm, PricedDpgfPreviewNavigatesZoomsAndFinds)
{
    open();
    onPreview([this](TReportPreview& preview) {
        const int pages = preview.pageCount();
        // At least two pages, so Next and Last lead to different pages.
        ASSERT_GE(pages, 2);
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("Aperçu avant impression - DPGF"));
        // sePage is one-based while currentPage is zero-based: setting sePage to 1 gives
        // currentPage 0.
        EXPECT_EQ(preview.sePage->value(), 1);
        EXPECT_EQ(preview.lbPages->text(), QStringLiteral(" / %1 ").arg(pages));

        button(preview, "tbSuivante")->click();
        EXPECT_EQ(preview.currentPage(), 1);
        button(preview, "tbDerniere")->click();
        EXPECT_EQ(preview.currentPage(), pages - 1);
        // Next on the last page stays there.
        button(preview, "tbSuivante")->click();
        EXPECT_EQ(preview.currentPage(), pages - 1);
        preview.sePage->setValue(1);
        EXPECT_EQ(preview.currentPage(), 0);

        // The fit-to-width and whole-page zooms depend on the window size, so it is sized and
        // shown before they are chosen.
        preview.resize(900, 700);
        preview.show();
        test::waitFor([&] { return preview.isVisible(); });
        preview.cbZoom->setCurrentIndex(4); // 100 %
        const double actual = preview.pixelsPerMm();
        // At 100 % a millimetre spans logical DPI / 25.4 pixels, about 3.78 at 96 dpi; 200 %
        // doubles that.
        EXPECT_NEAR(actual, preview.logicalDpiX() / 25.4, 1e-9);
        preview.cbZoom->setCurrentIndex(6); // 200 %
        EXPECT_NEAR(preview.pixelsPerMm(), 2 * actual, 1e-9);
        preview.cbZoom->setCurrentIndex(1); // page width
        const double width = preview.pixelsPerMm();
        preview.cbZoom->setCurrentIndex(0); // whole page
        // In a 900 by 700 window the whole-page zoom must come out smaller than the page-width
        // zoom.
        EXPECT_LT(preview.pixelsPerMm(), width);

        // The outline lists the chapters and leads to their pages.
        ASSERT_GT(preview.tvSommaire->topLevelItemCount(), 3);
        QTreeWidgetItem* lastChapter = preview.tvSommaire->topLevelItem(preview.tvSommaire->topLevelItemCount() - 1);
        EXPECT_TRUE(lastChapter->text(0).startsWith(QStringLiteral("15 ")));
        // Activating the last chapter must jump to the last page.
        emit preview.tvSommaire->itemActivated(lastChapter, 0);
        EXPECT_EQ(preview.currentPage(), pages - 1);

        // Search: the first chapter total from the start, then the next ones, then none.
        preview.showPage(0);
        // findNext reports whether the text was found and moves to the page holding it.
        EXPECT_TRUE(preview.findNext(QStringLiteral("montant total lot")));
        EXPECT_EQ(preview.currentPage(), pages - 1);
        EXPECT_FALSE(preview.findNext(QStringLiteral("Texte absent du document")));
        preview.close();
        // The failed search's message is read after close, as the last one shown.
        EXPECT_EQ(port.shown.back().text, "Le texte « Texte absent du document » est introuvable.");
    });
    frx->mmImprimerClick();
    EXPECT_EQ(previews, 1);
    // The lines the form built are kept after the preview and carry the project title and the
    // total of lot index 1.
    EXPECT_EQ(frx->lines().Vars.titre, "Lotissement Les Tilleuls");
    EXPECT_EQ(frx->lines().lotTotal, engine->priceBase().lots.lots[1].total);
}

TEST_F(ReportForm, ExportWritesTheChosenFileOrSaysWhyNot)
{
    open();
    QTemporaryDir dir;
    const std::string pdf = dir.filePath(QStringLiteral("dpgf.pdf")).toStdString();
    const std::string rtf = dir.filePath(QStringLiteral("dpgf.rtf")).toStdString();
    const std::string nowhere = dir.filePath(QStringLiteral("absent/dpgf.pdf")).toStdString();
    const std::string xls = dir.filePath(QStringLiteral("dpgf.xls")).toStdString();
    // The port hands out one entry per export dialog in this order; std::nullopt cancels the
    // dialog.
    port.files = {pdf, rtf, xls, nowhere, std::nullopt};
    onPreview([&](TReportPreview& preview) {
        preview.exportAs(TReportPreview::ExportFormat::Pdf);
        preview.exportAs(TReportPreview::ExportFormat::Rtf);
        preview.exportAs(TReportPreview::ExportFormat::Spreadsheet);
        const std::size_t before = port.shown.size();
        preview.exportAs(TReportPreview::ExportFormat::Pdf); // a folder that does not exist
        // Exporting into a missing folder shows exactly one error naming the file.
        ASSERT_EQ(port.shown.size(), before + 1);
        EXPECT_EQ(port.shown.back().severity, Severity::Error);
        EXPECT_NE(port.shown.back().text.find("dpgf.pdf"), std::string::npos) << port.shown.back().text;
        preview.exportAs(TReportPreview::ExportFormat::Rtf); // cancelled: nothing happens
        // A cancelled dialog shows nothing.
        EXPECT_EQ(port.shown.size(), before + 1);
    });
    frx->Vierge1Click();
    ASSERT_EQ(previews, 1);
    QFile pdfFile(QString::fromStdString(pdf)), rtfFile(QString::fromStdString(rtf));
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    // Each file is checked by its opening bytes: %PDF- for PDF, {\rtf1 for RTF.
    EXPECT_TRUE(pdfFile.read(5) == "%PDF-");
    ASSERT_TRUE(rtfFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtfFile.read(6) == "{\\rtf1");
    QFile xlsFile(QString::fromStdString(xls));
    ASSERT_TRUE(xlsFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xlsFile.read(4) == QByteArray("\xD0\xCF\x11\xE0", 4)); // a compound document
    EXPECT_FALSE(std::filesystem::exists(nowhere));
    // Five dialogs, one per exportAs including the cancelled one; the filter is written as
    // description|pattern.
    ASSERT_EQ(port.dialogs.size(), 5u);
    EXPECT_EQ(port.dialogs[0].title, "Exporter en PDF");
    EXPECT_EQ(port.dialogs[1].filter, "Document RTF (*.rtf)|*.rtf");
}

TEST_F(ReportForm, AMissingTemplateIsNamedAndNoPreviewOpens)
{
    QTemporaryDir appDir;
    // Only these four data files are copied, so the engine loads but no report template is
    // present.
    for (const char* file : {"initV2.xml", "indices.xml", "Voirie.lst", "saisies.xml"})
        ASSERT_TRUE(QFile::copy(QString::fromStdString(kData + file), appDir.filePath(QLatin1String(file))));
    open(appDir.path().toStdString() + "/");
    onPreview([](TReportPreview&) {});
    // Messages from loading are cleared so only the print command's message is counted.
    port.shown.clear();
    frx->Descriptif1Click();
    EXPECT_EQ(previews, 0);
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_EQ(port.shown[0].severity, Severity::Error);
    // The error must name the missing file, and no preview may open.
    EXPECT_NE(port.shown[0].text.find("DESCRIPTIF.FR3 » est introuvable."), std::string::npos) << port.shown[0].text;
}

TEST_F(ReportForm, TheLinesFollowTheCurrentLot)
{
    open();
    // The lot is chosen before the command, so the lines must be built for lot 2 and carry its
    // name.
    engine->selectLot(2);
    onPreview([](TReportPreview& preview) { EXPECT_GE(preview.pageCount(), 1); });
    frx->Descriptif1Click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(frx->lines().lotNumber, 2);
    EXPECT_EQ(frx->lines().Vars.lot, engine->priceBase().lots.lots[2].name);
}

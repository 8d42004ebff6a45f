// "Fichier" > "Export Excel" on a new project of the small model: the cancelled dialogue, the
// wait overlay, the written workbook in each format, the open question only after a save, and a
// failure shown with the file and no question.

#include "qtenvironment.h"

#include "app/excelexportcommands.h"
#include "app/projectcommands.h"
#include "app/tformmainform.h"
#include "app/tformwait.h"

#include "base/userport.h"
#include "calc/engine.h"
#include "project/project.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

namespace kelvo {
namespace {

const std::string kModel = KELVO_SOURCE_DIR "/tests/calc/fixtures/petit-modele/";
const std::string kBase = kModel + "petite-base.dpg";

// Reads up to `count` leading bytes. A shorter file gives fewer and a missing file gives none, so
// the comparison then fails.
std::string head(const std::string& path, size_t count)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// True while any visible top-level TFormWAIT exists; this is how the tests find the overlay.
bool overlayOnScreen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFormWAIT*>(w) && w->isVisible())
            return true;
    return false;
}

class ExcelExportTest : public ::testing::Test {
protected:
    ExcelExportTest()
    {
        engine->loadApplicationData();
        form = std::make_unique<TFormMAINFORM>(*engine, port);
        test::addHeaderFields(form.get(), form->pn_ent);
        commands = std::make_unique<ProjectCommands>(*form, project);
        // The small model's price base is queued in the scripted port's files just before the new
        // building project is created.
        port.files.push_back(kBase);
        form->miProjetBatiment->trigger();
        exporter = std::make_unique<ExcelExportCommands>(*form, project, port);
        // Hooks stand in for the save dialogue, the opening of the file and the overlay. The
        // overlay hook records whether a wait form was really on screen when the message was
        // shown.
        exporter->ChooseTarget = [this] { return target; };
        exporter->OpenFile = [this](const std::string& file) { opened.push_back(file); };
        exporter->OverlayShown = [this](const QString& message) {
            overlayMessages.push_back(message);
            overlayWasUp = overlayOnScreen();
        };
    }
    // Released in this order so that the exporter and the commands go before the form they were
    // built on.
    ~ExcelExportTest() override
    {
        exporter.reset();
        commands.reset();
        form.reset();
    }

    QTemporaryDir folder;
    ScriptedUserPort port;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(port, EngineSettings{kModel, " ", ""});
    Project project{*engine, port};
    std::unique_ptr<TFormMAINFORM> form;
    std::unique_ptr<ProjectCommands> commands;
    std::unique_ptr<ExcelExportCommands> exporter;
    // Left empty for a cancelled dialogue; a path names the workbook to write.
    std::optional<std::string> target;
    std::vector<std::string> opened;
    std::vector<QString> overlayMessages;
    bool overlayWasUp = false;
};

TEST_F(ExcelExportTest, WritesTheWorkbookThenOffersToOpenIt)
{
    // Cancelled dialogue: nothing at all.
    form->miExportExcelChiffre->trigger();
    EXPECT_TRUE(overlayMessages.empty());
    // Messages shown while the project was set up are left out of the later counts.
    const size_t shownBefore = port.shown.size();

    // Priced .xls, the question answered No.
    target = folder.filePath(QStringLiteral("base de prix.xls")).toStdString();
    // The answer to the open question is queued before the export asks it.
    port.answers.push_back(Answer::No);
    form->miExportExcelChiffre->trigger();
    ASSERT_EQ(overlayMessages.size(), 1u);
    EXPECT_EQ(overlayMessages[0], QStringLiteral("Création du fichier excel en cours..."));
    EXPECT_TRUE(overlayWasUp);
    // The overlay was up while the message was shown and is gone once the export has finished.
    EXPECT_FALSE(overlayOnScreen());
    // The first eight bytes must be the fixed header of the .xls format, which shows that a file
    // of that kind was written.
    EXPECT_EQ(head(*target, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    ASSERT_EQ(port.shown.size(), shownBefore + 1);
    EXPECT_TRUE(port.shown.back().question);
    EXPECT_EQ(port.shown.back().severity, Severity::Information);
    EXPECT_EQ(port.shown.back().text, "Voulez-vous ouvrir le fichier " + *target + " généré ?");
    EXPECT_TRUE(opened.empty());

    // Blank .xlsx, answered Yes: the file is opened.
    target = folder.filePath(QStringLiteral("vierge.xlsx")).toStdString();
    port.answers.push_back(Answer::Yes);
    form->miExportExcelVierge->trigger();
    // An .xlsx workbook is a zip archive, whose files begin with these two letters.
    EXPECT_EQ(head(*target, 2), "PK");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], *target);
}

TEST_F(ExcelExportTest, AFailureNamesTheFileAndAsksNothing)
{
    // The subfolder does not exist, so the workbook cannot be written there.
    target = folder.filePath(QStringLiteral("absent/base de prix.xls")).toStdString();
    const size_t shownBefore = port.shown.size();
    form->miExportExcelChiffre->trigger();
    EXPECT_FALSE(overlayOnScreen());
    ASSERT_EQ(port.shown.size(), shownBefore + 1);
    EXPECT_FALSE(port.shown.back().question);
    EXPECT_EQ(port.shown.back().severity, Severity::Error);
    // The error text must contain the full target path, which is printed if the check fails.
    EXPECT_NE(port.shown.back().text.find(*target), std::string::npos) << port.shown.back().text;
    EXPECT_TRUE(opened.empty());
}

} // namespace
} // namespace kelvo

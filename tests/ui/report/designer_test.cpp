// The report designer: the shipped templates survive opening and saving unchanged, keyboard and
// property edits are undoable, saving keeps the previous version, closing asks about unsaved
// edits, and DEBUG mode opens the designer whose "Aperçu" runs the edited template.

#include "app/qtenvironment.h"

#include "ui/report/tformdesigner.h"
#include "ui/report/tformfrx.h"
#include "ui/report/treportpreview.h"

#include "base/userport.h"
#include "calc/engine.h"
#include "calc/reportlines.h"
#include "output/report/printreport.h"
#include "output/report/reportdata.h"
#include "output/report/reportengine.h"
#include "output/report/reporttemplate.h"
#include "project/project.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGraphicsView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kelvo;

namespace {

// Checks the report designer against writable copies of the shipped templates in a temporary
// directory. Each test copies a template with copyOf and opens it in a TFormDesigner. It then
// drives the designer through its widgets, undo stack and user port, and compares the layout or
// the saved file with what readTemplate parses. The ScriptedUserPort is given the answers to
// return before each close and records every message shown. Tests that print also call openExample
// first, so the engine and project exist before report lines or the report form are built.
const std::string kData = std::string(KELVO_SOURCE_DIR) + "/data/";
const std::string kExample = kData + "exemples/Lotissement Les Tilleuls.am";

// A missing file gives an empty string, because the stream then yields no bytes.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every text of every page, in drawing order: what a PDF of the report holds as text.
QStringList pageTexts(const report::PreparedReport& r)
{
    QStringList out;
    for (const auto& page : r.pages)
        for (const auto& item : page.items)
            if (const auto* t = std::get_if<report::PreparedText>(&item))
                out << t->text();
    // The page count goes after all texts, so two reports compare equal only if they also break
    // into the same number of pages.
    out << QString::number(r.pages.size());
    return out;
}

// Each test gets a fresh port and temporary directory; engine and project stay null until
// openExample runs.
struct Designer : ::testing::Test {
    ScriptedUserPort port;
    QTemporaryDir dir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Project> project;

    void openExample()
    {
        engine = std::make_unique<Engine>(port, EngineSettings{kData, " ", ""});
        // Application data is loaded before the project is built and opened, and the whole project
        // is recalculated before any report line is read from it.
        engine->loadApplicationData();
        project = std::make_unique<Project>(*engine, port);
        ASSERT_TRUE(project->openFile(kExample));
        engine->fullRecalculation();
    }

    std::string copyOf(const char* name)
    {
        const QString target = dir.filePath(QLatin1String(name));
        // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(QString::fromStdString(kData + name), target));
        // The copy is made owner-writable because save must rewrite it and write its .bak beside
        // it.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return target.toStdString();
    }
};

} // namespace

TEST_F(Designer, ShippedTemplatesSurviveOpenAndSave)
{
    // The report lines of the example project's current lot, to compare the printed texts.
    openExample();
    const ReportLines lines = LoadReportLines(engine->priceBase(), project->texts().Nom, project->texts().Phase);
    const report::ReportData data = report::makeReportData(lines);

    for (const char* name : {report::kPricedDpgfTemplate, report::kBlankDpgfTemplate, report::kDescriptiveTemplate}) {
        // Names the template in any failure inside this iteration.
        SCOPED_TRACE(name);
        const std::string path = copyOf(name);
        // Bytes and parsed form are both taken before the designer can write the file.
        const std::string before = slurp(path);
        const report::ReportTemplate original = report::readTemplate(path);
        {
            // Scoped so the designer is destroyed before the saved file is read back.
            TFormDesigner designer(report::readTemplate(path), path, port);
            EXPECT_FALSE(designer.modified());
            ASSERT_TRUE(designer.save());
        }
        const report::ReportTemplate saved = report::readTemplate(path);
        // The result is checked three ways: parsed equality, the .bak holding the old bytes, and
        // identical printed texts on the same data.
        EXPECT_TRUE(saved == original);
        EXPECT_EQ(slurp(path + ".bak"), before);
        EXPECT_EQ(pageTexts(report::prepareReport(saved, data)), pageTexts(report::prepareReport(original, data)));
    }
}

TEST_F(Designer, ArrowKeysMoveByTheGridStepAndUndoRestores)
{
    const std::string path = copyOf(report::kPricedDpgfTemplate);
    TFormDesigner designer(report::readTemplate(path), path, port);
    designer.show();
    const report::ReportTemplate original = designer.layout();
    ASSERT_TRUE(designer.selectObject("Titre"));
    const report::ReportObject start = *designer.selectedObject();

    struct Case {
        Qt::Key key;
        double dx, dy;
    };
    for (const Case& c : {Case{Qt::Key_Right, 0.5, 0}, Case{Qt::Key_Left, -0.5, 0}, Case{Qt::Key_Down, 0, 0.5},
                          Case{Qt::Key_Up, 0, -0.5}}) {
        // Keys go to the view, which must have the selection for arrows to move it.
        QTest::keyClick(designer.view(), c.key);
        EXPECT_NEAR(designer.selectedObject()->left, start.left + c.dx, 1e-9) << c.key;
        EXPECT_NEAR(designer.selectedObject()->top, start.top + c.dy, 1e-9) << c.key;
        // The left spin box must follow the move, not only the model.
        EXPECT_NEAR(designer.edLeft->value(), start.left + c.dx, 1e-9);
        EXPECT_TRUE(designer.modified());
        // Undoing the single move must bring back the object and clear the modified flag.
        designer.undoStack()->undo();
        EXPECT_TRUE(*designer.selectedObject() == start);
        EXPECT_FALSE(designer.modified());
    }

    // Two moves, then a property edit; undoing all three gives the template back, redo again.
    QTest::keyClick(designer.view(), Qt::Key_Right);
    QTest::keyClick(designer.view(), Qt::Key_Right);
    designer.edFontSize->setValue(designer.edFontSize->value() + 2);
    designer.cbBold->setChecked(!designer.cbBold->isChecked());
    // Two steps of 0.5 give start.left + 1.0.
    EXPECT_NEAR(designer.selectedObject()->left, start.left + 1.0, 1e-9);
    // The font edits must have left the object with a font value.
    ASSERT_TRUE(designer.selectedObject()->font);
    const report::ReportTemplate edited = designer.layout();
    // Undo runs until the stack is empty, so the test holds however many commands the four edits
    // made.
    while (designer.undoStack()->canUndo())
        designer.undoStack()->undo();
    EXPECT_TRUE(designer.layout() == original);
    while (designer.undoStack()->canRedo())
        designer.undoStack()->redo();
    EXPECT_TRUE(designer.layout() == edited);

    // What is saved is what the engine reads.
    ASSERT_TRUE(designer.save());
    EXPECT_FALSE(designer.modified());
    EXPECT_TRUE(report::readTemplate(path) == edited);
}

TEST_F(Designer, ClosingWithUnsavedEditsAsks)
{
    const std::string path = copyOf(report::kDescriptiveTemplate);
    const std::string before = slurp(path);
    TFormDesigner designer(report::readTemplate(path), path, port);
    designer.show();
    ASSERT_TRUE(designer.selectObject("Code"));
    // One step down, so closing has an unsaved edit to ask about.
    designer.moveSelected(0, 0.5);

    port.answers = {Answer::Cancel};
    // Cancel keeps the dialog open, after exactly one question.
    designer.reject();
    EXPECT_TRUE(designer.isVisible());
    ASSERT_EQ(port.shown.size(), 1u);
    EXPECT_TRUE(port.shown[0].question);

    port.answers = {Answer::No};
    // No closes it without writing; the file keeps its bytes.
    designer.reject();
    EXPECT_FALSE(designer.isVisible());
    EXPECT_EQ(slurp(path), before);

    designer.show();
    // The edit is still pending after reopening, so Yes saves it, and the .bak holds the bytes
    // from before.
    port.answers = {Answer::Yes};
    designer.reject();
    EXPECT_FALSE(designer.isVisible());
    EXPECT_TRUE(report::readTemplate(path) == designer.layout());
    EXPECT_EQ(slurp(path + ".bak"), before);
}

TEST_F(Designer, DebugModeOpensTheDesignerAndItsPreviewRunsTheEditedTemplate)
{
    openExample();
    // With ModeDebug set the print command is expected to pass through the designer once, counted
    // in designers.
    engine->global().ModeDebug = true;
    TFormFRX frx(*project, port, nullptr);
    int designers = 0;
    QStringList previewed;
    // The callbacks stand in for the windows and run while mmImprimerClick is still executing.
    frx.ShowPreview = [&](TReportPreview& preview) {
        previewed = pageTexts(preview.prepared());
    };
    frx.ShowDesigner = [&](TFormDesigner& designer) {
        ++designers;
        EXPECT_FALSE(designer.modified());
        ASSERT_TRUE(designer.selectObject("Entete"));
        designer.edText->setText(QStringLiteral("ESSAI DU CONCEPTEUR"));
        // setText does not emit editingFinished, so the signal is raised by hand to commit the
        // text as an edit.
        emit designer.edText->editingFinished();
        EXPECT_TRUE(designer.modified());
        // The preview action is found by object name; its preview lands in previewed.
        designer.findChild<QAction*>(QStringLiteral("acApercu"))->trigger();
        port.answers = {Answer::No}; // closing: keep the shipped template as it is
        designer.reject();
    };
    frx.mmImprimerClick();
    EXPECT_EQ(designers, 1);
    EXPECT_TRUE(previewed.contains(QStringLiteral("ESSAI DU CONCEPTEUR"))) << previewed.join(u'|').toStdString();
    // The shipped template was left as it was.
    EXPECT_FALSE(std::filesystem::exists(kData + report::kPricedDpgfTemplate + ".bak"));
}

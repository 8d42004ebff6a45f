// Opens an example project as "Ouvrir" does, shows the main window on its "Descriptif" tab and
// saves pictures of it: dpgf.png (lot 1), dpgf-lot2.png (the next lot, with every article
// listed), article.png (the article editor on the first article of lot 1) and export-excel.png
// (the save dialogue of "Fichier" > "Export Excel" > "Chiffré", cancelled).
// Usage: kelvo_dpgfshot <output folder> [project.am]

#include "app/excelexportcommands.h"
#include "app/processsetup.h"
#include "app/projectcommands.h"
#include "app/tformmainform.h"

#include "base/userport.h"
#include "calc/engine.h"
#include "project/project.h"
#include "ui/dpgf/tdpgfview.h"
#include "ui/dpgf/tformgarticle.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

using namespace kelvo;

namespace {

void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

bool save(QWidget& widget, const QString& file)
{
    settle();
    const bool saved = widget.grab().save(file);
    std::printf("%s %s\n", saved ? "écrit :" : "échec :", qPrintable(file));
    return saved;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    initialiseProcess(application);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelvo_dpgfshot <dossier> [projet.am]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const std::string data = KELVO_SOURCE_DIR "/data/";
    const std::string projectFile = argc > 2 ? argv[2] : data + "exemples/Lotissement Les Tilleuls.am";

    ScriptedUserPort port;
    Engine engine(port, {data, " ", {}});
    TFormMAINFORM window(engine, port);
    window.PremierAffichage = false; // no start form
    engine.loadApplicationData();
    Project project(engine, port);
    ProjectCommands commands(window, project);
    window.resize(1400, 900);
    window.show();
    settle();
    if (!project.openFile(projectFile)) {
        for (const std::string& text : port.texts())
            std::fprintf(stderr, "%s\n", text.c_str());
        return 1;
    }
    window.pc->setCurrentWidget(window.TS9);
    settle();
    bool ok = save(window, out + QStringLiteral("/dpgf.png"));

    window.dpgfView->BLOTNEXTClick();
    window.miTousLesArticles->trigger();
    ok = save(window, out + QStringLiteral("/dpgf-lot2.png")) && ok;
    window.miTousLesArticles->trigger();
    window.dpgfView->BLOTPREVClick();

    TFormGARTICLE editor(engine, port, &window);
    for (const MdlotRow& row : engine.dpgf().mdlot)
        if (!row.H1 && !row.hasChildren && !row.PC) {
            editor.OpenForUpdate(row.ID, false);
            break;
        }
    editor.show();
    ok = save(editor, out + QStringLiteral("/article.png")) && ok;
    editor.close();

    ExcelExportCommands exporter(window, project, port);
    QTimer::singleShot(500, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            ok = save(*dialog, out + QStringLiteral("/export-excel.png")) && ok;
            dialog->close();
        }
    });
    window.miExportExcelChiffre->trigger();
    return ok ? 0 : 1;
}

// Opens an example project as "Ouvrir" does, shows the main window on its "Descriptif" tab and
// saves pictures of it: dpgf.png (lot 1), dpgf-lot2.png (the next lot, with every article
// listed), explication.png (the panel "Pourquoi cette quantité ?" on line 0201), article.png
// (the article editor on the first article of lot 1) and export-excel.png (the save dialogue of
// "Fichier" > "Export Excel" > "Chiffré", cancelled).
// Usage: kelvo_dpgfshot <output folder> [project.am]

#include "app/excelexportcommands.h"
#include "app/processsetup.h"
#include "shots/shotsession.h"

#include "ui/dpgf/tdpgfview.h"
#include "ui/dpgf/tformgarticle.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

using namespace kelvo;
using kelvo::shots::save;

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
    const std::string projectFile = argc > 2 ? argv[2] : shots::kData + "exemples/Lotissement Les Tilleuls.am";

    shots::ShotSession session(1400, 900);
    if (!session.open(projectFile))
        return 1;
    Engine& engine = session.engine;
    ScriptedUserPort& port = session.port;
    TFormMAINFORM& window = session.window;
    Project& project = session.project;
    window.pc->setCurrentWidget(window.TS9);
    shots::settle();
    bool ok = save(window, out + QStringLiteral("/dpgf.png"));

    window.dpgfView->BLOTNEXTClick();
    window.miTousLesArticles->trigger();
    ok = save(window, out + QStringLiteral("/dpgf-lot2.png")) && ok;
    window.miTousLesArticles->trigger();
    window.dpgfView->BLOTPREVClick();

    // "Pourquoi cette quantité ?" on line 0201 (a sum of surfaces down to the typed site area).
    const int explained = engine.dpgf().findRow("0201");
    if (explained >= 0) {
        window.dpgfView->SelectRow(explained);
        window.dpgfView->miPourquoi->trigger();
        window.dkPourquoi->resize(window.width(), 420);
        ok = save(window, out + QStringLiteral("/explication.png")) && ok;
        window.dkPourquoi->hide();
    }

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

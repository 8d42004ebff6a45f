// Kelvo VRD: one running copy per user, the splash while the main window is built, then the
// main window and its start form.

#include "excelexportcommands.h"
#include "processsetup.h"
#include "projectcommands.h"
#include "qtuserport.h"
#include "singleinstanceguard.h"
#include "tformmainform.h"
#include "tformsplashscreen.h"
#include "updatecommand.h"

#include "calc/engine.h"
#include "ui/report/tformfrx.h"
#include "project/project.h"

#include <QAction>
#include <QApplication>
#include <QLocale>

#include <iostream>
#include <memory>
#include <new>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    kelvo::initialiseProcess(application);

    kelvo::QtUserPort port;
    kelvo::EngineSettings settings;
    settings.appDir = kelvo::dataFolder().toStdString();
    settings.groupSeparator = QLocale::system().groupSeparator().toStdString();
    // The engine owns the process-wide records; created once, on the heap (several MB).
    auto engine = std::make_unique<kelvo::Engine>(port, settings);
    kelvo::TGlobal& global = engine->global();
    kelvo::initialiseGlobalFromProcess(global, QCoreApplication::arguments());
    kelvo::prepareProjectsFolder(global);

    kelvo::SingleInstanceGuard guard(QStringLiteral("KELVOVRD"));
    if (!guard.acquire()) {
        const std::string message = "L'application KELVOVRD est déjà en cours d'exécution.";
        std::cerr << message << std::endl;
        port.error(message);
        return 1;
    }

    auto splash = std::make_unique<kelvo::TFormSplashScreen>(QString::fromStdString(global.RepAppli));
    splash->FadeIn();
    kelvo::TFormMAINFORM mainForm(*engine, port);
    try {
        engine->loadApplicationData(); // catalogue, indices, bound inputs, calculation model
    } catch (const std::bad_alloc&) {
        // Reported like any unreadable file; the window still opens.
        port.error("Mémoire insuffisante : les fichiers de l'application n'ont pas pu être tous lus.");
    }
    // New, open, save and properties: the project lifecycle behind the window's commands.
    kelvo::Project project(*engine, port);
    kelvo::ProjectCommands projectCommands(mainForm, project);
    // "Fichier" > "Export Excel" > "Chiffré" / "Vierge".
    kelvo::ExcelExportCommands excelExport(mainForm, project, port);
    // The report form: the report lines of the current lot, the templates and the preview.
    kelvo::TFormFRX formFRX(project, port, &mainForm);
    QObject::connect(mainForm.miImprimerDPGFChiffre, &QAction::triggered, &formFRX, &kelvo::TFormFRX::mmImprimerClick);
    QObject::connect(mainForm.miImprimerDPGFVierge, &QAction::triggered, &formFRX, &kelvo::TFormFRX::Vierge1Click);
    QObject::connect(mainForm.miImprimerDescriptif, &QAction::triggered, &formFRX, &kelvo::TFormFRX::Descriptif1Click);
    kelvo::connectUpdateCommand(mainForm, kelvo::programUpdateEnvironment());
    splash->CloseAfterPause();
    splash.reset();

    mainForm.show();
    return application.exec();
}

// Kelvo VRD: one running copy per user, the splash while the main window is built, then the
// main window and its start form.

#include "processsetup.h"
#include "qtuserport.h"
#include "singleinstanceguard.h"
#include "tformmainform.h"
#include "tformsplashscreen.h"

#include <QApplication>

#include <iostream>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    kelvo::initialiseProcess(application);

    kelvo::TGlobal global;
    kelvo::initialiseGlobalFromProcess(global, QCoreApplication::arguments());
    kelvo::QtUserPort port;

    kelvo::SingleInstanceGuard guard(QStringLiteral("KELVOVRD"));
    if (!guard.acquire()) {
        const std::string message = "L'application KELVOVRD est déjà en cours d'exécution.";
        std::cerr << message << std::endl;
        port.error(message);
        return 1;
    }

    auto splash = std::make_unique<kelvo::TFormSplashScreen>(QString::fromStdString(global.RepAppli));
    splash->FadeIn();
    kelvo::TFormMAINFORM mainForm(global, port);
    splash->CloseAfterPause();
    splash.reset();

    mainForm.show();
    return application.exec();
}

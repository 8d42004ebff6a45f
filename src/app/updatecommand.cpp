/*
 * Installs the main window's CheckForUpdates hook, which runs the update form modally and ends the
 * program afterwards if the form asked for that.
 */
#include "updatecommand.h"

#include "tformmainform.h"

#include "update/tformupdate.h"

#include <QTimer>

namespace kelvo {

void connectUpdateCommand(TFormMAINFORM& mainForm, const UpdateEnvironment& environment)
{
    // The lambda holds its own copy of environment, so the hook does not depend on the caller's
    // object.
    mainForm.Hooks.CheckForUpdates = [&mainForm, environment] {
        TFormUPDATE form(environment, QString::fromStdString(mainForm.global().RepAppli) +
                                          QStringLiteral("images/bandeau_maj.png"),
                         &mainForm);
        bool endRequested = false;
        // The questions of the window's closing dialogue; Cancel keeps the program running.
        form.ConfirmClosing = [&mainForm] { return mainForm.FormCloseQuery(); };
        form.EndProgram = [&endRequested] { endRequested = true; };
        form.Timer->start();
        form.exec();
        if (endRequested)
            QTimer::singleShot(0, &mainForm, [&mainForm] { mainForm.CloseWithoutQuestions(); });
    };
}

} // namespace kelvo

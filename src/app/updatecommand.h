#pragma once
// "Aide" > "Mise à jour" and the start form's update choice: the update form over the main
// window, with the closing questions before the installer starts and the program's end after.

#include "update/updateenvironment.h"

namespace kelvo {

class TFormMAINFORM;

// Sets the window's CheckForUpdates hook: shows TFormUPDATE modally with `environment`,
// starts its 500 ms check; when the installer has started, the window closes without asking
// again and the program ends.
void connectUpdateCommand(TFormMAINFORM& mainForm, const UpdateEnvironment& environment);

} // namespace kelvo

#pragma once
// "Fichier" > "Export Excel" > "Chiffré" (mmExportExcelClick) and "Vierge" (Vierge2Click): the
// current lot's DPGF written to a workbook.
// 1. The save dialogue proposes "base de prix.xls" with the filters "Fichiers Excels (*.xls)"
//    and "Classeur Excel 2007-365 (*.xlsx)" and asks before replacing a file. Cancel: nothing.
// 2. The wait overlay "Création du fichier excel en cours..." stays while the report lines are
//    loaded and the workbook written, and closes on every path.
// 3. The file is written safely; a failure shows the file and the reason, and no question.
// 4. After a successful save: "Voulez-vous ouvrir le fichier %s généré ?" (Yes / No); Yes opens
//    it with the desktop's application for its type.

#include "base/userport.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>

namespace kelvo {

class Project;
class TFormMAINFORM;

class ExcelExportCommands : public QObject {
    Q_OBJECT
public:
    // Connects the two menu items. `project` gives the title and phase.
    ExcelExportCommands(TFormMAINFORM& window, Project& project, UserPort& port);

    void mmExportExcelClick();
    void Vierge2Click();

    // The save dialogue; nullopt when cancelled. Tests replace it.
    std::function<std::optional<std::string>()> ChooseTarget;
    // Opens a file with the desktop's application. Tests replace it.
    std::function<void(const std::string& file)> OpenFile;
    // Called while the wait overlay is shown, with its message (tests look at it).
    std::function<void(const QString& message)> OverlayShown;

private:
    void exportDpgf(bool vierge);
    std::optional<std::string> chooseTargetWithDialog();

    TFormMAINFORM& window_;
    Project& project_;
    UserPort& port_;
};

} // namespace kelvo

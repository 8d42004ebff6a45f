// Opens a road project as "Ouvrir" does, shows the main window on its "Voirie" tab and saves
// pictures of it: voirie.png (profile 1 with its road surfaces, kerbs and networks, the road
// surface palette), voirie-bordures.png and voirie-bordures-granit.png (the kerb palettes),
// voirie-reseaux.png (the network palette) and voirie-profil2.png (the second profile).
// Usage: kelvo_roadshot <output folder> [project.am]

#include "app/processsetup.h"
#include "shots/shotsession.h"

#include "ui/roads/troadtab.h"

#include <QDir>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace kelvo;
using kelvo::shots::save;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    initialiseProcess(application);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelvo_roadshot <dossier> [projet.am]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const std::string projectFile = argc > 2 ? argv[2] : shots::kData + "exemples/Voie nouvelle ZA.am";

    shots::ShotSession session(1366, 768);
    if (!session.open(projectFile))
        return 1;
    TFormMAINFORM& window = session.window;
    window.Hooks.LayOutRoadSchema();
    window.ShowProjectKindHeader("V");
    window.pc->setCurrentWidget(window.Ts1V);
    TRoadTab* tab = window.RoadTab();
    bool ok = save(window, out + QStringLiteral("/voirie.png"));
    tab->btnFamilleBordure->click();
    ok = save(window, out + QStringLiteral("/voirie-bordures.png")) && ok;
    if (auto* granite = tab->findChild<QPushButton*>(QStringLiteral("zoneGraniteb")))
        granite->click();
    ok = save(window, out + QStringLiteral("/voirie-bordures-granit.png")) && ok;
    tab->btnFamilleReseau->click();
    ok = save(window, out + QStringLiteral("/voirie-reseaux.png")) && ok;
    tab->TbProfils->setCurrentIndex(1);
    ok = save(window, out + QStringLiteral("/voirie-profil2.png")) && ok;
    return ok ? 0 : 1;
}

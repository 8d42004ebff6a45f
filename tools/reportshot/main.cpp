// Opens an example project as "Ouvrir" does and saves pictures of the print preview:
// preview.png (the priced DPGF, page width), preview-page2.png (its second page after a search
// for "Total Chapitre"), preview-vierge.png (the blank DPGF, whole page) and
// preview-descriptif.png (the descriptive document), and designer.png (the designer in DEBUG
// mode on the priced DPGF with the chapter title selected).
// Usage: kelvo_reportshot <output folder> [project.am]

#include "app/processsetup.h"

#include "base/userport.h"
#include "calc/engine.h"
#include "project/project.h"
#include "ui/report/tformdesigner.h"
#include "ui/report/tformfrx.h"
#include "ui/report/treportpreview.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <cstdio>

using namespace kelvo;

namespace {

void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

void save(QWidget& widget, const QString& file)
{
    settle();
    const bool saved = widget.grab().save(file);
    std::printf("%s %s\n", saved ? "écrit :" : "échec :", qPrintable(file));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    initialiseProcess(application);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelvo_reportshot <dossier> [projet.am]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    const std::string data = KELVO_SOURCE_DIR "/data/";
    const std::string projectFile = argc > 2 ? argv[2] : data + "exemples/Lotissement Les Tilleuls.am";

    ScriptedUserPort port;
    Engine engine(port, {data, " ", {}});
    engine.loadApplicationData();
    Project project(engine, port);
    if (!project.openFile(projectFile)) {
        std::fprintf(stderr, "ouverture impossible : %s\n", projectFile.c_str());
        return 1;
    }
    engine.fullRecalculation();
    TFormFRX frx(project, port, nullptr);
    QString name;
    frx.ShowPreview = [&](TReportPreview& preview) {
        preview.resize(1200, 900);
        preview.show();
        settle();
        if (name == QLatin1String("preview")) {
            save(preview, out + QStringLiteral("/preview.png"));
            preview.teRecherche->setText(QStringLiteral("Total Chapitre"));
            for (int i = 0; i < 4; ++i)
                preview.findNext(preview.teRecherche->text());
            save(preview, out + QStringLiteral("/preview-page2.png"));
        } else if (name == QLatin1String("preview-vierge")) {
            preview.cbZoom->setCurrentIndex(0);
            save(preview, out + QStringLiteral("/preview-vierge.png"));
        } else {
            save(preview, out + QStringLiteral("/") + name + QStringLiteral(".png"));
        }
        preview.close();
    };
    name = QStringLiteral("preview");
    frx.mmImprimerClick();
    name = QStringLiteral("preview-vierge");
    frx.Vierge1Click();
    name = QStringLiteral("preview-descriptif");
    frx.Descriptif1Click();
    // The designer (DEBUG mode) on the priced DPGF, the chapter title selected; closed unsaved.
    engine.global().ModeDebug = true;
    frx.ShowDesigner = [&](TFormDesigner& designer) {
        designer.resize(1300, 900);
        designer.show();
        designer.selectObject("Titre");
        save(designer, out + QStringLiteral("/designer.png"));
        port.answers = {Answer::No};
        designer.reject();
    };
    frx.mmImprimerClick();
    for (const std::string& text : port.texts())
        std::fprintf(stderr, "message : %s\n", text.c_str());
    return 0;
}

// Saves a picture of each quantity tab of the main window with a project loaded.
//   kelvo_tabshots OUTPUT_FOLDER [PROJECT.am] [--dev] [--size WxH]
// Default project: the building example of data/exemples/. --dev turns developer mode on
// (variable hints, lock images). Writes <tab>.png for every visible tab and sub-tab.

#include "app/processsetup.h"
#include "app/tformmainform.h"
#include "base/userport.h"
#include "calc/calculationdata.h"
#include "calc/engine.h"
#include "calc/grouplocking.h"
#include "project/projectfile.h"
#include "ui/input/tinputtabs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScrollArea>
#include <QTabWidget>

#include <cstdio>
#include <optional>
#include <exception>

using namespace kelvo;

namespace {

void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void save(QWidget& window, const QString& folder, const QString& name)
{
    settle(150);
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (window.grab().save(file))
        std::printf("%s\n", qPrintable(file));
}

// The whole content of a page that scrolls, beyond what the window shows.
void saveContent(QWidget* page, const QString& folder, const QString& name)
{
    auto* scroll = page->findChild<QScrollArea*>();
    if (!scroll || !scroll->widget())
        return;
    QWidget* content = scroll->widget();
    if (content->height() <= scroll->viewport()->height() && content->width() <= scroll->viewport()->width())
        return;
    const QString file = QDir(folder).filePath(name + QStringLiteral("_contenu.png"));
    if (content->grab().save(file))
        std::printf("%s\n", qPrintable(file));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    initialiseProcess(application);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: kelvo_tabshots OUTPUT_FOLDER [PROJECT.am] [--dev] [--size WxH] [--first-start]\n");
        return 2;
    }
    const QString output = arguments[1];
    QDir().mkpath(output);
    const std::string data = dataFolder().toStdString();
    QString project = QString::fromStdString(data) + QStringLiteral("exemples/Lotissement Les Tilleuls.am");
    bool developer = false;
    bool firstStart = false; // the window's own placement, as at a first start (no settings)
    QSize size(1366, 768);
    for (int i = 2; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--dev")) {
            developer = true;
        } else if (arguments[i] == QLatin1String("--first-start")) {
            firstStart = true;
        } else if (arguments[i] == QLatin1String("--size") && i + 1 < arguments.size()) {
            const QStringList wh = arguments[++i].split(QLatin1Char('x'));
            if (wh.size() == 2)
                size = QSize(wh[0].toInt(), wh[1].toInt());
        } else {
            project = arguments[i];
        }
    }

    ScriptedUserPort port;
    Engine engine(port, {data, " ", {}});
    TGlobal& global = engine.global();
    engine.loadApplicationData();
    try {
        // What opening a project does to the tables (the project lifecycle does it in the program).
        const std::string path = project.toStdString();
        const ProjectHeader header = readProjectHeader(path);
        global.TypeProjet = header.TypeProjet;
        const ProjectBody body = readProjectBody(path, false, header.TypeProjet);
        CalculationData& tables = engine.data();
        for (int n = 1; n <= kProjectVariableCount; ++n) {
            tables.variables[n].Valeur = body.Valeur[static_cast<std::size_t>(n - 1)];
            tables.variables[n].Etat = body.Etat[static_cast<std::size_t>(n - 1)];
        }
        engine.roadElements() = body.voiries;
        loadLockStates(tables);
        tables.markAncestorsOfTyped();
        engine.loadPriceBase(QFileInfo(project).dir().filePath(QString::fromStdString(header.CheminBase)).toStdString());
        engine.linksPass();
        engine.refreshDpgf();
        global.ProjetOuvert = true;
        global.ModeDev = developer;

        TFormMAINFORM window(engine, port);
        window.PremierAffichage = false; // no start form
        if (!firstStart) {
            window.resize(size);
            window.move(0, 0);
        }
        window.SetPagesVisible(true);
        // As a new or opened project shows them: the road tab only in a road project, "Entete"
        // only in the others.
        const bool road = header.TypeProjet == "V";
        window.pc->setTabVisible(window.pc->indexOf(window.Ts1V), road);
        window.pc->setTabVisible(window.pc->indexOf(window.TS1), !road);
        window.pc->setCurrentWidget(road ? window.Ts1V : window.TS1);
        TInputTabs* tabs = window.inputTabs();
        if (!tabs) {
            std::fprintf(stderr, "kelvo_tabshots: the tabs could not be built\n");
            return 1;
        }
        tabs->SetHeaderTexts(header.Nom, header.Phase, header.Commentaire);
        tabs->ShowAllValues();
        window.ApplyDeveloperMode();
        window.ShowProjectKindHeader(header.TypeProjet);
        tabs->VerrouillageCasesVertes();
        if (road) {
            // The profiles and the schema of the "Voirie" tab, as an opening shows them.
            window.RoadProjectLoaded(body.voiries.empty() ? std::nullopt : std::optional<int>(body.DernierIdVoirie));
            window.Hooks.LayOutRoadSchema();
        }
        window.show();
        settle(300);
        for (int i = 0; i < window.pc->count(); ++i) {
            QWidget* page = window.pc->widget(i);
            if (!window.pc->isTabVisible(i))
                continue;
            window.pc->setCurrentIndex(i);
            if (auto* sub = page->findChild<QTabWidget*>()) {
                for (int j = 0; j < sub->count(); ++j) {
                    sub->setCurrentIndex(j);
                    const QString name = page->objectName() + QLatin1Char('_') + sub->widget(j)->objectName();
                    save(window, output, name);
                    saveContent(sub->widget(j), output, name);
                }
            } else {
                save(window, output, page->objectName());
                saveContent(page, output, page->objectName());
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvo_tabshots: %s\n", error.what());
        return 1;
    }
    for (const std::string& text : port.texts())
        std::fprintf(stderr, "kelvo_tabshots: message: %s\n", text.c_str());
    return 0;
}

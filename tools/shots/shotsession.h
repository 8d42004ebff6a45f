#pragma once
// What the picture tools share: the main window on the shipped data with a project opened as
// "Ouvrir" opens it (no start form), and the saving of a widget's picture once pending events ran.
//   ShotSession session(1400, 900);
//   if (!session.open(path)) return 1;
//   save(session.window, folder + "/picture.png");

#include "app/projectcommands.h"
#include "app/tformmainform.h"

#include "base/userport.h"
#include "calc/engine.h"
#include "project/project.h"

#include <QApplication>
#include <QString>

#include <cstdio>
#include <string>

namespace kelvo::shots {

inline const std::string kData = KELVO_SOURCE_DIR "/data/";

inline void settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

inline bool save(QWidget& widget, const QString& file)
{
    settle();
    const bool saved = widget.grab().save(file);
    std::printf("%s %s\n", saved ? "écrit :" : "échec :", qPrintable(file));
    return saved;
}

struct ShotSession {
    ScriptedUserPort port;
    Engine engine;
    TFormMAINFORM window;
    Project project;
    ProjectCommands commands;

    ShotSession(int width, int height)
        : engine(port, {kData, " ", {}}), window(engine, port), project(engine, port), commands(window, project)
    {
        window.PremierAffichage = false; // no start form
        engine.loadApplicationData();
        window.resize(width, height);
        window.show();
        settle();
    }

    // The project opened as "Ouvrir" does; false (the messages on standard error) when refused.
    bool open(const std::string& path)
    {
        if (project.openFile(path))
            return true;
        for (const std::string& text : port.texts())
            std::fprintf(stderr, "%s\n", text.c_str());
        return false;
    }
};

} // namespace kelvo::shots

#pragma once
// The Qt application of the GUI tests, set up as the program sets itself up, with the
// user's settings and runtime folders redirected to temporary folders.

#include <QString>

class QWidget;

#include <functional>

namespace kelvo::test {

// Folder holding the settings written during the tests (XDG_CONFIG_HOME).
QString settingsFolder();

// Runs `act` on the next modal dialogue of type T once it is shown (polls the event loop).
template <typename T>
void onNextModal(std::function<void(T*)> act);

// The project header fields the quantity tabs create (te_PROJECT, te_PHASE, te_PROJECT_V,
// te_PHASE_V, me_COMMENTAIRES), added under `parent` where `window` has none of that name.
void addHeaderFields(QWidget* window, QWidget* parent);

// Processes events until `done` holds or `timeoutMs` passed; returns `done()`.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace kelvo::test

#include <QApplication>
#include <QTimer>

namespace kelvo::test {

template <typename T>
void onNextModal(std::function<void(T*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(dialog);
        }
    });
    poll->start();
}

} // namespace kelvo::test

#pragma once

// What the screenshot tours of the windows share: waiting for the next modal window, and saving
// pictures of windows into one folder.

#include <QApplication>
#include <QDir>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace sigfis::gui {

// Runs `act` inside the event loop of the next modal window of type T.
template <typename T> void whenModal(std::function<void(T*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(50);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            QApplication::processEvents();
            act(window);
        }
    });
    timer->start();
}

// Makes `folder` and gives what saves a window there as a PNG of the given name, once the
// pending events have been handled.
inline std::function<void(QWidget*, const QString&)> shotSaver(const QString& folder)
{
    QDir().mkpath(folder);
    return [folder](QWidget* window, const QString& name) {
        QApplication::processEvents();
        window->grab().save(QDir(folder).filePath(name));
    };
}

} // namespace sigfis::gui

#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>

class QMenu;

// The program's icon in the desktop's tray, with its one menu. The shell
// decides the look and fills the menu; this layer keeps them. Main thread only.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    // Adds the menu's actions (parented to the menu, which owns them).
    using MenuFiller = std::function<void(QMenu &menu)>;

    using QObject::QObject;

    // Whether the desktop shows tray icons at all (a StatusNotifierItem host
    // or an X11 tray). Without one, show() has no visible effect.
    virtual bool isAvailable() const = 0;

    // The icon and its tooltip (plain text).
    virtual void setLook(const QIcon &icon, const QString &toolTip) = 0;

    // Keeps `filler` and fills the menu with it at once.
    virtual void setMenuFiller(MenuFiller filler) = 0;
    // Empties the one menu (deleting its actions) and fills it again: on every
    // language change. The menu object itself stays the same.
    virtual void renewMenu() = 0;

    virtual void show() = 0;
    virtual void hide() = 0;

Q_SIGNALS:
    // The icon was activated (a left click, or the host's Activate call):
    // the shell shows its main window. The menu opens by itself.
    void activated();
};

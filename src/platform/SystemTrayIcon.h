#pragma once

#include "platform/TrayIcon.h"

#include <memory>

class QMenu;
class QSystemTrayIcon;

// TrayIcon over QSystemTrayIcon: a StatusNotifierItem where a watcher runs,
// else the X11 tray. The menu is one QMenu for the life of the object.
class SystemTrayIcon : public TrayIcon {
    Q_OBJECT
public:
    explicit SystemTrayIcon(QObject *parent = nullptr);
    ~SystemTrayIcon() override;

    bool isAvailable() const override;
    void setLook(const QIcon &icon, const QString &toolTip) override;
    void setMenuFiller(MenuFiller filler) override;
    void renewMenu() override;
    void show() override;
    void hide() override;

    QMenu *menu() const { return menu_.get(); }

private:
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon *icon_ = nullptr;
    MenuFiller filler_;
};

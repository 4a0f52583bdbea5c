/*
 * Shows the tray icon through Qt and rebuilds its single menu from a stored callback whenever
 * asked. The icon only points at the menu, which this object owns.
 */
#include "platform/SystemTrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>

SystemTrayIcon::SystemTrayIcon(QObject *parent)
    : TrayIcon(parent), menu_(std::make_unique<QMenu>()), icon_(new QSystemTrayIcon(this))
{
    icon_->setContextMenu(menu_.get());
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons, such as a middle click or the request for the context menu, are not
        // passed on.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            Q_EMIT activated();
    });
}

// The tray icon goes first: it must not point at a deleted menu.
SystemTrayIcon::~SystemTrayIcon()
{
    delete icon_;
    icon_ = nullptr;
}

bool SystemTrayIcon::isAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

void SystemTrayIcon::setLook(const QIcon &icon, const QString &toolTip)
{
    icon_->setIcon(icon);
    icon_->setToolTip(toolTip);
}

void SystemTrayIcon::setMenuFiller(MenuFiller filler)
{
    // Stored first because renewMenu() reads it; an empty filler leaves the menu empty.
    filler_ = std::move(filler);
    renewMenu();
}

void SystemTrayIcon::renewMenu()
{
    menu_->clear();
    if (filler_)
        filler_(*menu_);
}

void SystemTrayIcon::show() { icon_->show(); }
void SystemTrayIcon::hide() { icon_->hide(); }

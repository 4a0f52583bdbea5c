/*
 * Builds the set of fake platform services and keeps plain pointers to them, so a test can inspect
 * the fakes after handing over ownership.
 */
#include "FakePlatform.h"

#include <QAction>

QStringList FakeTray::menuTitles() const
{
    QStringList titles;
    for (const QAction *action : menu.actions())
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

FakePlatform::FakePlatform()
{
    auto ownedNotifier = std::make_unique<FakeNotifier>();
    auto ownedSound = std::make_unique<FakeSound>();
    auto ownedTray = std::make_unique<FakeTray>();
    auto ownedBadge = std::make_unique<FakeLauncherBadge>();
    auto ownedStart = std::make_unique<FakeStartAtLogin>();
    // The pointers are read before the moves below, which leave the local unique_ptrs null.
    notifier = ownedNotifier.get();
    sound = ownedSound.get();
    tray = ownedTray.get();
    badge = ownedBadge.get();
    startAtLogin = ownedStart.get();
    services_.notifier = std::move(ownedNotifier);
    services_.sound = std::move(ownedSound);
    services_.tray = std::move(ownedTray);
    services_.badge = std::move(ownedBadge);
    services_.startAtLogin = std::move(ownedStart);
}

// Moves the services out, so a second call would not get the fakes again.
PlatformServices FakePlatform::take() { return std::move(services_); }

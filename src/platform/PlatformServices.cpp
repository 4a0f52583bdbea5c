/*
 * Builds one implementation for each interface with default arguments; the unique pointers in the
 * returned struct own them, so destroying the struct ends whichever services the caller has not
 * moved out.
 */
#include "platform/PlatformServices.h"

#include "platform/CanberraSound.h"
#include "platform/FreedesktopNotifier.h"
#include "platform/SystemTrayIcon.h"
#include "platform/UnityLauncherBadge.h"
#include "platform/XdgAutostart.h"

PlatformServices PlatformServices::real()
{
    PlatformServices services;
    services.notifier = std::make_unique<FreedesktopNotifier>();
    services.sound = std::make_unique<CanberraSound>();
    services.tray = std::make_unique<SystemTrayIcon>();
    services.badge = std::make_unique<UnityLauncherBadge>();
    services.startAtLogin = std::make_unique<XdgAutostart>();
    return services;
}

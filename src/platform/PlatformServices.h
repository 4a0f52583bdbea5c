#pragma once

#include "platform/LauncherBadge.h"
#include "platform/NoticeSound.h"
#include "platform/Notifier.h"
#include "platform/StartAtLogin.h"
#include "platform/TrayIcon.h"

#include <memory>

// The desktop services the shell uses, each behind its interface so that
// tests can hand in fakes (tests/support/platform/FakePlatform.h).
struct PlatformServices {
    std::unique_ptr<Notifier> notifier;
    std::unique_ptr<NoticeSound> sound;
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<LauncherBadge> badge;
    std::unique_ptr<StartAtLogin> startAtLogin;

    // The real ones for this desktop: the session bus's notification server
    // and launcher entry, libcanberra, QSystemTrayIcon, the XDG autostart
    // folder. Needs the QApplication to exist.
    static PlatformServices real();
};

#pragma once

#include "platform/LauncherBadge.h"
#include "platform/NoticeSound.h"
#include "platform/Notifier.h"
#include "platform/PlatformServices.h"
#include "platform/StartAtLogin.h"
#include "platform/TrayIcon.h"

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QString>

#include <memory>
#include <optional>

// Records every notice; click() plays a user's click on one of them.
class FakeNotifier : public Notifier {
    Q_OBJECT
public:
    using Notifier::Notifier;
    void post(const SystemNotice &notice) override { posted.append(notice); }
    // Emits activated() for posted[index] (its target, no token).
    void click(int index) { Q_EMIT activated(NoticeActivation{posted.at(index).target, {}}); }

    QList<SystemNotice> posted;
};

// Counts the sounds played.
class FakeSound : public NoticeSound {
public:
    void play() override { ++plays; }
    int plays = 0;
};

// Keeps the look and a real menu; `available` answers isAvailable().
class FakeTray : public TrayIcon {
    Q_OBJECT
public:
    using TrayIcon::TrayIcon;
    bool isAvailable() const override { return available; }
    void setLook(const QIcon &newIcon, const QString &newToolTip) override
    {
        icon = newIcon;
        toolTip = newToolTip;
        ++looks;
    }
    void setMenuFiller(MenuFiller newFiller) override
    {
        filler = std::move(newFiller);
        renewMenu();
    }
    void renewMenu() override
    {
        menu.clear();
        if (filler)
            filler(menu);
        ++renewals;
    }
    void show() override { shown = true; }
    void hide() override { shown = false; }
    // The titles of the menu's actions, separators as "-".
    QStringList menuTitles() const;
    // Plays a left click on the icon.
    void click() { Q_EMIT activated(); }

    bool available = true;
    bool shown = false;
    QIcon icon;
    QString toolTip;
    int looks = 0;
    int renewals = 0;
    QMenu menu;
    MenuFiller filler;
};

// Records every count handed on.
class FakeLauncherBadge : public LauncherBadge {
public:
    void setCount(int count) override { counts.append(count); }
    QList<int> counts;
};

// Records every request; answers with `failure` (none = success).
class FakeStartAtLogin : public StartAtLogin {
public:
    std::optional<QString> setEnabled(bool on) override
    {
        requests.append(on);
        return failure;
    }
    QList<bool> requests;
    std::optional<QString> failure;
};

// A PlatformServices of fakes, with the fakes still reachable after the
// services were handed over (the pointers stay valid while the services live).
struct FakePlatform {
    FakePlatform();
    PlatformServices take(); // once

    FakeNotifier *notifier = nullptr;
    FakeSound *sound = nullptr;
    FakeTray *tray = nullptr;
    FakeLauncherBadge *badge = nullptr;
    FakeStartAtLogin *startAtLogin = nullptr;

private:
    PlatformServices services_;
};

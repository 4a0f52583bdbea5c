#pragma once

#include "platform/Notifier.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class QDBusServiceWatcher;

// Notifier over the desktop's org.freedesktop.Notifications service, with
// asynchronous calls only (each limited to callTimeoutMs).
//
// Every notification: app name "Corvala Tessaro", app icon and the
// "desktop-entry" hint = the application id, one "default" action, and the
// hint "sound-name" = "message-new-instant" when a sound is asked, else
// "suppress-sound". The server's capabilities are asked once per server
// owner; when it reads markup in bodies ("body-markup"), the body is escaped.
//
// Signals are taken only from the current owner of the service name, and only
// for ids this process got from that owner's Notify and still holds; an id is
// dropped on NotificationClosed and on its activation, and every id of an
// owner is dropped when the name passes to another (a server the bus starts
// for our first call keeps that call's id). No owner and none the bus can
// start means "not granted": the notice is dropped silently.
class FreedesktopNotifier : public Notifier, protected QDBusContext {
    Q_OBJECT
public:
    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~FreedesktopNotifier() override;

    void post(const SystemNotice &notice) override;

    // post() as an awaitable task: the server's id, or none when no server
    // took the notice. Never throws.
    QCoro::Task<std::optional<uint>> notify(SystemNotice notice);

    // How many notifications are held (posted, not yet closed or chosen).
    int heldCount() const { return held_.size(); }

    static constexpr int callTimeoutMs = 5000;
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString interface = QStringLiteral("org.freedesktop.Notifications");

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action);
    void onNotificationClosed(uint id, uint reason);
    void onActivationToken(uint id, const QString &token);

private:
    struct Held {
        std::optional<NoticeTarget> target;
        QString owner; // unique name of the server that gave the id
        QString activationToken;
    };

    void ownerChanged(const QString &newOwner);
    bool fromHolder(uint id) const;

    QDBusConnection bus_;
    QDBusServiceWatcher *watcher_ = nullptr;
    QString currentOwner_;     // as last announced by the bus; empty until then
    QString capsOwner_;        // the owner whose capabilities are known
    QStringList capabilities_;
    QHash<uint, Held> held_;
};

#pragma once

#include "platform/LauncherBadge.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

// LauncherBadge over the launcher-entry protocol that docks and launchers
// listen to: the signal com.canonical.Unity.LauncherEntry.Update with the
// application URI "application://<app id>.desktop" and the properties
// "count" (int64) and "count-visible" (count > 0), sent on each change of the
// count; Query answers the same pair. At application quit "count-visible"
// is sent as false.
class UnityLauncherBadge : public QObject, public LauncherBadge {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.Unity.LauncherEntry")
public:
    explicit UnityLauncherBadge(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~UnityLauncherBadge() override;

    void setCount(int count) override;
    // Sends "count-visible" false and waits (at most 1 s, without running the
    // event loop) until it has left; called at quit.
    void hideForQuit();

    QString appUri() const;
    static inline const QString path = QStringLiteral("/eu/corvala/tessaro/LauncherEntry");

public Q_SLOTS:
    // D-Bus: Query() -> (s app_uri, a{sv} properties).
    QString Query(QVariantMap &properties);

private:
    QVariantMap properties() const;
    void send(const QVariantMap &properties);

    QDBusConnection bus_;
    bool registered_ = false;
    bool sent_ = false;
    int count_ = 0;
};

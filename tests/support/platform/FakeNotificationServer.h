#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// A notification server on the session bus, on a connection of its own (so
// it has its own unique name, like a real one). It owns
// org.freedesktop.Notifications from start() to stop(), records every Notify
// and hands out ids counting from 1; a test makes it send ActionInvoked,
// ActivationToken and NotificationClosed.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Call {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        uint id = 0;
    };

    explicit FakeNotificationServer(QStringList capabilities = {QStringLiteral("body"), QStringLiteral("actions")},
                                    QObject *parent = nullptr);
    ~FakeNotificationServer() override;

    // Connects, exports the object and takes the name; false when the name
    // is taken or the bus is missing.
    bool start();
    // Gives the name up and disconnects.
    void stop();

    QString uniqueName() const { return uniqueName_; }
    // The server's own connection (valid between start() and stop()).
    QDBusConnection connection() const { return QDBusConnection(connectionName_); }

    void invokeAction(uint id, const QString &action = QStringLiteral("default"));
    void sendActivationToken(uint id, const QString &token);
    void close(uint id, uint reason = 2);

    QStringList capabilities;
    QList<Call> calls;
    int capabilityQueries = 0;
    QList<uint> closeRequests;

public Q_SLOTS:
    QStringList GetCapabilities();
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

private:
    void emitSignal(const QString &name, const QList<QVariant> &arguments);

    QString connectionName_;
    QString uniqueName_;
    uint nextId_ = 1;
};

// Sends a notification server's signal from a connection that does not own
// the name: what a forging program on the same bus could do.
void forgeNotificationSignal(const QString &name, const QList<QVariant> &arguments);

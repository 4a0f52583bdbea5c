/*
 * Plays a desktop notification daemon on the session bus and writes down what clients ask of it.
 * start() opens a private connection, exports this object's slots and claims the service name;
 * from then on incoming D-Bus calls land in the slots, which append to public lists a test can
 * read. In the other direction, the invoke, send and close methods go through emitSignal(), which
 * broadcasts on that same connection, so start() has to come first.
 */
#include "FakeNotificationServer.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {
const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
// Shared by servers and forgers, so connection names do not repeat within the process: a server
// may get "fake-notifications-1" and the next forger "forger-2".
int connectionCount = 0;
} // namespace

FakeNotificationServer::FakeNotificationServer(QStringList capabilities, QObject *parent)
    : QObject(parent), capabilities(std::move(capabilities))
{
}

FakeNotificationServer::~FakeNotificationServer() { stop(); }

bool FakeNotificationServer::start()
{
    // connectToBus() hands back an existing connection when the name is already known, so each
    // start uses a new one. The name is stored before connecting, which lets stop() clean up after
    // a failed start too.
    connectionName_ = QStringLiteral("fake-notifications-%1").arg(++connectionCount);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
    if (!bus.isConnected())
        return false;
    uniqueName_ = bus.baseService();
    // The object is exported before the name is claimed, so a client that sees the name appear
    // finds the object there.
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportAllSlots))
        return false;
    return bus.registerService(serviceName);
}

void FakeNotificationServer::stop()
{
    // Makes a second stop() harmless, such as the destructor's after an explicit one.
    if (connectionName_.isEmpty())
        return;
    {
        // This handle must be gone before disconnectFromBus(), because a connection stays open
        // while a QDBusConnection still refers to it.
        QDBusConnection bus(connectionName_);
        bus.unregisterService(serviceName);
        bus.unregisterObject(objectPath);
    }
    QDBusConnection::disconnectFromBus(connectionName_);
    connectionName_.clear();
}

QStringList FakeNotificationServer::GetCapabilities()
{
    ++capabilityQueries;
    return capabilities;
}

uint FakeNotificationServer::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                    const QString &summary, const QString &body, const QStringList &actions,
                                    const QVariantMap &hints, int expireTimeout)
{
    // A replacement keeps the id it names and uses up no new one: calls replacing 0, 1 and 0
    // return 1, 1 and 2.
    const uint id = replacesId ? replacesId : nextId_++;
    calls.append(Call{appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
    return id;
}

void FakeNotificationServer::CloseNotification(uint id) { closeRequests.append(id); }

// Qt D-Bus sends the return value as the first output argument and the reference parameters after
// it, in order.
QString FakeNotificationServer::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    vendor = QStringLiteral("tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}

void FakeNotificationServer::emitSignal(const QString &name, const QList<QVariant> &arguments)
{
    QDBusMessage message = QDBusMessage::createSignal(objectPath, serviceName, name);
    message.setArguments(arguments);
    QDBusConnection(connectionName_).send(message);
}

void FakeNotificationServer::invokeAction(uint id, const QString &action)
{
    emitSignal(QStringLiteral("ActionInvoked"), {id, action});
}

void FakeNotificationServer::sendActivationToken(uint id, const QString &token)
{
    emitSignal(QStringLiteral("ActivationToken"), {id, token});
}

void FakeNotificationServer::close(uint id, uint reason)
{
    emitSignal(QStringLiteral("NotificationClosed"), {id, reason});
}

void forgeNotificationSignal(const QString &name, const QList<QVariant> &arguments)
{
    const QString connection = QStringLiteral("forger-%1").arg(++connectionCount);
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection);
        QDBusMessage message = QDBusMessage::createSignal(objectPath, serviceName, name);
        message.setArguments(arguments);
        bus.send(message);
        // Wait until the daemon has it before the connection goes.
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    }
    QDBusConnection::disconnectFromBus(connection);
}

/*
 * Publishes the unread count to docks and launchers as a D-Bus signal and answers queries for the
 * same values. The last count set is the one source for both, so a launcher that starts late can
 * ask for what it missed. At quit a final signal hides the count.
 */
#include "platform/UnityLauncherBadge.h"

#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDBusMessage>

namespace {
const QString entryInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
}

UnityLauncherBadge::UnityLauncherBadge(QDBusConnection bus, QObject *parent) : QObject(parent), bus_(std::move(bus))
{
    // Query is a plain public slot, not a scriptable one, so ExportAllSlots is what makes it
    // callable.
    registered_ = bus_.registerObject(path, this, QDBusConnection::ExportScriptableContents
                                                      | QDBusConnection::ExportAllSlots);
    if (!registered_)
        qCWarning(lcPlatform) << "launcher badge: cannot export" << path << bus_.lastError().message();
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &UnityLauncherBadge::hideForQuit);
}

UnityLauncherBadge::~UnityLauncherBadge()
{
    if (registered_)
        bus_.unregisterObject(path);
}

QString UnityLauncherBadge::appUri() const
{
    return QStringLiteral("application://") + QStringLiteral(TESSARO_APP_ID) + QStringLiteral(".desktop");
}

QVariantMap UnityLauncherBadge::properties() const
{
    // A negative count is stored as given but published as 0 and hidden: -3 gives count 0 and
    // count-visible false.
    return {{QStringLiteral("count"), qint64(std::max(count_, 0))}, {QStringLiteral("count-visible"), count_ > 0}};
}

void UnityLauncherBadge::send(const QVariantMap &properties)
{
    QDBusMessage update = QDBusMessage::createSignal(path, entryInterface, QStringLiteral("Update"));
    update.setArguments({appUri(), properties});
    if (!bus_.send(update))
        qCWarning(lcPlatform) << "launcher badge: cannot send" << bus_.lastError().message();
}

void UnityLauncherBadge::setCount(int count)
{
    // count_ starts at 0, so without sent_ a first setCount(0) would look unchanged and never be
    // sent.
    if (sent_ && count == count_)
        return;
    sent_ = true;
    count_ = count;
    send(properties());
}

void UnityLauncherBadge::hideForQuit()
{
    QVariantMap hidden = properties();
    // Only the sent copy changes: with count_ at 4 the signal carries count 4 and count-visible
    // false.
    hidden.insert(QStringLiteral("count-visible"), false);
    send(hidden);
    // Messages on one connection leave in order: once the bus answers this
    // call, the signal is out, even if the process ends right after.
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    bus_.call(ping, QDBus::Block, 1000);
}

QString UnityLauncherBadge::Query(QVariantMap &properties)
{
    // The parameter hides the method of the same name, hence this->. On the bus the return value
    // comes first and the reference parameter second.
    properties = this->properties();
    return appUri();
}

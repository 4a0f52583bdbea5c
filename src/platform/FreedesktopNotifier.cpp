/*
 * Sends notices to the desktop's notification server as asynchronous D-Bus calls and turns the
 * server's signals back into activations. A notice first makes sure the current server's
 * capabilities are known, then is posted, and the id in the reply is stored with its target and
 * the server's unique bus name. Later signals are matched against that stored entry, so a stale id
 * or another sender has no effect. A change of server clears the entries and capabilities that
 * belong to the old one.
 */
#include "platform/FreedesktopNotifier.h"

#include "model/Loc.h"
#include "platform/PlatformLog.h"

#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QVariantMap>

#include <qcoro/qcorodbuspendingcall.h>

namespace {

const QString appName = QStringLiteral("Corvala Tessaro");
const QString appId = QStringLiteral(TESSARO_APP_ID);
const QString defaultAction = QStringLiteral("default");
const QString soundName = QStringLiteral("message-new-instant");

// A bus without a notification server answers with one of these: the
// "not granted" case, dropped without a word.
bool noServer(const QDBusMessage &reply)
{
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

void logFailure(const char *what, const QDBusMessage &reply)
{
    if (noServer(reply))
        qCDebug(lcPlatform) << "notifications: no server";
    else
        qCWarning(lcPlatform) << "notifications:" << what << "failed:" << reply.errorName() << reply.errorMessage();
}

} // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject *parent)
    : Notifier(parent), bus_(std::move(bus))
{
    qRegisterMetaType<NoticeActivation>();
    // Connecting with the service name makes QtDBus deliver only what the
    // name's current owner sends.
    bus_.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(uint, uint)));
    bus_.connect(service, path, interface, QStringLiteral("ActivationToken"), this,
                 SLOT(onActivationToken(uint, QString)));
    watcher_ = new QDBusServiceWatcher(service, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) { ownerChanged(newOwner); });
}

FreedesktopNotifier::~FreedesktopNotifier() = default;

void FreedesktopNotifier::ownerChanged(const QString &newOwner)
{
    // A server started by our own call (bus activation) also arrives here,
    // before its first answer: only what belongs to other owners goes.
    currentOwner_ = newOwner;
    // When the name loses its owner, newOwner is empty, so the capabilities and every held id go,
    // and the next notice asks again.
    if (capsOwner_ != newOwner) {
        capsOwner_.clear();
        capabilities_.clear();
    }
    held_.removeIf([&newOwner](const auto &entry) { return entry.value().owner != newOwner; });
}

void FreedesktopNotifier::post(const SystemNotice &notice)
{
    // The task needs a receiver but its result is of no use here, since failures are already
    // logged inside notify().
    QCoro::connect(notify(notice), this, [](const std::optional<uint> &) {});
}

// The notice is taken by value because the coroutine goes on after the caller's reference may have
// ended.
QCoro::Task<std::optional<uint>> FreedesktopNotifier::notify(SystemNotice notice)
{
    // The notifier can be destroyed while a reply is awaited. Each co_await is therefore followed
    // by a check of this pointer before a member is touched.
    QPointer<FreedesktopNotifier> self(this);

    // An empty currentOwner_ means no change of owner was announced yet, so capabilities already
    // known are used. The second test covers a reply that came in after a change: with capsOwner_
    // ":1.5" and currentOwner_ ":1.9" the new server is asked.
    if (capsOwner_.isEmpty() || (!currentOwner_.isEmpty() && capsOwner_ != currentOwner_)) {
        const QDBusMessage ask = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
        const QDBusMessage reply = co_await bus_.asyncCall(ask, callTimeoutMs);
        if (!self)
            co_return std::nullopt;
        if (reply.type() != QDBusMessage::ReplyMessage) {
            logFailure("GetCapabilities", reply);
            co_return std::nullopt;
        }
        capsOwner_ = reply.service();
        capabilities_ = reply.arguments().value(0).toStringList();
    }

    QString body = notice.body;
    if (capabilities_.contains(QLatin1String("body-markup")))
        body = body.toHtmlEscaped();

    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), appId);
    if (notice.sound)
        hints.insert(QStringLiteral("sound-name"), soundName);
    else
        hints.insert(QStringLiteral("suppress-sound"), true);

    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // The 0 replaces no earlier notification, and -1 leaves the display time to the server.
    call.setArguments({appName, uint(0), appId, notice.title, body,
                       QStringList{defaultAction, Loc::t(QStringLiteral("bubble.open"))}, hints, int(-1)});
    const QDBusMessage reply = co_await bus_.asyncCall(call, callTimeoutMs);
    if (!self)
        co_return std::nullopt;
    // A reply without arguments counts as a failure too, because constFirst() below needs at least
    // one.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        logFailure("Notify", reply);
        co_return std::nullopt;
    }
    const uint id = reply.arguments().constFirst().toUInt();
    // An id from a server that has already been replaced is not kept:
    // nothing it sends would be taken anyway.
    if (currentOwner_.isEmpty() || reply.service() == currentOwner_)
        held_.insert(id, Held{notice.target, reply.service(), {}});
    co_return id;
}

// The order of the tests matters: the entry is read only once it is known to exist, and message()
// only when the slot was really called over D-Bus.
bool FreedesktopNotifier::fromHolder(uint id) const
{
    const auto found = held_.constFind(id);
    return found != held_.cend() && calledFromDBus() && message().service() == found->owner;
}

void FreedesktopNotifier::onActionInvoked(uint id, const QString &action)
{
    if (action != defaultAction || !fromHolder(id))
        return;
    // Taking the entry out before emitting makes a second click signal for the same id find
    // nothing. The token is whatever arrived earlier, so it stays empty if the server sent none
    // before the action.
    const Held held = held_.take(id);
    Q_EMIT activated(NoticeActivation{held.target, held.activationToken});
}

void FreedesktopNotifier::onNotificationClosed(uint id, uint)
{
    if (fromHolder(id))
        held_.remove(id);
}

void FreedesktopNotifier::onActivationToken(uint id, const QString &token)
{
    // operator[] would insert a missing id; fromHolder() has just shown that this one exists.
    if (fromHolder(id))
        held_[id].activationToken = token;
}

/*
 * Watches the launcher badge from the outside, as D-Bus traffic. UnityLauncherBadge sends its
 * signals on the shared session connection, while Dock listens on a connection of its own and
 * stores what arrives in updates. The tests set counts, wait for the signals to travel through the
 * bus daemon and compare the stored list; one also calls Query as a dock would. Arrival is
 * asynchronous, so a Dock has to exist before the badge sends anything.
 */
#include "platform/UnityLauncherBadge.h"

#include "PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTest>

namespace {

const QString entryInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
const QString uri = QStringLiteral("application://eu.corvala.tessaro.desktop");

// What a dock sees: every Update signal on the bus, from any sender.
class Dock : public QObject {
    Q_OBJECT
public:
    struct Update {
        QString uri;
        qint64 count = 0;
        bool visible = false;
        QString sender;
    };

    // A named connection gets its own unique name on the bus, so messages pass through the daemon
    // as they would between two programs.
    Dock() : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("dock")))
    {
        // Empty service and path match any sender and any object, so an Update sent from the wrong
        // place is recorded too and not silently missed.
        bus.connect(QString(), QString(), entryInterface, QStringLiteral("Update"), this,
                    SLOT(onUpdate(QDBusMessage)));
    }
    // connectToBus() returns the existing connection for a name already in use. Dropping the name
    // here gives the next test's Dock a new one.
    ~Dock() override { QDBusConnection::disconnectFromBus(QStringLiteral("dock")); }

    QList<Update> updates;
    QDBusConnection bus;

public Q_SLOTS:
    void onUpdate(const QDBusMessage &message)
    {
        // The map arrives as a QDBusArgument that is still packed, and qdbus_cast unpacks it.
        const auto properties = qdbus_cast<QVariantMap>(message.arguments().value(1));
        updates.append(Update{message.arguments().value(0).toString(),
                              properties.value(QStringLiteral("count")).toLongLong(),
                              properties.value(QStringLiteral("count-visible")).toBool(), message.service()});
        // The protocol's type for the count is int64.
        QCOMPARE(properties.value(QStringLiteral("count")).metaType(), QMetaType::fromType<qlonglong>());
    }
};

} // namespace

class TestLauncherBadge : public QObject {
    Q_OBJECT

    // Long enough for a signal through the daemon to have come in.
    static void settle() { QTest::qWait(200); }

private Q_SLOTS:
    void updatesOnChangeOnly()
    {
        Dock dock;
        UnityLauncherBadge badge;
        badge.setCount(0); // the first value is always sent
        badge.setCount(3);
        badge.setCount(3);
        badge.setCount(1);
        badge.setCount(0);
        QTRY_COMPARE(dock.updates.size(), 4);
        // Reaching four proves that none is missing; the extra wait gives a wrong fifth signal
        // time to show up.
        settle();
        QCOMPARE(dock.updates.size(), 4);
        // The calls 0, 3, 3, 1, 0 give four updates because the repeated 3 is not sent. The badge
        // is visible only for counts above zero.
        const QList<QPair<qint64, bool>> expected{{0, false}, {3, true}, {1, true}, {0, false}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(dock.updates[i].uri, uri);
            QCOMPARE(dock.updates[i].count, expected[i].first);
            QCOMPARE(dock.updates[i].visible, expected[i].second);
            QCOMPARE(dock.updates[i].sender, QDBusConnection::sessionBus().baseService());
        }
    }

    void answersQueryWithTheCurrentCount()
    {
        Dock dock;
        UnityLauncherBadge badge;
        badge.setCount(7);
        const QDBusMessage query = QDBusMessage::createMethodCall(
            QDBusConnection::sessionBus().baseService(), UnityLauncherBadge::path, entryInterface,
            QStringLiteral("Query"));
        // The badge answers from this same thread, so a blocking call would stop the event loop
        // that has to deliver the query. QTRY_VERIFY keeps the loop running until the reply is in.
        QDBusPendingCallWatcher watcher(dock.bus.asyncCall(query, 5000));
        QTRY_VERIFY(watcher.isFinished());
        const QDBusMessage reply = watcher.reply();
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        // The reply has the same layout as the signal: the uri first, then the property map.
        QCOMPARE(reply.arguments().value(0).toString(), uri);
        const QVariantMap properties = qdbus_cast<QVariantMap>(reply.arguments().value(1));
        QCOMPARE(properties.value(QStringLiteral("count")).toLongLong(), 7);
        QCOMPARE(properties.value(QStringLiteral("count-visible")).toBool(), true);
    }

    void hidesAtQuit()
    {
        Dock dock;
        UnityLauncherBadge badge;
        badge.setCount(2);
        badge.hideForQuit();
        QTRY_COMPARE(dock.updates.size(), 2);
        // Quitting changes only the visibility; the count stays at 2 and is not reset to 0.
        QCOMPARE(dock.updates[1].count, 2);
        QCOMPARE(dock.updates[1].visible, false);
    }
};

TESSARO_TEST_MAIN_PRIVATE_BUS(QCoreApplication, TestLauncherBadge)
#include "tst_launcherbadge.moc"

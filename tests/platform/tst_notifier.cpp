/*
 * Tests FreedesktopNotifier against a fake notification server on the session bus. Notices go out
 * through notify(), which runTask() drives to its result, and the server records the call; clicks,
 * tokens and closings come back as signals. The notifier holds the ids it was given, and an id is
 * released by a click, by a close or when the server leaves the bus. init() makes a new server and
 * notifier for each test, so ids, capabilities and held notices do not carry over. Signals arrive
 * late, so expected ones are polled for, and settle() gives unwanted ones time to appear.
 */
#include "platform/FreedesktopNotifier.h"

#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "RunTask.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const NoticeTarget someConversation{QStringLiteral("dev-1"), 42};

SystemNotice notice(bool sound = true, std::optional<NoticeTarget> target = someConversation)
{
    // Title and body both contain markup characters, so a test can tell whether a field was
    // escaped.
    return SystemNotice{QStringLiteral("Message from <i>Ann</i>"), QStringLiteral("<b>Hi</b> & \"bye\""), target, sound};
}

// Long enough for a signal through the daemon to have come in, had it been taken.
void settle() { QTest::qWait(250); }

} // namespace

class TestNotifier : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The server must own the service name before a test sends its first notice.
        server = std::make_unique<FakeNotificationServer>();
        QVERIFY(server->start());
        notifier = std::make_unique<FreedesktopNotifier>();
    }
    void cleanup()
    {
        // The notifier goes before the server, the reverse of init(). A test may have reset the
        // server already, and resetting an empty pointer does nothing.
        notifier.reset();
        server.reset();
    }

    void notifyCarriesTheProgramsFields()
    {
        const auto id = runTask(notifier->notify(notice(true)));
        QVERIFY(id);
        QCOMPARE(server->calls.size(), 1);
        const auto &call = server->calls.first();
        QCOMPARE(call.id, *id);
        QCOMPARE(call.appName, QStringLiteral("Corvala Tessaro"));
        QCOMPARE(call.appIcon, QStringLiteral("eu.corvala.tessaro"));
        // Zero asks for a new notification; another value would replace the one with that id.
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.summary, QStringLiteral("Message from <i>Ann</i>"));
        QCOMPARE(call.actions.value(0), QStringLiteral("default"));
        // The list alternates keys and labels, so two items are a single action. The key "default"
        // is the one a click on the notification itself invokes.
        QCOMPARE(call.actions.size(), 2);
        // With -1 the server decides how long the notification stays.
        QCOMPARE(call.expireTimeout, -1);
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("eu.corvala.tessaro"));
        QCOMPARE(call.hints.value(QStringLiteral("sound-name")).toString(), QStringLiteral("message-new-instant"));
        // The two sound hints exclude each other: a notice carries either a sound name or the
        // request for silence.
        QVERIFY(!call.hints.contains(QStringLiteral("suppress-sound")));
        QCOMPARE(notifier->heldCount(), 1);
    }

    void silentNoticeSuppressesTheSound()
    {
        QVERIFY(runTask(notifier->notify(notice(false))));
        const auto &hints = server->calls.first().hints;
        QCOMPARE(hints.value(QStringLiteral("suppress-sound")).toBool(), true);
        QVERIFY(!hints.contains(QStringLiteral("sound-name")));
    }

    void bodyIsEscapedOnlyWhereTheServerReadsMarkup_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain server") << QStringList{QStringLiteral("body"), QStringLiteral("actions")}
                                      << QStringLiteral("<b>Hi</b> & \"bye\"");
        QTest::newRow("markup server")
            << QStringList{QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")}
            << QStringLiteral("&lt;b&gt;Hi&lt;/b&gt; &amp; &quot;bye&quot;");
    }
    void bodyIsEscapedOnlyWhereTheServerReadsMarkup()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, body);
        // Set before the first notice, because the notifier asks for the capabilities once and
        // keeps the answer.
        server->capabilities = capabilities;
        QVERIFY(runTask(notifier->notify(notice())));
        QVERIFY(runTask(notifier->notify(notice())));
        QCOMPARE(server->calls.at(0).body, body);
        QCOMPARE(server->calls.at(1).body, body);
        // The summary is plain text by the protocol: never escaped.
        QCOMPARE(server->calls.at(0).summary, QStringLiteral("Message from <i>Ann</i>"));
        // Two notices were sent but only one query was made, so the second body was escaped or
        // left alone by the remembered answer.
        QCOMPARE(server->capabilityQueries, 1);
    }

    void noServerIsNotGranted()
    {
        server.reset();
        // The daemon releases the name a little later than the reset, and until then a notice
        // could still be sent to the old owner.
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(FreedesktopNotifier::service));
        QCOMPARE(runTask(notifier->notify(notice())), std::nullopt);
        QCOMPARE(notifier->heldCount(), 0);
        notifier->post(notice()); // returns at once, does nothing visible
        settle();
    }

    void clickOnAHeldNotificationActivatesOnce()
    {
        QSignalSpy activated(notifier.get(), &Notifier::activated);
        const uint id = *runTask(notifier->notify(notice()));
        // A notice without a target is held and can be clicked like any other; its activation then
        // carries no conversation.
        const uint testId = *runTask(notifier->notify(notice(false, std::nullopt)));

        // The token comes as a signal of its own ahead of the action, and the notifier has to keep
        // it by id until the click arrives.
        server->sendActivationToken(id, QStringLiteral("token-1"));
        server->invokeAction(id);
        QTRY_COMPARE(activated.size(), 1);
        const auto first = activated.at(0).at(0).value<NoticeActivation>();
        QCOMPARE(first.target, std::optional<NoticeTarget>(someConversation));
        QCOMPARE(first.activationToken, QStringLiteral("token-1"));

        // The first click released this id, so it must not count again. Signals from one sender
        // arrive in order: once the click on testId is seen, this one has been handled, and the
        // total is 2 and not 3.
        server->invokeAction(id); // already taken
        server->invokeAction(testId);
        QTRY_COMPARE(activated.size(), 2);
        QCOMPARE(activated.at(1).at(0).value<NoticeActivation>().target, std::nullopt);
        settle();
        QCOMPARE(activated.size(), 2);
        QCOMPARE(notifier->heldCount(), 0);
    }

    void otherActionsAndUnknownIdsDoNothing()
    {
        QSignalSpy activated(notifier.get(), &Notifier::activated);
        const uint id = *runTask(notifier->notify(notice()));
        server->invokeAction(id, QStringLiteral("reply"));
        // An id that the server never gave out. Neither this nor the "reply" action may release
        // the held notice, so the count stays at 1.
        server->invokeAction(id + 100);
        settle();
        QCOMPARE(activated.size(), 0);
        QCOMPARE(notifier->heldCount(), 1);
    }

    void forgedSignalsFromAnotherConnectionDoNothing()
    {
        QSignalSpy activated(notifier.get(), &Notifier::activated);
        const uint id = *runTask(notifier->notify(notice()));
        // The id and arguments are right and only the sender differs, so the notifier has to tell
        // the two apart by who sent the signal.
        forgeNotificationSignal(QStringLiteral("ActionInvoked"), {id, QStringLiteral("default")});
        forgeNotificationSignal(QStringLiteral("NotificationClosed"), {id, 2u});
        settle();
        QCOMPARE(activated.size(), 0);
        QCOMPARE(notifier->heldCount(), 1);
        // The real server is still heard.
        server->invokeAction(id);
        QTRY_COMPARE(activated.size(), 1);
    }

    void closedNotificationIsForgotten()
    {
        QSignalSpy activated(notifier.get(), &Notifier::activated);
        const uint id = *runTask(notifier->notify(notice()));
        server->close(id);
        // Wait until the close has been handled before clicking; otherwise the test would not show
        // that a forgotten id is ignored.
        QTRY_COMPARE(notifier->heldCount(), 0);
        server->invokeAction(id);
        settle();
        QCOMPARE(activated.size(), 0);
    }

    void aNewServerOwnerStartsAfresh()
    {
        QSignalSpy activated(notifier.get(), &Notifier::activated);
        const uint id = *runTask(notifier->notify(notice()));
        // Stopped and not reset, because the old server's unique name is still needed below. The
        // loss of the owner alone must clear the held ids, as no close signal is sent for them
        // here.
        server->stop();
        QTRY_COMPARE(notifier->heldCount(), 0);

        auto next = std::make_unique<FakeNotificationServer>(
            QStringList{QStringLiteral("body"), QStringLiteral("body-markup")});
        QVERIFY(next->start());
        // The notifier can tell the two servers apart only if their names on the bus differ.
        QVERIFY(next->uniqueName() != server->uniqueName());
        // The new owner's ids start at 1 as well: the old id means nothing to us.
        next->invokeAction(id);
        settle();
        QCOMPARE(activated.size(), 0);

        // Capabilities are asked again, of the new owner.
        QVERIFY(runTask(notifier->notify(notice())));
        QCOMPARE(next->capabilityQueries, 1);
        // The escaped body shows that the new owner's body-markup capability is in use.
        QCOMPARE(next->calls.first().body, QStringLiteral("&lt;b&gt;Hi&lt;/b&gt; &amp; &quot;bye&quot;"));
        next->invokeAction(next->calls.first().id);
        QTRY_COMPARE(activated.size(), 1);
    }

private:
    // Members are destroyed in reverse order, so the notifier goes first here as well, as in
    // cleanup().
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<FreedesktopNotifier> notifier;
};

TESSARO_TEST_MAIN_PRIVATE_BUS(QCoreApplication, TestNotifier)
#include "tst_notifier.moc"

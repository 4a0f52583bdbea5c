#include "FakeTransport.h"
#include "ModelFixtures.h"
#include "ModelRig.h"

#include "model/AppModel.h"

#include <QSignalSpy>
#include <QTest>

using namespace ModelFixtures;

namespace {

QStringList hostsAsked(const FakeTransport &transport)
{
    QStringList hosts;
    for (const FakeTransport::Sent &sent : transport.sent(QStringLiteral("inbox")))
        hosts.append(hostOf(sent));
    hosts.sort();
    return hosts;
}

} // namespace

class PollingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void onePollAtATimeAndOneRequestAtATime()
    {
        ModelRig rig;
        rig.addShop(QStringLiteral("a.test"));
        rig.addShop(QStringLiteral("b.test"));
        rig.addShop(QStringLiteral("c.test"));
        auto model = rig.makeModel();
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 1}})));
        rig.transport->hold();

        model->startBackgroundPolling();
        QTRY_COMPARE(rig.transport->waiting(), 1);
        QVERIFY(model->isPolling());

        // A second poll (a timer tick) returns at once and asks nobody.
        QCoro::Task<> second = model->pollBackground();
        QVERIFY(second.isReady());
        QCOMPARE(rig.transport->sent().size(), 1);

        for (int asked = 1; asked <= 3; ++asked) {
            QTRY_COMPARE(rig.transport->waiting(), 1);
            QCOMPARE(int(rig.transport->sent().size()), asked);
            rig.transport->releaseOne();
        }
        QTRY_VERIFY(!model->isPolling());
        QCOMPARE(rig.transport->maxInFlight(), 1);
        QCOMPARE(hostsAsked(*rig.transport), (QStringList{"a.test", "b.test", "c.test"}));
        QCOMPARE(model->waitingCount(), 3);

        // Right after, every session's throttle skips its shop.
        run(model->pollBackground());
        QCOMPARE(rig.transport->sent().size(), 3);
    }

    void visibleShopIsLeftToTheMainWindow_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("main window shown") << true << QStringList{"b.test"};
        QTest::newRow("main window hidden") << false << QStringList{"a.test", "b.test"};
    }
    void visibleShopIsLeftToTheMainWindow()
    {
        QFETCH(bool, visible);
        QFETCH(QStringList, asked);
        ModelRig rig;
        const PairedShop a = rig.addShop(QStringLiteral("a.test"));
        rig.addShop(QStringLiteral("b.test"));
        auto model = rig.makeModel();
        QCOMPARE(model->activeSession()->shop(), a);
        int visibilityQuestions = 0;
        model->setIsMainVisible([&] {
            ++visibilityQuestions;
            return visible;
        });
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({})));
        run(model->pollBackground());
        QCOMPARE(hostsAsked(*rig.transport), asked);
        QCOMPARE(visibilityQuestions, 1);
    }

    void failingPollStillEndsAndRecountsTheBadge()
    {
        ModelRig rig;
        const PairedShop a = rig.addShop(QStringLiteral("a.test"));
        rig.addShop(QStringLiteral("b.test"));
        auto model = rig.makeModel();
        // An inbox that arrives outside a poll leaves the count stale...
        rig.transport->script(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 1}, {.id = 2}})));
        QVERIFY(run(model->session(a.deviceId)->refreshInbox(false)));
        QCOMPARE(model->waitingCount(), 0);
        // ...until a poll, even one in which every refresh fails or is throttled.
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::unreachable());
        run(model->pollBackground());
        QVERIFY(!model->isPolling());
        QCOMPARE(rig.transport->count(QStringLiteral("inbox")), 2); // a throttled, b failed
        QCOMPARE(model->waitingCount(), 2);
        rig.now += 10;
        run(model->pollBackground());
        QCOMPARE(rig.transport->count(QStringLiteral("inbox")), 4);
        QCOMPARE(model->waitingCount(), 2); // failures keep the last inbox
    }

    void sessionDroppedDuringAPollIsSkipped()
    {
        ModelRig rig;
        rig.addShop(QStringLiteral("a.test"));
        const PairedShop b = rig.addShop(QStringLiteral("b.test"));
        auto model = rig.makeModel();
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 1}})));
        rig.transport->hold();
        model->startBackgroundPolling();
        QTRY_COMPARE(rig.transport->waiting(), 1);
        const QString first = hostOf(rig.transport->sent().first());
        // Unpair the shop that was not asked yet, and let the deletion happen.
        const PairedShop other = first == u"a.test" ? b : rig.repo->load().first();
        rig.repo->remove(other.deviceId);
        model->reloadSessions();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rig.transport->releaseAll();
        QTRY_VERIFY(!model->isPolling());
        QCOMPARE(rig.transport->count(QStringLiteral("inbox")), 1);
    }

    void timerIsReArmedOnlyOnANewPeriod()
    {
        ModelRig rig;
        auto model = rig.makeModel();
        model->applyBackgroundInterval();
        const QTimer *timer = model->backgroundTimer();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 15000);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer); // a coarse one may fire early

        QTest::qWait(60);
        const int before = timer->remainingTime();
        model->updateSettings([](AppSettings &s) { s.notifySound = false; });
        QVERIFY(timer->remainingTime() <= before); // not restarted
        QCOMPARE(timer->interval(), 15000);

        model->updateSettings([](AppSettings &s) { s.backgroundPollSeconds = 60; });
        QVERIFY(model->backgroundTimer()->isActive());
        QCOMPARE(model->backgroundTimer()->interval(), 60000);
        QVERIFY(model->backgroundTimer()->remainingTime() > 59000);

        model->stopBackgroundTimer();
        QVERIFY(!model->backgroundTimer()->isActive());
    }

    // A key store that never answers (an unlock prompt nobody answers) ends
    // the poll's wait for it at the limit: the tick fails, the flag is
    // clear, and once the store answers again the next tick polls. The
    // session keeps no failed signer, so it asks the store again.
    void silentKeyStoreNeverStopsPolling()
    {
        ModelRig rig;
        rig.addShop(QStringLiteral("a.test"));
        auto model = rig.makeModel();
        model->setKeyStoreLimit(std::chrono::milliseconds(100));
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 1}})));
        rig.keys->setSilent(true);

        run(model->pollBackground());
        QVERIFY(!model->isPolling());
        QCOMPARE(rig.keys->loadCalls(), 1);
        QCOMPARE(rig.transport->count(QStringLiteral("inbox")), 0);
        QCOMPARE(model->waitingCount(), 0);

        rig.keys->setSilent(false); // the late answer of the first load goes nowhere
        QTest::qWait(10);
        run(model->pollBackground());
        QVERIFY(!model->isPolling());
        QCOMPARE(rig.keys->loadCalls(), 2);
        QCOMPARE(rig.transport->count(QStringLiteral("inbox")), 1);
        QCOMPARE(model->waitingCount(), 1);

        // The signer is kept: later polls sign without the store.
        rig.now += 10;
        run(model->pollBackground());
        QCOMPARE(rig.transport->count(QStringLiteral("inbox")), 2);
        QCOMPARE(rig.keys->loadCalls(), 2);
    }

    // A disconnect whose key store never answers still ends: the shop is
    // removed and the model can poll again.
    void silentKeyStoreNeverHoldsADisconnect()
    {
        ModelRig rig;
        const PairedShop a = rig.addShop(QStringLiteral("a.test"));
        auto model = rig.makeModel();
        model->setKeyStoreLimit(std::chrono::milliseconds(100));
        rig.keys->setSilent(true);
        QVERIFY(!run(model->disconnect(a)));
        QVERIFY(model->shops().isEmpty());
        QVERIFY(model->sessions().isEmpty());
        rig.keys->setSilent(false); // the late answers go nowhere
        QTest::qWait(10);
    }

    // A poll whose model is deleted while it waits leaves nothing behind.
    void modelGoneDuringAPoll()
    {
        ModelRig rig;
        rig.addShop(QStringLiteral("a.test"));
        auto model = rig.makeModel();
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 1}})));
        rig.transport->hold();
        model->startBackgroundPolling();
        QTRY_COMPARE(rig.transport->waiting(), 1);
        model.reset();
        rig.transport->releaseAll();
        QTest::qWait(20);
    }

    void timerTickPolls()
    {
        ModelRig rig;
        rig.addShop(QStringLiteral("a.test"));
        auto model = rig.makeModel();
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 1}})));
        model->applyBackgroundInterval();
        // Shorten the armed timer so that its tick comes now.
        const_cast<QTimer *>(model->backgroundTimer())->start(1);
        QTRY_COMPARE(rig.transport->count(QStringLiteral("inbox")), 1);
        QTRY_COMPARE(model->waitingCount(), 1);
    }

    // The next tick comes a whole period after the latest poll started,
    // whoever started it, and a tick that finds a poll running still keeps
    // the timer going; a stopped timer stays stopped.
    void eachTickComesAFullPeriodAfterThePollBefore()
    {
        ModelRig rig;
        rig.addShop(QStringLiteral("a.test"));
        auto model = rig.makeModel();
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 1}})));
        model->applyBackgroundInterval();
        auto *timer = const_cast<QTimer *>(model->backgroundTimer());
        const auto freshlyArmed = [timer] { return timer->isActive() && timer->remainingTime() > 14000; };

        QTest::qWait(1100);
        QVERIFY(!freshlyArmed());
        rig.transport->hold();
        model->startBackgroundPolling();
        QVERIFY(freshlyArmed());

        timer->start(1); // a tick while that poll still waits for its shop
        QTRY_VERIFY(freshlyArmed());
        QVERIFY(model->isPolling());
        QCOMPARE(rig.transport->count(QStringLiteral("inbox")), 1);
        QCOMPARE(timer->interval(), 15000);
        rig.transport->releaseAll();
        QTRY_VERIFY(!model->isPolling());

        model->stopBackgroundTimer();
        rig.now += 10;
        run(model->pollBackground());
        QCOMPARE(rig.transport->count(QStringLiteral("inbox")), 2);
        QVERIFY(!timer->isActive());
    }
};

QTEST_GUILESS_MAIN(PollingTest)
#include "tst_polling.moc"

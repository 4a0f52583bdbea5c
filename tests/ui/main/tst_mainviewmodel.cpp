// The main view model: binding to the active shop, visibility and timers,
// the refreshes, the banner, the shop label and the list operations. Headless,
// in virtual time, over a real AppModel and the scripted transport.
#include "ViewModelRig.h"

#include "api/StaffError.h"
#include "model/Loc.h"
#include "model/ShopSession.h"

#include <QSignalSpy>
#include <QTest>

using namespace ModelFixtures;

namespace {

Item request(qint64 id)
{
    Item item;
    item.id = id;
    item.contact = QStringLiteral("Klient %1").arg(id);
    item.waiting = true;
    item.status = QStringLiteral("human");
    return item;
}

Item active(qint64 id, bool mine = false, bool waiting = false)
{
    Item item;
    item.id = id;
    item.contact = QStringLiteral("Klient %1").arg(id);
    item.mine = mine;
    item.waiting = waiting;
    item.status = QStringLiteral("human");
    return item;
}

QString t(const char *key)
{
    return Loc::t(QString::fromLatin1(key));
}

} // namespace

class MainViewModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { answerAlways(true); }

    // --- Binding ---------------------------------------------------------------

    void aChangeOfShopResetsOnALaterTurnAndKeepsTheMode()
    {
        ViewModelRig r(2);
        MainViewModel &vm = *r.vm;
        QCOMPARE(vm.boundDeviceId(), std::optional<QString>(r.a.deviceId));
        r.inbox({request(1)});
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(1)));
        r.net().setAnswer(QStringLiteral("history"), FakeTransport::json(historyJson({1}, 0)));
        vm.setVisible(true);
        VirtualTime::settle();
        r.select(1);
        vm.setMode(MainViewModel::Mode::history);
        vm.setComposerText(QStringLiteral("draft"));
        vm.showBanner(QStringLiteral("note"), false, true);
        QVERIFY(vm.online() && vm.updatedAt() && vm.thread());
        const quint64 generation = vm.bindGeneration();

        // Saving the same active shop again re-binds nothing.
        r.activate(r.a);
        r.model->updateSettings([](AppSettings &s) { s.notifySound = !s.notifySound; });
        VirtualTime::settle();
        QCOMPARE(vm.bindGeneration(), generation);
        QCOMPARE(vm.composerText(), QStringLiteral("draft"));

        r.model->setActiveShop(r.b.deviceId);
        QCOMPARE(vm.boundDeviceId(), std::optional<QString>(r.a.deviceId)); // not yet: a later turn
        QSignalSpy changed(&vm, &MainViewModel::changed);
        VirtualTime::settle();
        QCOMPARE(vm.boundDeviceId(), std::optional<QString>(r.b.deviceId));
        QCOMPARE(vm.bindGeneration(), generation + 1);
        QVERIFY(!vm.selectedId());
        QVERIFY(!vm.thread());
        QVERIFY(!vm.pendingText());
        QVERIFY(!vm.banner());
        QVERIFY(vm.composerText().isEmpty());
        QVERIFY(!vm.hasError());
        QCOMPARE(vm.mode(), MainViewModel::Mode::history);
        QVERIFY(changed.count() > 0);
        // Visible: the new shop is refreshed at once (history first in history mode).
        QVERIFY(vm.online());
        QVERIFY(r.net().count(QStringLiteral("history")) >= 1);
        QCOMPARE(hostOf(r.net().sent().last()), QStringLiteral("b.test"));
    }

    void theFirstDeliveryAtConstructionResetsNothing()
    {
        ViewModelRig r;
        // The construction's own delivery is queued; state set before it runs stays.
        MainViewModel vm(r.model.get(), r.time.timing());
        vm.setComposerText(QStringLiteral("typed"));
        vm.showBanner(QStringLiteral("x"), true, true);
        const quint64 generation = vm.bindGeneration();
        VirtualTime::settle();
        QCOMPARE(vm.composerText(), QStringLiteral("typed"));
        QVERIFY(vm.banner());
        QCOMPARE(vm.bindGeneration(), generation);
    }

    void forwardedChangesComeOneTurnLater()
    {
        ViewModelRig r;
        QSignalSpy changed(r.vm.get(), &MainViewModel::changed);
        r.inbox({request(1)});
        QVERIFY(r.run(r.model->activeSession()->refreshInbox(true)));
        QCOMPARE(changed.count(), 0);
        VirtualTime::settle();
        QVERIFY(changed.count() >= 1);

        // After a re-bind the old session is no longer followed.
        ViewModelRig two(2);
        ShopSession *old = two.model->activeSession();
        two.activate(two.b);
        QSignalSpy after(two.vm.get(), &MainViewModel::changed);
        two.inbox({request(1)});
        QVERIFY(two.run(old->refreshInbox(true)));
        VirtualTime::settle();
        QCOMPARE(after.count(), 0);
    }

    void removingTheLastShopResetsOnceAndLeavesNothingToDo()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        vm.setComposerText(QStringLiteral("draft"));
        r.net().setAnswer(QStringLiteral("revoke"), FakeTransport::okay());
        const quint64 generation = vm.bindGeneration();
        QVERIFY(r.run(r.model->disconnect(r.a)));
        VirtualTime::settle();
        QVERIFY(!vm.boundDeviceId());
        QCOMPARE(vm.bindGeneration(), generation + 1);
        QVERIFY(vm.composerText().isEmpty());

        vm.setVisible(true);
        VirtualTime::settle();
        r.net().clearSent();
        r.run(vm.refreshAll());
        r.run(vm.refreshInbox(true));
        QVERIFY(r.net().sent().isEmpty());
        QVERIFY(!vm.refreshing());
        QCOMPARE(vm.shopLabel(), t("main.no_shop"));
        QCOMPARE(vm.listEmptyText(), t("main.list_no_shop"));
        QVERIFY(vm.buildItems().isEmpty());
    }

    // --- Visibility and timers -------------------------------------------------

    void timersRunOnlyWhileVisibleAndAreNeverDoubled()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.inbox({request(1)});
        QCOMPARE(r.time.runningTimers(), 0);
        vm.setVisible(true);
        vm.setVisible(true);
        VirtualTime::settle();
        QCOMPARE(r.time.runningTimers(), 3);
        QCOMPARE(vm.runningTimers(), 3);
        QCOMPARE(r.net().count(QStringLiteral("inbox")), 1); // one refresh

        vm.setVisible(false);
        QCOMPARE(r.time.runningTimers(), 0);
        vm.setVisible(true);
        VirtualTime::settle();
        QCOMPARE(r.time.runningTimers(), 3); // replaced, not six
        r.net().clearSent();

        // The 5-s tick: unforced, so the session's throttle decides.
        r.time.advance(4.9);
        QCOMPARE(r.net().count(QStringLiteral("inbox")), 0);
        r.time.advance(0.1);
        QCOMPARE(r.net().count(QStringLiteral("inbox")), 1);

        // Hidden: nothing is asked however long.
        vm.setVisible(false);
        r.net().clearSent();
        r.time.advance(120);
        QVERIFY(r.net().sent().isEmpty());
    }

    void theThreadTickReloadsTheSelectionUnforced()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.inbox({request(7)});
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(7)));
        vm.setVisible(true);
        VirtualTime::settle();
        r.select(7);
        r.net().clearSent();

        // Served from the session's cache while the inbox entry is unchanged.
        r.time.advance(3);
        QCOMPARE(r.net().count(QStringLiteral("open")), 0);
        // A changed inbox entry makes the next tick ask the shop.
        Item changedEntry = request(7);
        changedEntry.preview = QStringLiteral("new message");
        r.inbox({changedEntry});
        r.time.advance(2); // the 5-s inbox tick fetches it
        r.time.advance(1); // the 3-s tick at 6 s
        QCOMPARE(r.net().count(QStringLiteral("open")), 1);

    }

    // The session skips an unforced refresh less than 5 s after the start of
    // the last one, strictly. The inbox tick is paced from the start of the
    // latest refresh, so every tick reaches the shop: after a late tick the
    // next one, on time, and after a refresh forced from the menu the next.
    // (Quarter seconds, so that the clock's seconds stay exact.)
    void everyInboxTickReachesTheShop()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.inbox({request(1)});
        const double origin = r.rig.now;
        QList<double> asked;
        QObject::connect(&r.net(), &FakeTransport::requestArrived, &r.net(), [&](const QString &op) {
            if (op == QLatin1String("inbox"))
                asked.append(r.rig.now - origin);
        });
        r.time.lateTicks(std::chrono::seconds(5), {0, 250, 0, 500, 0});
        vm.setVisible(true);
        VirtualTime::settle();
        r.time.advance(27);
        start(vm.refreshAll());
        r.time.advance(6);
        QCOMPARE(asked, (QList<double>{0, 5, 10.25, 15.25, 20.75, 25.75, 27, 32}));
    }

    // The thread tick likewise comes 3 s after the latest load started: with
    // a reload forced at 1.5 s, the 60-s age of the cached transcript is
    // reached on the twentieth tick after it (one of them late), not a tick
    // later.
    void theThreadTickIsPacedFromTheLatestLoad()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.inbox({request(7)});
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(7)));
        const double origin = r.rig.now;
        QList<double> opened;
        QObject::connect(&r.net(), &FakeTransport::requestArrived, &r.net(), [&](const QString &op) {
            if (op == QLatin1String("open"))
                opened.append(r.rig.now - origin);
        });
        r.time.lateTicks(std::chrono::seconds(3), {0, 250});
        vm.setVisible(true);
        VirtualTime::settle();
        r.select(7);
        r.time.advance(1.5);
        start(vm.refreshAll());
        r.time.advance(61);
        QCOMPARE(opened, (QList<double>{0, 1.5, 61.75}));
    }

    void theSlowTickOnlyRedraws()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.inbox({request(7)});
        r.net().hold(); // the first inbox refresh stays in flight: later ticks return at once
        vm.setVisible(true);
        VirtualTime::settle();
        QSignalSpy changed(&vm, &MainViewModel::changed);
        r.time.advance(29.9);
        changed.clear();
        r.time.advance(0.1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(r.net().count(QStringLiteral("inbox")), 1);
        r.net().releaseAll();
        VirtualTime::settle();
    }

    void visibleAfterAHiddenChangeOfShopRefreshesTwiceWithOneInboxRequest()
    {
        ViewModelRig r(2);
        MainViewModel &vm = *r.vm;
        r.inbox({request(1)});
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(1)));
        r.model->setActiveShop(r.b.deviceId); // its re-bind is still queued
        r.net().hold();
        const quint64 generation = vm.bindGeneration();
        vm.setVisible(true);
        QCOMPARE(vm.bindGeneration(), generation + 1);
        VirtualTime::settle();
        // The binding's refresh and the visibility's refresh: one inbox request
        // in flight, the second refresh returned at once.
        QCOMPARE(r.net().count(QStringLiteral("inbox")), 1);
        r.net().releaseAll();
        VirtualTime::settle();
        QCOMPARE(r.net().count(QStringLiteral("inbox")), 1);
        QCOMPARE(vm.bindGeneration(), generation + 1);
        QVERIFY(!vm.refreshing());
        QVERIFY(!vm.busyInbox());
    }

    // --- Refreshes -------------------------------------------------------------

    void inboxRefreshEffects()
    {
        ViewModelRig r(2);
        MainViewModel &vm = *r.vm;
        r.inbox({request(1), request(2)});

        // Hidden: nothing, not even the badge.
        r.run(vm.refreshInbox(true));
        QVERIFY(r.net().sent().isEmpty());

        vm.setVisible(true);
        VirtualTime::settle();
        QCOMPARE(vm.updatedAt(), std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(qint64(r.rig.now))));
        QVERIFY(vm.online());
        QCOMPARE(r.model->waitingCount(), 2);

        // Throttled: marks unchanged, the badge recomputed all the same (the
        // other shop's inbox came in without one).
        const std::optional<QDateTime> updated = vm.updatedAt();
        r.inbox({request(3)});
        QVERIFY(r.run(r.model->session(r.b.deviceId)->refreshInbox(true)));
        QCOMPARE(r.model->waitingCount(), 2);
        r.rig.now += 1;
        r.run(vm.refreshInbox(false));
        QCOMPARE(vm.updatedAt(), updated);
        QCOMPARE(r.model->waitingCount(), 3);

        // A rate-limit answer: the message banner, not sticky; online stays.
        r.net().script(QStringLiteral("inbox"), FakeTransport::error(429));
        r.run(vm.refreshInbox(true));
        QVERIFY(vm.hasError());
        QVERIFY(vm.online());
        QCOMPARE(vm.banner()->text, t("err.rate"));
        QVERIFY(vm.banner()->isError);
        QVERIFY(!vm.busyInbox());

        // A success clears the error mark.
        r.run(vm.refreshInbox(true));
        QVERIFY(!vm.hasError());
    }

    void inboxFailures_data()
    {
        QTest::addColumn<FakeTransport::Answer>("answer");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<bool>("sticky");
        QTest::addColumn<bool>("hasError");
        QTest::newRow("unauthorized") << FakeTransport::error(401, QStringLiteral("unknown device"))
                                      << t("banner.device_unknown") << true << true;
        QTest::newRow("unavailable") << FakeTransport::error(503) << t("err.unavailable") << false << true;
        // The client reports a transport failure as the shop being unavailable.
        QTest::newRow("transport failure") << FakeTransport::unreachable() << t("err.unavailable") << false << true;
        FakeTransport::Answer cancelled;
        cancelled.cancelled = true;
        QTest::newRow("cancelled") << cancelled << QString() << false << false;
    }
    void inboxFailures()
    {
        QFETCH(FakeTransport::Answer, answer);
        QFETCH(QString, banner);
        QFETCH(bool, sticky);
        QFETCH(bool, hasError);
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.net().setAnswer(QStringLiteral("inbox"), answer);
        vm.setVisible(true);
        VirtualTime::settle();
        QCOMPARE(vm.hasError(), hasError);
        QCOMPARE(vm.banner() ? vm.banner()->text : QString(), banner);
        QVERIFY(!vm.busyInbox());
        QVERIFY(!vm.refreshing());
        r.inbox({});
        r.time.advance(8); // the 5-s tick succeeds meanwhile
        QCOMPARE(bool(vm.banner()), sticky);
    }

    void refreshAllOrder()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.inbox({request(1)});
        r.net().setAnswer(QStringLiteral("history"), FakeTransport::json(historyJson({1, 2}, 0)));
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(1)));
        vm.setVisible(true);
        VirtualTime::settle();
        QCOMPARE(r.net().sent().size(), 1); // live, nothing selected: one forced inbox refresh

        r.net().clearSent();
        vm.setMode(MainViewModel::Mode::history);
        vm.setSelectedId(1);
        QSignalSpy refreshing(&vm, &MainViewModel::refreshingChanged);
        r.run(vm.refreshAll());
        QStringList ops;
        for (const FakeTransport::Sent &sent : r.net().sent())
            ops.append(sent.op);
        QCOMPARE(ops, (QStringList{QStringLiteral("history"), QStringLiteral("inbox"), QStringLiteral("open")}));
        QCOMPARE(refreshing.count(), 2);
        QVERIFY(!vm.refreshing());

        // Hidden (the menu's Refresh): history and conversation, no inbox.
        vm.setVisible(false);
        r.net().clearSent();
        r.run(vm.refreshAll());
        ops.clear();
        for (const FakeTransport::Sent &sent : r.net().sent())
            ops.append(sent.op);
        QCOMPARE(ops, (QStringList{QStringLiteral("history"), QStringLiteral("open")}));
    }

    void historyLoads()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.net().setAnswer(QStringLiteral("history"), FakeTransport::json(historyJson({1}, 0)));
        r.run(vm.loadHistory(false, false));
        QVERIFY(vm.online());

        // Skipped by the session (fresh first page): still online, error cleared.
        r.net().script(QStringLiteral("history"), FakeTransport::error(503));
        r.run(vm.loadHistory(true, false));
        QVERIFY(vm.hasError());
        r.net().clearSent();
        r.run(vm.loadHistory(false, false));
        QVERIFY(r.net().sent().isEmpty());
        QVERIFY(!vm.hasError());

        // A cancelled load shows nothing.
        vm.dismissBanner();
        r.net().script(QStringLiteral("history"), FakeTransport::error(503));
        r.run(vm.loadHistory(true, false));
        vm.dismissBanner();
        FakeTransport::Answer cancelled;
        cancelled.cancelled = true;
        r.net().script(QStringLiteral("history"), cancelled);
        r.run(vm.loadHistory(true, false));
        QVERIFY(vm.hasError()); // unchanged
        QVERIFY(!vm.banner());
    }

    // --- Banner ----------------------------------------------------------------

    void bannerDismissal()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        vm.showBanner(QStringLiteral("one"), false, false);
        r.time.advance(6.9);
        QVERIFY(vm.banner());
        r.time.advance(0.1);
        QVERIFY(!vm.banner());

        // Two, five seconds apart: the second goes 7 s after it came.
        vm.showBanner(QStringLiteral("first"), false, false);
        r.time.advance(5);
        vm.showBanner(QStringLiteral("second"), true, false);
        QCOMPARE(vm.banner(), std::optional<MainViewModel::Banner>({QStringLiteral("second"), true}));
        r.time.advance(6.9);
        QVERIFY(vm.banner());
        r.time.advance(0.1);
        QVERIFY(!vm.banner());

        // A sticky banner cancels the pending dismissal.
        vm.showBanner(QStringLiteral("soon gone"), false, false);
        r.time.advance(3);
        vm.showBanner(QStringLiteral("stays"), true, true);
        r.time.advance(60);
        QCOMPARE(vm.banner()->text, QStringLiteral("stays"));

        // A click closes it, and an old dismissal never closes a later one.
        vm.dismissBanner();
        QVERIFY(!vm.banner());
        vm.showBanner(QStringLiteral("a"), false, false);
        r.time.advance(1);
        vm.dismissBanner();
        vm.showBanner(QStringLiteral("b"), false, true);
        r.time.advance(10);
        QCOMPARE(vm.banner()->text, QStringLiteral("b"));
    }

    // --- Shop label ------------------------------------------------------------

    void shopLabel()
    {
        ViewModelRig r;
        QCOMPARE(r.vm->shopLabel(), QStringLiteral("a.test  \u00B7  Corvala AI"));

        ModelRig vendrix;
        PairedShop shop = vendrix.addShop(QStringLiteral("v.test"));
        shop.product = ShopProduct::vendrix;
        vendrix.repo->save(shop);
        auto model = vendrix.makeModel();
        MainViewModel vm(model.get());
        QCOMPARE(vm.shopLabel(), QStringLiteral("v.test  \u00B7  Vendrix"));
    }

    // --- List ------------------------------------------------------------------

    void listEmptyTexts()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        QCOMPARE(vm.listEmptyText(), t("main.live_loading"));
        r.inbox({});
        vm.setVisible(true);
        VirtualTime::settle();
        QCOMPARE(vm.listEmptyText(), t("main.live_empty"));
        vm.setMode(MainViewModel::Mode::history);
        QCOMPARE(vm.listEmptyText(), t("main.history_empty"));

        ModelRig empty;
        auto model = empty.makeModel();
        MainViewModel none(model.get());
        QCOMPARE(none.listEmptyText(), t("main.list_no_shop"));
        QCOMPARE(none.waitingTotal(), 0);
    }

    void buildItemsFollowsTheModeAndWaitingTotalTheInbox()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.inbox({request(1)}, {active(2, true, true), active(3)});
        r.net().setAnswer(QStringLiteral("history"), FakeTransport::json(historyJson({8, 9}, 7)));
        vm.setVisible(true);
        VirtualTime::settle();
        QCOMPARE(vm.buildItems().size(), 5);
        QCOMPARE(vm.waitingTotal(), 2);
        vm.setMode(MainViewModel::Mode::history);
        r.run(vm.loadHistory(false, false));
        const QList<ConversationItem> history = vm.buildItems();
        QCOMPARE(history.size(), 3);
        QCOMPARE(history.last().kind, ConversationItem::Kind::more);

        // The more entry loads the next page.
        r.net().clearSent();
        r.run(vm.select(history.last()));
        QCOMPARE(r.net().count(QStringLiteral("history")), 1);
        // A header does nothing.
        ConversationItem header;
        header.kind = ConversationItem::Kind::header;
        r.net().clearSent();
        r.run(vm.select(header));
        QVERIFY(r.net().sent().isEmpty());
        QVERIFY(!vm.selectedId());
    }

    void moveSelection_data()
    {
        QTest::addColumn<std::optional<qint64>>("selected");
        QTest::addColumn<int>("delta");
        QTest::addColumn<qint64>("expected");
        // Rows in list order: 1 (request), then 2, 3 (active).
        QTest::newRow("nothing selected, down: first") << std::optional<qint64>() << 1 << qint64(1);
        QTest::newRow("nothing selected, up: last") << std::optional<qint64>() << -1 << qint64(3);
        QTest::newRow("down from the first") << std::optional<qint64>(1) << 1 << qint64(2);
        QTest::newRow("down from the last stays") << std::optional<qint64>(3) << 1 << qint64(3);
        QTest::newRow("up from the first stays") << std::optional<qint64>(1) << -1 << qint64(1);
        QTest::newRow("not in the list, down 2") << std::optional<qint64>(99) << 2 << qint64(2);
        QTest::newRow("far up clamps") << std::optional<qint64>(3) << -10 << qint64(1);
    }
    void moveSelection()
    {
        QFETCH(std::optional<qint64>, selected);
        QFETCH(int, delta);
        QFETCH(qint64, expected);
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.inbox({request(1)}, {active(2, true, true), active(3)});
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(0)));
        vm.setVisible(true);
        VirtualTime::settle();
        vm.setSelectedId(selected);
        r.run(vm.moveSelection(delta));
        QCOMPARE(vm.selectedId(), std::optional<qint64>(expected));
    }

    void moveSelectionOnAnEmptyListDoesNothing()
    {
        ViewModelRig r;
        r.run(r.vm->moveSelection(1));
        QVERIFY(!r.vm->selectedId());
        QVERIFY(r.net().sent().isEmpty());
    }

    void selectShowsTheCachedTranscriptAtOnceAndSurvivesModeAndInboxChanges()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.inbox({request(1), request(2)});
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(1, QStringLiteral("human"), true,
                                                                                    QStringLiteral("anna"),
                                                                                    QStringLiteral("cached"))));
        vm.setVisible(true);
        VirtualTime::settle();
        r.select(1);
        r.net().hold();
        r.startSelect(2);
        QVERIFY(!vm.thread()); // nothing cached for 2 yet
        r.startSelect(1);
        QVERIFY(vm.thread());   // cached: shown before the load answers
        QCOMPARE(vm.thread()->id, 1);
        r.net().releaseAll();
        VirtualTime::settle();

        vm.setMode(MainViewModel::Mode::history);
        r.inbox({request(2)});
        r.run(vm.refreshInbox(true));
        vm.setMode(MainViewModel::Mode::live);
        QCOMPARE(vm.selectedId(), std::optional<qint64>(1)); // left the list, stays selected
    }
};

QTEST_GUILESS_MAIN(MainViewModelTest)
#include "tst_mainviewmodel.moc"

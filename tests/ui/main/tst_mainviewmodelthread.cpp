// The main view model's thread loading, staff actions and the states derived
// from the selected conversation. Headless, in virtual time.
#include "ViewModelRig.h"

#include "model/Loc.h"
#include "model/TessaroHost.h"
#include "ui/kit/theme/Theme.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace ModelFixtures;

namespace {

// Expected texts are looked up by key rather than spelled out, so the tests hold whatever wording
// Loc serves. Texts with an argument call Loc::t directly.
QString t(const char *key)
{
    return Loc::t(QString::fromLatin1(key));
}

// The conversation ids of the "open" requests sent, in order.
QList<qint64> opened(const FakeTransport &net)
{
    // Repeated ids are kept, so a conversation loaded twice shows up twice and a comparison also
    // catches a superfluous load.
    QList<qint64> ids;
    for (const FakeTransport::Sent &sent : net.sent(QStringLiteral("open")))
        ids.append(QUrlQuery(sent.request.url).queryItemValue(QStringLiteral("id")).toLongLong());
    return ids;
}

// Names of the requests sent, oldest first. Comparing the whole list checks the order and also
// that nothing else was sent.
QStringList ops(const FakeTransport &net)
{
    QStringList list;
    for (const FakeTransport::Sent &sent : net.sent())
        list.append(sent.op);
    return list;
}

// A host that counts pairing requests and ignores the rest; the empty overrides are there because
// TessaroHost needs them to be instantiated.
class Host : public QObject, public TessaroHost {
public:
    void openSettings() override {}
    void startPairing() override { ++pairings; }
    void showDisconnected(const QString &, bool) override {}
    void setStartAtLogin(bool) override {}
    void sendTestNotification() override {}
    int pairings = 0;
};

} // namespace

// Each test builds its own rig, so requests, cache and selection do not carry over from one to the
// next. What is shared is the way questions get answered, which init() sets again before each
// test.
class ThreadTest : public QObject {
    Q_OBJECT

    // A visible view model with conversation `id` loaded from `answer`.
    static void open(ViewModelRig &r, qint64 id, const QJsonObject &answer, bool visible = true)
    {
        // Both answers stand before the view model is shown and the conversation selected, because
        // those two steps send the requests that use them.
        r.net().setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({})));
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(answer));
        r.vm->setVisible(visible);
        // Lets the work started by becoming visible finish first, so that it does not mix with the
        // selection.
        VirtualTime::settle();
        r.select(id);
        QVERIFY(r.vm->thread());
        // Empties the log last, so that a test's ops() and count() see just what the test itself
        // causes.
        r.net().clearSent();
    }

private Q_SLOTS:
    // Qt Test runs this before each test and each data row. Tests replace the answer with counters
    // and pending questions that live in their own locals, so the plain yes is put back here.
    void init() { answerAlways(true); }

    // --- Loads -----------------------------------------------------------------

    void oneLoadAtATimeWithOneQueuedFollowUp()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(7)));
        r.run(vm.loadThread(7, false)); // cached now: an unforced load of 7 would not ask
        r.net().clearSent();

        // Held answers keep the load of 1 running while the next three calls arrive.
        r.net().hold();
        start(vm.loadThread(1, false));
        QVERIFY(vm.busyThread());
        // Queued requests return to their callers at once.
        QCoro::Task<> five = vm.loadThread(5, true);
        // Takes the place of the queued 5: there is one slot for a follow-up, and the latest id
        // wins.
        QCoro::Task<> six = vm.loadThread(6, false);
        QCoro::Task<> seven = vm.loadThread(7, false);
        // Ready although nothing has been answered yet: a queued call does not wait for its load,
        // so its caller cannot take completion to mean that the thread is there.
        QVERIFY(five.isReady() && six.isReady() && seven.isReady());
        r.net().releaseAll();
        VirtualTime::settle();
        // Trace: 1 runs, 5 is queued with force, 6 replaces 5, 7 replaces 6. The force asked for
        // with 5 stays with the slot; without it the cached 7 would send nothing and the list
        // would be just 1.
        QCOMPARE(opened(r.net()), (QList<qint64>{1, 7})); // 7, forced past the cache
        QVERIFY(!vm.busyThread());
    }

    // The counterpart of the test above: here the force belongs to the running load and not to the
    // queued one. When the follow-up gets its turn, the answer for 5 has just been cached, so one
    // request is enough.
    void theUnforcedTickDuringAForcedLoadIsServedFromTheCache()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(5)));
        // Selected first, because an answer is put into thread() only if its conversation is the
        // selected one.
        vm.setSelectedId(5);
        r.net().hold();
        start(vm.loadThread(5, true));
        start(vm.loadThread(5, false));
        r.net().releaseAll();
        VirtualTime::settle();
        QCOMPARE(opened(r.net()), QList<qint64>{5});
        QCOMPARE(vm.thread()->id, 5);
    }

    void anAnswerForAConversationLeftBehindChangesNothing()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.net().hold();
        r.startSelect(5);
        // The load of 5 is still held, so this one is queued; its request goes out after 5 has
        // been answered.
        r.startSelect(6);
        // Scripted answers are used up in order: the first serves the load of 5, the second the
        // follow-up for 6.
        r.net().script(QStringLiteral("open"), FakeTransport::json(threadAnswer(5)));
        r.net().script(QStringLiteral("open"), FakeTransport::json(threadAnswer(6)));
        // Created after the selections, so that signals they may raise are not counted.
        QSignalSpy threadChanged(&vm, &MainViewModel::threadChanged);
        // Answers 5 while 6 is selected. The transcript must stay empty instead of briefly showing
        // the wrong conversation.
        r.net().releaseOne();
        VirtualTime::settle();
        QCOMPARE(threadChanged.count(), 0);
        QVERIFY(!vm.thread());
        r.net().releaseAll();
        VirtualTime::settle();
        QCOMPARE(vm.thread()->id, 6);

        // An unchanged transcript announces nothing.
        threadChanged.clear();
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(6)));
        // Forced, since the cached 6 would otherwise be served without asking and the comparison
        // of old and new transcript would not be reached.
        r.run(vm.loadThread(6, true));
        QCOMPARE(threadChanged.count(), 0);
    }

    // A 404 clears the selection even though it has moved on to 6 by the time the answer for 5
    // arrives. The queued load of 6 still runs, but with nothing selected its answer is not shown.
    void aConversationTheShopNoLongerKnowsIsDeselected()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.inbox({});
        vm.setVisible(true);
        VirtualTime::settle();
        r.net().clearSent();
        r.net().hold();
        r.startSelect(5);
        r.startSelect(6); // the failing load was for the conversation selected before
        r.net().script(QStringLiteral("open"), FakeTransport::error(404));
        r.net().script(QStringLiteral("open"), FakeTransport::json(threadAnswer(6)));
        r.net().releaseAll();
        VirtualTime::settle();
        QVERIFY(!vm.selectedId());
        QVERIFY(!vm.thread());
        QVERIFY(!vm.hasError()); // set, then cleared by the inbox refresh that followed
        QCOMPARE(vm.banner(), std::optional<MainViewModel::Banner>({t("banner.thread_gone"), true}));
        // The inbox refresh belongs to handling the 404, so it is sent before the queued load of 6
        // gets its turn.
        QCOMPARE(ops(r.net()), (QStringList{QStringLiteral("open"), QStringLiteral("inbox"), QStringLiteral("open")}));
        // Virtual seconds: the banner takes itself down without any user action.
        r.time.advance(7);
        QVERIFY(!vm.banner());
    }

    // Unlike a 404, a 503 says nothing about the conversation itself, so the loaded transcript
    // stays. The error flag stays as well, as no inbox refresh follows that would clear it.
    void otherLoadFailuresKeepTheTranscript()
    {
        ViewModelRig r;
        open(r, 5, threadAnswer(5));
        r.net().script(QStringLiteral("open"), FakeTransport::error(503));
        r.run(r.vm->loadThread(5, true));
        QCOMPARE(r.vm->thread()->id, 5);
        QCOMPARE(r.vm->banner()->text, t("err.unavailable"));
        QVERIFY(r.vm->hasError());
    }

    // A long chain of follow-ups, each queued while the one before runs,
    // is worked off one after the other without growing the stack.
    void tenThousandFollowUps()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(1)));
        // The first load asks for 1 and the handler for 2 to 10001. The ids differ, so none is
        // served from the cache: 10000 follow-ups plus the first make the 10001 requests expected
        // below.
        int next = 2;
        // The signal arrives while the load that sent the request is still running, so
        // loadThread() merely fills the queue slot and returns. The next request, and with it the
        // next signal, comes when that load ends.
        connect(&r.net(), &FakeTransport::requestArrived, &vm, [&](const QString &op) {
            if (op == QLatin1String("open") && next <= 10001)
                start(vm.loadThread(next++, false));
        });
        r.run(vm.loadThread(1, false));
        QCOMPARE(r.net().count(QStringLiteral("open")), 10001);
        QVERIFY(!vm.busyThread());
    }

    // --- Actions ---------------------------------------------------------------

    void takeAndItsFollowUps()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        open(r, 5, threadAnswer(5, QStringLiteral("assistant"), false, QStringLiteral("bot")));
        r.net().setAnswer(QStringLiteral("take"), FakeTransport::okay());
        // Counts both edges of the busy flag, so one complete action gives two signals.
        QSignalSpy busy(&vm, &MainViewModel::actionBusyChanged);
        const int focus = vm.focusToken();
        int asked = 0;
        answerAlways(true, &asked);
        r.run(vm.take(false));
        QCOMPARE(asked, 0);
        // The conversation is reloaded before the inbox, and both belong to the action: they are
        // already in the log when take() completes.
        QCOMPARE(ops(r.net()), (QStringList{QStringLiteral("take"), QStringLiteral("open"), QStringLiteral("inbox")}));
        QCOMPARE(r.net().sent(QStringLiteral("take")).first().body(),
                 (QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("force"), false}}));
        // The token goes up by one for a take that succeeded; the refused take further down leaves
        // it alone.
        QCOMPARE(vm.focusToken(), focus + 1);
        QCOMPARE(busy.count(), 2);
        QVERIFY(!vm.actionBusy());

        // A refused take reloads the conversation anyway.
        r.net().clearSent();
        // Used once and ahead of the standing okay set above, which remains for later requests.
        r.net().script(QStringLiteral("take"), FakeTransport::error(409));
        r.run(vm.take(false));
        // The reload shows who holds the conversation now. No inbox refresh follows a refusal.
        QCOMPARE(ops(r.net()), (QStringList{QStringLiteral("take"), QStringLiteral("open")}));
        QCOMPARE(vm.banner()->text, t("err.conflict"));
        QCOMPARE(vm.focusToken(), focus + 1);
        QVERIFY(!vm.actionBusy());
    }

    void closeInHistoryModeReloadsTheFirstPageBeforeTheBanner()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        open(r, 5, threadAnswer(5));
        // Sends nothing by itself: the expected list below starts with the close request although
        // the log is not emptied in between.
        vm.setMode(MainViewModel::Mode::history);
        r.net().setAnswer(QStringLiteral("close"), FakeTransport::okay());
        r.net().setAnswer(QStringLiteral("history"), FakeTransport::json(historyJson({5}, 0)));
        QStringList sentWhenShown;
        connect(&vm, &MainViewModel::bannerChanged, &vm, [&] {
            // The signal also announces that a banner went away; those calls must not overwrite
            // the recorded list.
            if (vm.banner())
                sentWhenShown = ops(r.net());
        });
        int asked = 0;
        answerAlways(true, &asked);
        r.run(vm.setClosed(true));
        QCOMPARE(asked, 1);
        const QStringList expected{QStringLiteral("close"), QStringLiteral("open"), QStringLiteral("inbox"),
                                   QStringLiteral("history")};
        // The list as it was when the banner appeared, not at the end. Were the banner shown
        // before the history reload, the last entry would be missing.
        QCOMPARE(sentWhenShown, expected);
        QCOMPARE(vm.banner(), std::optional<MainViewModel::Banner>({t("banner.closed"), false}));

        // Reopening asks nothing and, in live mode, loads no history.
        vm.setMode(MainViewModel::Mode::live);
        r.net().clearSent();
        r.net().setAnswer(QStringLiteral("reopen"), FakeTransport::okay());
        r.run(vm.setClosed(false));
        // Still 1 from the closing above: the counter runs on, so an unchanged value proves that
        // reopening did not ask.
        QCOMPARE(asked, 1);
        QCOMPARE(ops(r.net()), (QStringList{QStringLiteral("reopen"), QStringLiteral("open"), QStringLiteral("inbox")}));
        QCOMPARE(vm.banner()->text, t("banner.reopened"));
    }

    void releaseAsksNothing()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        open(r, 5, threadAnswer(5));
        r.net().setAnswer(QStringLiteral("release"), FakeTransport::okay());
        int asked = 0;
        answerAlways(true, &asked);
        r.run(vm.release());
        QCOMPARE(asked, 0);
        QCOMPARE(ops(r.net()), (QStringList{QStringLiteral("release"), QStringLiteral("open"), QStringLiteral("inbox")}));
        QCOMPARE(vm.banner()->text, t("banner.released"));

        r.net().clearSent();
        // With a 401 neither reload is sent, unlike the 409 on a take, which still reloads the
        // conversation.
        r.net().script(QStringLiteral("release"), FakeTransport::error(401));
        r.run(vm.release());
        QCOMPARE(ops(r.net()), QStringList{QStringLiteral("release")});
        QCOMPARE(vm.banner()->text, t("banner.device_unknown"));
    }

    void declinedQuestionsSendNothing()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        // The padding around the address is deliberate: the question is expected to name the
        // handler trimmed.
        open(r, 5, threadAnswer(5, QStringLiteral("human"), false, QStringLiteral("  marek@shop.pl ")));
        PendingAnswer question;
        // Replaces the immediate yes from init() with a question that stays open until answer() is
        // called, so the state in between can be checked.
        question.install();
        QSignalSpy busy(&vm, &MainViewModel::actionBusyChanged);

        start(vm.take(true));
        QVERIFY(question.isOpen());
        QCOMPARE(question.lastTitle, t("confirm.take_title"));
        QCOMPARE(question.lastMessage, Loc::t(QStringLiteral("confirm.take_body"), QStringLiteral("marek@shop.pl")));
        question.answer(false);

        start(vm.setClosed(true));
        QCOMPARE(question.lastTitle, t("confirm.close_title"));
        QCOMPARE(question.lastMessage, t("confirm.close_body"));
        question.answer(false);

        QVERIFY(r.net().sent().isEmpty());
        // Busy is raised after the confirmation, not while the question is open, so a declined
        // action causes no flicker.
        QCOMPARE(busy.count(), 0);
    }

    // The question stays open while the window lives on; whatever changed
    // meanwhile decides, as if it had been declined.
    void aQuestionAnsweredAfterTheWorldMovedOnDoesNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("another shop") << QStringLiteral("shop");
        QTest::newRow("another conversation") << QStringLiteral("conversation");
        QTest::newRow("conversation gone") << QStringLiteral("gone");
        // The control row: without a change the same steps do send the take, which shows that the
        // zero in the other rows comes from the change.
        QTest::newRow("nothing") << QString();
    }
    void aQuestionAnsweredAfterTheWorldMovedOnDoesNothing()
    {
        QFETCH(QString, change);
        // Two shops, so that the first row has another one to switch to while the question is
        // open.
        ViewModelRig r(2);
        MainViewModel &vm = *r.vm;
        open(r, 5, threadAnswer(5, QStringLiteral("human"), false, QStringLiteral("marek")));
        r.net().setAnswer(QStringLiteral("take"), FakeTransport::okay());
        PendingAnswer question;
        question.install();
        start(vm.take(true));
        QVERIFY(question.isOpen());

        if (change == QLatin1String("shop")) {
            r.activate(r.b);
        } else if (change == QLatin1String("conversation")) {
            // Conversation 6 is also held by a colleague and could be taken by force too. That no
            // take is sent is thus due to the changed selection and not to the state of 6.
            r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(6, QStringLiteral("human"),
                                                                                        false, QStringLiteral("ewa"))));
            r.select(6);
        } else if (change == QLatin1String("gone")) {
            // The 404 deselects conversation 5, so the confirmed action has lost its target.
            r.net().script(QStringLiteral("open"), FakeTransport::error(404));
            r.run(vm.loadThread(5, true));
        }
        // Drops the requests caused by the change itself; what counts is what the answer sets off.
        r.net().clearSent();
        question.answer(true);
        if (change.isEmpty()) {
            QCOMPARE(r.net().sent(QStringLiteral("take")).size(), 1);
            QCOMPARE(r.net().sent(QStringLiteral("take")).first().body(),
                     (QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("force"), true}}));
            // The take goes to the shop that was active when the question was asked.
            QCOMPARE(hostOf(r.net().sent(QStringLiteral("take")).first()), QStringLiteral("a.test"));
        } else {
            QCOMPARE(r.net().count(QStringLiteral("take")), 0);
            QVERIFY(!vm.actionBusy());
        }
    }

    void actionsWaitForARunningLoadThenGiveUpAfterTenSeconds()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        // Hidden, so that no timer interferes.
        open(r, 5, threadAnswer(5, QStringLiteral("assistant"), false), false);
        r.net().setAnswer(QStringLiteral("take"), FakeTransport::okay());
        const int focus = vm.focusToken();
        r.net().hold();
        start(vm.take(false));         // held first
        start(vm.loadThread(5, true)); // a load of its own, held second
        QVERIFY(vm.busyThread());
        r.net().releaseOne(); // the take succeeds while the load still runs
        VirtualTime::settle();
        // One sleeper is the take's own wait. In a visible view model, timers could add to this
        // number.
        QCOMPARE(r.time.sleepers(), 1); // waiting in 50-ms looks

        // A look every 0.05 s makes 199 looks in 9.95 s, one short of the limit; the next 0.05 s
        // brings the 200th and 10 s in all.
        r.time.advance(9.95);
        QVERIFY(vm.actionBusy());
        QCOMPARE(r.net().count(QStringLiteral("open")), 1);
        r.time.advance(0.05);
        // Given up after 200 looks: the forced reload is queued behind the
        // running one, so the take ends at once.
        QVERIFY(!vm.actionBusy());
        // The take itself succeeded, so the focus moves even though the wait for the load was
        // given up.
        QCOMPARE(vm.focusToken(), focus + 1);
        QCOMPARE(r.net().count(QStringLiteral("open")), 1);
        r.net().releaseAll();
        VirtualTime::settle();
        // The running load plus the forced reload queued behind it. The second request shows that
        // giving up the wait did not lose the reload.
        QCOMPARE(r.net().count(QStringLiteral("open")), 2);
        QVERIFY(!vm.actionBusy());
        QVERIFY(!vm.busyThread());
    }

    void noWaitWhenNoLoadRuns()
    {
        ViewModelRig r;
        // The coroutine finishes without suspending, so an idle view model adds no 50 ms delay to
        // an action.
        QCoro::Task<> wait = r.vm->waitForThreadLoad();
        QVERIFY(wait.isReady());
        QCOMPARE(r.time.sleepers(), 0);
    }

    // One button, with its action chosen by the state: closed reopens, the assistant's is taken
    // without force, a colleague's is taken with force after a question, and without a shop
    // pairing starts.
    void bottomActions()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        int asked = 0;
        answerAlways(true, &asked);
        r.net().setAnswer(QStringLiteral("take"), FakeTransport::okay());
        r.net().setAnswer(QStringLiteral("reopen"), FakeTransport::okay());

        open(r, 5, threadAnswer(5, QStringLiteral("closed"), false));
        r.run(vm.performBottomAction());
        QCOMPARE(r.net().count(QStringLiteral("reopen")), 1);
        QCOMPARE(asked, 0);

        // Changing the answer is not enough: 5 is cached, so the forced load that follows is what
        // brings the new status into the view model.
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(5, QStringLiteral("assistant"), false)));
        r.run(vm.loadThread(5, true));
        r.run(vm.performBottomAction());
        QCOMPARE(r.net().sent(QStringLiteral("take")).last().body().value(QStringLiteral("force")), false);
        QCOMPARE(asked, 0);

        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(5, QStringLiteral("human"), false)));
        r.run(vm.loadThread(5, true));
        r.run(vm.performBottomAction());
        QCOMPARE(r.net().sent(QStringLiteral("take")).last().body().value(QStringLiteral("force")), true);
        // The first question of this test; the counter has run since the start, so reopening and
        // the plain take added nothing.
        QCOMPARE(asked, 1);

        // Without a shop: the host is asked to pair.
        ModelRig empty;
        auto model = empty.makeModel();
        Host host;
        model->setHost(&host);
        MainViewModel none(model.get());
        r.run(none.performBottomAction());
        QCOMPARE(host.pairings, 1);
        QCOMPARE(none.bottom(), Bottom::action(t("main.pair_action"), t("main.pair_button")));
    }

    // --- Derived states ----------------------------------------------------------

    void derivedStates_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("mine");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<Bottom>("bottom");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<RGB>("statusColor");
        QTest::addColumn<bool>("canWrite");

        QTest::newRow("mine") << QStringLiteral("human") << true << QStringLiteral("anna") << Bottom::composer()
                              << t("status.mine") << Theme::rgbOnline << true;
        // The row is also marked as mine: closed takes precedence, so there is no composer.
        QTest::newRow("closed") << QStringLiteral("closed") << true << QStringLiteral("anna")
                                << Bottom::action(t("action.closed"), t("action.restore")) << t("status.closed")
                                << Theme::faint() << false;
        // One handler, three forms: the sentence uses the trimmed address, the button the part
        // before the @, here "marek", and the status line the raw text with its blank and tab.
        QTest::newRow("a colleague with an address")
            << QStringLiteral("human") << false << QStringLiteral(" marek@shop.pl\t")
            << Bottom::action(Loc::t(QStringLiteral("action.other"), QStringLiteral("marek@shop.pl")),
                              Loc::t(QStringLiteral("action.take_from"), QStringLiteral("marek")))
            << Loc::t(QStringLiteral("status.other"), QStringLiteral(" marek@shop.pl\t")) << Theme::rgbAccent3 << false;
        // The part before the @ would be empty here, so the button keeps the whole name.
        QTest::newRow("a handler that starts with @")
            << QStringLiteral("human") << false << QStringLiteral("@marek")
            << Bottom::action(Loc::t(QStringLiteral("action.other"), QStringLiteral("@marek")),
                              Loc::t(QStringLiteral("action.take_from"), QStringLiteral("@marek")))
            << Loc::t(QStringLiteral("status.other"), QStringLiteral("@marek")) << Theme::rgbAccent3 << false;
        // A handler of blanks counts as no name, and each of the three texts has its own
        // substitute.
        QTest::newRow("a colleague without a name")
            << QStringLiteral("human") << false << QStringLiteral("  ")
            << Bottom::action(Loc::t(QStringLiteral("action.other"), t("who.someone")),
                              Loc::t(QStringLiteral("action.take_from"), t("who.colleague")))
            << Loc::t(QStringLiteral("status.other"), t("status.team")) << Theme::rgbAccent3 << false;
        QTest::newRow("the assistant") << QStringLiteral("assistant") << false << QStringLiteral("bot")
                                       << Bottom::action(t("action.assistant"), t("action.take"))
                                       << t("status.assistant") << Theme::muted() << false;
        // The status is compared with case. One that is not recognised is treated like the
        // assistant's, and being marked as mine does not change that.
        QTest::newRow("Human is not human") << QStringLiteral("Human") << true << QStringLiteral("anna")
                                            << Bottom::action(t("action.assistant"), t("action.take"))
                                            << t("status.assistant") << Theme::muted() << false;
    }
    void derivedStates()
    {
        QFETCH(QString, status);
        QFETCH(bool, mine);
        QFETCH(QString, handler);
        QFETCH(Bottom, bottom);
        QFETCH(QString, statusText);
        QFETCH(RGB, statusColor);
        QFETCH(bool, canWrite);
        ViewModelRig r;
        open(r, 5, threadAnswer(5, status, mine, handler));
        // The three states are checked on the same loaded thread, since the composer, the status
        // text and the right to write must agree.
        QCOMPARE(r.vm->bottom(), bottom);
        QCOMPARE(r.vm->statusLine(), (MainViewModel::StatusLine{statusText, statusColor}));
        QCOMPARE(r.vm->canWrite(), canWrite);
    }

    void titlesCustomerDataAndHints_data()
    {
        QTest::addColumn<QJsonValue>("customer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("hasData");
        const QString numbered = Loc::t(QStringLiteral("main.thread_title"), 5);
        const QJsonArray oneSection{QJsonObject{{QStringLiteral("title"), QStringLiteral("Zamówienia")}}};
        // A null value stands for no card; the test then leaves the key out of the answer
        // altogether.
        QTest::newRow("no card") << QJsonValue() << numbered << false;
        QTest::newRow("a label") << QJsonValue(QJsonObject{{QStringLiteral("label"), QStringLiteral("Jan K.")}})
                                 << QStringLiteral("Jan K.") << true;
        // The two checks differ on purpose in this row: the title takes any label that is not
        // empty, while a label of blanks does not count as customer data.
        QTest::newRow("a blank label is a title, not data")
            << QJsonValue(QJsonObject{{QStringLiteral("label"), QStringLiteral(" ")}}) << QStringLiteral(" ") << false;
        // An empty label gives way to the numbered title, but one section is enough to count as
        // data.
        QTest::newRow("sections only")
            << QJsonValue(QJsonObject{{QStringLiteral("label"), QString()}, {QStringLiteral("sections"), oneSection}})
            << numbered << true;
        QTest::newRow("no sections") << QJsonValue(QJsonObject{{QStringLiteral("sections"), QJsonArray()}}) << numbered
                                     << false;
    }
    void titlesCustomerDataAndHints()
    {
        QFETCH(QJsonValue, customer);
        QFETCH(QString, title);
        QFETCH(bool, hasData);
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        // Before any selection the getters must give neutral values, as there is no thread to read
        // from.
        QCOMPARE(vm.transcriptHint(), t("main.select_thread"));
        QVERIFY(vm.threadTitle().isEmpty());
        QVERIFY(!vm.hasCustomerData());
        QCOMPARE(vm.bottom(), Bottom::none());
        QCOMPARE(vm.statusLine(), (MainViewModel::StatusLine{QString(), Theme::muted()}));
        // Sets the selection without a transcript, the state between choosing a conversation and
        // its answer.
        vm.setSelectedId(5);
        QCOMPARE(vm.transcriptHint(), t("main.loading_thread"));

        QJsonObject answer = threadAnswer(5);
        if (!customer.isUndefined() && !customer.isNull())
            answer.insert(QStringLiteral("customer"), customer);
        open(r, 5, answer);
        QCOMPARE(vm.threadTitle(), title);
        QCOMPARE(vm.hasCustomerData(), hasData);
        // The hint depends on the transcript, not on the customer card, so it is the same for all
        // rows.
        QCOMPARE(vm.transcriptHint(), t("main.thread_empty"));
    }

    void hintsWithoutAShop()
    {
        ModelRig empty;
        auto model = empty.makeModel();
        MainViewModel vm(model.get());
        QCOMPARE(vm.transcriptHint(), t("main.pair_transcript"));
        // The limit that applies when no shop has supplied one.
        QCOMPARE(vm.replyLimit(), 2000);
        // Text is entered so that an empty composer cannot be the reason for the refusal; the
        // missing shop is.
        vm.setComposerText(QStringLiteral("hej"));
        QVERIFY(!vm.canSend());
    }
};

// Runs on a QCoreApplication, so no display is needed. The .moc include below has to stay, because
// the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(ThreadTest)
#include "tst_mainviewmodelthread.moc"

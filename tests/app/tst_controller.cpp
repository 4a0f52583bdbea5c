// The application shell's logic over a real model, fake desktop services and
// stand-in window content, on the offscreen platform.
#include "platform/FakePlatform.h"
#include "ModelFixtures.h"
#include "ModelRig.h"

#include "app/AppController.h"
#include "app/BarWindow.h"
#include "app/BubbleController.h"
#include "app/BubblePanel.h"
#include "app/BubbleStack.h"
#include "app/BubbleView.h"
#include "app/ProgramContent.h"
#include "app/StandInContent.h"
#include "ui/pairing/PairingWindow.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/controls/ThemedMenu.h"
#include "ui/kit/theme/Theme.h"
#include "model/Loc.h"
#include "ui/main/MainViewModel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace {

// Keeps every pairing window's finish action, so a test can end a flow late.
class RecordingContent : public StandInContent {
public:
    QWidget *openPairingWindow(AppModel &model, QWidget *over, PairingFinish finish) override
    {
        finishes.append(finish);
        return StandInContent::openPairingWindow(model, over, finish);
    }
    QList<PairingFinish> finishes;
};

// The model and the controller exist only after start(); the helpers below go through them and
// must not be called earlier. `content` points into an object that the controller owns, so it is
// of no use once the controller is reset.
struct Shell {
    ModelRig rig;
    FakePlatform fakes;
    RecordingContent *content = nullptr;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppController> controller;
    int quits = 0;

    // Shops, settings and answers that the launch is to see must be in the rig before this call:
    // the model is made first and launch() runs at the end of it. A hidden start is only a
    // request, as the launch rules may still show the window.
    AppController &start(bool startHidden = false, bool panels = true)
    {
        model = rig.makeModel();
        auto owned = std::make_unique<RecordingContent>();
        // The plain pointer is taken before the ownership moves into the controller below;
        // afterwards `owned` is empty.
        content = owned.get();
        AppController::Options options;
        options.startHidden = startHidden;
        options.floatingPanels = panels;
        // The window's frame is kept in the rig's own folder, so no test sees the frame of another
        // one. mainWindowFrameIsKept opens the same file name again with a second controller.
        options.geometryFile = rig.dir.filePath(QStringLiteral("window.ini"));
        // Quitting is only counted, so the test process and the windows live on and a test can go
        // on checking after it.
        options.quit = [this] { ++quits; };
        controller = std::make_unique<AppController>(model.get(), options, fakes.take(), std::move(owned));
        controller->launch();
        return *controller;
    }

    // The controller was given a plain pointer to the model, so it has to go first.
    ~Shell()
    {
        controller.reset();
        model.reset();
    }

    // The titles come in the order of the stack, oldest first, so a test can compare the order as
    // well as the set.
    QStringList panelTitles() const
    {
        QStringList titles;
        for (BubbleController *c : controller->bubbles()->open())
            titles.append(c->panel()->view()->content().title);
        return titles;
    }
    QStringList panelTexts() const
    {
        QStringList texts;
        for (BubbleController *c : controller->bubbles()->open())
            texts.append(c->panel()->view()->content().text);
        return texts;
    }
    // As the tests below show, style 1 posts to the system only and style 2 uses both a panel and
    // the system. Tests that leave the style alone get panels.
    void setStyle(int style, bool sound = true)
    {
        model->updateSettings([=](AppSettings &s) {
            s.notifyStyle = style;
            s.notifySound = sound;
        });
    }
};

// The id is that of the conversation: a click on the notice selects it, and it is what ends up in
// a system notification's target.
Notice request(qint64 id, const QString &who) { return Notice{NoticeKind::newRequest, id, who, QStringLiteral("hi")}; }
Notice mine(qint64 id, const QString &who) { return Notice{NoticeKind::customerMessage, id, who, QStringLiteral("yo")}; }

QString t(const char *key) { return Loc::t(QString::fromLatin1(key)); }

} // namespace

// Each test sets up a rig, starts a controller on it and reads the result from the fakes, the view
// model or the open panels. Plain checks cover what must hold as soon as a call returns; the QTRY
// forms cover what comes later through the event loop, such as answers, closing windows and fades.
// The language is shared by the whole process and therefore set back after each test.
class ControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Loc::setCurrent(QStringLiteral("en")); }
    // This runs after a failed test too, so the German that trayMenuAndLanguage switches to cannot
    // leak into the texts that later tests compare.
    void cleanup() { Loc::setCurrent(QStringLiteral("en")); }
    // The view models of the tests are gone, but the banner dismissals they
    // started still sleep; let them wake, find nothing and end, so that no
    // coroutine frame is left behind at exit.
    void cleanupTestCase() { QTest::qWait(int((MainViewModel::bannerLifetime + std::chrono::milliseconds(500)).count())); }

    void launchShowsTheWindowByTheRules_data()
    {
        QTest::addColumn<bool>("paired");
        QTest::addColumn<bool>("openOnStart");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("shown");
        // Without a shop the window is shown whatever the option and the setting say. With a shop,
        // either one of them is enough to keep it hidden.
        QTest::newRow("no shop, --tray") << false << true << true << true;
        QTest::newRow("no shop, setting off") << false << false << false << true;
        QTest::newRow("shop") << true << true << false << true;
        QTest::newRow("shop, --tray") << true << true << true << false;
        QTest::newRow("shop, setting off") << true << false << false << false;
    }
    void launchShowsTheWindowByTheRules()
    {
        QFETCH(bool, paired);
        QFETCH(bool, openOnStart);
        QFETCH(bool, hidden);
        QFETCH(bool, shown);
        Shell shell;
        const QStringList hosts{QStringLiteral("a.test"), QStringLiteral("b.test")};
        if (paired)
            for (const QString &host : hosts)
                shell.rig.addShop(host);
        shell.rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(ModelFixtures::inboxJson({})));
        shell.rig.writeSettings(openOnStart ? "{}" : R"({"openWindowOnStart": false})");
        AppController &c = shell.start(hidden);
        QCOMPARE(c.isMainVisible(), shown);
        // The window is built only when it is first shown: after a hidden start there is no window
        // object at all, not just an invisible one. Code that uses mainWindow() has to allow for
        // null.
        QCOMPARE(c.mainWindow() != nullptr, shown);
        QCOMPARE(c.mainViewModel()->isVisible(), shown);
        // The timer runs in every row, also without a shop and with the window shown.
        QVERIFY(shell.model->backgroundTimer() && shell.model->backgroundTimer()->isActive());
        QVERIFY(shell.fakes.tray->shown);
        if (shown)
            QCOMPARE(c.mainWindow()->size(), BarWindow::initialSize);

        // Each shop is asked once at the start: a shown window refreshes the
        // active one, the launch poll the rest (all of them when hidden).
        const auto inboxRequests = [&](const QString &host) {
            const QList<FakeTransport::Sent> sent = shell.rig.transport->sent(QStringLiteral("inbox"));
            return std::count_if(sent.begin(), sent.end(), [&](const FakeTransport::Sent &s) { return hostOf(s) == host; });
        };
        if (paired)
            QTRY_VERIFY(inboxRequests(hosts[0]) >= 1 && inboxRequests(hosts[1]) >= 1);
        // The wait above proves at least one request per shop. This pause gives a surplus one time
        // to arrive, so that the exact count below means something.
        QTest::qWait(200);
        // In the unpaired rows the rig has no shops, so the count for both hosts has to stay at 0.
        for (const QString &host : hosts)
            QCOMPARE(inboxRequests(host), paired ? 1 : 0);
    }

    void badgeFollowsTheWaitingCount()
    {
        Shell shell;
        shell.rig.addShop(QStringLiteral("a.test"));
        shell.rig.transport->setAnswer(QStringLiteral("inbox"),
            FakeTransport::json(ModelFixtures::inboxJson({{.id = 1}, {.id = 2}, {.id = 3}})));
        shell.start(true);
        // The current count at once, before any poll answered.
        QCOMPARE(shell.fakes.badge->counts.first(), 0);
        // Badge and tray are updated together: the tray has been given a look as often as the
        // badge has been given a count.
        QCOMPARE(shell.fakes.tray->looks, shell.fakes.badge->counts.size());
        // The launch poll brings the three waiting conversations; badge and tooltip must then
        // already agree with the model, without a further wait.
        QTRY_COMPARE(shell.model->waitingCount(), 3);
        QCOMPARE(shell.fakes.badge->counts.last(), 3);
        QCOMPARE(shell.fakes.tray->toolTip, Loc::t(QStringLiteral("tray.tooltip_waiting"), 3));
    }

    void panelsForTheFirstThreeWithOneSound()
    {
        Shell shell;
        shell.rig.addShop(QStringLiteral("a.test"));
        shell.start(true);
        ShopSession *session = shell.model->sessions().first();
        // The notices come in as 4, 1, 5, 2, 3 and the panels stand as 1, 2, 3. The three new
        // requests take the three places, and the two customer messages, although one came first,
        // get none.
        shell.controller->showNotices(session, {mine(4, "D"), request(1, "A"), mine(5, "E"), request(2, "B"), request(3, "C")});
        QCOMPARE(shell.panelTitles(), (QStringList{"A", "B", "C"}));
        QCOMPARE(shell.fakes.sound->plays, 1);
        QVERIFY(shell.fakes.notifier->posted.isEmpty());
        // The oldest is at the top of the stack, the others below it.
        const auto open = shell.controller->bubbles()->open();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The card, not the window, is measured, so a shadow margin does not matter here. QRect's
        // bottom() is the last row inside, hence the extra 1 before the gap of 10: a card that
        // ends at row 115 puts the next one at 126.
        QCOMPARE(open[0]->panel()->cardGeometry().top(), area.top() + 16);
        QCOMPARE(open[0]->panel()->cardGeometry().right(), area.right() - 16);
        QCOMPARE(open[1]->panel()->cardGeometry().top(), open[0]->panel()->cardGeometry().bottom() + 1 + 10);
    }

    void oneSystemNotificationForTheBatch()
    {
        Shell shell;
        const PairedShop shop = shell.rig.addShop(QStringLiteral("a.test"));
        shell.start(true);
        shell.setStyle(1);
        shell.controller->showNotices(shell.model->sessions().first(),
                                      {mine(4, "D"), request(1, "A"), mine(5, "E"), request(2, "B"), request(3, "C")});
        QVERIFY(shell.controller->bubbles()->open().isEmpty());
        // The program plays nothing itself in this style; the wish for a sound travels with the
        // notification and is checked on it below.
        QCOMPARE(shell.fakes.sound->plays, 0);
        QCOMPARE(shell.fakes.notifier->posted.size(), 1);
        const SystemNotice posted = shell.fakes.notifier->posted.first();
        QCOMPARE(posted.title, t("notice.win_request_title"));
        // Five notices become one: the first request is named and the other four are only counted.
        // The target is that request's conversation, 1, so a click opens the one that the text is
        // about.
        QCOMPARE(posted.body, QStringLiteral("A: hi\n") + Loc::t(QStringLiteral("notice.more"), 4));
        QCOMPARE(posted.target, (NoticeTarget{shop.deviceId, 1}));
        QVERIFY(posted.sound);
    }

    void switchedOffKindsShowNothing()
    {
        Shell shell;
        shell.rig.addShop(QStringLiteral("a.test"));
        shell.start(true);
        // Style 2 would use both ways out, so one batch shows that neither of them is taken.
        shell.setStyle(2);
        shell.model->updateSettings([](AppSettings &s) { s.notifyNewRequests = false; });
        shell.controller->showNotices(shell.model->sessions().first(), {request(1, "A")});
        QVERIFY(shell.controller->bubbles()->open().isEmpty());
        QVERIFY(shell.fakes.notifier->posted.isEmpty());
        QCOMPARE(shell.fakes.sound->plays, 0);
    }

    void noticesOfTheShopInViewAreDropped()
    {
        Shell shell;
        shell.rig.addShop(QStringLiteral("a.test"));
        shell.rig.addShop(QStringLiteral("b.test"));
        AppController &c = shell.start(false);
        // The drop depends on what the user is looking at, so the window has to be really active
        // before the first notices are handed in.
        QVERIFY(QTest::qWaitForWindowActive(c.mainWindow()));
        ShopSession *active = shell.model->activeSession();
        // The rig names a shop's device after its host, with "dev-" in front.
        ShopSession *other = shell.model->session(QStringLiteral("dev-b.test"));
        QVERIFY(active && other && active != other);
        c.showNotices(active, {request(1, "A")});
        QVERIFY(c.bubbles()->open().isEmpty());
        c.showNotices(other, {request(2, "B")});
        QCOMPARE(shell.panelTitles(), QStringList{"B"});
        // With the window hidden the same shop is no longer in view, so its notice gets a panel
        // now. B's panel is still open, hence both titles.
        c.mainWindow()->hide();
        c.showNotices(active, {request(3, "C")});
        QCOMPARE(shell.panelTitles(), (QStringList{"B", "C"}));
    }

    void openThreadSwitchesShopAndSelects()
    {
        Shell shell;
        shell.rig.addShop(QStringLiteral("a.test"));
        const PairedShop b = shell.rig.addShop(QStringLiteral("b.test"));
        shell.rig.transport->setAnswer(QStringLiteral("open"), FakeTransport::json(ModelFixtures::threadJson(42)));
        AppController &c = shell.start(true);
        // The view starts in the history on purpose: the check for live mode below would prove
        // little if it had been live all along.
        c.mainViewModel()->setMode(MainViewModel::Mode::history);
        c.openThread(b.deviceId, 42);
        QCOMPARE(shell.model->settings().activeDeviceId, std::optional<QString>(b.deviceId));
        QVERIFY(c.isMainVisible());
        QCOMPARE(c.mainViewModel()->mode(), MainViewModel::Mode::live);
        // The selection is there as soon as openThread() returns, while the conversation itself
        // only comes with the answer to "open". That is why the next check waits.
        QCOMPARE(c.mainViewModel()->selectedId(), std::optional<qint64>(42));
        QTRY_VERIFY(c.mainViewModel()->thread().has_value());
        QCOMPARE(c.mainViewModel()->thread()->id, 42);
    }

    // A reply on its way in 42 while notices open 9: 9 never shows it and
    // its field stays writable; a click back on 42 shows it while it is
    // still in flight; once it has ended, 9 can be answered.
    void openingAnotherConversationWhileAReplyIsOnItsWay()
    {
        Shell shell;
        const PairedShop a = shell.rig.addShop(QStringLiteral("a.test"));
        FakeTransport &net = *shell.rig.transport;
        const auto ours = [](qint64 id) {
            return ModelFixtures::Item{.id = id, .handler = QStringLiteral("anna"), .mine = true,
                                       .status = QStringLiteral("human")};
        };
        net.setAnswer(QStringLiteral("inbox"), FakeTransport::json(ModelFixtures::inboxJson({}, {ours(42), ours(9)})));
        // One fixed answer would give the same conversation for every id. The id is known only
        // when the request arrives, so the answer is made then, from the id in the request's
        // address.
        connect(&net, &FakeTransport::requestArrived, &net, [&net](const QString &op) {
            if (op != QLatin1String("open"))
                return;
            const qint64 id = QUrlQuery(net.sent().last().request.url).queryItemValue(QStringLiteral("id")).toLongLong();
            QJsonObject thread = ModelFixtures::threadJson(id);
            thread.insert(QStringLiteral("mine"), true);
            thread.insert(QStringLiteral("handler"), QStringLiteral("anna"));
            net.script(QStringLiteral("open"), FakeTransport::json(thread));
        });
        net.setAnswer(QStringLiteral("reply"),
                      FakeTransport::json(QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("id"), 900}}));
        AppController &c = shell.start(true);
        MainViewModel &vm = *c.mainViewModel();
        const auto shows = [&vm](qint64 id) { return vm.thread() && vm.thread()->id == id; };
        // Goes the way of a click in the list, through a row that the view model builds, and not
        // through openThread() as a notice does.
        const auto clickOn = [&vm](qint64 id) {
            for (const ConversationItem &item : vm.buildItems()) {
                if (item.kind == ConversationItem::Kind::row && item.threadId == id) {
                    // The task is let go without waiting for its end; the callers check at once
                    // what must be there at once and wait for the rest.
                    QCoro::Task<> click = vm.select(item);
                    Q_UNUSED(click);
                    return;
                }
            }
            // QFAIL returns from this lambda only. The test is marked as failed, but its next
            // lines still run.
            QFAIL("no row");
        };
        // Whatever happens, 42's reply is only ever shown in 42.
        bool shownElsewhere = false;
        // Runs at every change of the view model, so it also catches a wrong state that lasts only
        // for a moment between two of the checks below.
        const auto check = [&vm, &shownElsewhere] {
            if (vm.pendingText() == QStringLiteral("dla 42") && vm.selectedId() != std::optional<qint64>(42))
                shownElsewhere = true;
        };
        connect(&vm, &MainViewModel::changed, &vm, check);

        c.openThread(a.deviceId, 42);
        QTRY_VERIFY(shows(42));
        vm.setComposerText(QStringLiteral("dla 42"));
        // From here on a reply stays unanswered until releaseAll(), which keeps 42's reply on its
        // way over several switches of conversation.
        net.hold(QStringLiteral("reply"));
        // The task is kept in a variable so that the test can ask later whether the sending has
        // ended.
        QCoro::Task<> sending = vm.send();
        QCOMPARE(net.waiting(), 1);
        QCOMPARE(vm.pendingText(), std::optional<QString>(QStringLiteral("dla 42")));

        c.openThread(a.deviceId, 9);
        // Checked before 9 has loaded: 42's text has to be gone right with the switch, not only
        // when the new conversation is there.
        QVERIFY(!vm.pendingText());
        QVERIFY(!vm.thread() || vm.thread()->id == 9); // never 42's transcript under 9
        QTRY_VERIFY(shows(9));
        QVERIFY(!vm.pendingText());
        QVERIFY(vm.canWrite());

        clickOn(42);
        // The pending text is kept with its conversation and not lost by the switch, so it is back
        // before 42 has loaded again. Writing stays locked there until that reply has ended.
        QCOMPARE(vm.pendingText(), std::optional<QString>(QStringLiteral("dla 42")));
        QTRY_VERIFY(shows(42));
        QVERIFY(!vm.canWrite());

        c.openThread(a.deviceId, 9);
        QTRY_VERIFY(shows(9));
        net.releaseAll(); // 42's reply ends while 9 is shown
        QTRY_VERIFY(sending.isReady());
        QVERIFY(!vm.pendingText());
        QVERIFY(vm.canWrite());
        vm.setComposerText(QStringLiteral("dla 9"));
        QVERIFY(vm.canSend());
        QCoro::Task<> answering = vm.send();
        QTRY_VERIFY(answering.isReady());
        // Exactly two replies, each with its own id: the first was not sent twice by the
        // switching, and the second went to the conversation shown when it was written.
        const QList<FakeTransport::Sent> replies = net.sent(QStringLiteral("reply"));
        QCOMPARE(replies.size(), 2);
        QCOMPARE(replies[0].body().value(QStringLiteral("id")).toInteger(), 42);
        QCOMPARE(replies[1].body().value(QStringLiteral("id")).toInteger(), 9);

        clickOn(42);
        QVERIFY(!vm.pendingText());
        QVERIFY(!shownElsewhere);
    }

    void noticeOfARemovedShopOnlyShowsTheWindow()
    {
        Shell shell;
        const PairedShop a = shell.rig.addShop(QStringLiteral("a.test"));
        AppController &c = shell.start(true);
        // No shop with this id was ever added, which is what a notice looks like once its shop is
        // gone. The active shop and the selection must both stay as they were.
        c.openThread(QStringLiteral("dev-gone.test"), 42);
        QVERIFY(c.isMainVisible());
        QCOMPARE(shell.model->settings().activeDeviceId, std::optional<QString>(a.deviceId));
        QCOMPARE(c.mainViewModel()->selectedId(), std::nullopt);
    }

    void clickOnASystemNotification()
    {
        Shell shell;
        shell.rig.addShop(QStringLiteral("a.test"));
        AppController &c = shell.start(true);
        shell.setStyle(1);
        c.sendTestNotification();
        QCOMPARE(shell.fakes.notifier->posted.size(), 1);
        // The test notification belongs to no conversation, so it carries no target and a click on
        // it can only bring up the window.
        QCOMPARE(shell.fakes.notifier->posted[0].target, std::nullopt);
        shell.fakes.notifier->click(0);
        QVERIFY(c.isMainVisible());
        QCOMPARE(c.mainViewModel()->selectedId(), std::nullopt);

        c.showNotices(shell.model->sessions().first(), {request(9, "A")});
        // The number is the place in the list of posted notifications: 0 was the test one, 1 is
        // the request.
        shell.fakes.notifier->click(1);
        QCOMPARE(c.mainViewModel()->selectedId(), std::optional<qint64>(9));
    }

    void clickOnAPanelOpensItsConversation()
    {
        Shell shell;
        shell.rig.addShop(QStringLiteral("a.test"));
        AppController &c = shell.start(true);
        c.showNotices(shell.model->sessions().first(), {request(9, "A")});
        BubbleController *panel = c.bubbles()->open().first();
        QTest::mouseClick(panel->panel()->view()->openButton(), Qt::LeftButton);
        // The panel starts closing with the click, but leaves the list of open ones later, so the
        // last check has to wait.
        QVERIFY(panel->isClosing());
        QVERIFY(c.isMainVisible());
        QCOMPARE(c.mainViewModel()->selectedId(), std::optional<qint64>(9));
        QTRY_VERIFY(c.bubbles()->open().isEmpty());
    }

    void testNoticeInBothStyles()
    {
        Shell shell;
        shell.start(true);
        shell.setStyle(2, true);
        shell.controller->sendTestNotification();
        QCOMPARE(shell.panelTitles(), QStringList{t("notice.test_name")});
        QCOMPARE(shell.fakes.sound->plays, 1);
        QCOMPARE(shell.fakes.notifier->posted.size(), 1);
        // The last value is the notification's own sound. It is off although sound is switched on,
        // because the program has already played one for the panel; otherwise the user would hear
        // two.
        QCOMPARE(shell.fakes.notifier->posted[0],
                 (SystemNotice{t("app.name"), t("tray.test_windows"), std::nullopt, false}));
    }

    void closingTheMainWindowHidesItWithAHintOnce()
    {
        Shell shell;
        shell.rig.addShop(QStringLiteral("a.test"));
        AppController &c = shell.start(false);
        QVERIFY(c.isMainVisible());
        c.mainWindow()->close();
        QVERIFY(!c.mainWindow()->isVisible());
        QVERIFY(!c.mainViewModel()->isVisible());
        QCOMPARE(shell.panelTitles(), QStringList{t("tray.hint_title")});
        QCOMPARE(c.bubbles()->open().first()->countdown().limit(), std::optional<int>(80));
        QVERIFY(shell.model->settings().trayHintShown);
        // The mark has to be in the store as well as in the model, or the hint would come again at
        // the next start.
        QVERIFY(shell.rig.settingsStore->load().trayHintShown);
        c.showMain();
        c.mainWindow()->close();
        // The hint of the first close is still open, so a count of one means that the second close
        // added nothing.
        QCOMPARE(c.bubbles()->open().size(), 1);
        QCOMPARE(shell.quits, 0);
    }

    void closingTheMainWindowQuitsWithoutCloseToTray()
    {
        Shell shell;
        // Written before start(), so the model has the setting from the beginning.
        shell.rig.writeSettings(R"({"closeToTray": false})");
        AppController &c = shell.start(false);
        c.mainWindow()->close();
        QCOMPARE(shell.quits, 1);
        QVERIFY(c.bubbles()->open().isEmpty());
    }

    void windowShortcuts()
    {
        Shell shell;
        shell.rig.addShop(QStringLiteral("a.test"));
        AppController &c = shell.start(false);
        // Qt matches a widget's shortcuts only while its window is active, so each key press here
        // waits for the right window first.
        QVERIFY(QTest::qWaitForWindowActive(c.mainWindow()));
        QTest::keySequence(c.mainWindow(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QVERIFY(c.settingsWindow() && c.settingsWindow()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(c.settingsWindow()));
        QTest::keySequence(c.settingsWindow(), QKeySequence(Qt::CTRL | Qt::Key_W));
        QTRY_VERIFY(!c.settingsWindow());
        c.mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c.mainWindow()));
        QTest::keySequence(c.mainWindow(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // The fake quit only counts, so the main window is still there to take the next shortcut.
        QCOMPARE(shell.quits, 1);
        QTest::keySequence(c.mainWindow(), QKeySequence(Qt::CTRL | Qt::Key_W));
        QVERIFY(!c.isMainVisible());
    }

    void minimisedCountsAsHidden()
    {
        Shell shell;
        AppController &c = shell.start(false);
        // Qt still calls a minimised widget visible, so isVisible() on the window alone would not
        // tell this state. The view model has to learn it from the window's state change, which
        // arrives as an event.
        c.mainWindow()->showMinimized();
        QTRY_VERIFY(!c.mainViewModel()->isVisible());
        QVERIFY(!c.isMainVisible());
        c.showMain();
        QTRY_VERIFY(c.mainViewModel()->isVisible());
        QVERIFY(c.isMainVisible());
    }

    void mainWindowFrameIsKept()
    {
        Shell shell;
        AppController &c = shell.start(false);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The first opening is in the middle of the free screen area. The small tolerance leaves
        // room for the rounding of centres to whole pixels.
        QVERIFY((c.mainWindow()->geometry().center() - area.center()).manhattanLength() <= 2);
        c.mainWindow()->setGeometry(QRect(QPoint(30, 40), QSize(1000, 700)));
        const QRect moved = c.mainWindow()->geometry();
        c.terminate();
        // The first controller has to be gone before a second one opens on the same model and the
        // same geometry file.
        shell.controller.reset();

        // Set up by hand, since Shell::start() would also make a new model. Nothing sets a quit
        // action here, so this part must not lead to quitting.
        AppController::Options options;
        options.geometryFile = shell.rig.dir.filePath(QStringLiteral("window.ini"));
        FakePlatform fakes;
        AppController again(shell.model.get(), options, fakes.take(), std::make_unique<StandInContent>());
        again.showMain();
        QCOMPARE(again.mainWindow()->geometry(), moved);
    }

    void pairingThatEndsInTheWindow()
    {
        Shell shell;
        shell.rig.addShop(QStringLiteral("a.test"));
        AppController &c = shell.start(true);
        c.startPairing();
        QVERIFY(c.pairingWindow());
        const PairedShop b = shell.rig.addShop(QStringLiteral("b.test")); // what the flow saves
        // Plays the end of a successful flow: its window closes, the new shop joins the model and
        // becomes the active one, and the main window appears although the start was hidden.
        shell.content->finishes.last()(b);
        QTRY_VERIFY(!c.pairingWindow());
        QCOMPARE(shell.model->sessions().size(), 2);
        QCOMPARE(shell.model->settings().activeDeviceId, std::optional<QString>(b.deviceId));
        QVERIFY(c.isMainVisible());
        QCOMPARE(shell.panelTexts(), QStringList{Loc::t(QStringLiteral("tray.paired"), QStringLiteral("b.test"))});
    }

    void pairingThatEndsAfterItsWindow()
    {
        Shell shell;
        const PairedShop a = shell.rig.addShop(QStringLiteral("a.test"));
        AppController &c = shell.start(true);
        c.startPairing();
        // A copy of the first flow's action is needed, because the second startPairing() adds its
        // own to the list and last() would then be that one.
        ShellContent::PairingFinish first = shell.content->finishes.last();
        first(std::nullopt); // cancelled while the pairing call runs
        QTRY_VERIFY(!c.pairingWindow());
        c.startPairing(); // a newer window
        // A QPointer turns null when its widget is deleted, so the comparison after the late
        // result also notices a window that was closed and built anew.
        QPointer<QWidget> newer = c.pairingWindow();
        QVERIFY(newer);

        const PairedShop b = shell.rig.addShop(QStringLiteral("b.test"));
        // The shop is still taken in and announced, since the pairing did succeed. But the user
        // has moved on, so the newer window stays, the active shop does not change and the main
        // window is not brought up.
        first(b); // the first flow's late result
        QCOMPARE(c.pairingWindow(), newer.data());
        QVERIFY(newer->isVisible());
        QCOMPARE(shell.model->sessions().size(), 2);
        QCOMPARE(shell.model->settings().activeDeviceId, std::optional<QString>(a.deviceId));
        QVERIFY(!c.isMainVisible());
        QCOMPARE(shell.panelTexts(), QStringList{Loc::t(QStringLiteral("tray.paired"), QStringLiteral("b.test"))});
    }

    void pairingOpensOverAVisibleWindow()
    {
        Shell shell;
        AppController &c = shell.start(false);
        c.startPairing();
        QCOMPARE(c.pairingWindow()->parentWidget(), c.mainWindow());
        QCOMPARE(c.pairingWindow()->windowModality(), Qt::WindowModal);
        c.pairingWindow()->close();
        QTRY_VERIFY(!c.pairingWindow());
        c.openSettings();
        c.startPairing();
        // With both windows open the settings win as the parent, as they were opened last.
        QCOMPARE(c.pairingWindow()->parentWidget(), c.settingsWindow());
        QVERIFY((c.settingsWindow()->frameGeometry().center() - c.mainWindow()->frameGeometry().center()).manhattanLength()
                <= 2);
    }

    void programWindowsOpenAndClose()
    {
        ModelRig rig;
        auto model = rig.makeModel();
        FakePlatform fakes;
        AppController::Options options;
        options.startHidden = true;
        options.geometryFile = rig.dir.filePath(QStringLiteral("window.ini"));
        AppController c(model.get(), options, fakes.take(), std::make_unique<ProgramContent>());
        c.openSettings();
        QVERIFY(qobject_cast<SettingsWindow *>(c.settingsWindow()));
        QVERIFY(c.settingsWindow()->isVisible());
        c.startPairing();
        auto *pairing = qobject_cast<PairingWindow *>(c.pairingWindow());
        QVERIFY(pairing);
        QCOMPARE(pairing->parentWidget(), c.settingsWindow());
        QVERIFY(pairing->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(pairing));
        // The key goes to the widget that has the focus, as it would for a user, or to the window
        // itself if none has it, since keyClick() needs a widget.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : pairing, Qt::Key_Escape);
        QTRY_VERIFY(!c.pairingWindow()); // cancelled: closed and dropped
        // Two things are checked with this pointer after the close: the controller forgets the
        // window, and the widget is really deleted.
        QPointer<QWidget> settings = c.settingsWindow();
        settings->close();
        QTRY_VERIFY(!c.settingsWindow());
        QTRY_VERIFY(!settings); // deleted, the next opening builds a new one
        c.openSettings();
        QVERIFY(c.settingsWindow());
    }

    void refreshKeysShareTheMainViewsAction()
    {
        ModelRig rig;
        rig.addShop(QStringLiteral("a.test"));
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(ModelFixtures::inboxJson({})));
        auto model = rig.makeModel();
        FakePlatform fakes;
        AppController::Options options;
        options.startHidden = true;
        options.geometryFile = rig.dir.filePath(QStringLiteral("window.ini"));
        AppController c(model.get(), options, fakes.take(), std::make_unique<ProgramContent>());
        c.showMain();
        QVERIFY(QTest::qWaitForWindowActive(c.mainWindow()));
        // Showing the window starts a refresh of its own, which has to be over before requests are
        // counted.
        QTRY_VERIFY(!c.mainViewModel()->refreshing());
        for (const QKeySequence &keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
            // The second key must not meet the refresh of the first one, so each round starts with
            // the inbox idle and expects one request more than before.
            QTRY_VERIFY(!c.mainViewModel()->busyInbox());
            const qsizetype before = rig.transport->sent(QStringLiteral("inbox")).size();
            QTest::keySequence(c.mainWindow(), keys);
            QTRY_COMPARE(rig.transport->sent(QStringLiteral("inbox")).size(), before + 1);
        }
    }

    void startAtLoginFailureIsShown()
    {
        Shell shell;
        AppController &c = shell.start(true);
        // Success is silent: no panel appears. The fake fails only once a failure text is set, and
        // that text must then reach the user.
        c.setStartAtLogin(true);
        QVERIFY(c.bubbles()->open().isEmpty());
        shell.fakes.startAtLogin->failure = QStringLiteral("disk full");
        c.setStartAtLogin(false);
        // The failed call is in the list as well: the wish went to the desktop service and was not
        // held back.
        QCOMPARE(shell.fakes.startAtLogin->requests, (QList<bool>{true, false}));
        QCOMPARE(shell.panelTexts(), QStringList{Loc::t(QStringLiteral("tray.autostart_failed"), QStringLiteral("disk full"))});
    }

    void withoutPanelsNoticesGoToTheSystem()
    {
        Shell shell;
        AppController &c = shell.start(true, false);
        // The style was never set to the system one. The missing panels alone send the notice that
        // way, so it is not lost.
        c.showDisconnected(QStringLiteral("a.test"), true);
        QVERIFY(c.bubbles()->open().isEmpty());
        QCOMPARE(shell.fakes.notifier->posted.size(), 1);
        QCOMPARE(shell.fakes.notifier->posted[0].title, t("app.name"));
        QCOMPARE(shell.fakes.notifier->posted[0].body, Loc::t(QStringLiteral("tray.disconnected"), QStringLiteral("a.test")));
    }

    void trayMenuAndLanguage()
    {
        Shell shell;
        AppController &c = shell.start(true);
        FakeTray *tray = shell.fakes.tray;
        // The fake writes a separator as "-", so the whole layout of the menu is compared in one
        // go.
        QCOMPARE(tray->menuTitles(),
                 (QStringList{t("tray.open"), t("tray.settings"), t("tray.pair"), "-", t("tray.exit")}));
        QVERIFY(tray->menu.actions().first()->font().bold());
        tray->menu.actions().last()->trigger();
        QCOMPARE(shell.quits, 1);
        tray->click();
        QVERIFY(c.isMainVisible());

        const int renewals = tray->renewals;
        shell.model->updateSettings([](AppSettings &s) { s.language = QStringLiteral("de"); });
        // One change of the language renews the tray once, not once for each entry.
        QCOMPARE(tray->renewals, renewals + 1);
        QCOMPARE(tray->menuTitles().first(), Loc::t(QStringLiteral("tray.open")));
        // Guards the check above, which compares German with German: it would also pass if the
        // table had no German text and fell back to English.
        QVERIFY(Loc::t(QStringLiteral("tray.open")) != Loc::table(QStringLiteral("en")).value(QStringLiteral("tray.open")));
    }

    // The tray menu is in the program's font and colours, and follows a
    // change of appearance.
    void trayMenuLook()
    {
        Shell shell;
        shell.start(true);
        FakeTray *tray = shell.fakes.tray;
        QCOMPARE(tray->menu.font().family(), Theme::regular().family());
        QCOMPARE(tray->menu.palette().color(QPalette::Window), Theme::panel().color());
        // The first entry has a font of its own because it is bold. Resolved against the menu's
        // font, it must still come out in the program's family.
        QCOMPARE(tray->menu.actions().first()->font().resolve(tray->menu.font()).family(), Theme::regular().family());
        shell.model->updateSettings([](AppSettings &s) { s.appearance = QStringLiteral("day"); });
        // The colours are written out as numbers and not read from Theme, so a menu that followed
        // a theme which itself had not changed would be noticed.
        QCOMPARE(tray->menu.palette().color(QPalette::Window), QColor(255, 255, 255));
        QCOMPARE(tray->menu.styleSheet(), ThemedMenu::styleSheet());
        shell.model->updateSettings([](AppSettings &s) { s.appearance = QStringLiteral("night"); });
        QCOMPARE(tray->menu.palette().color(QPalette::Window), QColor(13, 10, 29));
    }

    void terminationEndsNoticesAndTheTimer()
    {
        Shell shell;
        shell.rig.addShop(QStringLiteral("a.test"));
        AppController &c = shell.start(true);
        c.showNotices(shell.model->sessions().first(), {request(1, "A"), request(2, "B"), request(3, "C")});
        c.showNotices(shell.model->sessions().first(), {request(4, "D")}); // pushes one out, still fading
        // Three panels fill the stack and the fourth pushes one out. The pushed one is no longer
        // open but lives on while it fades, so four objects are found.
        QCOMPARE(c.bubbles()->findChildren<BubbleController *>().size(), 4);
        c.terminate();
        QVERIFY(!shell.model->backgroundTimer() || !shell.model->backgroundTimer()->isActive());
        QVERIFY(c.bubbles()->open().isEmpty());
        // The open panels and the fading one must be gone when terminate() returns, without
        // waiting for a fade, because the event loop may not run again after it.
        QVERIFY(c.bubbles()->findChildren<BubbleController *>().isEmpty());
        QTest::qWait(300); // no fade callback runs into what is gone
    }
};

QTEST_MAIN(ControllerTest)
#include "tst_controller.moc"

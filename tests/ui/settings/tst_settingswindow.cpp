// The settings window offscreen: the sidebar, rebuilding on a new language
// or appearance while the control that asked for it is still running, the
// pages' writes and the host calls, disconnecting a shop.
#include "ModelFixtures.h"
#include "ModelRig.h"
#include "RecordingHost.h"

#include "model/AppPaths.h"
#include "model/Appearance.h"
#include "model/Loc.h"
#include "ui/kit/AppInfo.h"
#include "ui/kit/controls/DarkAlert.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/controls/PillToggle.h"
#include "ui/kit/controls/SegmentedPills.h"
#include "ui/kit/theme/Theme.h"
#include "ui/kit/controls/ThemedLabel.h"
#include "ui/kit/controls/ThemedMenu.h"
#include "ui/settings/AboutPage.h"
#include "ui/settings/GeneralPage.h"
#include "ui/settings/LanguagePicker.h"
#include "ui/settings/NotificationsPage.h"
#include "ui/settings/SettingsNav.h"
#include "ui/settings/SettingsView.h"
#include "ui/settings/SettingsWindow.h"
#include "ui/settings/ShopCard.h"
#include "ui/settings/ShopsPage.h"
#include "ui/settings/ToggleRow.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Receives the URLs the about page opens.
class UrlSink : public QObject {
    Q_OBJECT
public:
    // Kept in arrival order, because the test compares the whole list: a missing, extra or swapped
    // opening fails it.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices finds the handler by its name through the meta-object, so this has to stay
    // a slot called "open" with one QUrl parameter.
    void open(const QUrl &url) { opened.append(url); }
};

// A model on test doubles with a settings window on top. Members are destroyed in the reverse of
// their declaration, so the window goes first and the model outlives both the window and the host
// that point to it.
struct Rig {
    Rig()
    {
        model = base.makeModel();
        host = std::make_unique<RecordingHost>(model.get());
        model->setHost(host.get());
        // Counts each settings notification. Tests compare the exact total, which also catches a
        // click that should have changed nothing.
        model->setOnSettingsChanged([this](const AppSettings &, const AppSettings &) { ++settingsChanges; });
    }
    // Page numbers as the tests use them: 0 shops, 1 notifications, 2 general, 3 about. The window
    // is on screen before the page is set, which the isVisible() checks and the mouse clicks need.
    void open(int page)
    {
        window = std::make_unique<SettingsWindow>(model.get());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->setPage(page);
    }
    template <class Page>
    Page *page() const
    {
        // Null when another kind of page is showing, so QVERIFY(page<X>()) is itself the check for
        // the page. The lookup starts at the window each time because a rebuild replaces content()
        // and everything below it.
        return qobject_cast<Page *>(window->content()->pageWidget());
    }
    // Lets queued rebuilds and deleteLater() run.
    static void settle()
    {
        // The first pass runs the queued rebuild, which schedules the old widgets for deletion.
        // processEvents() does not reliably deliver deferred deletes posted at this loop level, so
        // they are sent explicitly; the last pass handles what the deletions posted.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    ModelRig base;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<SettingsWindow> window;
    int settingsChanges = 0;
};

void clickPill(SegmentedPills *pills, int index)
{
    // pillRect() is in the control's own floating-point coordinates. The click is delivered
    // directly, so the handler has returned when this does, and only queued work is still open.
    QTest::mouseClick(pills, Qt::LeftButton, {}, pills->pillRect(index).center().toPoint());
}

} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test. Language, appearance and the alert presenter are static and outlive a
    // test, so whatever the previous one left behind is replaced here, including a presenter that
    // refers to its local variables.
    void init()
    {
        Loc::setCurrent(u"en"_s);
        Appearance::setDay(false);
        // Answers every question with yes and shows no dialog, so a click on a disconnect button
        // goes straight on. A test about refusal installs its own presenter.
        DarkAlert::presenter = [](QWidget *, const QString &, const QString &, const QString &, const QString &) {
            return DarkAlert::answered(true);
        };
    }

    void sidebarSwitchesPages()
    {
        Rig rig;
        rig.open(0);
        QCOMPARE(rig.window->windowTitle(), Loc::t(u"set.window"_s));
        QCOMPARE(rig.window->size(), QSize(860, 650));
        SettingsNav *nav = rig.window->content()->nav();
        QCOMPARE(nav->width(), 210);
        QVERIFY(rig.page<ShopsPage>());
        QTest::mouseClick(nav, Qt::LeftButton, {}, nav->entryRect(1).center());
        QVERIFY(rig.page<NotificationsPage>());
        QCOMPARE(rig.window->page(), 1);
        // The margins belong to the layout of the page's parent, not to the page. The order is
        // left, top, right, bottom; the about page below differs only in its top margin, 32
        // instead of 28.
        QCOMPARE(rig.window->content()->pageWidget()->parentWidget()->layout()->contentsMargins(),
                 QMargins(40, 28, 40, 24));
        QTest::mouseClick(nav, Qt::LeftButton, {}, nav->entryRect(3).center());
        QVERIFY(rig.page<AboutPage>());
        QCOMPARE(rig.window->content()->pageWidget()->parentWidget()->layout()->contentsMargins(),
                 QMargins(40, 32, 40, 24));
        // There is no page 7. The about page, the last one, has to stay in place.
        rig.window->setPage(7);
        QVERIFY(rig.page<AboutPage>());
    }

    // Tab reaches the sidebar, which rings its selected entry (a click
    // rings nothing); Up and Down switch pages as clicks do.
    void sidebarByKeyboard()
    {
        Rig rig;
        rig.open(0);
        // Keyboard focus arrives only in an active window, so activation is awaited before any
        // focus check.
        rig.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        SettingsNav *nav = rig.window->content()->nav();
        QCOMPARE(nav->focusPolicy(), Qt::TabFocus);
        // The widget gets the focus here, but for a mouse reason: the ring has to depend on how
        // the focus came, not on hasFocus() alone.
        nav->setFocus(Qt::MouseFocusReason);
        QVERIFY(!nav->showsFocusRing());
        nav->clearFocus();
        // Tab moves on from the widget that has the focus, so each key goes there, or to the
        // window when nothing has it. The limit of 40 turns a broken tab chain into a failed check
        // below instead of an endless loop.
        for (int i = 0; i < 40 && !nav->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : rig.window.get(), Qt::Key_Tab);
        QVERIFY(nav->hasFocus());
        QVERIFY(nav->showsFocusRing());
        const QRect entry = nav->entryRect(0);
        // Samples two pixels above the entry's top edge, at its horizontal centre, because the
        // ring is drawn outside the entry's rectangle.
        QCOMPARE(QColor(nav->grab().toImage().pixel(entry.center().x(), entry.top() - 2)), Theme::accent1());

        // Two steps down lead from page 0 to page 2. The second key works only if the sidebar
        // survives the first page switch with its focus.
        QTest::keyClick(nav, Qt::Key_Down);
        QTest::keyClick(nav, Qt::Key_Down);
        QVERIFY(rig.page<GeneralPage>());
        QCOMPARE(rig.window->page(), 2);
        QVERIFY(nav->hasFocus() && nav->showsFocusRing());
        QTest::keyClick(nav, Qt::Key_Up);
        QVERIFY(rig.page<NotificationsPage>());
        QTest::keyClick(nav, Qt::Key_Up);
        QTest::keyClick(nav, Qt::Key_Up); // stays on the first entry
        QVERIFY(rig.page<ShopsPage>());
    }

    // The language menu opens in the program's look, read at each opening.
    void languageMenuLook()
    {
        Rig rig;
        rig.open(2);
        auto *picker = rig.window->findChild<LanguagePicker *>();
        QVERIFY(picker);
        // Builds the menu without popping it up, so its look can be checked with no open popup
        // taking the input.
        picker->buildMenu();
        QCOMPARE(picker->menu()->palette().color(QPalette::Window), Theme::panel().color());
        QCOMPARE(picker->menu()->font().family(), Theme::regular().family());
        // The same picker builds again after the switch, so a look remembered from the first build
        // would fail the white check below.
        Appearance::setDay(true);
        picker->buildMenu();
        QCOMPARE(picker->menu()->palette().color(QPalette::Window), QColor(255, 255, 255));
        QCOMPARE(picker->menu()->styleSheet(), ThemedMenu::styleSheet());
    }

    // The language menu's action makes the change; the window is rebuilt
    // only after the action's handler has returned, on the same page.
    void newLanguageRebuildsAfterTheMenuActionRan()
    {
        Rig rig;
        rig.open(2);
        auto *general = rig.page<GeneralPage>();
        QVERIFY(general);
        LanguagePicker *picker = general->languagePicker();
        picker->buildMenu();
        QAction *german = nullptr;
        // Entries are found by the language code in their data, so the test does not depend on the
        // visible names.
        for (QAction *action : picker->menu()->actions()) {
            if (action->data().toString() == "de"_L1)
                german = action;
        }
        QVERIFY(german);
        // A QPointer turns null when its object is deleted. That lets the same three pointers
        // prove that the widgets are alive right after the action and gone after settle().
        QPointer<LanguagePicker> oldPicker(picker);
        QPointer<QMenu> oldMenu(picker->menu());
        QPointer<SettingsView> oldContent(rig.window->content());
        // trigger() calls the handlers directly, so the setting is already stored on the next line
        // while the rebuild is still waiting in the event queue.
        german->trigger();
        QCOMPARE(rig.model->settings().language, u"de"_s);
        QVERIFY(oldPicker && oldMenu && oldContent); // nothing deleted under the running action

        Rig::settle();
        QVERIFY(!oldPicker && !oldMenu && !oldContent);
        QCOMPARE(rig.window->page(), 2);
        QVERIFY(rig.page<GeneralPage>());
        QCOMPARE(Loc::current(), u"de"_s);
        QCOMPARE(rig.window->windowTitle(), Loc::t(u"set.window"_s));
        // The title check above uses Loc::t() on both sides and would also pass if German fell
        // back to English. Comparing with the English table rules that out.
        QVERIFY(Loc::t(u"set.window"_s) != Loc::table(u"en"_s).value(u"set.window"_s));
        LanguagePicker *fresh = rig.page<GeneralPage>()->languagePicker();
        QCOMPARE(fresh->labelText(), u"Deutsch"_s);
        fresh->buildMenu();
        int checked = 0;
        // Only the entry in force carries an icon, its check mark, so counting icons counts marked
        // entries.
        for (QAction *action : fresh->menu()->actions())
            checked += action->icon().isNull() ? 0 : 1;
        QCOMPARE(checked, 1);

        // The system entry stores "", not the resolved code.
        fresh->menu()->actions().first()->trigger();
        QCOMPARE(rig.model->settings().language, QString());
        // The second language change queued a rebuild too; it runs here, while the model and the
        // window still exist.
        Rig::settle();
    }

    // Two speeds are checked: the theme changes within the click, while the controls are replaced
    // only once events run. The clicked pills must therefore outlive their own mouse handler.
    void dayPillRecoloursAtOnceOnTheSamePage()
    {
        Rig rig;
        rig.open(2);
        SegmentedPills *appearance = rig.page<GeneralPage>()->appearancePills();
        QCOMPARE(appearance->selection(), 0);
        QPointer<SegmentedPills> old(appearance);
        clickPill(appearance, 1);
        QCOMPARE(rig.model->settings().appearance, u"day"_s);
        QVERIFY(Theme::isDay());
        QVERIFY(old);
        Rig::settle();
        QVERIFY(!old);
        QCOMPARE(rig.window->page(), 2);
        // The new pills take their selection from the stored setting; the old control that was
        // clicked no longer exists.
        QCOMPARE(rig.page<GeneralPage>()->appearancePills()->selection(), 1);
        QCOMPARE(rig.window->palette().color(QPalette::Window), Theme::canvas().color());
        Appearance::setDay(false);
    }

    void notificationsPageWritesOnlyThroughTheModel()
    {
        Rig rig;
        rig.open(1);
        auto *page = rig.page<NotificationsPage>();
        QCOMPARE(page->stylePills()->selection(), 0);
        // The duration pills stand for 5, 30 and 0 seconds at positions 0, 2 and 3, as the checks
        // below show. Position 1 is selected with the default settings.
        QCOMPARE(page->durationPills()->selection(), 1);
        QCOMPARE(page->toggleRows().size(), 5);
        for (ToggleRow *row : page->toggleRows())
            QVERIFY(row->toggle()->isOn());

        clickPill(page->durationPills(), 2);
        QCOMPARE(rig.model->settings().bubbleSeconds, 30);
        clickPill(page->durationPills(), 3);
        QCOMPARE(rig.model->settings().bubbleSeconds, 0);
        clickPill(page->durationPills(), 3); // the selected one again
        clickPill(page->stylePills(), 2);
        QCOMPARE(rig.model->settings().notifyStyle, 2);
        // Four clicks but three changes: 30 seconds, 0 seconds and the style. The repeated click
        // on the selected pill must not write.
        QCOMPARE(rig.settingsChanges, 3);
        // Loads from the store again, which shows that the change was saved and not only held in
        // the model.
        QCOMPARE(rig.base.settingsStore->load().bubbleSeconds, 0);

        // The row's text and the switch itself each flip once.
        ToggleRow *sound = page->toggleRows().first();
        // Clicks five pixels from the left edge, away from the switch, because the whole row is a
        // target. The direct click on the switch that follows must not reach the row as well, or
        // it would flip twice and end where it began.
        QTest::mouseClick(sound, Qt::LeftButton, {}, QPoint(5, sound->height() / 2));
        QVERIFY(!rig.model->settings().notifySound);
        QVERIFY(!sound->toggle()->isOn());
        QTest::mouseClick(sound->toggle(), Qt::LeftButton);
        QVERIFY(rig.model->settings().notifySound);
        QVERIFY(sound->toggle()->isOn());
        QCOMPARE(rig.settingsChanges, 5);

        // A change made elsewhere shows here.
        rig.model->updateSettings([](AppSettings &s) { s.notifyShowPreview = false; s.bubbleSeconds = 5; });
        // The page follows the model without being rebuilt: the same page object shows the preview
        // switch, its last row, turned off.
        QVERIFY(!page->toggleRows().last()->toggle()->isOn());
        QCOMPARE(page->durationPills()->selection(), 0);

        // The test notice whatever the kind switches say.
        rig.model->updateSettings([](AppSettings &s) {
            s.notifyNewRequests = s.notifyCustomerMessages = s.notifyAllCustomerMessages = false;
        });
        QTest::mouseClick(page->testButton(), Qt::LeftButton);
        QCOMPARE(rig.host->calls, QStringList{u"sendTestNotification"_s});
    }

    void rowsWithoutATapIgnoreClicks()
    {
        Rig rig;
        rig.open(1);
        auto *page = rig.page<NotificationsPage>();
        // The pills sit directly in their row, so their parent is the row. The cast gives null if
        // something is ever put between them.
        auto *styleRow = qobject_cast<SettingRow *>(page->stylePills()->parentWidget());
        QVERIFY(styleRow);
        // WA_SetCursor is set only on a widget given a cursor of its own, so its absence means
        // this row shows no hand. The toggle row below is the counterpart.
        QVERIFY(!styleRow->testAttribute(Qt::WA_SetCursor));
        QTest::mouseClick(styleRow, Qt::LeftButton, {}, QPoint(5, styleRow->height() / 2));
        QCOMPARE(rig.settingsChanges, 0);
        ToggleRow *toggle = page->toggleRows().first();
        QCOMPARE(toggle->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(styleRow->height() >= 66);
    }

    void startAtLoginAsksTheShellFirst()
    {
        Rig rig;
        rig.open(2);
        auto *page = rig.page<GeneralPage>();
        ToggleRow *autostart = page->toggleRows().first();
        QVERIFY(!autostart->toggle()->isOn());
        QTest::mouseClick(autostart->toggle(), Qt::LeftButton);
        // The recorded text includes the setting as stored at the moment of the call. "stored off"
        // therefore proves that the host was asked before the new value was written.
        QCOMPARE(rig.host->calls, QStringList{u"setStartAtLogin on (stored off)"_s});
        QVERIFY(rig.model->settings().startAtLogin);

        // Without a shell the choice is only stored.
        rig.host.reset();
        // The switch is on after the first click, so this one, on the row's text, turns it off
        // again with no host there to ask.
        QTest::mouseClick(autostart, Qt::LeftButton, {}, QPoint(5, autostart->height() / 2));
        QVERIFY(!rig.model->settings().startAtLogin);

        clickPill(page->sendPills(), 1);
        QVERIFY(!rig.model->settings().enterSends);
        clickPill(page->pollPills(), 3);
        QCOMPARE(rig.model->settings().backgroundPollSeconds, 120);
    }

    void shopsPageWithoutShops()
    {
        Rig rig;
        rig.open(0);
        auto *page = rig.page<ShopsPage>();
        QVERIFY(page->cards().isEmpty());
        // isVisible() is true only if every parent is shown as well, which is why the window has
        // to be open before this check.
        QVERIFY(page->emptyLine()->isVisible());
        // The add button is the emphasised one only while the list is empty; the test with two
        // shops expects the plain style.
        QVERIFY(page->addButton()->style().primary);
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        QCOMPARE(rig.host->calls, QStringList{u"startPairing"_s});
    }

    void shopsPageMarksAndSwitchesTheActiveShop()
    {
        Rig rig;
        const PairedShop a = rig.base.addShop(u"a.example"_s);
        const PairedShop b = rig.base.addShop(u"b.example"_s);
        // The shops were added underneath the model, so it has to read them in before the window
        // opens.
        rig.model->reloadSessions();
        rig.open(0);
        auto *page = rig.page<ShopsPage>();
        QCOMPARE(page->cards().size(), 2);
        QVERIFY(!page->emptyLine()->isVisible());
        QVERIFY(!page->addButton()->style().primary);
        // Nothing has chosen a shop yet, and the first one counts as active. A card carries either
        // the badge or the show button, never both.
        QVERIFY(page->cards()[0]->badge() && !page->cards()[0]->showButton());
        QVERIFY(!page->cards()[1]->badge() && page->cards()[1]->showButton());
        QCOMPARE(page->cards()[0]->edge(), SettingsPages::activeEdge());

        QPointer<PillButton> show(page->cards()[1]->showButton());
        QTest::mouseClick(show, Qt::LeftButton);
        QCOMPARE(rig.model->settings().activeDeviceId, std::optional<QString>(b.deviceId));
        QVERIFY(show); // the card goes one event later
        Rig::settle();
        QVERIFY(!show);
        // The page object is still the one fetched before the click; only its cards were replaced,
        // so they are read again through cards().
        QVERIFY(!page->cards()[0]->badge() && page->cards()[0]->showButton());
        QVERIFY(page->cards()[1]->badge() && !page->cards()[1]->showButton());
        Q_UNUSED(a);
    }

    void cancelledQuestionChangesNothing()
    {
        Rig rig;
        const PairedShop a = rig.base.addShop(u"a.example"_s);
        rig.model->reloadSessions();
        rig.open(0);
        QStringList asked;
        DarkAlert::presenter = [&asked](QWidget *, const QString &title, const QString &message, const QString &ok,
                                        const QString &) {
            asked << title << message << ok;
            return DarkAlert::answered(false);
        };
        QTest::mouseClick(rig.page<ShopsPage>()->cards()[0]->disconnectButton(), Qt::LeftButton);
        // The list holds exactly three strings, so this also proves that the question was asked
        // once.
        QCOMPARE(asked, (QStringList{Loc::t(u"set.disconnect_title"_s), Loc::t(u"set.disconnect_body"_s, a.host),
                                     Loc::t(u"set.disconnect_ok"_s)}));
        QCOMPARE(rig.model->shops().size(), 1);
        QCOMPARE(rig.base.transport->count(u"revoke"_s), 0);
        QVERIFY(!rig.model->isDisconnecting(a.deviceId));
    }

    // A slow disconnect: the button stays disabled across a page switch,
    // nothing starts it twice, and it completes after the window is gone.
    void oneShopIsNeverDisconnectedTwice()
    {
        Rig rig;
        const PairedShop a = rig.base.addShop(u"a.example"_s);
        const PairedShop b = rig.base.addShop(u"b.example"_s);
        rig.model->reloadSessions();
        rig.base.transport->setAnswer(u"revoke"_s, FakeTransport::okay());
        // Answers are held from here on, so the revoke request stays open until releaseAll() and
        // the state in between can be examined.
        rig.base.transport->hold();
        rig.open(0);

        QTest::mouseClick(rig.page<ShopsPage>()->cards()[0]->disconnectButton(), Qt::LeftButton);
        // The request leaves asynchronously, so the check is repeated until one is waiting.
        QTRY_COMPARE(rig.base.transport->waiting(), 1);
        QVERIFY(rig.model->isDisconnecting(a.deviceId));
        Rig::settle();
        QVERIFY(!rig.page<ShopsPage>()->cards()[0]->disconnectButton()->isEnabled());
        QVERIFY(rig.page<ShopsPage>()->cards()[1]->disconnectButton()->isEnabled());

        // Going to another page and back makes a new shops page. Its button can be disabled only
        // because the model, not the old card, remembers the running disconnect.
        rig.window->setPage(1);
        rig.window->setPage(0);
        Rig::settle();
        QVERIFY(!rig.page<ShopsPage>()->cards()[0]->disconnectButton()->isEnabled());
        ModelFixtures::run(ShopsPage::disconnectShop(rig.model.get(), a, nullptr)); // returns at once
        QCOMPARE(rig.base.transport->count(u"revoke"_s), 1);

        // The window goes while the request is still held, so the completion has to manage without
        // it and report through the host.
        rig.window.reset();
        rig.base.transport->releaseAll();
        QTRY_COMPARE(rig.host->calls, QStringList{u"showDisconnected a.example yes"_s});
        QVERIFY(!rig.model->isDisconnecting(a.deviceId));
        // Only the disconnected shop goes, together with its key; the other one stays paired.
        QCOMPARE(rig.model->shops().size(), 1);
        QCOMPARE(rig.model->shops().first().deviceId, b.deviceId);
        QVERIFY(!rig.base.keys->contains(a.keyId));
    }

    void aboutPageShowsAndOpens()
    {
        UrlSink sink;
        // Both schemes go to the sink, so no file manager or browser is started. The sink is
        // declared before the rig and so outlives the window that triggers it.
        QDesktopServices::setUrlHandler(u"file"_s, &sink, "open");
        QDesktopServices::setUrlHandler(u"https"_s, &sink, "open");
        Rig rig;
        rig.open(3);
        auto *page = rig.page<AboutPage>();
        // The data folder is removed first, so its existence after the click shows that the button
        // creates it before opening it.
        QDir(AppPaths::root()).removeRecursively();
        QTest::mouseClick(page->openDataButton(), Qt::LeftButton);
        QVERIFY(QDir(AppPaths::root()).exists());
        QCOMPARE(page->links().size(), 2);
        QTest::mouseClick(page->links()[0], Qt::LeftButton);
        QTest::mouseClick(page->links()[1], Qt::LeftButton);
        QCOMPARE(sink.opened, (QList<QUrl>{QUrl::fromLocalFile(AppPaths::root()),
                                           QUrl(u"https://"_s + SettingsPages::firmHost()),
                                           QUrl(u"https://"_s + SettingsPages::makerHost())}));
        // URL handlers are registered for the whole process while the sink is local, so both are
        // removed before it is destroyed.
        QDesktopServices::unsetUrlHandler(u"file"_s);
        QDesktopServices::unsetUrlHandler(u"https"_s);
    }
};

// The test classes are declared in this .cpp, so the output of moc for them has to be included at
// the end.
QTEST_MAIN(SettingsWindowTest)
#include "tst_settingswindow.moc"

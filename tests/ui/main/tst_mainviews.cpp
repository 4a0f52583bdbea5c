/*
 * Exercises the main window's views as real widgets and checks what they show: sizes, text, pixel
 * colours, focus and emitted signals. Most tests build a Window, where canned transport answers
 * feed the rig's view model and MainRoot draws from it; the test then changes a setting, the view
 * model or a widget and reads the result back. Such a change is followed by settle() before the
 * outcome is read, except where the test looks at the state right after it. Other tests create a
 * single view, such as the conversation list or the customer panel, and hand it items directly,
 * with no view model behind it.
 */
#include "ViewModelRig.h"

#include "model/Appearance.h"
#include "model/Loc.h"
#include "ui/kit/theme/BrandImage.h"
#include "ui/kit/theme/Theme.h"
#include "ui/kit/controls/BannerView.h"
#include "ui/kit/controls/ComposerField.h"
#include "ui/kit/controls/IconButton.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/main/ActionBar.h"
#include "ui/main/CenterColumn.h"
#include "ui/main/ComposerBar.h"
#include "ui/main/ConversationListView.h"
#include "ui/main/CustomerPanel.h"
#include "ui/main/LeftColumn.h"
#include "ui/main/MainRoot.h"
#include "ui/main/MainView.h"
#include "ui/main/ThreadHeader.h"
#include "ui/main/TopBar.h"

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Without a section the "sections" key is still there, holding an empty array, so a card with no
// content differs from an answer that has no "customer" key at all.
QJsonObject card(const QString &label, bool withSection = true)
{
    QJsonArray sections;
    if (withSection)
        sections.append(QJsonObject{{QStringLiteral("title"), QStringLiteral("Kontakt")},
                                    {QStringLiteral("rows"), QJsonArray{QJsonObject{{QStringLiteral("k"), QStringLiteral("E-mail")},
                                                                                    {QStringLiteral("v"), QStringLiteral("a@b.pl")}}}}});
    return {{QStringLiteral("label"), label}, {QStringLiteral("sections"), sections}};
}

// A window's content over a view model with one shop, one conversation
// open (its status, owner and customer card as given).
struct Window {
    explicit Window(const QString &status = QStringLiteral("human"), bool mine = true,
                    std::optional<QJsonObject> customer = card(QStringLiteral("Zofia")))
    {
        ModelFixtures::Item item;
        item.id = 5;
        item.contact = QStringLiteral("Zofia");
        item.status = status;
        item.mine = mine;
        rig.inbox({}, {item});
        // The answer to "open" repeats the id, status and ownership given to the inbox item, so
        // the list and the opened conversation agree. It has to be set before select(5) below asks
        // for that conversation.
        QJsonObject answer = threadAnswer(5, status, mine, QStringLiteral("jonas@shop.pl"));
        if (customer)
            answer.insert(QStringLiteral("customer"), *customer);
        rig.net().setAnswer(QStringLiteral("open"), FakeTransport::json(answer));
        rig.vm->setVisible(true);
        VirtualTime::settle();
        rig.select(5);
        // The root is built last, over a view model that already has its conversation selected. At
        // 1200 wide the window is above the 1080 breakpoint, so a test that finds the customer
        // panel hidden at this size cannot blame the width.
        root = std::make_unique<MainRoot>(rig.model.get(), rig.vm.get());
        root->resize(1200, 760);
        root->show();
        settle();
    }
    // The widgets go before the last settle, so work still queued at that point runs while the rig
    // exists and with no view left to reach.
    ~Window()
    {
        rig.vm->setVisible(false);
        root.reset();
        VirtualTime::settle();
    }
    static void settle() { VirtualTime::settle(); }
    // Ask for the view again after an appearance change: the root replaces it then, and a pointer
    // to the old view or its children would dangle once that view is deleted.
    MainView *view() { return root->view(); }
    CenterColumn *center() { return view()->centerColumn(); }

    // Declared before root so that it is destroyed after it. The root is given raw pointers to the
    // rig's model and view model and must not outlive them.
    ViewModelRig rig;
    std::unique_ptr<MainRoot> root;
};

// The id also serves as the title. Rows need their own threadId, because the list finds its
// selected row by that number and not by position.
ConversationItem item(ConversationItem::Kind kind, const QString &id, qint64 threadId = 0)
{
    ConversationItem i;
    i.kind = kind;
    i.id = id;
    i.threadId = threadId;
    i.title = id;
    return i;
}

// Sends the move straight to the viewport and returns once it has been handled, so hover can be
// read on the next line. The real cursor stays where it is, and no button is held.
void moveTo(QWidget *viewport, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot once for each row of its
// "_data" partner. A failed QVERIFY or QCOMPARE returns from the slot at once, so cleanup has to
// sit in a destructor, as in Window, or come before the check.
class TestMainViews : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { answerAlways(true); }

    // 1080 shows the panel 300 wide; 1079 hides it and the centre widens.
    void customerPanelBreakpoint()
    {
        Window w;
        w.root->resize(1080, 700);
        w.settle();
        QVERIFY(w.view()->customerPanelShown());
        QCOMPARE(w.view()->customerPanel()->width(), 300);
        QCOMPARE(w.view()->leftColumn()->width(), 340);
        // The centre gets what the fixed columns leave: 1080 - 340 - 300 = 440 with the panel, and
        // 1079 - 340 = 739 one pixel narrower.
        const int centre = w.center()->width();
        QCOMPARE(centre, 1080 - 340 - 300);
        w.root->resize(1079, 700);
        w.settle();
        QVERIFY(!w.view()->customerPanelShown());
        QCOMPARE(w.center()->width(), 1079 - 340);

        // The header's button turns the setting off (saved), at any width.
        w.root->resize(1400, 700);
        w.settle();
        IconButton *button = w.center()->header()->customerButton();
        // Being hidden at 1079 left the setting on, since the button is still toggled at 1400.
        // Width hides the panel for the moment; only the click below changes what is saved.
        QVERIFY(button->isToggled());
        button->click();
        w.settle();
        QVERIFY(!w.rig.model->settings().customerPanelOpen);
        QVERIFY(!w.view()->customerPanelShown());
        QVERIFY(!button->isToggled());
    }

    void noCustomerDataNoPanel_data()
    {
        QTest::addColumn<std::optional<QJsonObject>>("customer");
        QTest::newRow("no card") << std::optional<QJsonObject>();
        // A label made of whitespace counts as no label, so together with an empty section list
        // this card is treated like a missing one.
        QTest::newRow("blank label, no sections") << std::optional<QJsonObject>(card(QStringLiteral(" \t "), false));
    }

    void noCustomerDataNoPanel()
    {
        QFETCH(std::optional<QJsonObject>, customer);
        Window w(QStringLiteral("human"), true, customer);
        QVERIFY(!w.view()->customerPanelShown());
        // The toggle goes away along with the panel, and the centre takes the freed 300 pixels:
        // 1200 - 340 = 860.
        QVERIFY(w.center()->header()->customerButton()->isHidden());
        QCOMPARE(w.center()->width(), 1200 - 340);
    }

    // Close is offered for a conversation that is not closed, whoever has it. Release and the
    // composer need it to be the user's own.
    void headerButtons_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("mine");
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("release");
        QTest::addColumn<bool>("composer");
        QTest::newRow("mine") << "human" << true << true << true << true;
        QTest::newRow("a colleague's") << "human" << false << true << false << false;
        QTest::newRow("closed") << "closed" << false << false << false << false;
        QTest::newRow("the assistant's") << "assistant" << false << true << false << false;
    }

    void headerButtons()
    {
        QFETCH(QString, status);
        QFETCH(bool, mine);
        QFETCH(bool, close);
        QFETCH(bool, release);
        QFETCH(bool, composer);
        Window w(status, mine);
        ThreadHeader *header = w.center()->header();
        QCOMPARE(header->height(), 76);
        // isHidden() reads the widget's own flag, so the result does not depend on whether its
        // parents are on screen.
        QCOMPARE(!header->closeButton()->isHidden(), close);
        QCOMPARE(!header->releaseButton()->isHidden(), release);
        QVERIFY(header->statusText().endsWith(QStringLiteral("   \u00b7   #5")));
        QCOMPARE(!w.center()->composer()->isHidden(), composer);
        // The composer and the action bar take turns: exactly one of them is shown, and their
        // heights differ, 104 against 84.
        QCOMPARE(!w.center()->actionBar()->isHidden(), !composer);
        if (composer) {
            QCOMPARE(w.center()->composer()->height(), 104);
        } else {
            QCOMPARE(w.center()->actionBar()->height(), 84);
            QVERIFY(!w.center()->actionBar()->button()->isHidden());
        }
    }

    // The rows sit on both sides of each limit. Nothing is shown up to 1599, amber runs from 1600
    // to 2000 inclusive, and red starts at 2001.
    void counter_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("red");
        QTest::newRow("1599") << 1599 << "" << false;
        QTest::newRow("1600") << 1600 << "1600 / 2000" << false;
        QTest::newRow("2000") << 2000 << "2000 / 2000" << false;
        QTest::newRow("2001") << 2001 << "2001 / 2000" << true;
    }

    // The flag is one character but two code points and four UTF-16 units. In the 1599 row the
    // text is 1598 letters plus the flag, 1602 units long, so a counter based on QString::size()
    // would already show itself and fail the row.
    void counter()
    {
        QFETCH(int, count);
        QFETCH(QString, shown);
        QFETCH(bool, red);
        Window w;
        // Counted in user-perceived characters: one emoji flag is one.
        w.rig.vm->setComposerText(QString(count - 1, u'a') + QStringLiteral("\U0001F1F5\U0001F1F1"));
        w.settle();
        ComposerBar *bar = w.center()->composer();
        QCOMPARE(bar->counter(), shown);
        if (!shown.isEmpty())
            QCOMPARE(bar->counterColor(), red ? Theme::accent1() : Theme::amber().color());
        // Exactly 2000 can still be sent; the button goes off at 2001, together with the change to
        // red.
        QCOMPARE(bar->sendButton()->isEnabled(), count <= 2000);
    }

    // The reply text survives a new appearance (kept by the view model); the
    // old view goes later, not inside the change.
    void rebuiltOnNewAppearance()
    {
        Window w;
        w.rig.vm->setComposerText(QStringLiteral("draft"));
        w.settle();
        // QPointer turns null when the view is deleted, which lets the checks below tell a
        // replaced view from a destroyed one.
        QPointer<MainView> old = w.view();
        QAction *refresh = w.root->refreshAction();
        const bool day = Appearance::isDay();
        // Picks the opposite of the current appearance, so the setting really changes whichever
        // one the test starts in.
        w.rig.model->updateSettings([day](AppSettings &s) { s.appearance = day ? QStringLiteral("night") : QStringLiteral("day"); });
        // No event loop has run since the change, so the old view must still be alive here while
        // the root already returns the new one. Deleting it inside the change could destroy a
        // widget whose own handler is still on the stack. QTRY_VERIFY then spins the loop until
        // the deletion happens.
        QVERIFY(old);
        QVERIFY(w.view() != old);
        QTRY_VERIFY(!old);
        // The action outlives the rebuild, so whoever holds a pointer to it, such as a menu, need
        // not fetch it again.
        QCOMPARE(w.root->refreshAction(), refresh);
        QCOMPARE(w.center()->composer()->field()->text(), QStringLiteral("draft"));
        QCOMPARE(QApplication::palette().color(QPalette::Window), Theme::canvas().color());
    }

    void ctrlRRefreshesOnce()
    {
        Window w;
        // Menus show it without the shortcut written in the tip.
        QVERIFY(!w.root->refreshAction()->text().isEmpty());
        QVERIFY(!w.root->refreshAction()->text().contains(u'('));
        QSignalSpy triggered(w.root->refreshAction(), &QAction::triggered);
        // Building the window has already loaded the inbox, so the requests are compared with a
        // starting count and not with zero.
        const int inboxBefore = w.rig.net().count(QStringLiteral("inbox"));
        w.root->activateWindow();
        // The key goes to the list and not to the root, so the shortcut has to work from a focused
        // child. It needs an active window, hence activateWindow() before it.
        QTest::keyClick(w.view()->leftColumn()->list(), Qt::Key_R, Qt::ControlModifier);
        w.settle();
        QCOMPARE(triggered.size(), 1);
        QCOMPARE(w.rig.net().count(QStringLiteral("inbox")), inboxBefore + 1);
        // The top bar's button is the same action.
        w.view()->topBar()->refreshButton()->click();
        QCOMPARE(triggered.size(), 2);
    }

    void topBar()
    {
        Window w;
        TopBar *bar = w.view()->topBar();
        QCOMPARE(bar->height(), 52);
        QCOMPARE(bar->dotColor(), Theme::online());
        QCOMPARE(bar->shopButton()->text(), QStringLiteral("a.test  \u00b7  Corvala AI"));
        QCOMPARE(bar->shopButton()->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!bar->updatedText().isEmpty());
        PillButton *live = w.view()->leftColumn()->liveTab();
        QCOMPARE(live->size(), QSize(148, 36));
        QVERIFY(live->style().primary);

        // A failure turns the dot red, though the shop was reached before.
        w.rig.net().setAnswer(QStringLiteral("inbox"), FakeTransport::error(500));
        w.root->refreshAction()->trigger();
        w.settle();
        // The view model still reports online after the 500, so the dot cannot depend on that flag
        // alone; the failed refresh has to override it.
        QVERIFY(w.rig.vm->online());
        QCOMPARE(bar->dotColor(), Theme::accent2());
    }

    // History loads its first page unforced; Live fetches nothing.
    void tabs()
    {
        Window w;
        w.rig.net().setAnswer(QStringLiteral("history"), FakeTransport::json(ModelFixtures::historyJson({7, 8}, 0)));
        FakeTransport &net = w.rig.net();
        // Taken after the window has settled, so its own start-up requests are not counted. The
        // click on History must add exactly one, and going back to Live none.
        const int sent = net.sent().size();
        w.view()->leftColumn()->historyTab()->click();
        w.settle();
        QCOMPARE(w.rig.vm->mode(), MainViewModel::Mode::history);
        QCOMPARE(net.sent().size(), sent + 1);
        QCOMPARE(net.sent().last().op, QStringLiteral("history"));
        QVERIFY(w.view()->leftColumn()->historyTab()->style().primary);
        QCOMPARE(w.view()->leftColumn()->list()->items().size(), 2);
        w.view()->leftColumn()->liveTab()->click();
        w.settle();
        QCOMPARE(w.rig.vm->mode(), MainViewModel::Mode::live);
        QCOMPARE(net.sent().size(), sent + 1);
        QVERIFY(w.view()->leftColumn()->liveTab()->style().primary);
    }

    // Shop and customer text is drawn as it came, never read as markup.
    void shopTextIsPlain()
    {
        // A QLabel left at its default AutoText would take this string for rich text, drop the
        // tags and try to load the local file as an image.
        const QString markup = QStringLiteral("<img src=file:///etc/hostname><b>Anna</b>");
        Window w(QStringLiteral("human"), true, card(markup));
        w.rig.vm->showBanner(markup, true, true);
        w.settle();
        // The title comes from the card's label: the inbox item's contact is "Zofia", yet the
        // markup is what appears.
        QCOMPARE(w.rig.vm->threadTitle(), markup);
        QCOMPARE(w.center()->banner()->text(), markup);
        // Index 0 is the panel's caption; the customer's label follows at 1.
        QCOMPARE(w.view()->customerPanel()->texts().at(1).text, markup);
        // Goes through each label in the window, so one added later without an explicit PlainText
        // format fails here as well.
        for (QLabel *label : w.root->findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        // The banner closes on a click.
        w.center()->banner()->click();
        w.settle();
        QVERIFY(w.center()->banner()->isHidden());
    }

    void customerPanelTexts()
    {
        CustomerCard card;
        card.label = QStringLiteral("  ");
        card.sections = QList<CustomerSection>{
            {QStringLiteral("straße"), QList<CustomerRow>{{QStringLiteral("Key"), QStringLiteral(" \t")},
                                                         {QStringLiteral("Adres"), QString(120, u'w') + QStringLiteral("\nline")}}},
            {QStringLiteral("Empty"), std::nullopt}};
        // A blank label does not matter once there are sections. Even a single section with
        // neither title nor rows counts as data, as the third check shows.
        QVERIFY(CustomerPanel::hasData(card));
        QVERIFY(!CustomerPanel::hasData({QStringLiteral("   "), std::nullopt}));
        QVERIFY(CustomerPanel::hasData({QStringLiteral("   "), QList<CustomerSection>{{}}}));
        CustomerPanel panel;
        panel.resize(300, 200);
        panel.setCard(card);
        panel.show();
        QCoreApplication::processEvents();
        QStringList texts;
        for (const CustomerPanel::Text &t : panel.texts())
            texts.append(t.text);
        // The order is caption, name, then each section's title followed by its keys and values. A
        // blank label becomes the default name, a blank value becomes a dash, and titles are
        // upper-cased, which turns "ß" into "SS". A section without rows still shows its title.
        QCOMPARE(texts, (QStringList{Loc::t(QStringLiteral("cust.caption")), Loc::t(QStringLiteral("cust.default")),
                                     QStringLiteral("STRASSE"), QStringLiteral("Key"), QStringLiteral("\u2014"),
                                     QStringLiteral("Adres"), QString(120, u'w') + QStringLiteral("\nline"),
                                     QStringLiteral("EMPTY")}));
        const CustomerPanel::Text &value = panel.texts().at(6);
        // This is the long address, seventh in the list above. With a margin of 22 on both sides,
        // a 300 wide panel leaves 300 - 2 * 22 = 256 for text.
        QCOMPARE(value.rect.left(), 22.0);
        QVERIFY(value.rect.width() <= 256.0);
        // The 120 letters contain no space, so wrapping at words alone would not fit them into the
        // width; the line has to break inside the word.
        QVERIFY(value.rect.height() > 3 * QFontMetricsF(value.font).height()); // wrapped, never cut
        QVERIFY(panel.verticalScrollBar()->maximum() > 0);                      // and it scrolls

        // No card at all is a different case from a blank one: the caption is followed by the
        // "none" text and not by the default name.
        panel.setCard(std::nullopt);
        QCOMPARE(panel.texts().size(), 2);
        QCOMPARE(panel.texts().at(1).text, Loc::t(QStringLiteral("cust.none")));
    }

    // The brand header draws the program's icon in the 32 x 32 square before
    // the name (its red face at the bottom centre); without a brand image the
    // square stays empty.
    void brandHeader()
    {
        Window w;
        LeftColumn *column = w.view()->leftColumn();
        // The square starts 20 from the left and is centred in a 56 high header, so its top is at
        // 12. The point is (36, 41), on the middle column and 3 above the square's bottom edge at
        // 44.
        const QPoint face(20 + 16, (56 - 32) / 2 + 29);
        const QColor red = column->grab().toImage().pixelColor(face);
        QVERIFY2(red.red() > 200 && red.green() < 100 && red.blue() < 100, qPrintable(red.name()));

        BrandImage::setPath(QString());
        const QColor empty = column->grab().toImage().pixelColor(face);
        // The path is static and shared by the whole test program. It is put back before the
        // comparison, because a failing QCOMPARE returns at once and would leave later tests
        // without the image.
        BrandImage::setPath(BrandImage::defaultPath);
        QCOMPARE(empty, Theme::panel().color());
    }

    void listGeometryAndHover()
    {
        ConversationListView list;
        list.resize(340, 600);
        list.show();
        const ConversationItem header = item(ConversationItem::Kind::header, QStringLiteral("h-Requests"));
        const ConversationItem a = item(ConversationItem::Kind::row, QStringLiteral("t-1"), 1);
        const ConversationItem b = item(ConversationItem::Kind::row, QStringLiteral("t-2"), 2);
        const ConversationItem more = item(ConversationItem::Kind::more, QStringLiteral("more"), -1);
        // The 2 is a thread id, so it selects "t-2". The header keeps the default thread id 0 and
        // the "more" entry has -1, which keeps both apart from the rows.
        list.setItems({header, a, b, more}, 2, QString());
        // Entries stack without gaps below a top margin of 4: the header is 34 high and ends at
        // 38, the rows are 74 each and end at 112 and 186, "more" is 52 and ends at 238. A bottom
        // margin of 8 makes the content 246 high.
        QCOMPARE(list.entryRect(0), QRect(0, 4, 340, 34));
        QCOMPARE(list.entryRect(1), QRect(0, 38, 340, 74));
        QCOMPARE(list.entryRect(3), QRect(0, 186, 340, 52));
        QCOMPARE(list.contentHeight(), 186 + 52 + 8);

        // The padded rectangle takes the pointer, not only the drawn parts.
        QWidget *viewport = list.viewport();
        // Both row checks sit near the edges: x 2 and 339 in a width of 340, y 40 in the first row
        // (38 to 111) and y 150 in the second (112 to 185).
        moveTo(viewport, {2, 40});
        QCOMPARE(list.hover(), std::optional<QString>(QStringLiteral("t-1")));
        moveTo(viewport, {339, 150});
        QCOMPARE(list.hover(), std::optional<QString>(QStringLiteral("t-2")));
        moveTo(viewport, {100, 20}); // a header takes no hover
        QCOMPARE(list.hover(), std::nullopt);
        moveTo(viewport, {100, 200});
        QCOMPARE(list.hover(), std::optional<QString>(QStringLiteral("more")));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&list, &leave);
        QCOMPARE(list.hover(), std::nullopt);

        // The rules for events that come out of order.
        QCOMPARE(ConversationListView::afterLeave(QStringLiteral("t-2"), a), std::optional<QString>(QStringLiteral("t-2")));
        QCOMPARE(ConversationListView::afterLeave(QStringLiteral("t-1"), a), std::nullopt);
        QCOMPARE(ConversationListView::afterLeave(QStringLiteral("t-2"), more), std::nullopt);

        // A click on a row's padding selects it; on a header nothing.
        QSignalSpy selected(&list, &ConversationListView::selectRequested);
        // y 110 is still the first row, which ends at 111, and x 337 is almost at the right edge.
        // The second click lands on the header, so the count stays at one.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, {337, 110});
        QTest::mouseClick(viewport, Qt::LeftButton, {}, {100, 20});
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().first().value<ConversationItem>().id, QStringLiteral("t-1"));
    }

    // Selected beats hover; the selection bar is the brand gradient.
    void rowFills()
    {
        ConversationListView list;
        list.resize(340, 300);
        list.show();
        list.setItems({item(ConversationItem::Kind::row, QStringLiteral("t-1"), 1),
                       item(ConversationItem::Kind::row, QStringLiteral("t-2"), 2)},
                      1, QString());
        // The pointer crosses the selected first row and ends on the second, so one image shows
        // both fills: selected at the top, hover below it.
        moveTo(list.viewport(), {100, 10});
        moveTo(list.viewport(), {100, 90});
        QImage image = list.viewport()->grab().toImage();
        const int rowTop = 4;
        // These are image pixels, which match widget coordinates at a device pixel ratio of 1. x
        // 300 is far from the selection bar, so only the fill is sampled.
        QCOMPARE(QColor(image.pixel(300, rowTop + 6)), Theme::selectedFill().color());
        QCOMPARE(QColor(image.pixel(300, rowTop + 74 + 6)), Theme::hoverFill().color());
        // The background is inset by 3 at top and bottom, leaving 68 of the row's 74. Half of that
        // is 34, so y = 4 + 3 + 34 = 41 is the middle of the bar.
        const QColor bar(image.pixel(9, rowTop + 3 + 34));
        QVERIFY(bar != Theme::selectedFill().color() && bar.red() > 200);
        // y 15 is only 8 into the background, inside the 14 the bar leaves free, so the plain fill
        // shows there.
        QCOMPARE(QColor(image.pixel(9, rowTop + 3 + 8)), Theme::selectedFill().color()); // 14 short at the ends
        // Hovering the selected row keeps the selected fill.
        moveTo(list.viewport(), {100, 10});
        image = list.viewport()->grab().toImage();
        QCOMPARE(QColor(image.pixel(300, rowTop + 6)), Theme::selectedFill().color());
        QCOMPARE(QColor(image.pixel(300, rowTop + 74 + 6)), Theme::panel().color());
    }

    void arrowKeys()
    {
        ConversationListView list;
        list.resize(340, 300);
        list.show();
        // The list holds no items here and must still pass the keys on. It reports only a step, 1
        // or -1, and leaves it to the receiver to work out which conversation that means.
        list.setItems({}, std::nullopt, QStringLiteral("empty"));
        QSignalSpy moved(&list, &ConversationListView::moveRequested);
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Up);
        QCOMPARE(moved.size(), 2);
        QCOMPARE(moved.at(0).first().toInt(), 1);
        QCOMPARE(moved.at(1).first().toInt(), -1);
        QCOMPARE(list.focusPolicy(), Qt::StrongFocus);
    }

    // A click focuses the list without a ring; Tab draws the accent ring
    // around the selected row, or around the list while none is selected.
    void listFocusRing()
    {
        QWidget window;
        // Created before the list, so it comes first in the tab order and a single Tab moves the
        // focus on to the list.
        auto *before = new QLineEdit(&window);
        auto *list = new ConversationListView(&window);
        before->setGeometry(0, 0, 340, 30);
        list->setGeometry(0, 40, 340, 300);
        window.show();
        window.activateWindow();
        // Widgets get keyboard focus only in an active window, so the focus checks below would
        // fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list->setItems({item(ConversationItem::Kind::row, QStringLiteral("t-1"), 1),
                        item(ConversationItem::Kind::row, QStringLiteral("t-2"), 2)},
                       2, QString());
        const QPoint onRing(170, 4 + 74 + 1); // 2 above the selected row's background
        const QPoint onListRing(170, 1); // the ring inside the list's edge

        // The click lands on the first row but only asks for a selection. Nothing is connected to
        // that signal here, so "t-2" stays selected and the ring is later expected around the
        // second row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, {100, 10});
        QVERIFY(list->hasFocus());
        QVERIFY(!list->showsFocusRing());
        QCOMPARE(QColor(list->viewport()->grab().toImage().pixel(onRing)), Theme::panel().color());

        // Focus has to leave the list first, so that it returns through Tab. The ring depends on
        // how focus arrived, not just on having it.
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(list->hasFocus());
        QVERIFY(list->showsFocusRing());
        QImage image = list->viewport()->grab().toImage();
        QCOMPARE(QColor(image.pixel(onRing)), Theme::accent1());
        QCOMPARE(QColor(image.pixel(onListRing)), Theme::panel().color());

        // The same items with no selection: the focus stays, and the ring moves from the row to
        // the list's edge.
        list->setItems(list->items(), std::nullopt, QString());
        image = list->viewport()->grab().toImage();
        QCOMPARE(QColor(image.pixel(onRing)), Theme::panel().color());
        QCOMPARE(QColor(image.pixel(onListRing)), Theme::accent1());
    }

    void previewLines_data()
    {
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("standIn");
        QTest::newRow("blank") << " \n\t " << Loc::t(QStringLiteral("list.no_customer_message")) << true;
        QTest::newRow("two lines") << "a\nb" << "a b" << false;
        // Whitespace decides only whether a preview is blank. Text with something in it keeps its
        // outer spaces, and just the line break is turned into a space.
        QTest::newRow("spaces stay") << " a " << " a " << false;
    }

    void previewLines()
    {
        QFETCH(QString, preview);
        QFETCH(QString, line);
        QFETCH(bool, standIn);
        bool faint = false;
        QCOMPARE(ConversationListView::previewLine(preview, &faint), line);
        QCOMPARE(faint, standIn);
    }

    // The action bar's sentence is cut after two lines.
    void actionBarTwoLines()
    {
        ActionBar bar;
        bar.resize(560, 84);
        // Twelve words of 40 letters need far more than two lines at 560 wide. No button label is
        // given, so the button must stay hidden.
        bar.setContent(QString(40, u'x').append(u' ').repeated(12), std::nullopt, false);
        bar.show();
        const QRectF box = bar.textRect();
        const double line = QFontMetricsF(Theme::regular()).height();
        // The bounds of 1.5 and 2.5 line heights accept two lines without fixing an exact pixel
        // height, and rule out one line or three.
        QVERIFY(box.height() < 2.5 * line);
        QVERIFY(box.height() > 1.5 * line);
        QVERIFY(bar.button()->isHidden());
        // A label brings the button back, while the last argument keeps it disabled: visible, but
        // not clickable.
        bar.setContent(QStringLiteral("Take it"), QStringLiteral("Take"), true);
        QVERIFY(!bar.button()->isHidden());
        QVERIFY(!bar.button()->isEnabled());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it;
// without that the program would not link.
QTEST_MAIN(TestMainViews)
#include "tst_mainviews.moc"

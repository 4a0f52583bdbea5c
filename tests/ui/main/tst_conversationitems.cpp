// The conversation list as built from inbox and history values.
#include "model/Loc.h"
#include "ui/kit/TimeText.h"
#include "ui/main/ConversationItems.h"
#include "ui/main/RelativeTimes.h"

#include <QTest>

namespace {

// Fixed reference time for the expected ages: the default `since` of 11:00 is an hour back and the
// default `updated` of 11:55 is five minutes back. Moving it changes the expected time texts
// below.
const QDateTime now(QDate(2025, 3, 14), QTime(12, 0, 0), QTimeZone::utc());

// The defaults give an item that is neither mine nor waiting, and every item gets the same
// `since`, so a test that sets no stamp sees ties in the sort.
InboxItem item(qint64 id, std::optional<QString> status = QStringLiteral("human"), bool mine = false,
               bool waiting = false, QString since = QStringLiteral("2025-03-14 11:00:00"))
{
    InboxItem i;
    i.id = id;
    i.since = since;
    i.preview = QStringLiteral("preview %1").arg(id);
    i.contact = QStringLiteral("Contact %1").arg(id);
    i.status = std::move(status);
    i.mine = mine;
    i.waiting = waiting;
    return i;
}

// Assigns both lists even when they are empty, so `inbox({}, {})` is a different input from a
// default InboxResponse, whose lists were never set.
InboxResponse inbox(QList<InboxItem> requests, QList<InboxItem> active)
{
    InboxResponse r;
    r.ok = true;
    r.requests = std::move(requests);
    r.active = std::move(active);
    return r;
}

// `since` and `updated` lie 55 minutes apart on purpose: the time text of a row then tells which
// of the two stamps it was made from.
HistoryThread closedThread(qint64 id, QString status = QStringLiteral("closed"), bool mine = false)
{
    HistoryThread t;
    t.id = id;
    t.since = QStringLiteral("2025-03-14 11:00:00");
    t.updated = QStringLiteral("2025-03-14 11:55:00");
    t.status = std::move(status);
    t.mine = mine;
    t.contact = QStringLiteral("Jan");
    t.preview = QStringLiteral("thanks");
    return t;
}

// Headers and the "more" entry are kept, with thread ids 0 and -1, so a compared id list also pins
// where they stand among the rows.
QList<qint64> idsOf(const QList<ConversationItem> &items)
{
    QList<qint64> ids;
    for (const ConversationItem &i : items)
        ids.append(i.threadId);
    return ids;
}

// Looks the key up in the language current at the moment of the call, so expectations follow
// Loc::setCurrent and hold no translated text themselves.
QString t(const char *key)
{
    return Loc::t(QString::fromLatin1(key));
}

} // namespace

// QTest runs the private slots in the order of declaration, after initTestCase, and calls a slot
// that has a `_data` twin once for each row of its table.
class ConversationItemsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Without a fixed zone, expected texts such as "11:00" and the point where a day changes would
    // depend on the machine running the tests.
    void initTestCase() { TimeText::setZoneForTesting(QTimeZone::utc()); }

    void liveSectionsAndHeaders()
    {
        // Three ways of having nothing to show: no answer yet, an answer with two empty lists, and
        // one with its lists unset. None may leave a lone header behind.
        QVERIFY(ConversationItems::live(std::nullopt, now).isEmpty());
        QVERIFY(ConversationItems::live(inbox({}, {}), now).isEmpty());
        InboxResponse absentLists;
        QVERIFY(ConversationItems::live(absentLists, now).isEmpty());

        // Requests alone: one header and the rows, no second header.
        const QList<ConversationItem> onlyRequests =
            ConversationItems::live(inbox({item(1), item(2)}, {}), now);
        QCOMPARE(onlyRequests.size(), 3);
        const ConversationItem &header = onlyRequests[0];
        QCOMPARE(header.kind, ConversationItem::Kind::header);
        // A header's id is built from its translated title, a row's from its thread id, so header
        // ids change with the interface language.
        QCOMPARE(header.id, QStringLiteral("h-") + t("main.header_requests"));
        QCOMPARE(header.title, t("main.header_requests"));
        QCOMPARE(header.threadId, 0);
        QVERIFY(!header.chip);
        QVERIFY(header.preview.isEmpty() && header.time.isEmpty() && header.avatarName.isEmpty());

        // Both lists: requests in the server's order, then active.
        const QList<ConversationItem> both =
            ConversationItems::live(inbox({item(5), item(3)}, {item(7)}), now);
        QCOMPARE(idsOf(both), (QList<qint64>{0, 5, 3, 0, 7}));
        QCOMPARE(both[3].id, QStringLiteral("h-") + t("main.header_active"));
        const ConversationItem &request = both[1];
        QCOMPARE(request.kind, ConversationItem::Kind::row);
        QCOMPARE(request.id, QStringLiteral("t-5"));
        // item(5) has `waiting` false and status "human", yet the chip says waiting: for a request
        // the chip follows from the list it is in, not from its flags.
        QCOMPARE(request.chip, t("chip.waiting"));
        QVERIFY(request.chipAccent);
        QCOMPARE(request.preview, QStringLiteral("preview 5"));
        QCOMPARE(request.avatarName, QStringLiteral("Contact 5"));
        QCOMPARE(request.time, QStringLiteral("11:00")); // an hour old, today
    }

    // The title and the avatar name part ways here: the title loses outer spaces and tabs and
    // falls back to the numbered text when nothing is left, while the avatar name keeps the
    // contact untouched, or is empty when there is none.
    void titles_data()
    {
        // QTest checks that a value streamed into a row has exactly the type of its column, which
        // is why the rows spell out std::optional<QString> instead of passing a bare string.
        QTest::addColumn<std::optional<QString>>("contact");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("avatar");
        // The number must be the id given to item() in titles(), since the fallback title contains
        // it.
        const QString fallback = Loc::t(QStringLiteral("main.thread_title"), 42);
        QTest::newRow("plain") << std::optional<QString>(QStringLiteral("Ola")) << QStringLiteral("Ola")
                               << QStringLiteral("Ola");
        QTest::newRow("spaces and tabs trimmed")
            << std::optional<QString>(QStringLiteral(" \tOla \t")) << QStringLiteral("Ola") << QStringLiteral(" \tOla \t");
        QTest::newRow("line break kept") << std::optional<QString>(QStringLiteral("Ola\n")) << QStringLiteral("Ola\n")
                                         << QStringLiteral("Ola\n");
        QTest::newRow("no-break space kept") << std::optional<QString>(QStringLiteral("\u00A0Ola"))
                                             << QStringLiteral("\u00A0Ola") << QStringLiteral("\u00A0Ola");
        QTest::newRow("blank") << std::optional<QString>(QStringLiteral("   ")) << fallback << QStringLiteral("   ");
        QTest::newRow("absent") << std::optional<QString>() << fallback << QString();
    }
    void titles()
    {
        QFETCH(std::optional<QString>, contact);
        QFETCH(QString, title);
        QFETCH(QString, avatar);
        InboxItem request = item(42);
        request.contact = contact;
        const QList<ConversationItem> items = ConversationItems::live(inbox({request}, {}), now);
        QCOMPARE(items[1].title, title);
        QCOMPARE(items[1].avatarName, avatar);
    }

    // The status decides first: anything but exactly "human" gives the assistant chip, whatever
    // the flags say. Then a thread that is not mine is the team's, even when waiting. Of mine, the
    // waiting one gets the reply chip, the one accented case in this table.
    void activeChips_data()
    {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<bool>("mine");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("accent");
        const std::optional<QString> human = QStringLiteral("human");
        QTest::newRow("no status") << std::optional<QString>() << true << true << t("chip.assistant") << false;
        QTest::newRow("human, mine, waiting") << human << true << true << t("chip.reply") << true;
        QTest::newRow("human, mine") << human << true << false << t("chip.yours") << false;
        QTest::newRow("human, a colleague's") << human << false << true << t("chip.team") << false;
        QTest::newRow("Human is not human")
            << std::optional<QString>(QStringLiteral("Human")) << true << true << t("chip.assistant") << false;
        QTest::newRow("assistant") << std::optional<QString>(QStringLiteral("assistant")) << false << false
                                   << t("chip.assistant") << false;
    }
    void activeChips()
    {
        QFETCH(std::optional<QString>, status);
        QFETCH(bool, mine);
        QFETCH(bool, waiting);
        QFETCH(QString, chip);
        QFETCH(bool, accent);
        const QList<ConversationItem> items =
            ConversationItems::live(inbox({}, {item(9, status, mine, waiting)}), now);
        // Index 0 is the section header, so the single row is at 1.
        QCOMPARE(items[1].chip, chip);
        QCOMPARE(items[1].chipAccent, accent);
    }

    // Differs from the live list in two ways: "closed" has a chip of its own, which wins over
    // `mine`, and a human thread of mine is accented although nothing waits.
    void historyChips_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("mine");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("accent");
        QTest::newRow("closed") << QStringLiteral("closed") << true << t("chip.closed") << false;
        QTest::newRow("human, mine: accent in history") << QStringLiteral("human") << true << t("chip.yours") << true;
        QTest::newRow("human, a colleague's") << QStringLiteral("human") << false << t("chip.team") << false;
        QTest::newRow("Closed is not closed") << QStringLiteral("Closed") << false << t("chip.assistant") << false;
        QTest::newRow("empty") << QString() << true << t("chip.assistant") << false;
    }
    void historyChips()
    {
        QFETCH(QString, status);
        QFETCH(bool, mine);
        QFETCH(QString, chip);
        QFETCH(bool, accent);
        const QList<ConversationItem> items = ConversationItems::history({closedThread(3, status, mine)}, 0, now);
        // History has no header, and a second argument of 0 adds no "more" entry, so the one
        // thread is the whole list.
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].chip, chip);
        QCOMPARE(items[0].chipAccent, accent);
    }

    // The rank is: mine and waiting together, then `since` descending, then the order given.
    // Stamps are compared as text, so the last table row can use ones that are no dates: U+1F600
    // is the higher code point and item 2 comes first, whereas its leading surrogate D83D is below
    // FFFD and would put item 1 first.
    void activeOrder_data()
    {
        QTest::addColumn<QList<InboxItem>>("active");
        QTest::addColumn<QList<qint64>>("order");
        const std::optional<QString> human = QStringLiteral("human");
        QTest::newRow("mine and waiting before newer")
            << QList<InboxItem>{item(2, human, false, true, QStringLiteral("2025-03-14 10:00:00")),
                                item(1, human, true, true, QStringLiteral("2025-03-14 09:00:00"))}
            << QList<qint64>{1, 2};
        // One flag alone earns no precedence: item 2 is mine and item 3 is waiting, yet the three
        // rows fall purely by time, 11:00, 10:00, 09:00.
        QTest::newRow("then newer since first")
            << QList<InboxItem>{item(1, human, false, false, QStringLiteral("2025-03-14 09:00:00")),
                                item(2, human, true, false, QStringLiteral("2025-03-14 10:00:00")),
                                item(3, human, false, true, QStringLiteral("2025-03-14 11:00:00"))}
            << QList<qint64>{3, 2, 1};
        // The ids run neither up nor down, so a sort that is not stable, or one that breaks ties
        // by id, would show.
        QTest::newRow("equal since keeps the server's order")
            << QList<InboxItem>{item(4), item(2), item(9), item(1)} << QList<qint64>{4, 2, 9, 1};
        // Item 2 has no status, so it gets the assistant chip and is left out of waitingTotal, but
        // its two flags still lift it above an item three hours newer.
        QTest::newRow("status plays no part in the rank")
            << QList<InboxItem>{item(1, human, false, false, QStringLiteral("2025-03-14 11:00:00")),
                                item(2, std::nullopt, true, true, QStringLiteral("2025-03-14 08:00:00"))}
            << QList<qint64>{2, 1};
        // By UTF-16 unit U+FFFD would sort after the surrogate pair of U+1F600.
        QTest::newRow("code point order, not UTF-16")
            << QList<InboxItem>{item(1, human, false, false, QStringLiteral("2025-\uFFFD")),
                                item(2, human, false, false, QStringLiteral("2025-\U0001F600"))}
            << QList<qint64>{2, 1};
    }
    void activeOrder()
    {
        QFETCH(QList<InboxItem>, active);
        QFETCH(QList<qint64>, order);
        QList<qint64> ids = idsOf(ConversationItems::live(inbox({}, active), now));
        ids.removeFirst(); // the header
        QCOMPARE(ids, order);
    }

    void historyRowsAndMore()
    {
        HistoryThread noUpdate = closedThread(2);
        // With `updated` empty the age has to come from `since`: 11:30 to 12:00 gives the 30
        // minutes expected below, against 5 for the other thread.
        noUpdate.updated.clear();
        noUpdate.since = QStringLiteral("2025-03-14 11:30:00");
        const QList<ConversationItem> page = ConversationItems::history({closedThread(1), noUpdate}, 77, now);
        QCOMPARE(idsOf(page), (QList<qint64>{1, 2, -1}));
        QCOMPARE(page[0].time, Loc::t(QStringLiteral("time.minutes"), 5)); // from `updated`
        QCOMPARE(page[1].time, Loc::t(QStringLiteral("time.minutes"), 30)); // from `since`
        QCOMPARE(page[0].avatarName, QStringLiteral("Jan"));

        ConversationItem more;
        more.kind = ConversationItem::Kind::more;
        more.id = QStringLiteral("more");
        more.threadId = -1;
        more.title = t("main.history_more");
        QCOMPARE(page[2], more);

        QVERIFY(ConversationItems::history({closedThread(1)}, 0, now).size() == 1);
        // An empty page still offers the next one. The expected entry is the same for 5 as for 77,
        // so the value passed in does not show in the item.
        QCOMPARE(ConversationItems::history({}, 5, now), QList<ConversationItem>{more});
    }

    // The remembered age texts are always the ones worked out afresh: swept
    // across minute and hour boundaries, midnight and a stamp ahead of the clock.
    void rememberedAgesMatchFreshOnes()
    {
        // The first and fourth stamps start out ahead of the clock and are overtaken during the
        // sweep; the last cannot be parsed and must still match. The checks after the sweep use
        // stamps[1], so its place matters.
        const QStringList stamps{QStringLiteral("2025-03-14 23:58:30"), QStringLiteral("2025-03-14 12:00:00"),
                                 QStringLiteral("2025-03-13 23:59:59"), QStringLiteral("2025-03-15 00:00:10"),
                                 QStringLiteral("2025-03-01 08:00:00"), QStringLiteral("not a stamp")};
        RelativeTimes times;
        QDateTime at(QDate(2025, 3, 14), QTime(22, 59, 0), QTimeZone::utc());
        const QDateTime end = at.addSecs(26 * 3600);
        int checked = 0;
        // A step of 7.3 s does not divide a minute, so the samples fall at shifting seconds. The
        // 26 hours from 22:59 pass midnight twice and give 12,822 steps, or 76,932 comparisons
        // with six stamps.
        for (; at < end; at = at.addMSecs(7'300)) {
            // text() takes no time of its own: it answers for the moment last given to begin(),
            // which must therefore come first.
            times.begin(at);
            for (const QString &stamp : stamps) {
                const QString fresh = TimeText::relative(stamp, at);
                const QString remembered = times.text(stamp);
                // Compared by hand so that a failure names the stamp and the moment, which
                // QCOMPARE would not; QFAIL leaves the test at the first mismatch.
                if (remembered != fresh)
                    QFAIL(qPrintable(QStringLiteral("%1 at %2: %3, not %4")
                                         .arg(stamp, at.toString(Qt::ISODateWithMs), remembered, fresh)));
                ++checked;
            }
        }
        QVERIFY(checked > 10000);
        // One entry for each stamp, the unparsable one included: the memory does not grow as the
        // clock moves on.
        QCOMPARE(times.size(), stamps.size());

        // A new interface language, or a clock that went back, is not served from memory.
        const QString before = Loc::current();
        // 30 s after stamps[1], hence "now". It is also a day and a half before the end of the
        // sweep, so this begin() already takes the clock back.
        const QDateTime noon(QDate(2025, 3, 14), QTime(12, 0, 30), QTimeZone::utc());
        times.begin(noon);
        const QString english = times.text(stamps[1]);
        QCOMPARE(english, t("time.now"));
        Loc::setCurrent(QStringLiteral("pl"));
        // The same moment again, so the language is the only thing that can make the remembered
        // text stale.
        times.begin(noon);
        QCOMPARE(times.text(stamps[1]), t("time.now"));
        // Shows that the two languages differ here; if they did not, the comparison above would
        // pass with a stale text too.
        QVERIFY(times.text(stamps[1]) != english);
        Loc::setCurrent(before);
        times.begin(noon.addSecs(5 * 60));
        // At 12:05:30 the stamp is 5 min 30 s old, and the age counts whole minutes, rounded down.
        QCOMPARE(times.text(stamps[1]), Loc::t(QStringLiteral("time.minutes"), 5));
        // 12:00:10, when the stamp is 10 s old. The text remembered from 12:05:30 would still say
        // five minutes.
        times.begin(noon.addSecs(-20)); // the clock went back
        QCOMPARE(times.text(stamps[1]), t("time.now"));
    }

    // Requests count whatever their flags, while an active thread must be human, mine and waiting,
    // the same condition as for the reply chip. The mixed inbox gives 2 requests + item 3 = 3.
    void waitingTotal()
    {
        const std::optional<QString> human = QStringLiteral("human");
        QCOMPARE(ConversationItems::waitingTotal(std::nullopt), 0);
        QCOMPARE(ConversationItems::waitingTotal(InboxResponse{}), 0);
        const InboxResponse mixed = inbox({item(1), item(2)}, {item(3, human, true, true),        // counts
                                                               item(4, human, false, true),       // not mine
                                                               item(5, human, true, false),       // not waiting
                                                               item(6, std::nullopt, true, true), // no status
                                                               item(7, QStringLiteral("Human"), true, true)});
        QCOMPARE(ConversationItems::waitingTotal(mixed), 3);
    }
};

// Runs on a QCoreApplication, without a display, so nothing tested here may need a GUI
// application. The moc include has to follow because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(ConversationItemsTest)
#include "tst_conversationitems.moc"

/*
 * Checks InboxNotifier::diff, which compares the previous inbox with the new one and returns the
 * notices to raise, while updating a map from thread id to the preview last recorded for it. Small
 * builders make the inbox items, and the describe() overloads turn notices and map into strings
 * that can be compared and read in a failure message. The table rows each test one step; the last
 * test carries the map through several fetches.
 */
#include "model/NoticeBuilder.h"

#include <QTest>

#include <algorithm>

namespace {

// A plain aggregate, so the builders below can give the leading members in braces and leave the
// rest at their defaults. The order of the members is therefore part of its use.
struct ItemSpec {
    qint64 id = 0;
    QString preview;
    std::optional<QString> contact;
    bool mine = false;
    std::optional<QString> status;
};

InboxItem item(const ItemSpec &spec)
{
    InboxItem it;
    it.id = spec.id;
    it.preview = spec.preview;
    it.contact = spec.contact;
    it.mine = spec.mine;
    it.status = spec.status;
    return it;
}

// A request item, with neither mine nor status set. Passing std::nullopt as contact gives an item
// without one.
InboxItem req(qint64 id, const QString &preview, std::optional<QString> contact = QStringLiteral("Ann"))
{
    return item({id, preview, contact});
}

InboxItem act(qint64 id, const QString &preview, bool mine = false,
              std::optional<QString> status = std::nullopt)
{
    return item({id, preview, QStringLiteral("Ann"), mine, status});
}

// std::nullopt stands for a list absent from the response, and an empty QList for one that is
// present without items; the rows use both.
InboxResponse inbox(std::optional<QList<InboxItem>> requests, std::optional<QList<InboxItem>> active)
{
    InboxResponse r;
    r.ok = true;
    r.me = QStringLiteral("anna");
    r.requests = std::move(requests);
    r.active = std::move(active);
    return r;
}

using Notified = QHash<qint64, QString>;

// QHash has no fixed order, so the entries are sorted to compare reliably. The sort is by text,
// which would put "10=" before "2=".
QStringList describe(const Notified &notified)
{
    QStringList out;
    for (auto it = notified.begin(); it != notified.end(); ++it)
        out << QString::number(it.key()) + QLatin1Char('=') + it.value();
    std::sort(out.begin(), out.end());
    return out;
}

// Keeps the order of the notices, since that order is part of what the rows check.
QStringList describe(const QList<Notice> &notices)
{
    // Indexed by the numeric value of NoticeKind, so the names must follow the enum's order, and a
    // new kind needs an entry here to stay within the array.
    static const char *const kinds[] = {"newRequest", "customerMessage", "chatMessage"};
    QStringList out;
    // Contact and preview go in through one arg() call, so a percent sequence inside the contact
    // is not taken for the preview's place.
    for (const Notice &n : notices)
        out << QStringLiteral("%1 %2 [%3] [%4]")
                   .arg(QLatin1String(kinds[int(n.kind)]))
                   .arg(n.threadId)
                   .arg(n.contact, n.preview);
    return out;
}

// One step of diff(): its inputs, then the expected results. An empty before means that nothing
// was fetched earlier.
struct Case {
    std::optional<InboxResponse> before;
    InboxResponse after;
    Notified notifiedBefore;
    QStringList notices;       // expected, as described above
    QStringList notifiedAfter; // expected, sorted "id=preview"
};

} // namespace

// Lets QTest carry a Case in a data column. It has to stand outside the unnamed namespace, because
// the macro specializes a Qt template at global scope.
Q_DECLARE_METATYPE(Case)

class TestNotices : public QObject {
    Q_OBJECT

private slots:
    void diff_data()
    {
        QTest::addColumn<Case>("c");

        QTest::newRow("first fetch records, announces nothing")
            << Case{std::nullopt,
                    inbox(QList{req(1, "a"), req(2, "b"), req(3, "")}, QList{act(4, "d"), act(5, "e")}),
                    {}, {}, {"1=a", "2=b", "3=", "4=d", "5=e"}};
        // On the first fetch a request does not overwrite an existing entry, so 1 stays "old",
        // while an active thread does, so 2 becomes "new".
        QTest::newRow("first fetch: active replaces, request keeps an entry")
            << Case{std::nullopt, inbox(QList{req(1, "new")}, QList{act(2, "new")}),
                    {{1, "old"}, {2, "old"}}, {}, {"1=old", "2=new"}};
        QTest::newRow("first fetch with absent lists")
            << Case{std::nullopt, inbox(std::nullopt, std::nullopt), {{9, "x"}}, {}, {"9=x"}};

        QTest::newRow("new request")
            << Case{inbox(QList<InboxItem>{}, std::nullopt), inbox(QList{req(1, "hi")}, std::nullopt),
                    {}, {"newRequest 1 [Ann] [hi]"}, {"1=hi"}};
        // An empty preview does not hold back a request, whereas a blank one silences an active
        // thread.
        QTest::newRow("new request with empty preview and no contact")
            << Case{inbox(std::nullopt, std::nullopt), inbox(QList{req(1, "", std::nullopt)}, std::nullopt),
                    {}, {"newRequest 1 [] []"}, {"1="}};
        // A request is known by its id in the previous inbox; a changed preview neither announces
        // it again nor updates the map.
        QTest::newRow("known request with a changed preview")
            << Case{inbox(QList{req(1, "hi")}, std::nullopt), inbox(QList{req(1, "hello")}, std::nullopt),
                    {{1, "hi"}}, {}, {"1=hi"}};
        // Only the previous inbox decides whether a request is new; the matching entry "1=hi" does
        // not silence it.
        QTest::newRow("request back again is announced whatever notified holds")
            << Case{inbox(QList<InboxItem>{}, QList<InboxItem>{}), inbox(QList{req(1, "hi")}, std::nullopt),
                    {{1, "hi"}}, {"newRequest 1 [Ann] [hi]"}, {"1=hi"}};
        QTest::newRow("same id twice among requests")
            << Case{inbox(std::nullopt, std::nullopt), inbox(QList{req(1, "a"), req(1, "b")}, std::nullopt),
                    {}, {"newRequest 1 [Ann] [a]"}, {"1=a"}};
        // The request is handled first and settles the id for this step, so the differing active
        // preview "b" is neither announced nor recorded.
        QTest::newRow("new request that is also active: one notice")
            << Case{inbox(std::nullopt, std::nullopt),
                    inbox(QList{req(1, "a")}, QList{act(1, "b", true, QStringLiteral("human"))}),
                    {}, {"newRequest 1 [Ann] [a]"}, {"1=a"}};

        // The id is new among the active threads, but its text was already recorded while it was a
        // request, so taking it over stays silent.
        QTest::newRow("taken request, same preview")
            << Case{inbox(QList{req(1, "hi")}, std::nullopt),
                    inbox(QList<InboxItem>{}, QList{act(1, "hi", true, QStringLiteral("human"))}),
                    {{1, "hi"}}, {}, {"1=hi"}};
        QTest::newRow("taken request with a new text")
            << Case{inbox(QList{req(1, "hi")}, std::nullopt),
                    inbox(QList<InboxItem>{}, QList{act(1, "more", true, QStringLiteral("human"))}),
                    {{1, "hi"}}, {"customerMessage 1 [Ann] [more]"}, {"1=more"}};
        // The non-breaking space counts as blank too. Because "a" stays recorded, a later return
        // to that text raises nothing.
        QTest::newRow("blank preview: nothing, notified unchanged")
            << Case{inbox(std::nullopt, QList{act(1, "a")}), inbox(std::nullopt, QList{act(1, " \n\t\u00a0")}),
                    {{1, "a"}}, {}, {"1=a"}};
        QTest::newRow("preview back to the announced text")
            << Case{inbox(std::nullopt, QList{act(1, "b")}), inbox(std::nullopt, QList{act(1, "a")}),
                    {{1, "a"}}, {}, {"1=a"}};
        // An active text must differ from both the previous inbox and the map. Here "b" differs
        // only from the map, so there is no notice and the entry stays "a".
        QTest::newRow("unchanged against the previous inbox, notified differs")
            << Case{inbox(std::nullopt, QList{act(1, "b")}), inbox(std::nullopt, QList{act(1, "b")}),
                    {{1, "a"}}, {}, {"1=a"}};
        // The previous preview of thread 1 is "y", from the later duplicate, so "x" is a change;
        // had the first one counted, nothing would be raised. Thread 2 is new but silent, because
        // the map already holds its text.
        QTest::newRow("previous duplicate ids: the later one counts")
            << Case{inbox(std::nullopt, QList{act(1, "x"), act(1, "y")}),
                    inbox(std::nullopt, QList{act(1, "x"), act(2, "y")}),
                    {{1, "y"}, {2, "y"}}, {"chatMessage 1 [Ann] [x]"}, {"1=x", "2=y"}};
        QTest::newRow("same active id twice: one notice")
            << Case{inbox(std::nullopt, QList<InboxItem>{}), inbox(std::nullopt, QList{act(1, "x"), act(1, "z")}),
                    {}, {"chatMessage 1 [Ann] [x]"}, {"1=x"}};
        QTest::newRow("preview kept exactly, not trimmed")
            << Case{inbox(std::nullopt, std::nullopt), inbox(std::nullopt, QList{act(1, "  hi\n")}),
                    {}, {"chatMessage 1 [Ann] [  hi\n]"}, {"1=  hi\n"}};

        // customerMessage needs both mine and the exact status "human"; a missing status, another
        // case or another owner gives chatMessage.
        QTest::newRow("kinds by mine and status")
            << Case{inbox(std::nullopt, std::nullopt),
                    inbox(std::nullopt,
                          QList{act(1, "a", true, QStringLiteral("human")), act(2, "b", true),
                                act(3, "c", false, QStringLiteral("human")),
                                act(4, "d", true, QStringLiteral("Human")),
                                act(5, "e", true, QStringLiteral("bot"))}),
                    {},
                    {"customerMessage 1 [Ann] [a]", "chatMessage 2 [Ann] [b]", "chatMessage 3 [Ann] [c]",
                     "chatMessage 4 [Ann] [d]", "chatMessage 5 [Ann] [e]"},
                    {"1=a", "2=b", "3=c", "4=d", "5=e"}};
        // Request 1 is already known and is skipped; the others follow the order of the new lists,
        // not that of their ids or of the previous inbox.
        QTest::newRow("requests first, then active, each in the new order")
            << Case{inbox(QList{req(1, "a")}, QList{act(5, "old5"), act(6, "old6")}),
                    inbox(QList{req(3, "c"), req(1, "a"), req(2, "b")}, QList{act(6, "new6"), act(5, "new5")}),
                    {{1, "a"}, {5, "old5"}, {6, "old6"}},
                    {"newRequest 3 [Ann] [c]", "newRequest 2 [Ann] [b]", "chatMessage 6 [Ann] [new6]",
                     "chatMessage 5 [Ann] [new5]"},
                    {"1=a", "2=b", "3=c", "5=new5", "6=new6"}};
        // Thread 1 leaves the inbox but keeps its entry, so entries are not removed along with
        // their threads.
        QTest::newRow("status, handler and disappearance raise nothing")
            << Case{inbox(QList{req(1, "a")}, QList{act(2, "b", false, QStringLiteral("bot"))}),
                    inbox(QList<InboxItem>{}, QList{act(2, "b", true, QStringLiteral("human"))}),
                    {{1, "a"}, {2, "b"}}, {}, {"1=a", "2=b"}};
        QTest::newRow("absent lists in a later fetch")
            << Case{inbox(QList{req(1, "a")}, QList{act(2, "b")}), inbox(std::nullopt, std::nullopt),
                    {{1, "a"}, {2, "b"}}, {}, {"1=a", "2=b"}};
    }

    void diff()
    {
        QFETCH(Case, c);
        // diff() changes the map it is given, so the row's starting map is copied and the copy is
        // checked afterwards.
        Notified notified = c.notifiedBefore;
        const QList<Notice> notices = InboxNotifier::diff(c.before, c.after, notified);
        QCOMPARE(describe(notices), c.notices);
        QCOMPARE(describe(notified), c.notifiedAfter);
    }

    // The builder's memory carries across fetches: a text is announced once.
    void textAnnouncedOncePerChange()
    {
        Notified notified;
        const InboxResponse first = inbox(QList{req(1, "hi")}, std::nullopt);
        QVERIFY(InboxNotifier::diff(std::nullopt, first, notified).isEmpty());

        const InboxResponse taken = inbox(QList<InboxItem>{}, QList{act(1, "hi", true, QStringLiteral("human"))});
        // Silent because the first fetch recorded "hi" without announcing it.
        QVERIFY(InboxNotifier::diff(first, taken, notified).isEmpty());

        const InboxResponse answered = inbox(QList<InboxItem>{}, QList{act(1, "thanks", true, QStringLiteral("human"))});
        const QList<Notice> once = InboxNotifier::diff(taken, answered, notified);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(once, (QList<Notice>{{NoticeKind::customerMessage, 1, QStringLiteral("Ann"), QStringLiteral("thanks")}}));
        // The same inbox on both sides has no change to report.
        QVERIFY(InboxNotifier::diff(answered, answered, notified).isEmpty());
        QVERIFY(InboxNotifier::diff(taken, answered, notified).isEmpty()); // notified already holds it
    }
};

QTEST_GUILESS_MAIN(TestNotices)
#include "tst_notices.moc"

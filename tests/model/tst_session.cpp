/*
 * Drives a ShopSession against a fake transport and a clock moved by hand, and checks what it asks
 * the shop, what it keeps and when it stays silent. Each test prepares answers per operation name,
 * calls the session through its coroutine API, then counts requests and inspects the state left
 * behind. The helpers at the top build the client a session asks for and turn a failed task into a
 * plain error kind. Time passes for the session only when a test changes the shared clock, so
 * throttles and cache ages can be hit exactly at their limits.
 */
#include "FakeTransport.h"
#include "ModelFixtures.h"

#include "api/ShopEndpoint.h"
#include "api/SoftwareRequestSigner.h"
#include "api/StaffError.h"
#include "model/ShopSession.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace ModelFixtures;

namespace {

// Both pointers are taken by value because a coroutine keeps its parameters in its own frame;
// references could dangle if the task outlived the caller's variables.
QCoro::Task<StaffApi> fakeClient(std::shared_ptr<FakeTransport> transport, std::shared_ptr<const RequestSigning> signer)
{
    const ShopEndpoint endpoint =
        ShopEndpoint::create(QUrl(QStringLiteral("https://shop.test/")), ShopProduct::corvalaAi, false);
    co_return StaffApi(std::move(transport), endpoint, DeviceCredentials{QStringLiteral("dev-1"), std::move(signer)});
}

// The co_return after the throw is what makes this a coroutine. The exception is therefore stored
// in the task and appears when the task is awaited, as a failed key load would, not at the call
// itself.
QCoro::Task<StaffApi> refusedClient()
{
    throw StaffError(StaffErrorKind::localValidation, 0, QStringLiteral("brak klucza urządzenia"));
    co_return StaffApi(nullptr, ShopEndpoint::create(QUrl(QStringLiteral("https://x.test/")), ShopProduct::corvalaAi, false));
}

// Runs the task to its end and reduces a StaffError to its kind. The result value is dropped, so
// nullopt means merely that no StaffError came: a refresh skipped by the throttle gives nullopt
// too. Exceptions of unrelated types pass through to the test.
template <class T>
std::optional<StaffErrorKind> failureKind(QCoro::Task<T> task)
{
    try {
        run(std::move(task));
    } catch (const StaffError &error) {
        return error.kind;
    }
    return std::nullopt;
}

// Gives tasks with different result types the one type Task<>, so that they can be branches of a
// single conditional expression. An exception from the inner task still comes out through the
// co_await.
template <class T>
QCoro::Task<> ignoreResult(QCoro::Task<T> task)
{
    co_await std::move(task);
}

} // namespace

class SessionTest : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeTransport> transport;
    // Generated once per test object and shared by its tests; makeSession() does not replace it.
    std::shared_ptr<const RequestSigning> signer = SoftwareRequestSigner::generate();
    // Seconds. Sessions read it through a lambda that captures this, so an assignment here takes
    // effect on their next look at the clock, even while a request is in flight.
    double now = 1'000'000.0;
    // Declared last and so destroyed first, while the clock value its lambda reads still exists.
    std::unique_ptr<ShopSession> session;

    // The transport has to be created before the session: the factory lambda copies the pointer,
    // so a transport swapped in afterwards would not be the one the session talks to.
    void makeSession()
    {
        transport = std::make_shared<FakeTransport>();
        now = 1'000'000.0;
        session = std::make_unique<ShopSession>(
            shop(QStringLiteral("shop.test")), [t = transport, s = signer] { return fakeClient(t, s); },
            [this] { return now; });
    }

    // True when the shop was asked and answered, false when the throttle skipped the request. A
    // failed request throws, so tests that expect one use failureKind() instead.
    bool refresh(bool force = false) { return run(session->refreshInbox(force)); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so rows share no
    // inbox, cache, fetch time or scripted answers.
    void init() { makeSession(); }

    void throttleCountsFromTheStartOfTheLastSuccess_data()
    {
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("asked");
        QTest::newRow("4.9 s") << 4.9 << false;
        QTest::newRow("5.0 s") << 5.0 << true;
        QTest::newRow("a minute") << 60.0 << true;
    }
    // The request starts at 0 s and is answered at 3 s. At age 5.0 the next one must go out; were
    // the throttle counted from the answer, only 2 s would have passed and it would be skipped.
    void throttleCountsFromTheStartOfTheLastSuccess()
    {
        QFETCH(double, age);
        QFETCH(bool, asked);
        transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({})));
        // The answer takes three seconds; the throttle counts from the request.
        transport->hold();
        const double start = now;
        // The task starts running at the call and stops at the held transport. It has read the
        // clock by then, which is why moving the clock below must not change the recorded fetch
        // time.
        QCoro::Task<bool> first = session->refreshInbox(false);
        QTRY_COMPARE(transport->waiting(), 1);
        now += 3;
        transport->releaseAll();
        QVERIFY(run(std::move(first)));
        QCOMPARE(*session->inboxFetchedAt(), start);
        // Set from the start, not added to the three seconds already passed, so that the row's age
        // is the exact distance between the two requests.
        now = start + age;
        QCOMPARE(refresh(), asked);
        QCOMPARE(transport->count(QStringLiteral("inbox")), asked ? 2 : 1);
        // A forced refresh is never throttled.
        QVERIFY(refresh(true));
    }

    // The wait starts at 5 s and doubles with each 429: 10, 20, 40, then 80 cut to the ceiling of
    // 60, where it stays. The refreshes are forced so that each one reaches the shop.
    void rateLimitDoublesTheWaitUpToTheCeiling()
    {
        transport->setAnswer(QStringLiteral("inbox"), FakeTransport::error(429, QStringLiteral("slow down")));
        QList<double> waits;
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(failureKind(session->refreshInbox(true)), StaffErrorKind::rateLimited);
            waits.append(session->inboxPolicy().current);
        }
        QCOMPARE(waits, (QList<double>{10, 20, 40, 60, 60}));
        // Before any success the back-off does not hold a refresh back.
        QVERIFY(!session->inboxFetchedAt());
        // The wait now stands at 60 s, yet this unforced call gets a 429 rather than being
        // skipped, because there is no successful fetch to measure the wait from.
        QCOMPARE(failureKind(session->refreshInbox(false)), StaffErrorKind::rateLimited);
    }

    // With the success at 0 s, the 429 at 5 s raises the wait to 10 s, still measured from 0 s. So
    // 9.9 s is skipped and 10 s asks, although only five seconds have passed since the 429.
    void backOffWaitsFromTheLastSuccessAndSuccessResetsIt()
    {
        // Answers given to script() are used once, in order; the one from setAnswer() serves the
        // requests after them. Here the first refresh succeeds, the second is limited and later
        // ones succeed.
        transport->script(QStringLiteral("inbox"), FakeTransport::json(inboxJson({})));
        transport->script(QStringLiteral("inbox"), FakeTransport::error(429));
        transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({})));
        QVERIFY(refresh());
        const double success = now;
        now = success + 5;
        QCOMPARE(failureKind(session->refreshInbox(false)), StaffErrorKind::rateLimited);
        QCOMPARE(session->inboxPolicy().current, 10.0);
        now = success + 9.9;
        QVERIFY(!refresh());
        now = success + 10;
        QVERIFY(refresh());
        QCOMPARE(session->inboxPolicy().current, 5.0);
        // Five seconds are enough only if the success really shortened the wait: at the old 10 s
        // this refresh would return false.
        now += 5;
        QVERIFY(refresh());
    }

    // The kind is carried as an int and cast back in the test. The status of 0 in the last row is
    // not used, since the flag selects an answer without any status.
    void failedRefreshKeepsTheState_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<int>("kind");
        QTest::newRow("unauthorized") << 401 << false << int(StaffErrorKind::unauthorized);
        QTest::newRow("server error") << 500 << false << int(StaffErrorKind::unavailable);
        QTest::newRow("unreachable") << 0 << true << int(StaffErrorKind::unavailable);
    }
    // A failure other than a rate limit must leave the inbox, its fetch time, the notified map and
    // the wait as they were, and emit nothing. The wait staying at 5 s shows that a 401 or 500
    // does not start a back-off.
    void failedRefreshKeepsTheState()
    {
        QFETCH(int, status);
        QFETCH(bool, unreachable);
        QFETCH(int, kind);
        transport->script(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 7, .preview = QStringLiteral("Hi")}})));
        QVERIFY(refresh());
        const std::optional<InboxResponse> before = session->inbox();
        const std::optional<double> fetchedAt = session->inboxFetchedAt();
        const auto notified = session->notified();
        transport->script(QStringLiteral("inbox"), unreachable ? FakeTransport::unreachable() : FakeTransport::error(status));
        // Created after the successful refresh, so its count covers the failing one alone.
        QSignalSpy changed(session.get(), &ShopSession::changed);
        // Well past the 5 s throttle; otherwise the unforced refresh would be skipped and no
        // failure would occur.
        now += 30;
        QCOMPARE(failureKind(session->refreshInbox(false)), StaffErrorKind(kind));
        QCOMPARE(session->inbox(), before);
        QCOMPARE(session->inboxFetchedAt(), fetchedAt);
        QCOMPARE(session->notified(), notified);
        QCOMPARE(session->inboxPolicy().current, 5.0);
        QCOMPARE(changed.count(), 0);
    }

    // The first inbox is a baseline: its requests are recorded in notified() without a callback,
    // so opening a session does not announce everything already waiting. After that, a request
    // with an id not yet recorded yields a notice.
    void noticesAfterTheFirstFetchOnly()
    {
        QList<QList<Notice>> delivered;
        // A mismatch in QCOMPARE leaves just this lambda, before the append, so the size checks
        // below would then fail as well.
        session->setOnNotices([&](ShopSession *from, const QList<Notice> &notices) {
            QCOMPARE(from, session.get());
            delivered.append(notices);
        });
        QSignalSpy changed(session.get(), &ShopSession::changed);
        transport->script(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 1, .preview = QStringLiteral("first")}})));
        QVERIFY(refresh());
        QVERIFY(delivered.isEmpty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(session->notified().value(1), QStringLiteral("first"));

        transport->script(QStringLiteral("inbox"),
                          FakeTransport::json(inboxJson({{.id = 1, .preview = QStringLiteral("first")},
                                                         {.id = 2, .preview = QStringLiteral("second"),
                                                          .contact = QStringLiteral("Ola")}})));
        QVERIFY(refresh(true));
        QCOMPARE(delivered.size(), 1);
        QCOMPARE(delivered[0], (QList<Notice>{{NoticeKind::newRequest, 2, QStringLiteral("Ola"), QStringLiteral("second")}}));
        QCOMPARE(session->inbox()->requests->size(), 2);

        // The same inbox again announces nothing and does not call back.
        transport->setAnswer(QStringLiteral("inbox"),
                             FakeTransport::json(inboxJson({{.id = 1, .preview = QStringLiteral("first")},
                                                            {.id = 2, .preview = QStringLiteral("second")}})));
        QVERIFY(refresh(true));
        QCOMPARE(delivered.size(), 1);
        // The third answer lacks the contact, so its bytes differ from the second one and it is
        // published, although it holds nothing to announce. A byte-for-byte repeat would have left
        // the count at 2.
        QCOMPARE(changed.count(), 3);
    }

    // Follows the paging marker through its whole life. The second argument of historyJson() is
    // the id to continue before, and 0 means that there is no further page. The second argument of
    // loadHistory() asks for the next page instead of the first.
    void historyPagesAndMerges()
    {
        QSignalSpy changed(session.get(), &ShopSession::changed);
        transport->script(QStringLiteral("history"), FakeTransport::json(historyJson({30, 29, 29, 28}, 28)));
        QVERIFY(run(session->loadHistory(false, false)));
        QList<qint64> ids;
        for (const HistoryThread &t : session->history())
            ids.append(t.id);
        QCOMPARE(ids, (QList<qint64>{30, 29, 28})); // the first of a repeated id wins, also within one page
        QCOMPARE(session->historyNextBefore(), 28);
        QCOMPARE(changed.count(), 1);
        const QUrlQuery first(transport->sent().last().request.url);
        QCOMPARE(first.queryItemValue(QStringLiteral("limit")), QStringLiteral("50"));
        // The first page carries no marker; sending one would skip the newest threads.
        QVERIFY(!first.hasQueryItem(QStringLiteral("before")));

        // The next page repeats 28; nothing is added for it, the marker moves on.
        transport->script(QStringLiteral("history"), FakeTransport::json(historyJson({28, 27}, 27)));
        QVERIFY(run(session->loadHistory(false, true)));
        QCOMPARE(QUrlQuery(transport->sent().last().request.url).queryItemValue(QStringLiteral("before")),
                 QStringLiteral("28"));
        ids.clear();
        for (const HistoryThread &t : session->history())
            ids.append(t.id);
        QCOMPARE(ids, (QList<qint64>{30, 29, 28, 27}));

        // A page may bring nothing new and still matter: 27 is already listed, so the list stays
        // at four, but the marker drops to 0 and ends the paging.
        transport->script(QStringLiteral("history"), FakeTransport::json(historyJson({27}, 0)));
        QVERIFY(run(session->loadHistory(false, true)));
        QCOMPARE(session->history().size(), 4);
        QCOMPARE(session->historyNextBefore(), 0);

        // No further page: skipped without a request, force or not.
        const int requests = int(transport->sent().size());
        QVERIFY(!run(session->loadHistory(true, true)));
        QVERIFY(!run(session->loadHistory(false, true)));
        QCOMPARE(int(transport->sent().size()), requests);

        // A fresh first page replaces the list.
        transport->script(QStringLiteral("history"), FakeTransport::json(historyJson({31, 30}, 30)));
        // Forced because the clock has not moved since the first page was loaded, so an unforced
        // call would be spared. The size of 2 shows replacement; merging would have given five
        // threads.
        QVERIFY(run(session->loadHistory(true, false)));
        QCOMPARE(session->history().size(), 2);
        QCOMPARE(session->historyNextBefore(), 30);
    }

    void firstPageIsSparedForAMinute_data()
    {
        QTest::addColumn<QList<qint64>>("firstPage");
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("asked");
        QTest::newRow("59 s") << QList<qint64>{5} << 59.0 << false;
        QTest::newRow("60 s") << QList<qint64>{5} << 60.0 << true;
        QTest::newRow("empty history, 1 s") << QList<qint64>{} << 1.0 << true;
    }
    // A loaded first page is reused below 60 s and asked for again from exactly 60 s. An empty one
    // is not spared, so a shop without history is asked again after 1 s.
    void firstPageIsSparedForAMinute()
    {
        QFETCH(QList<qint64>, firstPage);
        QFETCH(double, age);
        QFETCH(bool, asked);
        transport->setAnswer(QStringLiteral("history"), FakeTransport::json(historyJson(firstPage, 0)));
        QVERIFY(run(session->loadHistory(false, false)));
        now += age;
        QCOMPARE(run(session->loadHistory(false, false)), asked);
        // Force goes past the sparing whatever the age, including in the row whose last request
        // was made at this same instant.
        QVERIFY(run(session->loadHistory(true, false)));
    }

    // The fields are id, since, preview, status, handler and waiting, in that order. An unset one
    // still takes its place as an empty field, hence the two bars in a row, so a status cannot be
    // mistaken for a handler.
    void signatureOfAnItem()
    {
        InboxItem item;
        item.id = 42;
        item.since = QStringLiteral("2024-05-01 10:00:00");
        item.preview = QStringLiteral("Hi");
        item.handler = QStringLiteral("bot");
        item.waiting = true;
        QCOMPARE(ShopSession::signature(item), QStringLiteral("42|2024-05-01 10:00:00|Hi||bot|true"));
        item.status = QStringLiteral("human");
        item.handler.reset();
        item.waiting = false;
        QCOMPARE(ShopSession::signature(item), QStringLiteral("42|2024-05-01 10:00:00|Hi|human||false"));
    }

    void transcriptCacheFollowsTheInboxSignature_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refetched");
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("since") << QStringLiteral("since") << true;
        QTest::newRow("preview") << QStringLiteral("preview") << true;
        QTest::newRow("status") << QStringLiteral("status") << true;
        QTest::newRow("handler") << QStringLiteral("handler") << true;
        QTest::newRow("waiting") << QStringLiteral("waiting") << true;
        QTest::newRow("mine (not signed)") << QStringLiteral("mine") << false;
        QTest::newRow("contact (not signed)") << QStringLiteral("contact") << false;
    }
    // A cached transcript is reused only while the inbox item still has the signature stored with
    // it. Each row changes one field between two openings; mine and contact are not part of the
    // signature, so changing them must not cost a request.
    void transcriptCacheFollowsTheInboxSignature()
    {
        QFETCH(QString, change);
        QFETCH(bool, refetched);
        Item item{.id = 9, .preview = QStringLiteral("Hi"), .handler = QStringLiteral("bot"), .waiting = true};
        // The item goes into the second list, not among the requests. The signature checked below
        // shows that the session finds items there too.
        transport->script(QStringLiteral("inbox"), FakeTransport::json(inboxJson({}, {item})));
        QVERIFY(refresh());
        transport->setAnswer(QStringLiteral("open"), FakeTransport::json(threadJson(9)));
        const ThreadResponse first = run(session->openThread(9, false));
        QCOMPARE(first.id, 9);
        QCOMPARE(QUrlQuery(transport->sent().last().request.url).queryItemValue(QStringLiteral("id")), QStringLiteral("9"));
        QCOMPARE(session->cache().get(9)->signature, QStringLiteral("9|2025-03-14 09:00:00|Hi||bot|true"));
        QCOMPARE(session->cache().get(9)->fetchedAt, now);

        if (change == u"since") item.since = QStringLiteral("2025-03-14 09:05:00");
        if (change == u"preview") item.preview = QStringLiteral("Hi!");
        if (change == u"status") item.status = QStringLiteral("human");
        if (change == u"handler") item.handler = QStringLiteral("anna");
        if (change == u"waiting") item.waiting = false;
        if (change == u"mine") item.mine = true;
        if (change == u"contact") item.contact = QStringLiteral("Jan");
        transport->script(QStringLiteral("inbox"), FakeTransport::json(inboxJson({}, {item})));
        // Forced, since no time has passed since the first refresh and the throttle would
        // otherwise keep the old item.
        QVERIFY(refresh(true));

        // Half of the 60 s a transcript may age, so a second request can come only from a changed
        // signature.
        now += 30;
        run(session->openThread(9, false));
        QCOMPARE(transport->count(QStringLiteral("open")), refetched ? 2 : 1);
    }

    // The transcript is fetched at 0 s and reused at 59.9 s. The forced fetch then renews its
    // time, so the entry expires at 119.9 s, and an age of exactly 60 s already counts as too old.
    void transcriptCacheAgesAndForceBypasses()
    {
        transport->setAnswer(QStringLiteral("open"), FakeTransport::json(threadJson(5)));
        // Not in any inbox: the signature is "unknown", which matches next time too.
        run(session->openThread(5, false));
        QCOMPARE(session->cache().get(5)->signature, QStringLiteral("unknown"));
        now += 59.9;
        run(session->openThread(5, false));
        QCOMPARE(transport->count(QStringLiteral("open")), 1);
        run(session->openThread(5, true));
        QCOMPARE(transport->count(QStringLiteral("open")), 2);
        now += 60; // 60 s after the forced fetch
        run(session->openThread(5, false));
        QCOMPARE(transport->count(QStringLiteral("open")), 3);
        // A failed fetch keeps the entry.
        transport->script(QStringLiteral("open"), FakeTransport::error(404));
        QCOMPARE(failureKind(session->openThread(5, true)), StaffErrorKind::notFound);
        QVERIFY(session->cache().get(5));
    }

    // Each operation appears once succeeding and once failing, with the exact JSON body it must
    // send. Only take carries the force flag.
    void actionsDropTheCachedTranscript_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QJsonObject>("body");
        for (bool ok : {true, false}) {
            const char *suffix = ok ? "" : ", failing";
            QTest::addRow("take%s", suffix) << QStringLiteral("take") << ok
                                            << QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("force"), true}};
            QTest::addRow("release%s", suffix) << QStringLiteral("release") << ok << QJsonObject{{QStringLiteral("id"), 5}};
            QTest::addRow("close%s", suffix) << QStringLiteral("close") << ok << QJsonObject{{QStringLiteral("id"), 5}};
            QTest::addRow("reopen%s", suffix) << QStringLiteral("reopen") << ok << QJsonObject{{QStringLiteral("id"), 5}};
            QTest::addRow("reply%s", suffix)
                << QStringLiteral("reply") << ok
                << QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("text"), QStringLiteral("hi")},
                               {QStringLiteral("client_id"), QStringLiteral("c-1")}};
        }
    }
    // A successful action makes the cached transcript outdated, so it is dropped and the next
    // opening asks the shop. After a failed action nothing has changed there, so the entry must
    // survive and spare the request.
    void actionsDropTheCachedTranscript()
    {
        QFETCH(QString, op);
        QFETCH(bool, succeeds);
        QFETCH(QJsonObject, body);
        transport->setAnswer(QStringLiteral("open"), FakeTransport::json(threadJson(5)));
        // The page must not be empty: an empty history is asked for again at once, which would
        // hide whether the action cleared anything.
        transport->setAnswer(QStringLiteral("history"), FakeTransport::json(historyJson({4}, 0)));
        run(session->openThread(5, false));
        QVERIFY(run(session->loadHistory(false, false)));

        FakeTransport::Answer answer = FakeTransport::error(409, QStringLiteral("taken"));
        if (succeeds)
            answer = op == u"reply" ? FakeTransport::json({{QStringLiteral("ok"), true}, {QStringLiteral("id"), 77}})
                                    : FakeTransport::okay();
        transport->script(op, answer);
        qint64 replyId = 0;
        // Kept in a named variable because a coroutine lambda reaches its captures through the
        // lambda object, which must therefore live until the task has finished.
        auto act = [&]() -> QCoro::Task<> {
            if (op == u"take") co_await session->take(5, true);
            else if (op == u"release") co_await session->release(5);
            else if (op == u"close") co_await session->setClosed(5, true);
            else if (op == u"reopen") co_await session->setClosed(5, false);
            else replyId = (co_await session->reply(5, QStringLiteral("  hi\n"), QStringLiteral("c-1"))).id;
        };
        const std::optional<StaffErrorKind> failure = failureKind(act());
        QCOMPARE(failure.has_value(), !succeeds);
        if (!succeeds)
            QCOMPARE(*failure, StaffErrorKind::conflict);
        if (succeeds && op == u"reply")
            QCOMPARE(replyId, 77);

        const FakeTransport::Sent sent = transport->sent(op).last();
        QCOMPARE(sent.request.method, QByteArray("POST"));
        QCOMPARE(sent.body(), body);
        // Actions send the id in the body alone, unlike open, which puts it in the query.
        QVERIFY(!QUrlQuery(sent.request.url).hasQueryItem(QStringLiteral("id")));

        QCOMPARE(bool(session->cache().get(5)), !succeeds);
        run(session->openThread(5, false));
        QCOMPARE(transport->count(QStringLiteral("open")), succeeds ? 2 : 1);

        // Only a successful close or reopen lets the next unforced first page ask.
        const bool historyAsked = run(session->loadHistory(false, false));
        // The clock has stood still since the first load, so without a reset the page would be
        // spared. Closing and reopening move a thread in or out of the history; taking, releasing
        // and replying do not clear it.
        QCOMPARE(historyAsked, succeeds && (op == u"close" || op == u"reopen"));
    }

    // An error from the client factory reaches the caller unchanged and leaves no trace in the
    // session: no fetch time and no longer wait, so the next attempt is not held back.
    void clientFailurePassesThrough()
    {
        ShopSession refused(shop(QStringLiteral("x.test")), [] { return refusedClient(); }, [this] { return now; });
        QCOMPARE(failureKind(refused.refreshInbox(false)), StaffErrorKind::localValidation);
        QCOMPARE(failureKind(refused.openThread(1, false)), StaffErrorKind::localValidation);
        QVERIFY(!refused.inboxFetchedAt());
        QCOMPARE(refused.inboxPolicy().current, 5.0);
    }

    // Each of the seven operations, its session deleted while the request
    // is in flight, ends as a cancellation whatever the shop then answers,
    // and touches nothing of the deleted session (the sanitizer build
    // watches for that).
    void sessionGoneWhileWaitingEndsAsCancelled_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("rateLimited");
        for (const bool limited : {false, true}) {
            const char *suffix = limited ? " answered 429" : " answered";
            for (const char *op : {"inbox", "history", "open", "take", "release", "close", "reply"})
                QTest::addRow("%s%s", op, suffix) << QString::fromLatin1(op) << limited;
        }
    }

    void sessionGoneWhileWaitingEndsAsCancelled()
    {
        QFETCH(QString, op);
        QFETCH(bool, rateLimited);
        transport->hold();
        const QJsonObject ok{{QStringLiteral("ok"), true}};
        FakeTransport::Answer answer = op == u"inbox"    ? FakeTransport::json(inboxJson({{.id = 1, .preview = QStringLiteral("x")}}))
                                     : op == u"history" ? FakeTransport::json(historyJson({1, 2}, 0))
                                     : op == u"open"    ? FakeTransport::json(threadJson(5))
                                     : op == u"reply"   ? FakeTransport::json({{QStringLiteral("ok"), true}, {QStringLiteral("id"), 77}})
                                                        : FakeTransport::json(ok);
        if (rateLimited)
            answer = FakeTransport::error(429, QStringLiteral("slow down"));
        transport->setAnswer(op, answer);
        // A plain pointer, so that the test can delete the session at a chosen moment between
        // request and answer. The client factory holds its own share of the transport, which
        // outlives the session.
        auto *doomed = new ShopSession(shop(QStringLiteral("shop.test")),
                                       [t = transport, s = signer] { return fakeClient(t, s); }, [this] { return now; });
        int changes = 0;
        connect(doomed, &ShopSession::changed, this, [&changes] { ++changes; });

        // The call runs as far as the held request before it returns its task, so the operation is
        // already under way when the session is deleted below.
        QCoro::Task<> call = op == u"inbox"     ? ignoreResult(doomed->refreshInbox(true))
                           : op == u"history" ? ignoreResult(doomed->loadHistory(true, false))
                           : op == u"open"    ? ignoreResult(doomed->openThread(5, true))
                           : op == u"take"    ? doomed->take(5, false)
                           : op == u"release" ? doomed->release(5)
                           : op == u"close"   ? doomed->setClosed(5, true)
                                              : ignoreResult(doomed->reply(5, QStringLiteral("hej"), QStringLiteral("c1")));
        QTRY_COMPARE(transport->waiting(), 1);
        // Makes sure the operation under test is the one in flight; deleting the session earlier
        // or during another request would test something else.
        QCOMPARE(transport->sent().last().op, op);
        delete doomed;
        transport->releaseAll();
        // A call that completes normally leaves this false and fails the test, so a deleted
        // session cannot pass for a successful operation.
        bool cancelled = false;
        try {
            run(std::move(call));
        } catch (const Cancelled &) {
            cancelled = true;
        }
        QVERIFY(cancelled);
        QCOMPARE(changes, 0);
    }

    // The session asks its factory (which loads the device key) once and
    // keeps the client; a failed factory call is not kept.
    void clientIsMadeOnceAndAFailureIsNotKept()
    {
        int made = 0;
        bool refuse = true;
        ShopSession kept(shop(QStringLiteral("shop.test")),
                         [&made, &refuse, t = transport, s = signer]() -> QCoro::Task<StaffApi> {
                             // This lambda is no coroutine: it counts at the call and hands back
                             // another function's task, so the count includes the refused attempt.
                             ++made;
                             return refuse ? refusedClient() : fakeClient(t, s);
                         },
                         [this] { return now; });
        transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({})));
        transport->setAnswer(QStringLiteral("open"), FakeTransport::json(threadJson(5)));
        QCOMPARE(failureKind(kept.refreshInbox(true)), StaffErrorKind::localValidation);
        QCOMPARE(made, 1);
        refuse = false;
        QVERIFY(run(kept.refreshInbox(true)));
        run(kept.openThread(5, true));
        QVERIFY(run(kept.refreshInbox(true)));
        // One refused call and one that succeeded; the two operations after that reuse the kept
        // client.
        QCOMPARE(made, 2);
        // Three refreshes were made, but the refused one had no client and never reached the
        // transport.
        QCOMPARE(transport->count(QStringLiteral("inbox")), 2);
    }

    // An inbox answer whose bytes repeat the last one is not decoded or
    // published again, but counts as a success for the throttle; other
    // bytes are read and published as usual.
    void repeatedInboxBytesPublishNothing()
    {
        QSignalSpy changed(session.get(), &ShopSession::changed);
        const FakeTransport::Answer first = FakeTransport::json(inboxJson({{.id = 1, .preview = QStringLiteral("a")}}));
        transport->setAnswer(QStringLiteral("inbox"), first);
        QVERIFY(refresh());
        QCOMPARE(changed.count(), 1);
        const std::optional<InboxResponse> before = session->inbox();

        // A rate-limit answer lengthens the wait; the same bytes as before
        // then reset it, and record the fetch time, without a change.
        transport->script(QStringLiteral("inbox"), FakeTransport::error(429));
        now += 5;
        QCOMPARE(failureKind(session->refreshInbox(false)), StaffErrorKind::rateLimited);
        QCOMPARE(session->inboxPolicy().current, 10.0);
        // Now 15 s after the last success, past the 10 s wait that the 429 set.
        now += 10;
        QVERIFY(refresh());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(session->inbox(), before);
        QCOMPARE(*session->inboxFetchedAt(), now);
        QCOMPARE(session->inboxPolicy().current, 5.0);

        transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxJson({{.id = 1, .preview = QStringLiteral("b")}})));
        // Five seconds suffice because the repeated answer reset the wait; at 10 s this refresh
        // would be skipped.
        now += 5;
        QVERIFY(refresh());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(session->inbox()->requests->first().preview, QStringLiteral("b"));

        // Back to the first bytes: they differ from the last ones read.
        transport->setAnswer(QStringLiteral("inbox"), first);
        now += 5;
        QVERIFY(refresh());
        // The comparison is with the latest bytes alone, not with all seen so far, so going from a
        // to b and back to a publishes each time.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(session->inbox(), before);
    }
};

// Runs the tests under a QCoreApplication, which supplies the event loop without needing a
// display. The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(SessionTest)
#include "tst_session.moc"

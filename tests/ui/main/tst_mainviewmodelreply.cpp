// The reply: its limit, its client id, how a send ends, and what happens
// when the user moves to another conversation or shop while a send or a load
// is on its way. Headless, in virtual time.
#include "ViewModelRig.h"

#include "model/Loc.h"
#include "ui/main/DetachedTask.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace ModelFixtures;

namespace {

// Lets the data rows name an expected text by its key, so the checks hold in whatever language Loc
// uses.
QString t(const char *key)
{
    return Loc::t(QString::fromLatin1(key));
}

// Reads the id from the query string, as "open" requests carry it. A request without one gives 0.
qint64 idOf(const FakeTransport::Sent &sent)
{
    return QUrlQuery(sent.request.url).queryItemValue(QStringLiteral("id")).toLongLong();
}

// The ids of the "open" requests that went to `host`.
QList<qint64> openedAt(const FakeTransport &net, const QString &host)
{
    // Order and repeats are kept, so a conversation loaded twice shows as {42, 42}.
    QList<qint64> ids;
    for (const FakeTransport::Sent &sent : net.sent(QStringLiteral("open"))) {
        if (hostOf(sent) == host)
            ids.append(idOf(sent));
    }
    return ids;
}

// An absent id gives an empty string, which the UUID pattern below rejects.
QString clientIdOf(const FakeTransport::Sent &sent)
{
    return sent.body().value(QStringLiteral("client_id")).toString();
}

// The 409 that says somebody else has the conversation. The handler goes in unchanged, so rows can
// pass a padded or an empty name.
FakeTransport::Answer conflict(const QString &handler)
{
    return FakeTransport::json(QJsonObject{{QStringLiteral("ok"), false},
                                           {QStringLiteral("error"), QStringLiteral("taken")},
                                           {QStringLiteral("handler"), handler},
                                           {QStringLiteral("status"), QStringLiteral("human")}},
                               409);
}

FakeTransport::Answer replied(qint64 id = 900)
{
    return FakeTransport::json(QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("id"), id}});
}

// The weak references (QPointer) held to `object` besides its own one.
// Each holder releases exactly the one it took; one released twice shows
// as a count below the holders left, before the allocator notices.
int weakHolders(const QObject *object)
{
    // getAndRef creates the count block if there is none yet and takes one reference of its own.
    // With three QPointers the count is then 1 for the object, 3 for them and 1 for this call: 5 -
    // 2 = 3.
    QtSharedPointer::ExternalRefCountData *shared = QtSharedPointer::ExternalRefCountData::getAndRef(object);
    const int holders = shared->weakref.loadRelaxed() - 2; // less the object's own and ours
    // Gives back the reference taken above, so that measuring does not change the next result.
    // deref() is false only when the count has reached zero, and then nobody else is left to free
    // the block.
    if (!shared->weakref.deref())
        delete shared;
    return holders;
}

// Runs what the event loop has queued, deferred deletions included.
void drain()
{
    // Handling one event may post another, hence several rounds; the fixed number keeps the loop
    // finite. Deferred deletions are sent by name because processEvents alone, called outside a
    // running event loop, can leave them queued.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

FakeTransport::Answer cancelled()
{
    FakeTransport::Answer answer;
    answer.cancelled = true;
    return answer;
}

} // namespace

// Sends replies through a view model on a fake transport and checks what ends up in the field, the
// pending bubble, the banner and the requests. Most tests begin with ready(), then hold the
// transport, start a send, move to another conversation or shop, and release the answers one by
// one or together to choose the moment the send ends. Three rules run through them: a pending or
// failed reply belongs to its conversation in its shop, a retry keeps its client id only while
// text and conversation are unchanged, and an answer from one shop leaves no trace in another.
class ReplyTest : public QObject {
    Q_OBJECT

    // Visible, with the user's own conversations answerable and 5 open.
    static void ready(ViewModelRig &r)
    {
        // The answers must be in place before the view model is shown, because showing it starts a
        // refresh and selecting starts a load.
        r.inbox({});
        answerOpensById(r);
        r.vm->setVisible(true);
        VirtualTime::settle();
        r.select(5);
        // Drops the requests of the setup, so the counts in a test cover only what the test
        // caused.
        r.net().clearSent();
    }

    // Answers every "open" with a transcript of the user's own for the id asked.
    static void answerOpensById(ViewModelRig &r)
    {
        // The signal comes once the request is recorded and before its answer is chosen, so the
        // last request sent is the one to answer, and the script queued here is used for it.
        QObject::connect(&r.net(), &FakeTransport::requestArrived, &r.net(), [&r](const QString &op) {
            if (op == QLatin1String("open"))
                r.net().script(QStringLiteral("open"),
                               FakeTransport::json(threadAnswer(idOf(r.net().sent().last()))));
        });
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no row inherits an answer
    // changed by another.
    void init() { answerAlways(true); }

    // --- Limit -----------------------------------------------------------------

    void canSend_data()
    {
        QTest::addColumn<qint64>("maxInput");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("canSend");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("blank") << qint64(10) << QStringLiteral(" \n\t \r\n") << false << qint64(10);
        // Eight characters as typed but five once trimmed, and the trimmed text is what counts.
        QTest::newRow("exactly the limit") << qint64(5) << QStringLiteral("  abcde\n") << true << qint64(5);
        QTest::newRow("one over") << qint64(5) << QStringLiteral("abcdef") << false << qint64(5);
        // User-perceived characters: a letter with its accent, an emoji family.
        QTest::newRow("graphemes, not code units")
            << qint64(3) << QStringLiteral("e\u0301\U0001F468\u200D\U0001F469\u200D\U0001F467x") << true << qint64(3);
        // A limit of zero or less counts as not stated, and 2000 applies. The last row shows that
        // this is a real limit: 2001 letters are refused.
        QTest::newRow("no limit stated") << qint64(0) << QStringLiteral("hej") << true << qint64(2000);
        QTest::newRow("a negative limit") << qint64(-5) << QStringLiteral("hej") << true << qint64(2000);
        QTest::newRow("the default limit holds")
            << qint64(0) << QString(2001, u'a') << false << qint64(2000);
    }
    void canSend()
    {
        QFETCH(qint64, maxInput);
        QFETCH(QString, text);
        QFETCH(bool, canSend);
        QFETCH(qint64, limit);
        ViewModelRig r(1, maxInput);
        ready(r);
        // The grapheme row has 11 UTF-16 units: 2 for the accented e, 8 for the joined family and
        // 1 for x. Counted as a user sees them they are 3, which just fits its limit of 3.
        r.vm->setComposerText(text);
        QCOMPARE(r.vm->replyLimit(), limit);
        QCOMPARE(r.vm->canSend(), canSend);
        QCOMPARE(r.model->shops().first().maxInput, maxInput); // the stored value is kept
    }

    // --- One send ----------------------------------------------------------------

    void aSuccessfulSend()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        ready(r);
        r.net().setAnswer(QStringLiteral("reply"), replied());
        vm.setComposerText(QStringLiteral("  Dzień dobry!\n\n"));
        const int focus = vm.focusToken();
        // Holding the answers keeps the send in flight, so the state in between can be looked at.
        r.net().hold();
        start(vm.send());
        // Pending text, empty field and write lock are all in place as soon as send() first waits,
        // without a turn of the event loop.
        QCOMPARE(vm.pendingText(), std::optional<QString>(QStringLiteral("Dzień dobry!")));
        QVERIFY(vm.composerText().isEmpty());
        QVERIFY(!vm.canWrite());
        // The field still takes text while a reply is on its way, but this second send must do
        // nothing; the single "reply" counted below proves it.
        vm.setComposerText(QStringLiteral("again"));
        start(vm.send()); // one at a time
        r.net().releaseAll();
        VirtualTime::settle();

        QCOMPARE(r.net().count(QStringLiteral("reply")), 1);
        const FakeTransport::Sent sent = r.net().sent(QStringLiteral("reply")).first();
        QCOMPARE(sent.body().value(QStringLiteral("text")).toString(), QStringLiteral("Dzień dobry!"));
        QCOMPARE(sent.body().value(QStringLiteral("id")).toInteger(), 5);
        // Upper-case hex without braces. QUuid::toString() gives lower case, so using its result
        // unchanged would fail here.
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        QVERIFY2(uuid.match(clientIdOf(sent)).hasMatch(), qPrintable(clientIdOf(sent)));
        QVERIFY(!vm.pendingText());
        QCOMPARE(vm.focusToken(), focus + 1);
        QStringList ops;
        for (const FakeTransport::Sent &s : r.net().sent())
            ops.append(s.op);
        // The order matters: the conversation is reloaded after the reply was accepted, and the
        // inbox is refreshed last.
        QCOMPARE(ops, (QStringList{QStringLiteral("reply"), QStringLiteral("open"), QStringLiteral("inbox")}));

        // Nothing is sent without a conversation of the user's.
        r.net().clearSent();
        // Without this the hook from ready() would go on scripting a transcript of the user's own,
        // and the one handled by ewa would not be served.
        QObject::disconnect(&r.net(), &FakeTransport::requestArrived, nullptr, nullptr);
        r.net().setAnswer(QStringLiteral("open"),
                          FakeTransport::json(threadAnswer(5, QStringLiteral("human"), false, QStringLiteral("ewa"))));
        r.run(vm.loadThread(5, true));
        vm.setComposerText(QStringLiteral("hej"));
        r.run(vm.send());
        QCOMPARE(r.net().count(QStringLiteral("reply")), 0);
    }

    // A send that completes gives back every weak reference it took, so the
    // view model goes cleanly afterwards: none released twice (the count
    // block freed under the timers' holders, "shared QObject was deleted
    // directly" and a corrupted heap at destruction), none kept.
    void aCompletedSendThenTheViewModelGoes_data()
    {
        QTest::addColumn<bool>("systemTimers");
        QTest::addColumn<bool>("detached");
        QTest::addColumn<bool>("loadRunning");
        QTest::newRow("awaited") << false << false << false;
        QTest::newRow("started by the reply field") << false << true << false;
        QTest::newRow("a load still running when the reply ends") << false << false << true;
        QTest::newRow("QTimer timers, started by the reply field") << true << true << false;
    }
    void aCompletedSendThenTheViewModelGoes()
    {
        QFETCH(bool, systemTimers);
        QFETCH(bool, detached);
        QFETCH(bool, loadRunning);
        // Qt only warns when a shared count block is misused; this turns the warning into a
        // failure.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("shared QObject")));
        // On the heap, so that the view model and then the rig can be destroyed inside the test,
        // with the event loop drained after each.
        auto r = std::make_unique<ViewModelRig>();
        if (systemTimers) {
            // Real QTimer objects, but the time of day still comes from the rig. The view model is
            // replaced before ready() shows it, so the baseline count below belongs to the new
            // one.
            MainTiming timing = MainTiming::system();
            timing.clock = [rig = r.get()] { return rig->rig.now; };
            r->vm = std::make_unique<MainViewModel>(r->model.get(), timing);
        }
        MainViewModel &vm = *r->vm;
        ready(*r);
        // The baseline: a visible, idle view model is watched by its timers alone. Anything above
        // 3 after the send is a leaked reference, anything below is one released twice.
        QCOMPARE(weakHolders(&vm), 3); // the three timers
        r->net().setAnswer(QStringLiteral("reply"), replied());
        vm.setComposerText(QStringLiteral("Dzień dobry!"));
        r->net().hold();
        // Optional, so that the finished task can be destroyed before the references are counted
        // again.
        std::optional<QCoro::Task<>> sending;
        if (detached)
            startDetached(&vm, [](MainViewModel &model) { return model.send(); });
        else
            sending.emplace(vm.send());
        // Started while the reply is still held, so it is under way when the send comes to its own
        // reload.
        if (loadRunning)
            start(vm.loadThread(5, true));
        drain();
        // Only the oldest request is let go; the load, if there is one, stays held.
        r->net().releaseOne(); // the reply
        drain();
        if (loadRunning)
            QVERIFY(vm.busyThread()); // the send waits for the load
        r->net().releaseAll();
        // A send waits for a running load by looking again every 50 ms. One virtual second is
        // ample for it to notice that the load has ended.
        r->time.advance(1);
        drain();
        QVERIFY(!vm.pendingText());
        QCOMPARE(r->net().count(QStringLiteral("reply")), 1);
        sending.reset();
        QCOMPARE(weakHolders(&vm), 3);

        // Hiding stops the timers and takes their three references with it, so 0 is the only right
        // count before destruction.
        vm.setVisible(false);
        drain();
        QCOMPARE(weakHolders(&vm), 0);
        r->vm.reset();
        drain();
        r.reset();
        drain();
    }

    void failedSendsComeBackAndKeepTheirClientId_data()
    {
        QTest::addColumn<FakeTransport::Answer>("failure");
        QTest::addColumn<QString>("banner");
        // Whether sending the unchanged text again repeats the client id. It does after a 503 or a
        // cancelled request, and does not after a conflict, which ends that attempt for good.
        QTest::addColumn<bool>("sameIdAgain");
        QTest::newRow("unavailable") << FakeTransport::error(503) << t("err.unavailable") << true;
        QTest::newRow("cancelled: nothing shown") << cancelled() << QString() << true;
        // The name arrives padded with spaces and must appear trimmed in the banner. An empty
        // name, in the next row, falls back to the word for "someone".
        QTest::newRow("conflict: a new id next time")
            << conflict(QStringLiteral(" marek ")) << Loc::t(QStringLiteral("banner.send_conflict"), QStringLiteral("marek"))
            << false;
        QTest::newRow("conflict without a handler")
            << conflict(QStringLiteral("")) << Loc::t(QStringLiteral("banner.send_conflict"), t("who.someone")) << false;
    }
    void failedSendsComeBackAndKeepTheirClientId()
    {
        QFETCH(FakeTransport::Answer, failure);
        QFETCH(QString, banner);
        QFETCH(bool, sameIdAgain);
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        ready(r);
        const int focus = vm.focusToken();
        // A script is used up by one request, so just the first send fails; setAnswer below then
        // serves all later ones.
        r.net().script(QStringLiteral("reply"), failure);
        vm.setComposerText(QStringLiteral(" odpowiedź \n"));
        r.run(vm.send());
        // What comes back is the trimmed text as it was sent, not what was typed.
        QCOMPARE(vm.composerText(), QStringLiteral("odpowiedź"));
        QVERIFY(!vm.pendingText());
        QCOMPARE(vm.banner() ? vm.banner()->text : QString(), banner);
        // Focus returns to the field after a failure as well, once per send.
        QCOMPARE(vm.focusToken(), focus + 1);

        r.net().setAnswer(QStringLiteral("reply"), replied());
        r.run(vm.send());
        const QList<FakeTransport::Sent> replies = r.net().sent(QStringLiteral("reply"));
        QCOMPARE(replies.size(), 2);
        QCOMPARE(clientIdOf(replies[1]) == clientIdOf(replies[0]), sameIdAgain);
        QVERIFY(vm.composerText().isEmpty());

        // After a success the pair is gone: the same text again is a new reply.
        vm.setComposerText(QStringLiteral("odpowiedź"));
        r.run(vm.send());
        QVERIFY(clientIdOf(r.net().sent(QStringLiteral("reply")).last()) != clientIdOf(replies[1]));
    }

    void anEditedTextGetsANewClientId()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        ready(r);
        r.net().setAnswer(QStringLiteral("reply"), FakeTransport::error(503));
        vm.setComposerText(QStringLiteral("first"));
        r.run(vm.send());
        // A client id stands for one exact text. Once the text differs, the id of the failed
        // attempt must not be used again.
        vm.setComposerText(QStringLiteral("first, edited"));
        r.run(vm.send());
        const QList<FakeTransport::Sent> replies = r.net().sent(QStringLiteral("reply"));
        QVERIFY(clientIdOf(replies[0]) != clientIdOf(replies[1]));
    }

    void aConflictReloadsTheConversation()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        ready(r);
        r.net().script(QStringLiteral("reply"), conflict(QStringLiteral("marek")));
        vm.setComposerText(QStringLiteral("hej"));
        r.run(vm.send());
        QVERIFY(vm.hasError());
        // A conflict means the transcript shown is out of date, so conversation 5 is loaded again.
        // Unlike after a success, no inbox refresh follows.
        QCOMPARE(openedAt(r.net(), QStringLiteral("a.test")), QList<qint64>{5});
        QCOMPARE(r.net().count(QStringLiteral("inbox")), 0);
    }

    // --- The user moves on while a send is on its way --------------------------------

    // Conversation 5 is answered while the user already works in 6: the end of
    // the send leaves 6's reply field alone, and a failed text waits for 5.
    void aSendThatEndsAfterTheUserMovedOn_data()
    {
        QTest::addColumn<FakeTransport::Answer>("answer");
        QTest::addColumn<QString>("banner");
        // Whether the text must come back when the user returns to 5. The row that succeeds holds
        // nothing, so the test returns before its sameId is looked at.
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("sameId");
        QTest::newRow("fails") << FakeTransport::error(503) << t("err.unavailable") << true << true;
        QTest::newRow("cancelled") << cancelled() << QString() << true << true;
        QTest::newRow("conflict") << conflict(QStringLiteral("marek"))
                                  << Loc::t(QStringLiteral("banner.send_conflict"), QStringLiteral("marek")) << true
                                  << false;
        QTest::newRow("succeeds") << replied() << QString() << false << false;
    }
    void aSendThatEndsAfterTheUserMovedOn()
    {
        QFETCH(FakeTransport::Answer, answer);
        QFETCH(QString, banner);
        QFETCH(bool, held);
        QFETCH(bool, sameId);
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        ready(r);
        const int focus = vm.focusToken();
        r.net().script(QStringLiteral("reply"), answer);
        vm.setComposerText(QStringLiteral("do piątki"));
        // Keeps both the reply and the load of 6 waiting, so the send can be ended while 6 is
        // already selected.
        r.net().hold();
        start(vm.send());
        r.startSelect(6); // its load waits behind the send
        // The bubble belongs to 5 and must not show in 6.
        QVERIFY(!vm.pendingText());
        vm.setComposerText(QStringLiteral("dla szóstki"));

        r.net().releaseOne(); // the send ends now
        VirtualTime::settle();
        // The end of 5's send neither clears this field nor puts the failed text into it.
        QCOMPARE(vm.composerText(), QStringLiteral("dla szóstki"));
        QVERIFY(!vm.pendingText());
        QCOMPARE(vm.banner() ? vm.banner()->text : QString(), banner); // same shop: still told
        r.net().releaseAll();
        r.time.advance(0.05); // a send that ended well waited for 6's load in 50-ms looks
        QCOMPARE(vm.focusToken(), focus + 1);
        QCOMPARE(vm.thread()->id, 6);
        QCOMPARE(vm.selectedId(), std::optional<qint64>(6));

        // Back in 5 with a draft in the field: the draft stays.
        r.select(5);
        QCOMPARE(vm.composerText(), QStringLiteral("dla szóstki"));
        // With the field empty the held reply comes back (once).
        vm.setComposerText(QString());
        r.select(6);
        r.select(5);
        QCOMPARE(vm.composerText(), held ? QStringLiteral("do piątki") : QString());
        if (!held)
            return;
        r.net().setAnswer(QStringLiteral("reply"), replied());
        // The text came out of the held reply, so its client id must have been kept with it: the
        // same again after a 503 or a cancelled request, a new one after a conflict.
        r.run(vm.send());
        const QList<FakeTransport::Sent> replies = r.net().sent(QStringLiteral("reply"));
        QCOMPARE(replies.size(), 2);
        QCOMPARE(idOf(replies[1]), 0); // replies carry the id in the body
        QCOMPARE(replies[1].body().value(QStringLiteral("id")).toInteger(), 5);
        QCOMPARE(clientIdOf(replies[1]) == clientIdOf(replies[0]), sameId);
        vm.setComposerText(QString());
        r.select(6);
        r.select(5);
        QVERIFY(vm.composerText().isEmpty()); // sent: no longer held
    }

    void aReplyInAnotherConversationKeepsItsOwnPendingState()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        ready(r);
        r.select(6); // cached, so selecting it again needs no request
        r.select(5);
        r.net().setAnswer(QStringLiteral("reply"), replied());
        // Loading 6 and 5 left requests behind; only the two replies and what follows them matter
        // here.
        r.net().clearSent();

        vm.setComposerText(QStringLiteral("for five"));
        r.net().hold();
        start(vm.send());
        r.startSelect(6);
        // The write lock counts per conversation: 5 has a reply on its way, 6 is free.
        QVERIFY(vm.canWrite());
        vm.setComposerText(QStringLiteral("for six"));
        start(vm.send());
        QCOMPARE(vm.pendingText(), std::optional<QString>(QStringLiteral("for six")));

        r.net().releaseOne(); // five's send ends first
        VirtualTime::settle();
        // The end of 5's send must clear the pending text of 5 alone. One shared pending value
        // would lose the bubble of 6 here.
        QCOMPARE(vm.pendingText(), std::optional<QString>(QStringLiteral("for six")));
        r.net().releaseAll();
        VirtualTime::settle();
        QVERIFY(!vm.pendingText());
        const QList<FakeTransport::Sent> replies = r.net().sent(QStringLiteral("reply"));
        QCOMPARE(replies.size(), 2);
        QCOMPARE(replies[0].body().value(QStringLiteral("id")).toInteger(), 5);
        QCOMPARE(replies[1].body().value(QStringLiteral("id")).toInteger(), 6);
        QVERIFY(clientIdOf(replies[0]) != clientIdOf(replies[1]));
        // Five's forced reload after its send was dropped: six is shown.
        QCOMPARE(vm.thread()->id, 6);
    }

    void thePendingBubbleReturnsWithItsConversation()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        ready(r);
        // Visiting both puts them in the cache, so the switches below show them at once although
        // the transport is held.
        r.select(6);
        r.select(5);
        r.net().setAnswer(QStringLiteral("reply"), replied());
        vm.setComposerText(QStringLiteral("w drodze"));
        r.net().hold();
        start(vm.send());
        r.startSelect(6);
        QVERIFY(!vm.pendingText());
        r.startSelect(5);
        QCOMPARE(vm.pendingText(), std::optional<QString>(QStringLiteral("w drodze")));
        QVERIFY(!vm.canWrite()); // no second reply to 5 while the first is on its way
        vm.setComposerText(QStringLiteral("again"));
        // Refused, because the first reply to 5 is still on its way; the final count of one reply
        // shows it.
        start(vm.send());
        r.net().releaseAll();
        VirtualTime::settle();
        QVERIFY(!vm.pendingText());
        QCOMPARE(r.net().count(QStringLiteral("reply")), 1);
    }

    void theSameTextInAnotherConversationIsANewReply()
    {
        ViewModelRig r;
        MainViewModel &vm = *r.vm;
        ready(r);
        r.net().setAnswer(QStringLiteral("reply"), FakeTransport::error(503));
        vm.setComposerText(QStringLiteral("ok"));
        r.run(vm.send());
        QCOMPARE(vm.composerText(), QStringLiteral("ok"));
        // Here the send ended while 5 was still shown, so the text went back into the field as an
        // ordinary draft and is not held for 5.
        r.select(6); // the text follows the user into 6
        QCOMPARE(vm.composerText(), QStringLiteral("ok"));
        r.run(vm.send());
        const QList<FakeTransport::Sent> replies = r.net().sent(QStringLiteral("reply"));
        QCOMPARE(replies.size(), 2);
        QCOMPARE(replies[1].body().value(QStringLiteral("id")).toInteger(), 6);
        // Same text, but another conversation: repeating the id would pass the second reply off as
        // a retry of the first.
        QVERIFY(clientIdOf(replies[0]) != clientIdOf(replies[1]));
    }

    // --- The user moves to another shop ------------------------------------------

    void aSendThatEndsInAnotherShop_data()
    {
        QTest::addColumn<FakeTransport::Answer>("answer");
        // Whether the text must be waiting in shop A when the user returns to the conversation
        // there.
        QTest::addColumn<bool>("held");
        QTest::newRow("fails") << FakeTransport::error(401) << true;
        QTest::newRow("succeeds") << replied() << false;
    }
    void aSendThatEndsInAnotherShop()
    {
        QFETCH(FakeTransport::Answer, answer);
        QFETCH(bool, held);
        ViewModelRig r(2);
        MainViewModel &vm = *r.vm;
        ready(r);
        r.net().script(QStringLiteral("reply"), answer);
        vm.setComposerText(QStringLiteral("dla sklepu A"));
        r.net().hold();
        start(vm.send());
        // The send has left for shop A and ends only after B is the active shop.
        r.activate(r.b);
        vm.setComposerText(QStringLiteral("w sklepie B"));
        r.net().releaseAll();
        VirtualTime::settle();
        QCOMPARE(vm.composerText(), QStringLiteral("w sklepie B"));
        // Within one shop a failure is still reported after the user moved on; across shops it is
        // not, because a banner in B would seem to be about B.
        QVERIFY(!vm.banner());
        QVERIFY(!vm.hasError());
        QVERIFY(!vm.pendingText());
        QVERIFY(openedAt(r.net(), QStringLiteral("b.test")).isEmpty());
        QCOMPARE(openedAt(r.net(), QStringLiteral("a.test")), QList<qint64>{}); // no follow-up in A either

        r.activate(r.a);
        // A held reply returns only into an empty field, so the field is emptied before 5 is
        // selected.
        vm.setComposerText(QString());
        r.select(5);
        QCOMPARE(vm.composerText(), held ? QStringLiteral("dla sklepu A") : QString());
    }

    // Away to shop B and back to A's conversation while its reply is still on
    // its way: the pending text shows there again, and when the send ends the
    // field is free (with the text back when it failed).
    void aSendThatEndsBackInItsConversation_data() { aSendThatEndsInAnotherShop_data(); }
    // Takes its rows from the test above, but returns to the conversation before the send ends
    // instead of after.
    void aSendThatEndsBackInItsConversation()
    {
        QFETCH(FakeTransport::Answer, answer);
        QFETCH(bool, held);
        ViewModelRig r(2);
        MainViewModel &vm = *r.vm;
        ready(r);
        r.net().script(QStringLiteral("reply"), answer);
        vm.setComposerText(QStringLiteral("dla sklepu A"));
        r.net().hold();
        start(vm.send());
        r.activate(r.b);
        QVERIFY(!vm.pendingText());
        r.activate(r.a);
        r.startSelect(5); // shown from the cache; its load waits
        QCOMPARE(vm.pendingText(), std::optional<QString>(QStringLiteral("dla sklepu A")));
        // Leaving the shop and coming back must not lift the lock, or a second reply could be sent
        // beside the first.
        QVERIFY(!vm.canWrite());

        r.net().releaseAll();
        VirtualTime::settle();
        QVERIFY(!vm.pendingText());
        QVERIFY(vm.canWrite());
        // The conversation is on screen again when the send fails, so the text goes straight back
        // into the field without another selection.
        QCOMPARE(vm.composerText(), held ? QStringLiteral("dla sklepu A") : QString());
    }

    void aHeldReplyGoesWithItsShop()
    {
        ViewModelRig r(2);
        MainViewModel &vm = *r.vm;
        ready(r);
        r.net().setAnswer(QStringLiteral("reply"), FakeTransport::error(503));
        vm.setComposerText(QStringLiteral("zostaje"));
        r.net().hold();
        start(vm.send());
        // Leaving 5 before the failure is what makes the text a held reply rather than one put
        // back into the field.
        r.startSelect(6);
        r.net().releaseAll();
        VirtualTime::settle();
        // Shop A is disconnected and paired again under the same device id.
        r.net().setAnswer(QStringLiteral("revoke"), FakeTransport::okay());
        QVERIFY(r.run(r.model->disconnect(r.a)));
        VirtualTime::settle();
        // With the device id and the conversation id both the same as before, a held reply that
        // outlived the disconnect would be found again here.
        r.rig.repo->save(r.a);
        r.model->reloadSessions();
        r.activate(r.a);
        vm.setComposerText(QString());
        r.select(5);
        QVERIFY(vm.composerText().isEmpty());
    }

    // --- Stale answers of another shop -------------------------------------------

    void aSlowTranscriptOfShopANeverBecomesShopBs()
    {
        ViewModelRig r(2);
        MainViewModel &vm = *r.vm;
        r.inbox({});
        vm.setVisible(true);
        VirtualTime::settle();
        r.net().hold();
        r.startSelect(42); // shop A's 42, slow
        r.activate(r.b);
        // Both shops have a conversation 42, so the id alone cannot tell whose transcript has
        // arrived.
        r.startSelect(42); // shop B's 42, queued behind A's load
        QStringList shown;
        // Records each transcript at the moment it is announced, so even a brief showing of the
        // wrong one would be caught.
        connect(&vm, &MainViewModel::threadChanged, &vm, [&] {
            if (vm.thread())
                shown.append(vm.thread()->messages->first().text);
        });
        // A held request gets its answer when it is released, and scripts are used in order: this
        // one goes to the load of A that is already waiting, the next two to B.
        r.net().script(QStringLiteral("open"), FakeTransport::json(threadAnswer(42, QStringLiteral("human"), true,
                                                                                QStringLiteral("anna"),
                                                                                QStringLiteral("from A"))));
        r.net().script(QStringLiteral("open"), FakeTransport::json(threadAnswer(42, QStringLiteral("human"), true,
                                                                                QStringLiteral("anna"),
                                                                                QStringLiteral("from B"))));
        // B's refresh reloads its selection too, later.
        r.net().script(QStringLiteral("open"), FakeTransport::json(threadAnswer(42, QStringLiteral("human"), true,
                                                                                QStringLiteral("anna"),
                                                                                QStringLiteral("from B"))));
        r.net().releaseAll();
        VirtualTime::settle();
        // A's transcript is not announced at all, and B's second one, identical to the first, adds
        // no further entry.
        QCOMPARE(shown, QStringList{QStringLiteral("from B")});
        QCOMPARE(openedAt(r.net(), QStringLiteral("a.test")), QList<qint64>{42});
        QCOMPARE(openedAt(r.net(), QStringLiteral("b.test")), (QList<qint64>{42, 42}));
        QVERIFY(!vm.banner());
    }

    void shopAsInboxAnswerNeverMarksShopB_data()
    {
        QTest::addColumn<FakeTransport::Answer>("answer");
        QTest::newRow("401") << FakeTransport::error(401);
        QTest::newRow("success") << FakeTransport::json(inboxJson({}));
    }
    void shopAsInboxAnswerNeverMarksShopB()
    {
        QFETCH(FakeTransport::Answer, answer);
        ViewModelRig r(2);
        MainViewModel &vm = *r.vm;
        // Held before the view model is shown, so that its very first inbox request belongs to A
        // and is still open when B becomes active.
        r.net().hold();
        vm.setVisible(true); // A's inbox in flight
        VirtualTime::settle();
        r.activate(r.b);     // B's refresh finds the inbox refresh busy
        r.net().script(QStringLiteral("inbox"), answer);
        r.net().releaseAll();
        VirtualTime::settle();
        QVERIFY(!vm.banner());
        QVERIFY(!vm.hasError());
        // Even a success proves nothing about B: it may not appear online or freshly updated on
        // the strength of A's answer.
        QVERIFY(!vm.online());
        QVERIFY(!vm.updatedAt());
        QVERIFY(!vm.busyInbox());
        // The only request is A's, as B's own refresh was turned away while that one was running.
        QCOMPARE(r.net().count(QStringLiteral("inbox")), 1);
    }

    void aQueuedLoadOfShopAIsNeverAskedOfShopB()
    {
        ViewModelRig r(2);
        MainViewModel &vm = *r.vm;
        r.inbox({});
        r.net().setAnswer(QStringLiteral("open"), FakeTransport::json(threadAnswer(42)));
        vm.setVisible(true);
        VirtualTime::settle();
        r.net().hold();
        // Occupies the loader, so that the next load has to queue.
        r.startSelect(42);
        start(vm.loadThread(43, true)); // queued for shop A
        r.activate(r.b);
        r.net().releaseAll();
        VirtualTime::settle();
        // When its turn comes the active shop is B, where 43 would be some other conversation, so
        // the queued load is dropped without a request.
        QVERIFY(openedAt(r.net(), QStringLiteral("b.test")).isEmpty());
        // A dropped load must also give up its busy state, or later loads would wait for it.
        QVERIFY(!vm.busyThread());
        // The next load of B runs normally.
        r.select(7);
        QCOMPARE(openedAt(r.net(), QStringLiteral("b.test")), QList<qint64>{7});
    }

    void anActionOfShopAEndsWithoutFollowUpsInShopB()
    {
        ViewModelRig r(2);
        MainViewModel &vm = *r.vm;
        r.inbox({});
        // Handled by the assistant and not the user's own, so there is something to take.
        r.net().setAnswer(QStringLiteral("open"),
                          FakeTransport::json(threadAnswer(5, QStringLiteral("assistant"), false)));
        vm.setVisible(true);
        VirtualTime::settle();
        r.select(5);
        r.net().setAnswer(QStringLiteral("take"), FakeTransport::okay());
        const int focus = vm.focusToken();
        r.net().hold();
        start(vm.take(false));
        r.activate(r.b);
        // Emptied after the switch, so that any "open" counted below would be a follow-up of the
        // take.
        r.net().clearSent();
        r.net().releaseAll();
        VirtualTime::settle();
        QVERIFY(!vm.actionBusy());
        QCOMPARE(r.net().count(QStringLiteral("open")), 0);
        // A take that ends in its own shop moves the focus to the reply field. Here that would
        // pull the user into a field of the wrong shop, so the token stays as it was.
        QCOMPARE(vm.focusToken(), focus);
    }
};

QTEST_GUILESS_MAIN(ReplyTest)
#include "tst_mainviewmodelreply.moc"

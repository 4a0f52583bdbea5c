#pragma once

#include "api/Clock.h"
#include "api/HistoryWire.h"
#include "api/InboxWire.h"
#include "api/PairedShop.h"
#include "api/StaffApi.h"
#include "api/ThreadWire.h"
#include "model/Notice.h"
#include "model/PollPolicy.h"
#include "model/TranscriptCache.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// The live state of one paired shop: its last inbox, the closed-conversation
// history with the marker of the next page, recently opened transcripts, the
// throttle of unforced inbox refreshes and the staff actions.
//
// Main thread only. The first operation that talks to the shop asks the
// factory for a client (which loads the device key) and the session keeps it
// for its life, so the key store is asked once per session; a failed factory
// call keeps nothing and the next operation asks again. A shop whose stored
// record changes gets a new session. Operations are not serialised: two
// may be in flight at once and each applies its own answer (callers guard
// against overlaps). A failure leaves the state as it was, except that a
// rate-limit answer lengthens the inbox throttle; the error is then thrown
// on unchanged (StaffError, Cancelled, anything else). An operation whose
// session was deleted while it waited ends with Cancelled, whatever the shop
// answered, and touches nothing of the session.
//
// An inbox answer whose bytes repeat the last one read is not decoded again:
// the fetch time and throttle are recorded as for any success, and nothing
// is published.
class ShopSession : public QObject {
    Q_OBJECT
public:
    // Makes a client for the shop; may throw (StaffError for a bad root or a
    // missing key). Called on the main thread, until one call succeeds.
    using ApiFactory = std::function<QCoro::Task<StaffApi>()>;
    // Receives the notices of an inbox refresh that produced any, in order.
    using NoticesCallback = std::function<void(ShopSession *session, const QList<Notice> &notices)>;

    ShopSession(PairedShop shop, ApiFactory apiFactory, Clock clock = systemClock(), QObject *parent = nullptr);

    const PairedShop &shop() const { return shop_; }

    // Published state; `changed` is emitted after any of it changed.
    const std::optional<InboxResponse> &inbox() const { return inbox_; }
    const QList<HistoryThread> &history() const { return history_; } // server order, ids unique
    qint64 historyNextBefore() const { return historyNextBefore_; }   // 0: no further page

    // Start times (clock seconds) of the last successful inbox fetch and
    // first-page history fetch.
    std::optional<double> inboxFetchedAt() const { return inboxFetchedAt_; }
    std::optional<double> historyFetchedAt() const { return historyFetchedAt_; }
    const PollPolicy &inboxPolicy() const { return inboxPolicy_; }
    const TranscriptCache &cache() const { return cache_; }
    // Conversation id -> the last preview announced or recorded as seen.
    const QHash<qint64, QString> &notified() const { return notified_; }

    void setOnNotices(NoticesCallback callback) { onNotices_ = std::move(callback); }
    bool forwardsNotices() const { return bool(onNotices_); }

    // Asks the shop for the inbox unless unforced and the last success is
    // younger than inboxPolicy().current. True when the shop was asked.
    QCoro::Task<bool> refreshInbox(bool force);
    // A history page of 50: the first page (skipped when unforced, history
    // is not empty and the last first-page load is younger than 60 s), or
    // with `more` the next one (skipped when there is none). True when asked.
    QCoro::Task<bool> loadHistory(bool force, bool more);
    // The transcript, from the cache when unforced, younger than 60 s and
    // the conversation's inbox signature is unchanged; else fetched and cached.
    QCoro::Task<ThreadResponse> openThread(qint64 conversationId, bool force);

    // Staff actions. On success each drops the conversation's cached
    // transcript; setClosed also lets the next unforced history load ask.
    QCoro::Task<> take(qint64 conversationId, bool force);
    QCoro::Task<> release(qint64 conversationId);
    QCoro::Task<> setClosed(qint64 conversationId, bool closed);
    QCoro::Task<ReplyResponse> reply(qint64 conversationId, QString text, QString clientId);

    // The inbox signature of one item: id|since|preview|status|handler|waiting.
    static QString signature(const InboxItem &item);
    // The signature of a conversation in the present inbox (requests, then
    // active); "unknown" when there is no inbox or no such item.
    QString signatureFor(qint64 conversationId) const;

Q_SIGNALS:
    // inbox, history or historyNextBefore changed (emitted after the change).
    void changed();

private:
    QCoro::Task<std::shared_ptr<const StaffApi>> client();
    QCoro::Task<> action(QByteArray op, QJsonObject body, qint64 conversationId);
    void handle(const StaffError &error);
    // Runs handle() on a StaffError, then throws the failure on unchanged.
    [[noreturn]] void rethrowHandled(std::exception_ptr failure);

    // The one path of every request to the shop: the client, then `op` with
    // `args` (held by value in this frame while it waits), then the check
    // that the session still exists, then the back-off of a StaffError.
    template <class R, class... Params, class... Args>
    QCoro::Task<R> request(QCoro::Task<R> (StaffApi::*op)(Params...) const, Args... args)
    {
        QPointer<ShopSession> self(this);
        const std::shared_ptr<const StaffApi> api = co_await client();
        std::exception_ptr failure;
        std::optional<R> answer;
        try {
            answer.emplace(co_await ((*api).*op)(std::move(args)...));
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            throw Cancelled();
        if (failure)
            rethrowHandled(failure);
        co_return std::move(*answer);
    }

    PairedShop shop_;
    ApiFactory apiFactory_;
    std::shared_ptr<const StaffApi> client_;    // made on the first request, kept
    std::optional<HttpAnswer> lastInboxAnswer_; // the bytes `inbox_` was read from
    Clock clock_;
    std::optional<double> inboxFetchedAt_;
    std::optional<double> historyFetchedAt_;
    QHash<qint64, QString> notified_;
    std::optional<InboxResponse> inbox_;
    QList<HistoryThread> history_;
    qint64 historyNextBefore_ = 0;
    PollPolicy inboxPolicy_;
    TranscriptCache cache_;
    NoticesCallback onNotices_;
};

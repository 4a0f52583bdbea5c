#include "model/ShopSession.h"

#include "api/ActionWire.h"
#include "api/StaffError.h"
#include "model/NoticeBuilder.h"

#include <QPointer>
#include <QSet>

#include <exception>

namespace {

constexpr int historyPageSize = 50;
constexpr double historyFreshSeconds = 60.0;
constexpr double transcriptFreshSeconds = 60.0;

} // namespace

ShopSession::ShopSession(PairedShop shop, ApiFactory apiFactory, Clock clock, QObject *parent)
    : QObject(parent), shop_(std::move(shop)), apiFactory_(std::move(apiFactory)), clock_(std::move(clock))
{
}

QString ShopSession::signature(const InboxItem &item)
{
    return QString::number(item.id) + u'|' + item.since + u'|' + item.preview + u'|' + item.status.value_or(QString())
           + u'|' + item.handler.value_or(QString()) + u'|'
           + (item.waiting ? QStringLiteral("true") : QStringLiteral("false"));
}

QString ShopSession::signatureFor(qint64 conversationId) const
{
    if (inbox_) {
        for (const auto *list : {&inbox_->requests, &inbox_->active}) {
            if (!*list)
                continue;
            for (const InboxItem &item : **list) {
                if (item.id == conversationId)
                    return signature(item);
            }
        }
    }
    return QStringLiteral("unknown");
}

void ShopSession::handle(const StaffError &error)
{
    if (error.kind == StaffErrorKind::rateLimited)
        inboxPolicy_.backOff();
}

// The kept client, or a new one from the factory, kept when the session is
// still there. The factory runs on the main thread; its StaffError counts
// like an answer's (a rate-limit kind would back off, any other kind changes
// nothing). A failed factory call keeps nothing, so the next call tries again.
QCoro::Task<std::shared_ptr<const StaffApi>> ShopSession::client()
{
    // A copy: QCoro moves from an lvalue given to co_return.
    if (client_)
        co_return std::shared_ptr<const StaffApi>(client_);
    QPointer<ShopSession> self(this);
    // A copy, so a factory closure outlives this session while it runs.
    ApiFactory factory = apiFactory_;
    std::exception_ptr failure;
    std::shared_ptr<const StaffApi> made;
    try {
        made = std::make_shared<const StaffApi>(co_await factory());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        throw Cancelled();
    if (failure)
        rethrowHandled(failure);
    if (!client_)
        client_ = std::move(made);
    co_return std::shared_ptr<const StaffApi>(client_);
}

void ShopSession::rethrowHandled(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const StaffError &error) {
        handle(error);
        throw;
    }
}

QCoro::Task<bool> ShopSession::refreshInbox(bool force)
{
    const double now = clock_();
    if (!force && inboxFetchedAt_ && now - *inboxFetchedAt_ < inboxPolicy_.current)
        co_return false;

    FreshAnswer<InboxResponse> fresh =
        co_await request(&StaffApi::callUnlessSame<InboxResponse>, QByteArray("GET"), QStringLiteral("inbox"),
                         std::optional<qint64>(), std::optional<QJsonObject>(), std::optional<QString>(), true,
                         StaffApi::Mode::staff, lastInboxAnswer_);

    // The time of the request, not of the answer: the throttle counts from
    // when the shop was asked. An answer whose bytes repeat the last one
    // changes nothing else.
    inboxFetchedAt_ = now;
    inboxPolicy_.reset();
    if (!fresh.record)
        co_return true;

    QPointer<ShopSession> self(this);
    const QList<Notice> notices = InboxNotifier::diff(inbox_, *fresh.record, notified_);
    inbox_ = std::move(*fresh.record);
    lastInboxAnswer_ = std::move(fresh.raw);
    Q_EMIT changed();
    if (self && !notices.isEmpty() && onNotices_) {
        const NoticesCallback forward = onNotices_;
        forward(this, notices);
    }
    co_return true;
}

QCoro::Task<bool> ShopSession::loadHistory(bool force, bool more)
{
    const double now = clock_();
    if (more) {
        if (historyNextBefore_ == 0)
            co_return false;
    } else if (!force && historyFetchedAt_ && !history_.isEmpty() && now - *historyFetchedAt_ < historyFreshSeconds) {
        co_return false;
    }

    const std::optional<qint64> before = more ? std::optional<qint64>(historyNextBefore_) : std::nullopt;
    const HistoryResponse answer = co_await request(&StaffApi::history, historyPageSize, before);

    QList<HistoryThread> merged = more ? history_ : QList<HistoryThread>();
    QSet<qint64> seen;
    seen.reserve(merged.size());
    for (const HistoryThread &thread : std::as_const(merged))
        seen.insert(thread.id);
    if (answer.threads) {
        for (const HistoryThread &thread : std::as_const(*answer.threads)) {
            if (seen.contains(thread.id))
                continue; // the first occurrence of an id wins, also within one page
            seen.insert(thread.id);
            merged.append(thread);
        }
    }
    history_ = std::move(merged);
    historyNextBefore_ = answer.nextBefore;
    if (!more)
        historyFetchedAt_ = now;
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<ThreadResponse> ShopSession::openThread(qint64 conversationId, bool force)
{
    const double now = clock_();
    const QString presentSignature = signatureFor(conversationId);
    if (!force) {
        const std::optional<CachedThread> cached = cache_.get(conversationId);
        if (cached && cached->signature == presentSignature && now - cached->fetchedAt < transcriptFreshSeconds)
            co_return cached->thread;
    }

    const ThreadResponse answer =
        co_await request(&StaffApi::call<ThreadResponse>, QByteArray("GET"), QStringLiteral("open"),
                         std::optional<qint64>(conversationId), std::optional<QJsonObject>(),
                         std::optional<QString>(), true, StaffApi::Mode::staff);
    cache_.put(conversationId, CachedThread{answer, now, presentSignature});
    co_return answer;
}

// One POST whose OkResponse is not examined; on success the conversation's
// transcript is fetched afresh next time.
QCoro::Task<> ShopSession::action(QByteArray op, QJsonObject body, qint64 conversationId)
{
    co_await request(&StaffApi::call<OkResponse>, QByteArray("POST"), QString::fromLatin1(op),
                     std::optional<qint64>(), std::optional<QJsonObject>(std::move(body)), std::optional<QString>(),
                     true, StaffApi::Mode::staff);
    cache_.remove(conversationId);
}

QCoro::Task<> ShopSession::take(qint64 conversationId, bool force)
{
    co_await action("take", TakeRequest{conversationId, force}.toJson(), conversationId);
}

QCoro::Task<> ShopSession::release(qint64 conversationId)
{
    co_await action("release", IdRequest{conversationId}.toJson(), conversationId);
}

QCoro::Task<> ShopSession::setClosed(qint64 conversationId, bool closed)
{
    co_await action(closed ? "close" : "reopen", IdRequest{conversationId}.toJson(), conversationId);
    historyFetchedAt_.reset();
}

QCoro::Task<ReplyResponse> ShopSession::reply(qint64 conversationId, QString text, QString clientId)
{
    const ReplyResponse answer = co_await request(&StaffApi::reply, conversationId, std::move(text), std::move(clientId));
    cache_.remove(conversationId);
    co_return answer;
}

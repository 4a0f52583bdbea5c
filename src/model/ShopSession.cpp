#include "model/ShopSession.h"

#include "api/ActionWire.h"
#include "api/StaffError.h"
#include "model/NoticeBuilder.h"

#include <QPointer>
#include <QSet>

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

// The factory runs on the main thread; its StaffError counts like an answer's
// (a rate-limit kind would back off, any other kind changes nothing).
QCoro::Task<StaffApi> ShopSession::client()
{
    QPointer<ShopSession> self(this);
    // A copy, so a factory closure outlives this session while it runs.
    ApiFactory factory = apiFactory_;
    try {
        StaffApi api = co_await factory();
        if (!self)
            throw Cancelled();
        co_return api;
    } catch (const StaffError &error) {
        if (self)
            handle(error);
        throw;
    }
}

QCoro::Task<bool> ShopSession::refreshInbox(bool force)
{
    const double now = clock_();
    if (!force && inboxFetchedAt_ && now - *inboxFetchedAt_ < inboxPolicy_.current)
        co_return false;

    QPointer<ShopSession> self(this);
    const StaffApi api = co_await client();
    if (!self)
        throw Cancelled();
    InboxResponse answer;
    try {
        answer = co_await api.call<InboxResponse>("GET", QStringLiteral("inbox"), std::nullopt, std::nullopt,
                                                  std::nullopt, true, StaffApi::Mode::staff);
    } catch (const StaffError &error) {
        if (self)
            handle(error);
        throw;
    }
    if (!self)
        throw Cancelled();

    const QList<Notice> notices = InboxNotifier::diff(inbox_, answer, notified_);
    inbox_ = std::move(answer);
    // The time of the request, not of the answer: the throttle counts from
    // when the shop was asked.
    inboxFetchedAt_ = now;
    inboxPolicy_.reset();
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

    QPointer<ShopSession> self(this);
    const std::optional<qint64> before = more ? std::optional<qint64>(historyNextBefore_) : std::nullopt;
    const StaffApi api = co_await client();
    if (!self)
        throw Cancelled();
    HistoryResponse answer;
    try {
        answer = co_await api.history(historyPageSize, before);
    } catch (const StaffError &error) {
        if (self)
            handle(error);
        throw;
    }
    if (!self)
        throw Cancelled();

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

    QPointer<ShopSession> self(this);
    const StaffApi api = co_await client();
    if (!self)
        throw Cancelled();
    ThreadResponse answer;
    try {
        answer = co_await api.call<ThreadResponse>("GET", QStringLiteral("open"), conversationId, std::nullopt,
                                                   std::nullopt, true, StaffApi::Mode::staff);
    } catch (const StaffError &error) {
        if (self)
            handle(error);
        throw;
    }
    if (!self)
        throw Cancelled();
    cache_.put(conversationId, CachedThread{answer, now, presentSignature});
    co_return answer;
}

// One POST whose OkResponse is not examined; on success the conversation's
// transcript is fetched afresh next time.
QCoro::Task<> ShopSession::action(QByteArray op, QJsonObject body, qint64 conversationId)
{
    QPointer<ShopSession> self(this);
    const StaffApi api = co_await client();
    if (!self)
        throw Cancelled();
    try {
        co_await api.call<OkResponse>("POST", QString::fromLatin1(op), std::nullopt, std::move(body), std::nullopt,
                                      true, StaffApi::Mode::staff);
    } catch (const StaffError &error) {
        if (self)
            handle(error);
        throw;
    }
    if (!self)
        throw Cancelled();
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
    QPointer<ShopSession> self(this);
    co_await action(closed ? "close" : "reopen", IdRequest{conversationId}.toJson(), conversationId);
    if (!self)
        throw Cancelled();
    historyFetchedAt_.reset();
}

QCoro::Task<ReplyResponse> ShopSession::reply(qint64 conversationId, QString text, QString clientId)
{
    QPointer<ShopSession> self(this);
    const StaffApi api = co_await client();
    if (!self)
        throw Cancelled();
    ReplyResponse answer;
    try {
        answer = co_await api.reply(conversationId, std::move(text), std::move(clientId));
    } catch (const StaffError &error) {
        if (self)
            handle(error);
        throw;
    }
    if (!self)
        throw Cancelled();
    cache_.remove(conversationId);
    co_return answer;
}

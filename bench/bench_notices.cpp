#include "model/NoticeBuilder.h"

#include <benchmark/benchmark.h>

namespace {

// 250 requests and 250 active conversations.
InboxResponse inboxOf500(int generation)
{
    InboxResponse r;
    r.ok = true;
    r.me = QStringLiteral("anna");
    QList<InboxItem> requests;
    QList<InboxItem> active;
    for (int i = 0; i < 500; ++i) {
        InboxItem item;
        item.contact = QStringLiteral("Customer %1").arg(i);
        item.since = QStringLiteral("2025-03-14 09:26:53");
        item.mine = i % 3 == 0;
        item.status = QStringLiteral("human");
        if (i < 250) {
            // A new generation brings 50 new requests in place of old ones.
            item.id = i < 50 ? generation * 1000 + i : i;
            item.preview = QStringLiteral("Hello, I have a question about order %1").arg(i);
            requests.push_back(item);
        } else {
            item.id = i;
            // Every other active conversation gets a new text.
            const int version = i % 2 == 0 ? generation : 0;
            item.preview = QStringLiteral("Message %1 of conversation %2").arg(version).arg(i);
            active.push_back(item);
        }
    }
    r.requests = std::move(requests);
    r.active = std::move(active);
    return r;
}

// Two successive inboxes with nothing new: the steady state of a poll.
void BM_InboxDiffUnchanged(benchmark::State &state)
{
    const InboxResponse inbox = inboxOf500(1);
    QHash<qint64, QString> notified;
    InboxNotifier::diff(std::nullopt, inbox, notified);
    const std::optional<InboxResponse> before = inbox;
    for (auto _ : state) {
        QList<Notice> notices = InboxNotifier::diff(before, inbox, notified);
        benchmark::DoNotOptimize(notices);
    }
}
BENCHMARK(BM_InboxDiffUnchanged);

// The second inbox has 50 new requests and 125 new texts; the memory is
// restored (outside the timing) before every round.
void BM_InboxDiffChanged(benchmark::State &state)
{
    const std::optional<InboxResponse> before = inboxOf500(1);
    const InboxResponse after = inboxOf500(2);
    QHash<qint64, QString> seen;
    InboxNotifier::diff(std::nullopt, *before, seen);
    for (auto _ : state) {
        state.PauseTiming();
        QHash<qint64, QString> notified = seen;
        notified.detach();
        state.ResumeTiming();
        QList<Notice> notices = InboxNotifier::diff(before, after, notified);
        benchmark::DoNotOptimize(notices);
    }
}
BENCHMARK(BM_InboxDiffChanged);

} // namespace

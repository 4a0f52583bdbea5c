#include "FakeTransport.h"
#include "MemoryKeyStore.h"
#include "ModelFixtures.h"
#include "ModelRig.h"
#include "TestShop.h"

#include "model/AppModel.h"
#include "model/JsonSettingsStore.h"
#include "model/JsonShopRepository.h"
#include "model/ShopSession.h"
#include "ui/main/ConversationItems.h"
#include "ui/main/MainViewModel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The view model's timing without timers: the benchmarks drive it by hand.
MainTiming handDriven(double *now)
{
    MainTiming timing = MainTiming::system();
    timing.clock = [now] { return *now; };
    timing.every = [](std::chrono::milliseconds, std::function<void()>) { return MainTiming::TimerHandle(); };
    return timing;
}

// 200 requests and 200 active conversations of mixed states and ages.
QJsonObject inboxOf400()
{
    QList<ModelFixtures::Item> requests;
    QList<ModelFixtures::Item> active;
    for (int i = 0; i < 400; ++i) {
        ModelFixtures::Item item;
        item.id = 1000 + i;
        item.preview = QStringLiteral("Dzień dobry, mam pytanie o zamówienie numer %1 z zeszłego tygodnia").arg(item.id);
        item.contact = i % 7 == 0 ? std::optional<QString>() : std::optional<QString>(QStringLiteral("Klient %1").arg(i));
        item.since = QStringLiteral("2025-03-%1 %2:%3:00")
                         .arg(10 + i % 5)
                         .arg(8 + i % 10, 2, 10, QLatin1Char('0'))
                         .arg(i % 60, 2, 10, QLatin1Char('0'));
        item.status = i % 5 == 0 ? std::optional<QString>() : std::optional<QString>(QStringLiteral("human"));
        item.waiting = i % 2 == 0;
        if (i < 200) {
            requests.append(item);
        } else {
            item.handler = QStringLiteral("anna");
            item.mine = i % 3 == 0;
            active.append(item);
        }
    }
    return ModelFixtures::inboxJson(requests, active);
}

QJsonObject historyPageOf50()
{
    QJsonArray threads;
    for (int i = 0; i < 50; ++i) {
        threads.append(QJsonObject{{"id", 500 - i},
                                   {"since", QStringLiteral("2025-03-%1 10:00:00").arg(1 + i % 9, 2, 10, QLatin1Char('0'))},
                                   {"updated", i % 4 == 0 ? QString() : QStringLiteral("2025-03-12 11:%1:00").arg(i, 2, 10, QLatin1Char('0'))},
                                   {"status", i % 3 == 0 ? "human" : "closed"},
                                   {"handler", "anna"},
                                   {"mine", i % 2 == 0},
                                   {"preview", QStringLiteral("Dziękuję, wszystko jasne (%1)").arg(i)},
                                   {"contact", QStringLiteral("Klientka %1").arg(i)},
                                   {"messages", 4}});
    }
    return {{"ok", true}, {"threads", threads}, {"next_before", 450}};
}

// The list items the view model builds for the conversation list: the live
// list of 200 requests and 200 active conversations (sorted, with chips and
// relative times), or a history page of 50 with the more entry. The list is
// rebuilt on every redraw, so this must stay well within a frame.
void BM_MainViewModelListItems(benchmark::State &state)
{
    const bool history = state.range(0) == 1;
    ModelRig rig;
    rig.addShop(QStringLiteral("shop.test"));
    auto model = rig.makeModel();
    rig.now = 1741950000.0; // 2025-03-14, so the ages spread over minutes, hours and days
    MainViewModel vm(model.get(), handDriven(&rig.now));
    if (history) {
        rig.transport->setAnswer(QStringLiteral("history"), FakeTransport::json(historyPageOf50()));
        ModelFixtures::run(model->activeSession()->loadHistory(true, false));
        vm.setMode(MainViewModel::Mode::history);
    } else {
        rig.transport->setAnswer(QStringLiteral("inbox"), FakeTransport::json(inboxOf400()));
        ModelFixtures::run(model->activeSession()->refreshInbox(true));
    }
    QCoreApplication::processEvents();
    qsizetype count = 0;
    for (auto _ : state) {
        const QList<ConversationItem> items = vm.buildItems();
        count = items.size();
        benchmark::DoNotOptimize(items.constData());
    }
    state.counters["items"] = double(count);
}
BENCHMARK(BM_MainViewModelListItems)->Arg(0)->ArgName("history")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainViewModelListItems)->Arg(1)->ArgName("history")->Unit(benchmark::kMicrosecond);

// The same live list with nothing remembered of the age texts, as on the
// first build and, for conversations younger than an hour, once a minute.
void BM_MainViewModelListItemsFirstBuild(benchmark::State &state)
{
    const std::optional<InboxResponse> inbox = InboxResponse::fromJson(inboxOf400());
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1741950000);
    for (auto _ : state) {
        const QList<ConversationItem> items = ConversationItems::live(inbox, now);
        benchmark::DoNotOptimize(items.constData());
    }
}
BENCHMARK(BM_MainViewModelListItemsFirstBuild)->Unit(benchmark::kMicrosecond);

// One unforced 5-s tick of the bound shop while the window is shown: the
// view model's inbox refresh, signed, over TLS to the local test shop through
// the real transport (the connection kept alive from the warm-up), with the
// change forwarded to the views one turn later. Arg: the inbox's size (the
// test shop's own two conversations, or 400).
void BM_MainViewModelRefreshTick(benchmark::State &state)
{
    TestShop shop;
    if (state.range(0) > 2)
        shop.answerAlways(QStringLiteral("inbox"), TestShop::Answer::json(inboxOf400()));
    auto keys = std::make_shared<MemoryKeyStore>();
    const CreatedKey key = ModelFixtures::run(keys->createKey());
    PairedShop paired = ModelFixtures::shop(QStringLiteral("127.0.0.1"), {}, key.keyId);
    paired.shopRoot = shop.root().toString();
    paired.deviceId = shop.addDevice(key.publicKeyPem);

    QTemporaryDir dir;
    auto repo = std::make_shared<JsonShopRepository>(dir.filePath(QStringLiteral("shops.json")));
    repo->save(paired);
    double now = 1'000'000.0;
    AppModel model(TestShop::trustingTransport(), repo, keys,
                   std::make_shared<JsonSettingsStore>(dir.filePath(QStringLiteral("settings.json"))),
                   [&now] { return now; });
    MainViewModel vm(&model, handDriven(&now));
    vm.setVisible(true); // binds and refreshes once: opens the connection
    while (!vm.online() || vm.refreshing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (vm.hasError()) {
        state.SkipWithError("the warm-up refresh failed");
        return;
    }
    int redraws = 0;
    QObject::connect(&vm, &MainViewModel::changed, &vm, [&redraws] { ++redraws; });
    for (auto _ : state) {
        now += 5; // past the session's throttle, so the tick asks the shop
        ModelFixtures::run(vm.refreshInbox(false));
        QCoreApplication::processEvents(); // the forwarded change
    }
    state.counters["connections"] = shop.connectionCount();
    state.counters["redraws"] = benchmark::Counter(redraws, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MainViewModelRefreshTick)->Arg(2)->Arg(400)->ArgName("conversations")->Unit(benchmark::kMicrosecond);

} // namespace

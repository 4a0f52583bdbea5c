#include "FakeTransport.h"
#include "MemoryKeyStore.h"
#include "ModelFixtures.h"
#include "ModelRig.h"
#include "TestShop.h"

#include "api/PairingService.h"
#include "model/AppModel.h"
#include "model/ShopSession.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// Resident memory of this process in kB, from /proc/self/status.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

QCoro::Task<StaffApi> signedClient(std::shared_ptr<HttpTransport> transport, PairedShop shop,
                                   std::shared_ptr<MemoryKeyStore> keys)
{
    co_return co_await PairingService::apiFor(std::move(transport), std::move(shop), *keys, false);
}

// One unforced inbox refresh of a session, signed, over TLS to the local test
// shop through the real transport; the connection stays open between
// refreshes, as between the polls of a running program.
void BM_SessionInboxRefresh(benchmark::State &state)
{
    TestShop shop;
    auto keys = std::make_shared<MemoryKeyStore>();
    const CreatedKey key = ModelFixtures::run(keys->createKey());
    PairedShop paired = ModelFixtures::shop(QStringLiteral("127.0.0.1"), {}, key.keyId);
    paired.shopRoot = shop.root().toString();
    paired.deviceId = shop.addDevice(key.publicKeyPem);
    std::shared_ptr<HttpTransport> transport = TestShop::trustingTransport();

    double now = 1'000'000.0;
    ShopSession session(paired, [transport, paired, keys] { return signedClient(transport, paired, keys); },
                        [&now] { return now; });
    now += 5;
    if (!ModelFixtures::run(session.refreshInbox(false))) { // opens the connection
        state.SkipWithError("the warm-up refresh was throttled");
        return;
    }
    for (auto _ : state) {
        now += 5; // past the throttle, so every refresh asks the shop
        benchmark::DoNotOptimize(ModelFixtures::run(session.refreshInbox(false)));
    }
    state.counters["connections"] = shop.connectionCount();
}
BENCHMARK(BM_SessionInboxRefresh)->Unit(benchmark::kMicrosecond);

QJsonObject inboxOf200(int shopIndex)
{
    QList<ModelFixtures::Item> requests;
    QList<ModelFixtures::Item> active;
    for (int i = 0; i < 200; ++i) {
        ModelFixtures::Item item;
        item.id = shopIndex * 10000 + i;
        item.preview = QStringLiteral("Dzień dobry, mam pytanie o zamówienie numer %1 z zeszłego tygodnia").arg(item.id);
        item.contact = QStringLiteral("klient%1@example.com").arg(i);
        item.status = QStringLiteral("human");
        item.waiting = i % 2 == 0;
        if (i < 60) {
            requests.append(item);
        } else {
            item.handler = QStringLiteral("anna");
            item.mine = i % 3 == 0;
            active.append(item);
        }
    }
    return ModelFixtures::inboxJson(requests, active);
}

// A model with eight paired shops whose inboxes hold 200 conversations each,
// all loaded by one background poll. Reports the process's resident memory
// after loading (rss_kB) and what the model added (added_kB).
void BM_ModelEightShopsResidentMemory(benchmark::State &state)
{
    for (auto _ : state) {
        const long before = residentKb();
        ModelRig rig;
        for (int i = 0; i < 8; ++i)
            rig.addShop(QStringLiteral("shop%1.test").arg(i));
        auto model = rig.makeModel();
        for (int i = 0; i < 8; ++i)
            rig.transport->script(QStringLiteral("inbox"), FakeTransport::json(inboxOf200(i)));
        ModelFixtures::run(model->pollBackground());
        rig.transport->clearSent(); // the recorded requests are the fake's, not the model's
        const long after = residentKb();
        state.counters["rss_kB"] = double(after);
        state.counters["added_kB"] = double(after - before);
        state.counters["waiting"] = model->waitingCount();
    }
}
BENCHMARK(BM_ModelEightShopsResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

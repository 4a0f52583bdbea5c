// The shop client's hot paths: signing a request, encoding a body, reading
// large answers, and one whole poll over a kept-alive loopback TLS connection.
#include "RunTask.h"
#include "TestShop.h"

#include "api/JsonRead.h"
#include "api/SoftwareRequestSigner.h"
#include "api/StaffApi.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// The accented letters take more than one byte each in UTF-8, so an encoded body is longer in
// bytes than this text is in characters. Inbox previews take the first 90 characters; transcript
// messages and replies carry it whole.
const QString sampleText = u"Dzień dobry, zamówiłem w zeszłym tygodniu **buty trekkingowe** (rozmiar 43), "
                           "ale paczka wciąż nie dotarła. Numer zamówienia #10423, śledzenie: "
                           "https://tracking.example/pl/10423. Czy mogą Państwo sprawdzić, co się dzieje?"_s;

// Everything but the waiting flag follows from the id, so each run decodes the same bytes. Id
// 100025 gives 100025 % 60 = 25, hence "09:25:00"; 100020 gives 0, padded to "09:00:00".
QJsonObject inboxItem(qint64 id, bool waiting)
{
    QJsonObject item{{"id"_L1, id}, {"since"_L1, u"2025-03-14 09:%1:00"_s.arg(int(id % 60), 2, 10, QChar(u'0'))},
                     {"preview"_L1, sampleText.left(90)}, {"contact"_L1, u"klient%1@example.com"_s.arg(id)},
                     {"mine"_L1, !waiting && id % 3 == 0}, {"waiting"_L1, waiting}, {"status"_L1, u"human"_s}};
    // A waiting conversation has no handler key at all, rather than an empty one, so the decoder
    // meets both forms.
    if (!waiting)
        item.insert("handler"_L1, u"Anna Nowak"_s);
    return item;
}

QByteArray inboxBytes(int items)
{
    QJsonArray requests;
    QJsonArray active;
    // The conditional yields a reference to one of the two arrays, so the append lands in the
    // array itself. Every fifth item is a request: 500 items make 100 requests and 400 active
    // conversations.
    for (int i = 0; i < items; ++i)
        (i % 5 == 0 ? requests : active).append(inboxItem(100000 + i, i % 5 == 0));
    const QJsonObject inbox{{"ok"_L1, true}, {"me"_L1, u"anna"_s}, {"requests"_L1, requests}, {"active"_L1, active}};
    return QJsonDocument(inbox).toJson(QJsonDocument::Compact);
}

QByteArray transcriptBytes(int messages)
{
    QJsonArray list;
    for (int i = 0; i < messages; ++i) {
        // Roles alternate starting with the user, so 1000 messages split into 500 from each side.
        const bool assistant = i % 2 == 1;
        list.append(QJsonObject{{"id"_L1, 500000 + i}, {"role"_L1, assistant ? u"assistant"_s : u"user"_s},
                                {"text"_L1, sampleText}, {"date"_L1, u"2025-03-14 10:%1:00"_s.arg(i % 60)},
                                {"author"_L1, assistant ? u"Asystent"_s : u"Jan Kowalski"_s}});
    }
    const QJsonObject customer{
        {"label"_L1, u"Jan Kowalski"_s},
        {"sections"_L1, QJsonArray{QJsonObject{{"title"_L1, u"Zamówienia"_s},
                                               {"rows"_L1, QJsonArray{QJsonObject{{"k"_L1, u"#10423"_s},
                                                                                  {"v"_L1, u"w drodze"_s}}}}}}}};
    const QJsonObject thread{{"ok"_L1, true}, {"id"_L1, 42}, {"status"_L1, u"human"_s}, {"handler"_L1, u"anna"_s},
                             {"mine"_L1, true}, {"preview"_L1, sampleText.left(90)}, {"customer"_L1, customer},
                             {"messages"_L1, list}};
    return QJsonDocument(thread).toJson(QJsonDocument::Compact);
}

// Times the canonical text, the signature and its Base64 form together. The key, URL and encoded
// body are made before the loop and stay out of the figure.
void BM_SignRequest(benchmark::State &state)
{
    const auto signer = SoftwareRequestSigner::generate();
    const ShopEndpoint endpoint = ShopEndpoint::create(QUrl(u"https://sklep.example/shop/"_s), ShopProduct::corvalaAi, false);
    const QUrl url = endpoint.build(u"reply"_s);
    const QByteArray body = json::encodeCompact(ReplyRequest{42, sampleText, u"c-1"_s}.toJson());
    for (auto _ : state) {
        // Fixed timestamp and nonce keep the signed text identical in every iteration.
        const QByteArray text = StaffApi::canonicalText(u"dev-1"_s, u"1741942800"_s,
                                                        u"000102030405060708090a0b0c0d0e0f"_s, "POST", url, body);
        benchmark::DoNotOptimize(signer->sign(text).toBase64());
    }
}
BENCHMARK(BM_SignRequest);

void BM_EncodeReplyBody(benchmark::State &state)
{
    const ReplyRequest reply{42, sampleText, u"0f8c2a9e-7d1b-4c3e-9a55-1b2c3d4e5f60"_s};
    // Building the JSON object is timed along with its encoding, since toJson() runs inside the
    // loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(json::encodeCompact(reply.toJson()));
}
BENCHMARK(BM_EncodeReplyBody);

void BM_DecodeInbox500(benchmark::State &state)
{
    const QByteArray bytes = inboxBytes(500);
    // The raw bytes go in, so JSON parsing counts as well as filling the typed response.
    for (auto _ : state)
        benchmark::DoNotOptimize(StaffApi::interpret<InboxResponse>(200, bytes, StaffApi::Mode::staff));
    // Total bytes over all iterations, from which the library reports throughput.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeInbox500);

void BM_DecodeTranscript1000(benchmark::State &state)
{
    const QByteArray bytes = transcriptBytes(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(StaffApi::interpret<ThreadResponse>(200, bytes, StaffApi::Mode::staff));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeTranscript1000);

// One signed "inbox" through NetworkTransport to the local HTTPS shop: sign,
// send, the shop's signature check and answer, read. The connection is
// opened before timing and must stay the only one.
void BM_PollOverKeptAliveTls(benchmark::State &state)
{
    TestShop shop;
    const auto signer = SoftwareRequestSigner::generate();
    // The shop must know this signer's public key, and the credentials below must pair the
    // returned id with the same signer, or the signature check cannot match.
    const QString deviceId = shop.addDevice(signer->publicKeyPem());
    const StaffApi api(TestShop::trustingTransport(), ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false),
                       DeviceCredentials{deviceId, signer});
    const auto poll = [&api] {
        return runTask(api.call<InboxResponse>("GET", u"inbox"_s, {}, {}, {}, true, StaffApi::Mode::staff));
    };
    // Untimed first poll: it pays for the TLS handshake.
    poll();
    for (auto _ : state) {
        benchmark::DoNotOptimize(poll());
        // Runs inside the timed loop, so its cost is part of the figure.
        shop.clearReceived();
    }
    // Reported, not enforced: a value above 1 means the timings may include further handshakes.
    state.counters["connections"] = shop.connectionCount();
}
// Wall time is used because a round trip is partly spent waiting, which this thread's CPU time
// would miss.
BENCHMARK(BM_PollOverKeptAliveTls)->UseRealTime();

} // namespace

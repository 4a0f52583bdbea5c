// Figures for the hardened core: Markdown in linear time (each hostile shape
// and ordinary chat, read and laid out, at three sizes), the peak memory of a
// large answer, and one background poll tick (inbox unchanged and changed)
// beside a bare Qt GET + decode of the same answer against the same shop.
#include "MemoryKeyStore.h"
#include "RunTask.h"
#include "TestShop.h"

#include "api/InboxWire.h"
#include "api/NetworkTransport.h"
#include "api/SecretServiceKeyStore.h"
#include "api/SoftwareRequestSigner.h"
#include "api/StaffApi.h"
#include "markdown/MarkdownInline.h"
#include "markdown/MarkdownParser.h"
#include "model/AppModel.h"
#include "model/JsonSettingsStore.h"
#include "model/JsonShopRepository.h"
#include "ui/kit/markdown/MarkdownLayout.h"
#include "ui/kit/theme/Theme.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTextLayout>

#include <QCoroNetworkReply>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace Qt::StringLiterals;

namespace {

// --- Markdown ----------------------------------------------------------------

enum class Shape { parentheses, brackets, imageBrackets, backticks, longWord, quoteMarks, chat };

const char *shapeName(Shape shape)
{
    switch (shape) {
    case Shape::parentheses: return "address+parens";
    case Shape::brackets: return "brackets+links";
    case Shape::imageBrackets: return "imagebrackets+links";
    case Shape::backticks: return "backtick_runs";
    case Shape::longWord: return "long_word";
    case Shape::quoteMarks: return "quote_marks";
    case Shape::chat: return "ordinary_chat";
    }
    return "?";
}

QString chatText(qsizetype size)
{
    const QStringList parts = {
        u"Dzień dobry, chciałbym zapytać o status mojego zamówienia **PL-2024-118734**. "_s,
        u"Paczka miała dotrzeć wczoraj, ale nadal jej nie ma; śledzenie: https://tracking.example/pl/118734.\n"_s,
        u"Die Größe passt leider nicht, kann ich die *Jacke* umtauschen? Kod `WIOSNA15` nie działa.\n\n"_s,
        u"- Rozmiar: M\n- Farbe: __dunkelblau__\n1. Zahlung per [PayLink](https://pay.example/x)\n\n"_s,
        u"> Czy mogą Państwo sprawdzić, co się dzieje z przesyłką?\n\nOczywiście, ~~jutro~~ dziś.\n\n"_s,
    };
    QString text;
    text.reserve(size + 200);
    for (int i = 0; text.size() < size; ++i)
        text += parts[i % parts.size()];
    text.truncate(size);
    return text;
}

QString shapeText(Shape shape, qsizetype size)
{
    QString text;
    text.reserve(size + 64);
    switch (shape) {
    case Shape::parentheses:
        text = u"www.example.com/"_s;
        text += QString(size - text.size(), u')');
        break;
    case Shape::brackets:
    case Shape::imageBrackets: {
        const QString open = shape == Shape::brackets ? u"["_s : u"!["_s;
        const qsizetype pairs = size / (open.size() + 6);
        for (qsizetype i = 0; i < pairs; ++i)
            text += open;
        for (qsizetype i = 0; i < pairs; ++i)
            text += u"[a](b)"_s;
        break;
    }
    case Shape::backticks:
        for (int k = 1; text.size() + k + 1 <= size; ++k)
            text += u'e' + QString(k, u'`');
        break;
    case Shape::longWord:
        text = QString(size, u'a');
        break;
    case Shape::quoteMarks:
        text = QString(size, u'>');
        break;
    case Shape::chat:
        text = chatText(size);
        break;
    }
    return text;
}

void parseAndInline(benchmark::State &state, Shape shape)
{
    const QString text = shapeText(shape, state.range(0));
    for (auto _ : state) {
        qsizetype runs = 0;
        for (const MarkdownBlock &block : MarkdownParser::parse(text)) {
            if (block.kind != MarkdownBlock::Kind::code && block.kind != MarkdownBlock::Kind::rule)
                runs += MarkdownInline::parse(block.text).runs.size();
        }
        benchmark::DoNotOptimize(runs);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void contentAndLayout(benchmark::State &state, Shape shape)
{
    const QString text = shapeText(shape, state.range(0));
    const MarkdownColors colors{Qt::black, Qt::blue, Qt::lightGray};
    for (auto _ : state) {
        MarkdownLayout layout;
        layout.setContent(text, colors);
        benchmark::DoNotOptimize(layout.layout(480));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// What Qt alone costs for the same text: one QTextLayout of it in the body
// font, every line 480 wide, breaking anywhere (the least work its line
// breaker can do; shaping the text is most of it).
void qtFloorLayout(benchmark::State &state, Shape shape)
{
    const QString text = shapeText(shape, state.range(0));
    for (auto _ : state) {
        QTextLayout layout(text, Theme::font(13));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        int lines = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(480);
            ++lines;
        }
        layout.endLayout();
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

const bool markdownRegistered = [] {
    for (const Shape shape : {Shape::parentheses, Shape::brackets, Shape::imageBrackets, Shape::backticks,
                              Shape::longWord, Shape::quoteMarks, Shape::chat}) {
        const std::string name = shapeName(shape);
        benchmark::RegisterBenchmark(("BM_MarkdownParseInline/" + name).c_str(), parseAndInline, shape)
            ->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_MarkdownContentLayout480/" + name).c_str(), contentAndLayout, shape)
            ->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_QtFloorLayout480/" + name).c_str(), qtFloorLayout, shape)
            ->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// --- Memory of a large answer ------------------------------------------------

long statusKb(const char *field)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Resets the peak resident size to the present one (Linux).
bool resetPeak()
{
    QFile refs(u"/proc/self/clear_refs"_s);
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// One answer of 30 MiB through NetworkTransport from the local shop, which
// streams it as the connection drains (so the shop itself holds little).
// peak_added_MiB: how far the process's peak resident size rose above its
// size before the request; per_byte: that rise per byte received.
void BM_LargeAnswerPeakMemory(benchmark::State &state)
{
    const bool announced = state.range(0) != 0;
    constexpr qint64 size = 30ll << 20;
    TestShop shop;
    TestShop::Answer big;
    big.fillerBytes = size;
    big.unannounced = !announced;
    shop.answerAlways(u"info"_s, big);
    const auto transport = TestShop::trustingTransport();
    HttpRequest request;
    request.url = ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false).build(u"info"_s);
    request.method = "GET";
    for (auto _ : state) {
        malloc_trim(0); // what earlier runs freed goes back, so it is not counted as free room
        const long before = statusKb("VmRSS:");
        if (!resetPeak()) {
            state.SkipWithError("cannot reset the peak resident size");
            return;
        }
        const HttpAnswer answer = runTask(transport->send(request), std::chrono::seconds(60));
        const long peak = statusKb("VmHWM:");
        if (answer.body.size() != size) {
            state.SkipWithError("the answer did not arrive whole");
            return;
        }
        state.counters["peak_added_MiB"] = double(peak - before) / 1024.0;
        state.counters["per_byte"] = double(peak - before) * 1024.0 / double(size);
    }
}
BENCHMARK(BM_LargeAnswerPeakMemory)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- One background poll -----------------------------------------------------

QByteArray inboxOf50(int variant)
{
    QJsonArray requests;
    QJsonArray active;
    for (int i = 0; i < 50; ++i) {
        const qint64 id = 100000 + i;
        const bool waiting = i % 5 == 0;
        QJsonObject item{{"id"_L1, id},
                         {"since"_L1, u"2025-03-14 09:%1:00"_s.arg(i % 60, 2, 10, QChar(u'0'))},
                         {"preview"_L1, u"Dzień dobry, zamówiłem w zeszłym tygodniu buty trekkingowe (rozmiar %1), "
                                        "ale paczka wciąż nie dotarła. Numer #1042"_s.arg(40 + i % 8)
                                        + (i == 0 ? QString::number(variant) : QString())},
                         {"contact"_L1, u"klient%1@example.com"_s.arg(id)},
                         {"mine"_L1, !waiting && i % 3 == 0},
                         {"waiting"_L1, waiting},
                         {"status"_L1, u"human"_s}};
        if (!waiting)
            item.insert("handler"_L1, u"Anna Nowak"_s);
        (waiting ? requests : active).append(item);
    }
    const QJsonObject inbox{{"ok"_L1, true}, {"me"_L1, u"anna"_s}, {"requests"_L1, requests}, {"active"_L1, active}};
    return QJsonDocument(inbox).toJson(QJsonDocument::Compact);
}

TestShop::Answer inboxAnswer(int variant)
{
    TestShop::Answer answer;
    answer.body = inboxOf50(variant);
    return answer;
}

// A model with one paired shop (the local HTTPS shop), its key in the real
// keyring when a Secret Service answers (else in memory), over the real
// transport; the clock moves by hand past the throttle.
struct PollRig {
    TestShop shop;
    QTemporaryDir dir;
    std::shared_ptr<NetworkTransport> transport = TestShop::trustingTransport();
    std::shared_ptr<DeviceKeyStore> keys;
    std::unique_ptr<AppModel> model;
    double now = 2'000'000.0;
    bool realKeyring = false;
    QString keyId;

    PollRig()
    {
        auto keyring = std::make_shared<SecretServiceKeyStore>(u"org.corvala.tessaro.bench.devicekey"_s);
        std::optional<CreatedKey> key;
        try {
            key = runTask(keyring->createKey());
            keys = keyring;
            realKeyring = true;
        } catch (const std::exception &) {
            auto memory = std::make_shared<MemoryKeyStore>();
            key = runTask(memory->createKey());
            keys = memory;
        }
        keyId = key->keyId;
        PairedShop paired;
        paired.shopRoot = shop.root().toString();
        paired.product = ShopProduct::corvalaAi;
        paired.host = u"127.0.0.1"_s;
        paired.deviceId = shop.addDevice(key->publicKeyPem);
        paired.keyId = key->keyId;
        paired.me = u"anna"_s;
        paired.maxInput = 2000;
        paired.label = u"Bench"_s;
        paired.pairedAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
        auto repo = std::make_shared<JsonShopRepository>(dir.filePath(u"shops.json"_s));
        repo->save(paired);
        auto settings = std::make_shared<JsonSettingsStore>(dir.filePath(u"settings.json"_s));
        model = std::make_unique<AppModel>(transport, repo, keys, settings, [this] { return now; });
    }

    ~PollRig()
    {
        model.reset();
        runTask(keys->deleteKey(keyId));
    }

    void tick()
    {
        now += 5.0; // past the throttle: the poll asks the shop
        runTask(model->pollBackground());
    }
};

// One unforced background poll tick of one shop. Arg 0: the inbox answer is
// the same bytes every time; arg 1: it changes every time (decoded, diffed,
// published). CPU is the whole process's (the shop answers in it too).
void BM_PollTick(benchmark::State &state)
{
    const bool changing = state.range(0) != 0;
    PollRig rig;
    rig.shop.answerAlways(u"inbox"_s, inboxAnswer(0));
    rig.tick(); // loads the key, opens the connection
    const TestShop::Answer answers[2] = {inboxAnswer(1), inboxAnswer(2)};
    int variant = 0;
    for (auto _ : state) {
        if (changing) {
            // Two answers in turn: each differs from the one before.
            rig.shop.clearAnswers();
            rig.shop.answerAlways(u"inbox"_s, answers[variant++ % 2]);
        }
        rig.tick();
        rig.shop.clearReceived();
    }
    state.counters["connections"] = rig.shop.connectionCount();
    state.counters["real_keyring"] = rig.realKeyring ? 1 : 0;
    state.counters["answer_bytes"] = double(inboxOf50(0).size());
}
BENCHMARK(BM_PollTick)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

QCoro::Task<qsizetype> bareGetAndDecode(QNetworkAccessManager &manager, QNetworkRequest request)
{
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    co_await reply.get();
    const QByteArray bytes = reply->readAll();
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const std::optional<InboxResponse> inbox = InboxResponse::fromJson(document.object());
    co_return inbox && inbox->requests ? inbox->requests->size() : -1;
}

// The floor in the same run: a bare QNetworkAccessManager GET of the same
// answer bytes from the same shop (an unsigned operation answering them),
// read whole and decoded, on a kept-alive connection.
void BM_PollFloorBareQtGetDecode(benchmark::State &state)
{
    TestShop shop;
    shop.answerAlways(u"info"_s, inboxAnswer(0));
    QNetworkAccessManager manager;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({TestShop::certificate()});
    QNetworkRequest request(ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false).build(u"info"_s));
    request.setSslConfiguration(tls);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (runTask(bareGetAndDecode(manager, request)) < 0) {
        state.SkipWithError("the bare GET did not decode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(runTask(bareGetAndDecode(manager, request)));
        shop.clearReceived();
    }
    state.counters["connections"] = shop.connectionCount();
}
BENCHMARK(BM_PollFloorBareQtGetDecode)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor of a signed poll in the same run: the same bare GET, but of the
// signed "inbox" itself, signed here (canonical text, ECDSA, four headers),
// so the shop checks the signature as it does for the model's poll.
void BM_PollFloorSignedQtGetDecode(benchmark::State &state)
{
    TestShop shop;
    shop.answerAlways(u"inbox"_s, inboxAnswer(0));
    const auto signer = SoftwareRequestSigner::generate();
    const QByteArray deviceId = shop.addDevice(signer->publicKeyPem()).toUtf8();
    QNetworkAccessManager manager;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({TestShop::certificate()});
    const QUrl url = ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false).build(u"inbox"_s);
    const QByteArray pathAndQuery = url.path(QUrl::FullyEncoded).toUtf8() + '?' + url.query(QUrl::FullyEncoded).toUtf8();
    qint64 stamp = QDateTime::currentSecsSinceEpoch();
    const auto signedRequest = [&] {
        QNetworkRequest request(url);
        request.setSslConfiguration(tls);
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
        const QByteArray timestamp = QByteArray::number(stamp);
        const QByteArray nonce = secureNonceSource()().toHex();
        const QByteArray text = StaffApi::canonicalBytes(deviceId, timestamp, nonce, "GET", pathAndQuery, {});
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("X-Kvel-Device", deviceId);
        request.setRawHeader("X-Kvel-Timestamp", timestamp);
        request.setRawHeader("X-Kvel-Nonce", nonce);
        request.setRawHeader("X-Kvel-Signature", signer->sign(text).toBase64());
        return request;
    };
    if (runTask(bareGetAndDecode(manager, signedRequest())) < 0) {
        state.SkipWithError("the signed GET did not decode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(runTask(bareGetAndDecode(manager, signedRequest())));
        shop.clearReceived();
    }
    state.counters["connections"] = shop.connectionCount();
}
BENCHMARK(BM_PollFloorSignedQtGetDecode)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

// The client against a real HTTPS shop on loopback: URLs, body bytes,
// signatures, local checks, and how sending failures are classified.
#include "FakeTransport.h"
#include "MemoryKeyStore.h"
#include "RunTask.h"
#include "SignatureCheck.h"
#include "TestShop.h"

#include "api/CancelToken.h"
#include "api/NetworkTransport.h"
#include "api/PairingService.h"
#include "api/SoftwareRequestSigner.h"
#include "api/StaffApi.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs the task and tells whether it ended by throwing Cancelled. Any other exception passes
// through to the test, so a real error is not mistaken for a cancellation.
template <class T>
bool isCancelled(QCoro::Task<T> task)
{
    try {
        runTask(std::move(task));
    } catch (const Cancelled &) {
        return true;
    }
    return false;
}

// SHA-256 of zero bytes, the last line of the signed text for a request without a body.
const QByteArray emptyDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_ba;

// A signer that always throws. Its text has to turn up again inside the StaffError message that
// signedRequestsNeedAWorkingSigner expects.
class FailingSigner : public RequestSigning {
public:
    QByteArray sign(const QByteArray &) const override { throw std::runtime_error("klucz niedostępny"); }
};

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The server is destroyed on return, so the number
    // stays but nobody accepts connections there.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// The text a signed request must have signed, built from the request as sent.
QByteArray signedTextOf(const TestShop::Received &received)
{
    // Seven lines joined by line feeds, with none after the digest. Everything but the fixed first
    // line comes from what the shop received, so a header, path or body that differs from what was
    // signed makes the verification fail.
    return "KVEL-STAFF-1\n" + received.header("X-Kvel-Device") + '\n' + received.header("X-Kvel-Timestamp") + '\n'
        + received.header("X-Kvel-Nonce") + '\n' + received.method + '\n' + received.pathAndQuery.toUtf8() + '\n'
        + RequestSigner::sha256Hex(received.body).toLatin1();
}

// One signed request: how to issue it through the client and what must then arrive at the shop. A
// body of nullopt means that no body is sent, which differs from the two-byte body {} of "revoke".
struct Operation {
    const char *name;
    QByteArray method;
    QString pathAndQueryTail; // after the edition's query prefix
    std::optional<QByteArray> body;
    std::function<QCoro::Task<void>(const StaffApi &)> issue;
};

// Lists the operations in the order they are run against one shop. "revoke" has to stay last,
// because the shop forgets the device and would refuse the signatures that follow.
QList<Operation> signedOperations()
{
    using Mode = StaffApi::Mode;
    // Expected bodies are compared byte for byte, keys in alphabetical order: TakeRequest{42,
    // false} names the id first, yet "force" comes first in the text.
    return {
        {"inbox", "GET", u"inbox"_s, std::nullopt,
         [](const StaffApi &api) -> QCoro::Task<void> {
             co_await api.call<InboxResponse>("GET", u"inbox"_s, {}, {}, {}, true, Mode::staff);
         }},
        {"open", "GET", u"open&id=42"_s, std::nullopt,
         [](const StaffApi &api) -> QCoro::Task<void> {
             co_await api.call<ThreadResponse>("GET", u"open"_s, 42, {}, {}, true, Mode::staff);
         }},
        {"take", "POST", u"take"_s, "{\"force\":false,\"id\":42}"_ba,
         [](const StaffApi &api) -> QCoro::Task<void> {
             co_await api.call<OkResponse>("POST", u"take"_s, {}, TakeRequest{42, false}.toJson(), {}, true,
                                           Mode::staff);
         }},
        {"release", "POST", u"release"_s, "{\"id\":3}"_ba,
         [](const StaffApi &api) -> QCoro::Task<void> {
             co_await api.call<OkResponse>("POST", u"release"_s, {}, IdRequest{3}.toJson(), {}, true, Mode::staff);
         }},
        {"close", "POST", u"close"_s, "{\"id\":3}"_ba,
         [](const StaffApi &api) -> QCoro::Task<void> {
             co_await api.call<OkResponse>("POST", u"close"_s, {}, IdRequest{3}.toJson(), {}, true, Mode::staff);
         }},
        {"reopen", "POST", u"reopen"_s, "{\"id\":3}"_ba,
         [](const StaffApi &api) -> QCoro::Task<void> {
             co_await api.call<OkResponse>("POST", u"reopen"_s, {}, IdRequest{3}.toJson(), {}, true, Mode::staff);
         }},
        {"reply (trimmed, slash kept)", "POST", u"reply"_s, "{\"client_id\":\"c1\",\"id\":5,\"text\":\"a/b\"}"_ba,
         [](const StaffApi &api) -> QCoro::Task<void> {
             // The white space around the text is removed before sending, and the slash goes out
             // as "/" rather than as the JSON escape "\/".
             co_await api.reply(5, u" \n a/b \n"_s, u"c1"_s);
         }},
        {"reply (non-ASCII)", "POST", u"reply"_s, "{\"client_id\":\"c2\",\"id\":6,\"text\":\"Zażółć \\\"gęślą\\\"\"}"_ba,
         [](const StaffApi &api) -> QCoro::Task<void> {
             co_await api.reply(6, u"Zażółć \"gęślą\""_s, u"c2"_s);
         }},
        {"history (limit 0)", "GET", u"history&limit=1"_s, std::nullopt,
         [](const StaffApi &api) -> QCoro::Task<void> {
             // The limit is clamped to 1 to 100: 0 is sent as 1, and 500 in the next entry as 100.
             co_await api.history(0, std::nullopt);
         }},
        {"history (limit 500, before 0)", "GET", u"history&limit=100"_s, std::nullopt,
         [](const StaffApi &api) -> QCoro::Task<void> {
             // A before value of 0 is left out of the query, just like nullopt; 9 in the next
             // entry is sent after the limit.
             co_await api.history(500, 0);
         }},
        {"history (limit 50, before 9)", "GET", u"history&limit=50&before=9"_s, std::nullopt,
         [](const StaffApi &api) -> QCoro::Task<void> {
             co_await api.history(50, 9);
         }},
        {"revoke", "POST", u"revoke"_s, "{}"_ba,
         [](const StaffApi &api) -> QCoro::Task<void> {
             // An empty request object still counts as a body, so {} is sent and Content-Type with
             // it.
             co_await api.call<OkResponse>("POST", u"revoke"_s, {}, EmptyBody{}.toJson(), {}, true, Mode::staff);
         }},
    };
}

} // namespace

// Each test starts its own TestShop, so received requests, devices and prepared answers do not
// leak from one test to the next. transport_ belongs to the test object and accepts the test
// shop's certificate; tests that need another transport build their own.
class TestStaffApi : public QObject {
    Q_OBJECT

    std::shared_ptr<NetworkTransport> transport_ = TestShop::trustingTransport();

    // A client of `shop` whose device the shop knows.
    StaffApi pairedClient(TestShop &shop, const QString &deviceId = u"dev-1"_s, Clock clock = systemClock(),
                          NonceSource nonces = secureNonceSource())
    {
        // The shop gets the public half and the client the signer under the same device id, so the
        // shop can verify what this client signs. Clock and nonce source can be replaced when a
        // test needs fixed header values.
        const auto signer = SoftwareRequestSigner::generate();
        shop.addDevice(signer->publicKeyPem(), deviceId);
        return StaffApi(transport_, ShopEndpoint::create(shop.root(), shop.edition(), false),
                        DeviceCredentials{deviceId, signer}, std::move(clock), std::move(nonces));
    }

private slots:
    void canonicalTextOfTheExampleRequest()
    {
        // With the clock fixed at 86.9 and the nonce at the bytes 0 to 15, every line of the
        // signed text is known in advance. The test checks it three ways: through the headers
        // sent, through the signature, and through canonicalText called directly.
        TestShop shop(ShopProduct::corvalaAi, u"/shop/"_s);
        const StaffApi api = pairedClient(shop, u"dev-1"_s, [] { return 86.9; }, [] {
            QByteArray bytes;
            for (char b = 0; b < 16; ++b)
                bytes += b;
            return bytes;
        });
        const InboxResponse inbox = runTask(api.call<InboxResponse>("GET", u"inbox"_s, {}, {}, {}, true,
                                                                StaffApi::Mode::staff));
        QVERIFY(inbox.ok);

        // The path line holds the shop folder and the complete query, so a change in either
        // invalidates the signature.
        const QByteArray expected = "KVEL-STAFF-1\ndev-1\n86\n000102030405060708090a0b0c0d0e0f\nGET\n"
                                    "/shop/index.php?fc=module&module=corvalaai&controller=staff&op=inbox\n"
            + emptyDigest;
        const TestShop::Received sent = shop.last();
        QCOMPARE(sent.header("X-Kvel-Device"), "dev-1"_ba);
        QCOMPARE(sent.header("X-Kvel-Timestamp"), "86"_ba);
        QCOMPARE(sent.header("X-Kvel-Nonce"), "000102030405060708090a0b0c0d0e0f"_ba);
        // The option makes decoding fail on a foreign character. Without it Qt skips such
        // characters and could still yield a signature.
        const auto signature = QByteArray::fromBase64Encoding(sent.header("X-Kvel-Signature"),
                                                              QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(signature);
        QVERIFY(signatureVerifies(shop.publicKeyOf(u"dev-1"_s), expected, *signature));
        // The method goes in as "get" and has to appear as GET in the text; the missing body gives
        // the digest of zero bytes.
        QCOMPARE(StaffApi::canonicalText(u"dev-1"_s, u"86"_s, u"000102030405060708090a0b0c0d0e0f"_s, "get",
                                         ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false).build(u"inbox"_s),
                                         {}),
                 expected);
        // The published SHA-256 test vector for "abc", which also fixes the digest as lower-case
        // hex.
        QCOMPARE(RequestSigner::sha256Hex("abc"),
                 u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
    }

    void timestampAndNonceTexts_data()
    {
        QTest::addColumn<double>("clock");
        QTest::addColumn<QByteArray>("nonce");
        QTest::addColumn<QByteArray>("timestampText");
        QTest::addColumn<QByteArray>("nonceText");
        // The _ba literal keeps its zero byte, so the nonce is two bytes long and its text is
        // 00ff.
        QTest::newRow("fraction truncated") << 86.9 << "\x00\xff"_ba << "86"_ba << "00ff"_ba;
        // Truncation gives 0 without a minus sign; rounding down would give -1.
        QTest::newRow("toward zero") << -0.5 << "\xab"_ba << "0"_ba << "ab"_ba;
        // The fraction is cut toward zero, so -12.7 becomes -12 and not -13. The nonces in these
        // rows have 1, 2, 3 and 16 bytes, so the client imposes no fixed length.
        QTest::newRow("negative") << -12.7 << "\x01\x02\x03"_ba << "-12"_ba << "010203"_ba;
        QTest::newRow("present day") << 1715000000.999 << QByteArray(16, '\x10')
                                     << "1715000000"_ba << QByteArray(16, '\x10').toHex();
    }

    void timestampAndNonceTexts()
    {
        QFETCH(double, clock);
        QFETCH(QByteArray, nonce);
        QFETCH(QByteArray, timestampText);
        QFETCH(QByteArray, nonceText);
        TestShop shop;
        const StaffApi api = pairedClient(shop, u"dev-1"_s, [clock] { return clock; }, [nonce] { return nonce; });
        // runTask throws if the request is refused, so the shop must answer even with these
        // unusual times and nonces.
        runTask(api.call<InboxResponse>("GET", u"inbox"_s, {}, {}, {}, true, StaffApi::Mode::staff));
        QCOMPARE(shop.last().header("X-Kvel-Timestamp"), timestampText);
        QCOMPARE(shop.last().header("X-Kvel-Nonce"), nonceText);
    }

    // Every signed operation on both editions: URL form, method, exact body
    // bytes, Content-Type only with a body, and a signature the shop accepts.
    void everySignedOperation_data()
    {
        QTest::addColumn<ShopProduct>("edition");
        QTest::newRow("corvalaAi") << ShopProduct::corvalaAi;
        QTest::newRow("vendrix") << ShopProduct::vendrix;
    }

    void everySignedOperation()
    {
        QFETCH(ShopProduct, edition);
        TestShop shop(edition, u"/sklep/"_s);
        const StaffApi api = pairedClient(shop);
        // Read before the loop, because the last operation removes the device and its key from the
        // shop, while that request's signature still has to be verified.
        const QString publicKey = shop.publicKeyOf(u"dev-1"_s);
        // The two editions differ only in this part of the address; the operation name and its
        // parameters follow it unchanged.
        const QString entry = edition == ShopProduct::corvalaAi
            ? u"/sklep/index.php?fc=module&module=corvalaai&controller=staff&op="_s
            : u"/sklep/modules/vendrix/staff.php?op="_s;
        for (const Operation &operation : signedOperations()) {
            // Without clearing, the count below would include the earlier operations.
            shop.clearReceived();
            runTask(operation.issue(api));
            QVERIFY2(shop.received().size() == 1, operation.name);
            const TestShop::Received sent = shop.last();
            QCOMPARE(sent.method, operation.method);
            QCOMPARE(sent.pathAndQuery, entry + operation.pathAndQueryTail);
            // A missing body and an empty one look alike here; the Content-Type check below tells
            // them apart.
            QCOMPARE(sent.body, operation.body.value_or(QByteArray()));
            QCOMPARE(sent.header("Accept"), "application/json"_ba);
            // An absent header reads as an empty value, so one comparison covers requests with and
            // without a body.
            QCOMPARE(sent.header("Content-Type"),
                     operation.body ? "application/json; charset=utf-8"_ba : QByteArray());
            const auto signature = QByteArray::fromBase64Encoding(sent.header("X-Kvel-Signature"),
                                                                  QByteArray::AbortOnBase64DecodingErrors);
            QVERIFY2(signature && signatureVerifies(publicKey, signedTextOf(sent), *signature),
                     operation.name);
        }
        QVERIFY(!shop.hasDevice(u"dev-1"_s)); // the last operation revoked it
    }

    void infoAndPairCarryNoDeviceHeaders()
    {
        // The client has device credentials, so the absence of X-Kvel headers is due to the
        // operations and not to a missing key.
        TestShop shop;
        const StaffApi api = pairedClient(shop); // has a device, yet "info" is unsigned
        const InfoResponse info = runTask(api.info());
        QCOMPARE(info.name, shop.name);
        QCOMPARE(info.product, u"corvalaai"_s);
        TestShop::Received sent = shop.last();
        QCOMPARE(sent.method, "GET"_ba);
        QCOMPARE(sent.header("Accept"), "application/json"_ba);
        QVERIFY(!sent.hasHeader("Content-Type"));
        // A GET without a body may leave the length out or send 0; both mean the same.
        QVERIFY(!sent.hasHeader("Content-Length") || sent.header("Content-Length") == "0");
        QVERIFY(sent.body.isEmpty());
        // Header names are case-insensitive in HTTP, hence the lower-casing before the prefix is
        // compared.
        for (const auto &[name, value] : std::as_const(sent.headers))
            QVERIFY2(!name.toLower().startsWith("x-kvel"), name.constData());

        // pair does send a body, so it gets a Content-Type, but it stays unsigned like info.
        runTask(api.pair(u"123456"_s, u"pem"_s, u"Mac"_s, u"macos"_s, u"1.1.0"_s));
        sent = shop.last();
        QCOMPARE(sent.header("Content-Type"), "application/json; charset=utf-8"_ba);
        for (const auto &[name, value] : std::as_const(sent.headers))
            QVERIFY2(!name.toLower().startsWith("x-kvel"), name.constData());
    }

    // A new key pairs; the shop keeps its PEM; the paired client's signed
    // requests verify with it.
    void pairingWithANewKey()
    {
        TestShop shop;
        MemoryKeyStore keys;
        // The key has to exist before pairing, since its public half is part of the pair request.
        // The private half stays in the store under keyId and is fetched again when the signed
        // client is built.
        const CreatedKey key = runTask(keys.createKey());
        const StaffApi pairing(transport_, ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false));
        // The code ends in a line break on purpose: the client passes it on unchanged, as the body
        // compared below shows, and the shop still accepts it.
        const PairResponse paired = runTask(pairing.pair(u"123456\n"_s, key.publicKeyPem, u"Mój Mac"_s, u"macos"_s,
                                                     u"1.1.0"_s));
        QCOMPARE(paired.deviceId, u"dev-1"_s);
        QCOMPARE(paired.product, u"corvalaai"_s);
        QCOMPARE(paired.me, shop.me);
        QCOMPARE(paired.maxInput, shop.maxInput);
        QCOMPARE(shop.publicKeyOf(paired.deviceId), key.publicKeyPem);

        QString escapedPem = key.publicKeyPem;
        // JSON writes the line breaks of the PEM as the two characters \n, so the expected text
        // needs the same replacement.
        escapedPem.replace(u"\n"_s, u"\\n"_s);
        QCOMPARE(QString::fromUtf8(shop.last().body),
                 u"{\"app_version\":\"1.1.0\",\"code\":\"123456\\n\",\"label\":\"Mój Mac\",\"platform\":\"macos\","
                 "\"public_key_pem\":\""_s + escapedPem + u"\"}"_s);

        // Holds what a later start would know about the pairing: address, edition, device id and
        // key id, with no key material.
        PairedShop stored;
        stored.shopRoot = shop.root().toString();
        stored.product = ShopProduct::corvalaAi;
        stored.deviceId = paired.deviceId;
        stored.keyId = key.keyId;
        // apiFor gets the signer from the key store by keyId; the inbox call then succeeds only if
        // that key matches the PEM the shop keeps.
        const StaffApi api = runTask(PairingService::apiFor(transport_, stored, keys, false));
        QVERIFY(runTask(api.call<InboxResponse>("GET", u"inbox"_s, {}, {}, {}, true, StaffApi::Mode::staff)).ok);

        // A wrong code is refused by the shop, not locally, so status 401 and the shop's own
        // message reach the caller.
        const std::optional<StaffError> refused = staffErrorOf(
            pairing.pair(u"654321"_s, key.publicKeyPem, u"Mac"_s, u"macos"_s, u"1.1.0"_s));
        QVERIFY(refused);
        QCOMPARE(refused->kind, StaffErrorKind::pairRejected);
        QCOMPARE(refused->httpStatus, 401);
        QCOMPARE(refused->message, u"bad code"_s);
    }

    void pairingInputChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("message"); // empty: accepted and sent
        const QString decomposedE = u"e\u0301"_s;
        // The no-break space counts as blank as well, so nothing is left of this code.
        QTest::newRow("blank code") << u" \t\u00a0 "_s << u"Mac"_s << u"macos"_s << u"err.code_empty"_s;
        // The label and the platform are wrong here too; the expected message shows that the code
        // is checked first.
        QTest::newRow("code before label") << u"\t"_s << QString() << u"linux"_s << u"err.code_empty"_s;
        QTest::newRow("code with line break") << u"123456\n"_s << u"Mac"_s << u"macos"_s << QString();
        QTest::newRow("empty label") << u"1"_s << QString() << u"macos"_s << u"err.label"_s;
        QTest::newRow("41 characters") << u"1"_s << QString(41, u'x') << u"macos"_s << u"err.label"_s;
        QTest::newRow("40 characters") << u"1"_s << QString(40, u'x') << u"ios"_s << QString();
        // The limit of 40 counts characters as a reader sees them. Each of these is an e and a
        // combining accent, so the label is 80 UTF-16 units long and still fits.
        QTest::newRow("40 combined characters") << u"1"_s << decomposedE.repeated(40) << u"windows"_s << QString();
        // Each emoji is a surrogate pair, so this label also has 80 units but only 40 characters.
        QTest::newRow("40 emoji") << u"1"_s << u"😀"_s.repeated(40) << u"macos"_s << QString();
        QTest::newRow("tab") << u"1"_s << u"Mac\tBook"_s << u"macos"_s << u"err.label"_s;
        // Invisible format characters are refused in a label, as are control characters and,
        // below, half of a surrogate pair.
        QTest::newRow("zero-width joiner") << u"1"_s << u"Mac\u200dBook"_s << u"macos"_s << u"err.label"_s;
        QTest::newRow("line break") << u"1"_s << u"Mac\n"_s << u"macos"_s << u"err.label"_s;
        QTest::newRow("lone surrogate") << u"1"_s << (u"Mac"_s + QChar(0xd800)) << u"macos"_s << u"err.label"_s;
        QTest::newRow("platform") << u"1"_s << u"Mac"_s << u"linux"_s << u"err.platform"_s;
        // Platform names are compared with their case: "macos" is accepted and "macOS" is not.
        QTest::newRow("platform case") << u"1"_s << u"Mac"_s << u"macOS"_s << u"err.platform"_s;
    }

    void pairingInputChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(QString, platform);
        QFETCH(QString, message);
        TestShop shop;
        // The shop expects the code without surrounding white space, so that in the accepted rows
        // the shop's answer cannot be the reason for a failure.
        shop.pairingCode = code.trimmed();
        const StaffApi api(transport_, ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false));
        const std::optional<StaffError> error = staffErrorOf(api.pair(code, u"pem"_s, label, platform, u"1"_s));
        if (message.isEmpty()) {
            QVERIFY2(!error, error ? qPrintable(error->message) : "");
            QCOMPARE(shop.received().size(), 1);
            const QJsonObject body = QJsonDocument::fromJson(shop.last().body).object();
            // The body must hold the code and the label exactly as given, for example still with
            // the line break in "123456\n". The check only looks at them and does not rewrite
            // them.
            QCOMPARE(body.value("code"_L1).toString(), code);
            QCOMPARE(body.value("label"_L1).toString(), label);
            return;
        }
        QVERIFY(error);
        QCOMPARE(error->message, message);
        QCOMPARE(error->httpStatus, 0);
        // A bad platform has the kind localValidation, while a bad code or label is reported as
        // invalid. The status is 0 either way, since nothing was sent.
        QCOMPARE(error->kind, message == "err.platform"_L1 ? StaffErrorKind::localValidation : StaffErrorKind::invalid);
        QVERIFY(shop.received().isEmpty());
    }

    void emptyReplyIsRefusedLocally()
    {
        TestShop shop;
        const StaffApi api = pairedClient(shop);
        // Trimming leaves nothing of this text, so the reply is refused before a request is made.
        const std::optional<StaffError> error = staffErrorOf(api.reply(5, u" \n\t\r\n "_s, u"c1"_s));
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::invalid);
        // Status 400 does not mean that the shop answered: the list of received requests is empty.
        // The local checks in pair report 0 instead.
        QCOMPARE(error->httpStatus, 400);
        QCOMPARE(error->message, u"pusty tekst"_s);
        QVERIFY(shop.received().isEmpty());
    }

    void signedRequestsNeedAWorkingSigner_data()
    {
        QTest::addColumn<bool>("withDevice");
        QTest::addColumn<QString>("message");
        QTest::newRow("no device") << false << u"operacja podpisana wymaga urządzenia"_s;
        // The client puts its own words in front of the exception text that FailingSigner throws.
        QTest::newRow("signer fails") << true << u"podpis nie powiódł się: klucz niedostępny"_s;
    }

    void signedRequestsNeedAWorkingSigner()
    {
        QFETCH(bool, withDevice);
        QFETCH(QString, message);
        TestShop shop;
        std::optional<DeviceCredentials> device;
        if (withDevice)
            device = DeviceCredentials{u"dev-1"_s, std::make_shared<FailingSigner>()};
        const StaffApi api(transport_, ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false), device);
        // One POST with a body and one GET without: both must fail in the same way, before
        // anything reaches the transport.
        for (auto error : {staffErrorOf(api.reply(5, u"hi"_s, u"c"_s)), staffErrorOf(api.history(10, {}))}) {
            QVERIFY(error);
            QCOMPARE(error->kind, StaffErrorKind::localValidation);
            QCOMPARE(error->httpStatus, 0);
            QCOMPARE(error->message, message);
        }
        QVERIFY(shop.received().isEmpty());
    }

    // The shop really checks: a signature by another key is refused.
    void aForeignSignatureIsRefused()
    {
        TestShop shop;
        // The shop knows one key for dev-1 and the client signs with another, so everything but
        // the signature is in order.
        shop.addDevice(SoftwareRequestSigner::generate()->publicKeyPem(), u"dev-1"_s);
        const StaffApi api(transport_, ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false),
                           DeviceCredentials{u"dev-1"_s, SoftwareRequestSigner::generate()});
        const std::optional<StaffError> error = staffErrorOf(api.history(10, {}));
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::unauthorized);
        QCOMPARE(error->httpStatus, 401);
        QCOMPARE(error->message, u"bad signature"_s);
    }

    // Answers that are not the module's: a redirect is delivered, not
    // followed; an HTML page is not JSON whatever its status.
    void foreignAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("redirect");
        QTest::addColumn<QString>("message");
        QTest::newRow("302") << 302 << true << u"przekierowanie"_s;
        QTest::newRow("301") << 301 << true << u"przekierowanie"_s;
        QTest::newRow("404 page") << 404 << false << u"odpowiedź nie jest JSON"_s;
        QTest::newRow("500 page") << 500 << false << u"odpowiedź nie jest JSON"_s;
        QTest::newRow("200 page") << 200 << false << u"odpowiedź nie jest JSON"_s;
    }

    void foreignAnswers()
    {
        QFETCH(int, status);
        QFETCH(bool, redirect);
        QFETCH(QString, message);
        TestShop shop;
        const StaffApi api = pairedClient(shop);
        // The target lies on the same shop, so a redirect that was followed would show up as a
        // second received request.
        const QUrl elsewhere = shop.root().resolved(QUrl(u"login"_s));
        shop.answerOnce(u"inbox"_s, redirect ? TestShop::Answer::redirect(elsewhere, status)
                                             : TestShop::Answer::html(status));
        const std::optional<StaffError> error = staffErrorOf(
            api.call<InboxResponse>("GET", u"inbox"_s, {}, {}, {}, true, StaffApi::Mode::staff));
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::unavailable);
        // The status of the foreign answer is kept although its content is not understood, so the
        // caller can tell a 404 page from a 500 page.
        QCOMPARE(error->httpStatus, status);
        QCOMPARE(error->message, message);
        // One request only: the redirect was not followed, and the failed request was not
        // repeated.
        QCOMPARE(shop.received().size(), 1);
    }

    void connectionFailureKindDependsOnMode()
    {
        // The port was free a moment ago, so the connection is refused quickly and no time-out is
        // involved.
        const QUrl root(u"https://127.0.0.1:%1/shop/"_s.arg(closedPort()));
        const StaffApi api(transport_, ShopEndpoint::create(root, ShopProduct::corvalaAi, false),
                           DeviceCredentials{u"dev-1"_s, SoftwareRequestSigner::generate()});
        const std::optional<StaffError> discovery = staffErrorOf(api.info());
        QVERIFY(discovery);
        // While looking for a shop, a failure to connect means that no app was found at this
        // address. For a staff operation, below, the same failure only means that the shop cannot
        // be reached now.
        QCOMPARE(discovery->kind, StaffErrorKind::notAnApp);
        QCOMPARE(discovery->httpStatus, 0);
        QVERIFY(!discovery->message.isEmpty());
        const std::optional<StaffError> staff = staffErrorOf(api.history(10, {}));
        QVERIFY(staff);
        QCOMPARE(staff->kind, StaffErrorKind::unavailable);
        QCOMPARE(staff->httpStatus, 0);
        // The mode changes only the kind; the description of the failure is the same in both
        // cases.
        QCOMPARE(staff->message, discovery->message);
    }

    // TLS is verified against the trusted roots: a transport that does not
    // trust the test shop's certificate cannot reach it.
    void untrustedCertificateFails()
    {
        TestShop shop;
        // A plain NetworkTransport lacks the test shop's certificate, unlike transport_, so the
        // TLS handshake fails.
        const StaffApi api(std::make_shared<NetworkTransport>(),
                           ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false));
        const std::optional<StaffError> error = staffErrorOf(api.info());
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::notAnApp);
        QCOMPARE(error->httpStatus, 0);
        // The handshake comes before HTTP, so the shop never sees a request.
        QVERIFY(shop.received().isEmpty());
    }

    void certificateNamesBothLoopbackHosts()
    {
        TestShop shop;
        const StaffApi api(transport_, ShopEndpoint::create(shop.rootOnHost(u"localhost"_s), ShopProduct::corvalaAi,
                                                            false));
        QVERIFY(runTask(api.info()).ok);
    }

    void cancellationIsNotAnError()
    {
        TestShop shop;
        StaffApi api = pairedClient(shop);
        auto token = std::make_shared<CancelToken>();
        // The token has to be set before the call that it is meant to stop; the same token then
        // also stops the later info() call.
        api.setCancelToken(token);

        // The answer would come after 5 seconds, which leaves the request open while the
        // cancellation arrives.
        shop.answerOnce(u"inbox"_s, TestShop::Answer::json({{"ok"_L1, true}}).delayed(5000));
        // The queued connection runs cancel from the event loop, after the shop has finished
        // emitting the signal, and not in the middle of its request handling.
        connect(&shop, &TestShop::requestReceived, token.get(), &CancelToken::cancel, Qt::QueuedConnection);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(isCancelled(api.call<InboxResponse>("GET", u"inbox"_s, {}, {}, {}, true, StaffApi::Mode::staff)));
        // Less than the 5000 ms delay, so the call cannot have ended by receiving the answer.
        QVERIFY(clock.elapsed() < 4000);
        // The request did reach the shop, so what was cancelled was the waiting and not the
        // sending.
        QCOMPARE(shop.received().size(), 1);

        // Once cancelled, nothing more is sent.
        QVERIFY(isCancelled(api.info()));
        QCOMPARE(shop.received().size(), 1);
    }

    void timeOutFailsTheRequest()
    {
        TestShop shop;
        // The delay of -1 leaves the request without an answer, so only the time-out can end it.
        shop.answerAlways(u"info"_s, TestShop::Answer::json({{"ok"_L1, true}}).delayed(-1));
        // The request goes straight to the transport, which allows a short time-out; a call
        // through StaffApi uses 60000 ms.
        HttpRequest request;
        request.url = ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false).build(u"info"_s);
        request.method = "GET";
        request.timeoutMs = 300;
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(TransportFailure, runTask(transport_->send(request)));
        // Ten times the time-out of 300 ms, so a slow machine passes, but a transport that ignores
        // timeoutMs does not.
        QVERIFY(clock.elapsed() < 3000);
        // The request arrived once: the failure came from waiting for the answer and not from
        // connecting, and it led to no second attempt.
        QCOMPARE(shop.received().size(), 1);
    }

    // An answer is at most NetworkTransport::maxAnswerBytes: an announced
    // length beyond it is refused before the body comes, a body streamed
    // beyond it is cut off as it passes the limit; an answer of exactly the
    // limit arrives whole. A refusal is a sending failure (default kind,
    // status 0) with its own description.
    void answerSizeIsLimited_data()
    {
        QTest::addColumn<qint64>("filler");
        QTest::addColumn<qint64>("announced"); // -1: the real length
        QTest::addColumn<bool>("unannounced");
        QTest::addColumn<bool>("refused");
        constexpr qint64 limit = NetworkTransport::maxAnswerBytes;
        // No body follows, so the refusal can only come from the announced length.
        QTest::newRow("announced over the limit, no body sent") << qint64(0) << (limit + 1)
                                                               << false << true;
        QTest::newRow("announced far over, body streaming") << 4 * limit << qint64(-1) << false << true;
        // Without an announced length the transport has to count as the body arrives; one byte
        // over the limit is enough.
        QTest::newRow("unannounced, streamed past the limit") << limit + 1 << qint64(-1) << true
                                                              << true;
        // The counterpart of the row above: the limit itself is still allowed, so the comparison
        // must be "greater than".
        QTest::newRow("unannounced, exactly the limit") << limit << qint64(-1) << true << false;
    }

    void answerSizeIsLimited()
    {
        QFETCH(qint64, filler);
        QFETCH(qint64, announced);
        QFETCH(bool, unannounced);
        QFETCH(bool, refused);
        TestShop shop;
        TestShop::Answer big;
        big.fillerBytes = filler;
        // With -1 the field stays unset and the shop works out the length itself.
        if (announced >= 0)
            big.contentLength = announced;
        big.unannounced = unannounced;
        // answerAlways and not answerOnce, because a refused row asks twice: once through the
        // transport and once through the client.
        shop.answerAlways(u"info"_s, big);
        const StaffApi api(transport_, ShopEndpoint::create(shop.root(), ShopProduct::corvalaAi, false));

        HttpRequest request;
        request.url = api.endpoint().build(u"info"_s);
        request.method = "GET";
        if (!refused) {
            const HttpAnswer answer = runTask(transport_->send(request));
            QCOMPARE(answer.status, 200);
            // The size is compared as well, since a body cut short at the limit would also arrive
            // with status 200.
            QCOMPARE(answer.body.size(), filler);
            return;
        }
        // The exception is caught by hand because its text matters too: it must name the size and
        // not some general network error.
        try {
            runTask(transport_->send(request));
            QFAIL("an oversized answer was accepted");
        } catch (const TransportFailure &failure) {
            QCOMPARE(QString::fromUtf8(failure.what()), u"odpowiedź jest za duża"_s);
        }
        // Through the client: the default kind of the mode, status 0.
        const std::optional<StaffError> error = staffErrorOf(api.info());
        QVERIFY(error);
        QCOMPARE(error->kind, StaffErrorKind::notAnApp);
        QCOMPARE(error->httpStatus, 0);
        QCOMPARE(error->message, u"odpowiedź jest za duża"_s);
    }

    void connectionStaysOpenAndKeepsNoCookies()
    {
        TestShop shop;
        const StaffApi api = pairedClient(shop);
        // info() reads these fields from the answer, so the replacement has to supply them along
        // with the cookie.
        TestShop::Answer withCookie = TestShop::Answer::json({{"ok"_L1, true}, {"v"_L1, 1},
                                                              {"product"_L1, u"corvalaai"_s},
                                                              {"host"_L1, u"127.0.0.1"_s}});
        // Path=/ covers every address of the shop, so a transport that kept cookies would send
        // this one with the inbox calls.
        withCookie.headers.append(std::pair("Set-Cookie"_ba, "session=abc; Path=/"_ba));
        shop.answerOnce(u"info"_s, withCookie);
        runTask(api.info());
        for (int i = 0; i < 3; ++i)
            runTask(api.call<InboxResponse>("GET", u"inbox"_s, {}, {}, {}, true, StaffApi::Mode::staff));
        QCOMPARE(shop.received().size(), 4);
        // The last request comes after the cookie was set, so a missing Cookie header shows that
        // it was not kept.
        QVERIFY(!shop.last().hasHeader("Cookie"));
        // All four requests share one connection; a second would mean another TLS handshake.
        QCOMPARE(shop.connectionCount(), 1);
    }

    // The request as handed to the transport: the method as given, headers
    // in order, and the canonical text holding the method in upper case.
    void lowerCaseMethodIsSentAsGiven()
    {
        // The fake records the HttpRequest object itself, so header order and time-out can be
        // checked without a network.
        FakeTransport fake;
        fake.setAnswer(u"take"_s, FakeTransport::okay());
        const auto signer = SoftwareRequestSigner::generate();
        const auto endpoint = ShopEndpoint::create(QUrl(u"https://shop.example/"_s), ShopProduct::vendrix, false);
        // fake is a local variable, so the shared pointer gets a deleter that does nothing; the
        // usual one would delete an object that was not made with new. api is declared after fake
        // and is therefore destroyed before it.
        const StaffApi api(std::shared_ptr<HttpTransport>(&fake, [](HttpTransport *) {}), endpoint,
                           DeviceCredentials{u"dev-9"_s, signer}, [] { return 100.0; },
                           [] { return "\x01\x02"_ba; });
        runTask(api.call<OkResponse>("post", u"take"_s, {}, TakeRequest{3, true}.toJson(), {}, true,
                                 StaffApi::Mode::staff));
        QCOMPARE(fake.sent().size(), 1);
        const HttpRequest sent = fake.sent().first().request;
        QCOMPARE(sent.method, "post"_ba);
        QVERIFY(sent.body);
        QCOMPARE(*sent.body, "{\"force\":true,\"id\":3}"_ba);
        // The time-out that the client sets when the caller names none.
        QCOMPARE(sent.timeoutMs, 60000);
        QList<QByteArray> names;
        for (const auto &[name, value] : sent.headers)
            names.append(name);
        // Content-Type is there because of the body, and the signature comes last, which the
        // verification below relies on.
        QCOMPARE(names, QList<QByteArray>({"Accept", "Content-Type", "X-Kvel-Device", "X-Kvel-Timestamp",
                                           "X-Kvel-Nonce", "X-Kvel-Signature"}));
        // The method was given as "post" and is sent that way, but the signed text holds POST. A
        // clock of 100.0 gives "100", and the nonce bytes 1 and 2 give "0102".
        const QByteArray text = "KVEL-STAFF-1\ndev-9\n100\n0102\nPOST\n/modules/vendrix/staff.php?op=take\n"
            + RequestSigner::sha256Hex(*sent.body).toLatin1();
        QVERIFY(signatureVerifies(signer->publicKeyPem(), text,
                                  QByteArray::fromBase64(sent.headers.last().second)));
    }

    // On the wire: the request line keeps the method's case, the headers
    // keep their order, and a request without a body carries none.
    void transportSendsTheRequestAsGiven()
    {
        // A bare TLS server in place of TestShop, so the test sees the exact bytes and not a
        // parsed request.
        QSslServer server;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // The server does not ask the client for a certificate. The client still checks the
        // server's, which is why the test shop's certificate is used.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls.setLocalCertificate(TestShop::certificate());
        tls.setPrivateKey(TestShop::certificateKey());
        server.setSslConfiguration(tls);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QList<QByteArray> heads;
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            // One buffer per connection. The lambda holds the shared pointer, so the buffer lives
            // as long as the connection to the socket's signal.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QIODevice::readyRead, socket, [socket, buffer, &heads] {
                *buffer += socket->readAll();
                // A request may arrive in several pieces, so nothing is recorded until the blank
                // line that ends the headers is there.
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = buffer->left(end + 4);
                // Recognises just the one body this test sends, the two bytes {}; a request
                // without that header counts as having no body.
                const qsizetype length = head.contains("Content-Length: 2") ? 2 : 0;
                if (buffer->size() < head.size() + length)
                    return;
                heads.append(*buffer);
                // The next request may come over the same socket and has to start with an empty
                // buffer.
                buffer->clear();
                // The announced length tells the client where the answer ends, so the socket can
                // stay open.
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
            });
        });

        const QUrl url(u"https://127.0.0.1:%1/x?op=1"_s.arg(server.serverPort()));
        HttpRequest post;
        post.url = url;
        post.method = "post";
        // Accept stands between two made-up names, so sorting or regrouping the headers would
        // show.
        post.headers = {{"X-First", "1"}, {"Accept", "application/json"}, {"X-Last", "2"}};
        post.body = "{}";
        const HttpAnswer answer = runTask(transport_->send(post));
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.body, "{}"_ba);

        HttpRequest get;
        get.url = url;
        get.method = "GET";
        runTask(transport_->send(get));

        QCOMPARE(heads.size(), 2);
        QVERIFY2(heads[0].startsWith("post /x?op=1 HTTP/1.1\r\n"), heads[0].constData());
        // The search includes the line breaks on both sides, so only a complete header line
        // matches, with exactly this spelling and value.
        const qsizetype first = heads[0].indexOf("\r\nX-First: 1\r\n");
        const qsizetype accept = heads[0].indexOf("\r\nAccept: application/json\r\n");
        const qsizetype last = heads[0].indexOf("\r\nX-Last: 2\r\n");
        // indexOf gives -1 for a missing line. Requiring first > 0 and then rising positions rules
        // that out for all three headers.
        QVERIFY2(first > 0 && first < accept && accept < last, heads[0].constData());
        QVERIFY(heads[0].endsWith("\r\n\r\n{}"));
        QVERIFY2(heads[1].startsWith("GET /x?op=1 HTTP/1.1\r\n"), heads[1].constData());
        // A GET without a body must not announce one, not even with length 0; the bytes end at the
        // blank line.
        QVERIFY(!heads[1].contains("Content-Length"));
        QVERIFY(!heads[1].contains("Content-Type"));
        QVERIFY(heads[1].endsWith("\r\n\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestStaffApi)
#include "tst_staffapi.moc"

/*
 * Runs a small HTTPS shop on the loopback interface that answers staff requests. The constructor
 * sets up TLS with an identity shared by the whole process and listens on a free port.
 * handleRequest() then turns each request into a record, finds out which product's entry form it
 * used, stores and announces it, checks its signature, and picks a scripted or built-in answer.
 * respond() writes that answer as raw HTTP text, which makes wrong lengths, silence and early
 * closes possible. Signed requests are checked against the device list that pairing, addDevice()
 * and pairedShop() fill.
 */
#include "TestShop.h"

#include "SignatureCheck.h"
#include "api/StaffApi.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

struct Identity {
    QSslCertificate certificate;
    QSslKey key;
};

QByteArray drain(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // Copies the bytes, since `data` points into the BIO and is gone once the BIO is freed.
    return QByteArray(data, int(size));
}

bool addExtension(X509 *certificate, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject, which fits a self-signed one. The
    // "hash" value is computed from the subject's public key, so the key must be set before
    // extensions are added.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_nconf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    // X509_add_ext stores its own copy, so the extension is freed here whether or not it was
    // added.
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A P-256 key and a self-signed certificate for 127.0.0.1 and localhost,
// valid from an hour ago for a week.
Identity makeIdentity()
{
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *certificate = X509_new();
    // Each later step runs only while `ok` holds, so one failure skips the rest and still reaches
    // the frees at the end.
    bool ok = key && certificate;
    unsigned char serial[8];
    ok = ok && RAND_bytes(serial, sizeof serial) == 1;
    if (ok) {
        // Clearing the top bit keeps the serial number below 2^63, so its DER form needs no
        // leading zero byte and stays within eight bytes.
        serial[0] &= 0x7f;
        BIGNUM *number = BN_bin2bn(serial, sizeof serial, nullptr);
        ok = number && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
        BN_free(number);
    }
    // Version numbers count from zero: 2 means X.509 v3, which extensions require.
    ok = ok && X509_set_version(certificate, 2) == 1;
    ok = ok && X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    ok = ok && X509_gmtime_adj(X509_getm_notAfter(certificate), 7 * 24 * 3600);
    ok = ok && X509_set_pubkey(certificate, key) == 1;
    X509_NAME *name = ok ? X509_get_subject_name(certificate) : nullptr;
    ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char *>("127.0.0.1"), -1, -1, 0) == 1;
    ok = ok && X509_set_issuer_name(certificate, name) == 1;
    ok = ok && addExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    ok = ok && addExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
    ok = ok && addExtension(certificate, NID_ext_key_usage, "serverAuth");
    ok = ok && addExtension(certificate, NID_subject_key_identifier, "hash");
    ok = ok && addExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    // Signing comes last because the signature covers everything set above. X509_sign returns the
    // signature's size, hence the test for > 0 and not == 1.
    ok = ok && X509_sign(certificate, key, EVP_sha256()) > 0;

    Identity identity;
    if (ok) {
        BIO *certificatePem = BIO_new(BIO_s_mem());
        BIO *keyPem = BIO_new(BIO_s_mem());
        if (certificatePem && keyPem && PEM_write_bio_X509(certificatePem, certificate) == 1
            && PEM_write_bio_PrivateKey(keyPem, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
            identity.certificate = QSslCertificate(drain(certificatePem), QSsl::Pem);
            identity.key = QSslKey(drain(keyPem), QSsl::Ec, QSsl::Pem);
        }
        BIO_free(certificatePem);
        BIO_free(keyPem);
    }
    X509_free(certificate);
    EVP_PKEY_free(key);
    // Catches both a failed OpenSSL step, which leaves the identity empty, and PEM text that Qt
    // could not read.
    if (identity.certificate.isNull() || identity.key.isNull())
        throw std::runtime_error("TestShop: cannot make a certificate");
    return identity;
}

const Identity &identity()
{
    // Made on first use and kept for the life of the process, so all shops share one certificate
    // and a transport that trusts it can talk to each of them. If making it throws, the next call
    // tries again.
    static const Identity made = makeIdentity();
    return made;
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

TestShop::Answer refusal(int status, const QString &error)
{
    return TestShop::Answer::json(QJsonObject{{"ok"_L1, false}, {"error"_L1, error}}, status);
}

const TestShop::Answer okAnswer = TestShop::Answer::json(QJsonObject{{"ok"_L1, true}});

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET"_ba;
    case QHttpServerRequest::Method::Put: return "PUT"_ba;
    case QHttpServerRequest::Method::Delete: return "DELETE"_ba;
    case QHttpServerRequest::Method::Post: return "POST"_ba;
    case QHttpServerRequest::Method::Head: return "HEAD"_ba;
    case QHttpServerRequest::Method::Options: return "OPTIONS"_ba;
    case QHttpServerRequest::Method::Patch: return "PATCH"_ba;
    case QHttpServerRequest::Method::Connect: return "CONNECT"_ba;
    case QHttpServerRequest::Method::Trace: return "TRACE"_ba;
    default: return "UNKNOWN"_ba;
    }
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK"_ba;
    case 301: return "Moved Permanently"_ba;
    case 302: return "Found"_ba;
    case 400: return "Bad Request"_ba;
    case 401: return "Unauthorized"_ba;
    case 404: return "Not Found"_ba;
    case 409: return "Conflict"_ba;
    case 429: return "Too Many Requests"_ba;
    case 500: return "Internal Server Error"_ba;
    // A status without its own phrase still gets a valid status line; clients go by the number.
    default: return "Status"_ba;
    }
}

QJsonObject inboxItem(qint64 id, const QString &preview, const QJsonObject &extra)
{
    // The last digit of the id becomes the minute, so id 101 gives 10:01:00. Fields in `extra` are
    // inserted afterwards and replace defaults of the same name.
    QJsonObject item{{"id"_L1, id}, {"since"_L1, u"2024-05-06 10:0%1:00"_s.arg(id % 10)},
                     {"preview"_L1, preview}, {"status"_L1, u"human"_s}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        item.insert(it.key(), it.value());
    return item;
}

// The integer "id" of a JSON object body, if it has one.
std::optional<qint64> bodyId(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // object() of anything but an object is empty, so reading "id" before the isObject() check
    // does no harm. The comparison turns down fractions: 7.5 has no integer form, toInteger()
    // gives 0, and 7.5 != 0. The string "7" fails isDouble().
    const QJsonValue id = document.object().value("id"_L1);
    if (!document.isObject() || !id.isDouble() || id.toDouble() != double(id.toInteger()))
        return std::nullopt;
    return id.toInteger();
}

} // namespace

TestShop::Answer TestShop::Answer::json(const QJsonObject &object, int status)
{
    Answer answer;
    answer.status = status;
    answer.body = compact(object);
    return answer;
}

TestShop::Answer TestShop::Answer::html(int status, const QByteArray &page)
{
    Answer answer;
    answer.status = status;
    answer.contentType = "text/html; charset=utf-8";
    // An empty page is replaced by a short error page that shows the status, so html(404) has a
    // body with 404 as its heading.
    answer.body = page.isEmpty()
        ? "<!DOCTYPE html><html><head><title>Error</title></head><body><h1>" + QByteArray::number(status)
            + "</h1></body></html>"
        : page;
    return answer;
}

TestShop::Answer TestShop::Answer::redirect(const QUrl &location, int status)
{
    Answer answer = html(status, "<html><body>Moved</body></html>");
    answer.headers.append({"Location"_ba, location.toEncoded()});
    return answer;
}

TestShop::Answer TestShop::Answer::brokenOff()
{
    Answer answer;
    answer.body = "{\"ok\":true"; // 10 bytes
    // respond() announces this length as it stands and closes after the 10 bytes, so the client
    // sees the body end 990 bytes early.
    answer.contentLength = 1000;
    answer.cutOff = true;
    return answer;
}

TestShop::Answer TestShop::Answer::delayed(int ms) const
{
    // Works on a copy, so one prepared answer can be used with several delays. A negative delay
    // means that respond() sends nothing at all.
    Answer answer = *this;
    answer.delayMs = ms;
    return answer;
}

bool TestShop::Received::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.cbegin(), headers.cend(),
                       [&](const auto &header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QByteArray TestShop::Received::header(const QByteArray &name) const
{
    // HTTP header names ignore case, and the first match wins. A missing header and an empty one
    // both give an empty array; hasHeader() tells them apart.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

TestShop::TestShop(ShopProduct edition, const QString &rootPath, QObject *parent)
    : QAbstractHttpServer(parent)
    , edition_(edition)
    , rootPath_(rootPath.endsWith(u'/') ? rootPath : rootPath + u'/')
{
    // TLS is set up before listening, so the first connection already uses it. Port 0 lets the
    // system pick a free port, so several shops can run side by side.
    sslSetup(identity().certificate, identity().key);
    port_ = listen(QHostAddress::LocalHost, 0);
    if (port_ == 0)
        throw std::runtime_error("TestShop: cannot listen on 127.0.0.1");
}

TestShop::~TestShop() = default;

QUrl TestShop::root() const
{
    return rootOnHost(u"127.0.0.1"_s);
}

QUrl TestShop::rootOnHost(const QString &hostName) const
{
    // Only the host differs between the URLs of one shop. The certificate names the loopback
    // address and localhost, so a URL with another name is one it does not cover.
    QUrl url;
    url.setScheme(u"https"_s);
    url.setHost(hostName);
    url.setPort(port_);
    url.setPath(rootPath_);
    return url;
}

QSslCertificate TestShop::certificate()
{
    return identity().certificate;
}

QSslKey TestShop::certificateKey()
{
    return identity().key;
}

std::shared_ptr<NetworkTransport> TestShop::trustingTransport()
{
    auto transport = std::make_shared<NetworkTransport>();
    transport->addTrustedCertificates({certificate()});
    return transport;
}

void TestShop::answerOnce(const QString &op, const Answer &answer, std::optional<ShopProduct> form)
{
    // Appended, and scripted() searches from the front, so one-shot answers for an operation are
    // used in the order they were added. Without a form the entry fits both products' requests.
    once_.append({op, form, answer});
}

void TestShop::answerAlways(const QString &op, const Answer &answer, std::optional<ShopProduct> form)
{
    // Prepended, so the newest standing answer for an operation is found first and hides older
    // ones.
    always_.prepend({op, form, answer});
}

void TestShop::clearAnswers()
{
    once_.clear();
    always_.clear();
}

QString TestShop::addDevice(const QString &publicKeyPem, QString deviceId)
{
    if (deviceId.isEmpty()) {
        // The loop steps over ids that were given by hand: with the counter at 1 and "dev-1"
        // already present, the new device becomes "dev-2". An id passed in by the caller is used
        // as is and replaces the key stored under it.
        do
            deviceId = u"dev-%1"_s.arg(nextDevice_++);
        while (devices_.contains(deviceId));
    }
    devices_.insert(deviceId, publicKeyPem);
    return deviceId;
}

PairedShop TestShop::pairedShop(const CreatedKey &key, const QString &deviceId)
{
    PairedShop paired;
    paired.shopRoot = root().toString();
    paired.product = edition();
    paired.host = host;
    // Registers the public key with this shop as a side effect, so requests signed with the
    // matching private key are accepted without a pairing request.
    paired.deviceId = addDevice(key.publicKeyPem, deviceId);
    paired.keyId = key.keyId;
    paired.me = me;
    paired.maxInput = maxInput;
    paired.label = QStringLiteral("Test");
    paired.pairedAt = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC);
    return paired;
}

bool TestShop::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // The mark stays on the socket, so a connection that is kept open for several requests counts
    // once.
    if (!socket->property("testShopSeen").toBool()) {
        socket->setProperty("testShopSeen", true);
        ++connections_;
    }

    Received received;
    received.method = methodName(request.method());
    const QUrl url = request.url();
    // Path and query are kept percent-encoded because signatureRefusal() puts them into the signed
    // text; a decoded form would give other bytes and fail the check.
    received.pathAndQuery = url.path(QUrl::FullyEncoded);
    if (url.hasQuery())
        received.pathAndQuery += u'?' + url.query(QUrl::FullyEncoded);
    for (const auto &header : request.headers())
        received.headers.append({header.first, header.second});
    received.body = request.body();

    const QUrlQuery query = request.query();
    const QString path = url.path();
    // corvalaAi is known by its path together with three query items, vendrix by its path alone.
    // Anything else leaves `form` and `op` unset, and such a request is neither checked for a
    // signature nor matched by a script.
    if (path == rootPath_ + shopProductEntryPath(ShopProduct::corvalaAi)
        && query.queryItemValue(u"fc"_s) == "module"_L1 && query.queryItemValue(u"module"_s) == "corvalaai"_L1
        && query.queryItemValue(u"controller"_s) == "staff"_L1) {
        received.form = ShopProduct::corvalaAi;
    } else if (path == rootPath_ + shopProductEntryPath(ShopProduct::vendrix)) {
        received.form = ShopProduct::vendrix;
    }
    if (received.form)
        received.op = query.queryItemValue(u"op"_s);

    // Recorded and announced before an answer is chosen, so refused and never-answered requests
    // show up too. A slot that runs directly on the signal can still script the answer to this
    // very request.
    received_.append(received);
    Q_EMIT requestReceived();

    Answer answer;
    // The signature comes first: a refused request never reaches scripted(), so it does not use up
    // a one-shot answer meant for a later one.
    if (std::optional<Answer> refused = signatureRefusal(received))
        answer = *refused;
    else if (std::optional<Answer> script = scripted(received))
        answer = *script;
    else
        answer = defaultAnswer(received);
    respond(socket, answer);
    // Returning true tells the server that the request is dealt with, even when respond() sends
    // later or not at all.
    return true;
}

void TestShop::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    respond(socket, Answer::html(404));
}

std::optional<TestShop::Answer> TestShop::scripted(const Received &request)
{
    // An entry for the other product's form can match as well, so a test can script what this shop
    // says to a form that it would otherwise answer with 404.
    const auto matches = [&](const Scripted &entry) {
        return request.form && entry.op == request.op && (!entry.form || entry.form == request.form);
    };
    for (qsizetype i = 0; i < once_.size(); ++i) {
        // Takes out only the matching entry; queued answers for other operations keep their place.
        if (matches(once_.at(i)))
            return once_.takeAt(i).answer;
    }
    for (const Scripted &entry : std::as_const(always_)) {
        if (matches(entry))
            return entry.answer;
    }
    return std::nullopt;
}

std::optional<TestShop::Answer> TestShop::signatureRefusal(const Received &request) const
{
    // "info" and "pair" come before the client has a registered device, so they need no signature.
    // A request in another form, or in none, also passes here and gets its 404 from
    // defaultAnswer() unless a script fits.
    if (request.form != edition_ || request.op.isEmpty() || request.op == "info"_L1 || request.op == "pair"_L1)
        return std::nullopt;

    const QByteArray device = request.header("X-Kvel-Device");
    const QByteArray timestamp = request.header("X-Kvel-Timestamp");
    const QByteArray nonce = request.header("X-Kvel-Nonce");
    const QByteArray signature = request.header("X-Kvel-Signature");
    // The order decides which error a client sees: a missing header is "bad signature" even when
    // the device is unknown, and "unknown device" needs all four headers.
    if (device.isEmpty() || timestamp.isEmpty() || nonce.isEmpty() || signature.isEmpty())
        return refusal(401, u"bad signature"_s);
    const QString deviceId = QString::fromUtf8(device);
    if (!devices_.contains(deviceId))
        return refusal(401, u"unknown device"_s);

    // The text is rebuilt from what arrived, as a shop's module does.
    QByteArray text = "KVEL-STAFF-1\n" + device + '\n' + timestamp + '\n' + nonce + '\n' + request.method + '\n'
        + request.pathAndQuery.toUtf8() + '\n' + RequestSigner::sha256Hex(request.body).toLatin1();
    // The signed text is seven parts joined by newlines, with none at the end, and closes with the
    // hex SHA-256 of the body, which is there for an empty body too. Strict decoding refuses a
    // signature with stray characters instead of skipping them.
    const auto decoded = QByteArray::fromBase64Encoding(signature, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || !signatureVerifies(devices_.value(deviceId), text, *decoded))
        return refusal(401, u"bad signature"_s);
    return std::nullopt;
}

TestShop::Answer TestShop::defaultAnswer(const Received &request)
{
    if (request.form != edition_)
        return Answer::html(404);

    const QString &op = request.op;
    if (op == "info"_L1) {
        return Answer::json({{"ok"_L1, true}, {"v"_L1, 1}, {"product"_L1, shopProductWireName(edition_)},
                             {"name"_L1, name}, {"host"_L1, host}});
    }
    if (op == "pair"_L1)
        return pair(request);
    if (op == "inbox"_L1) {
        // The inbox is the same on each call: one waiting request and one thread handled by `me`.
        // Taking or closing a thread does not change it.
        const QJsonArray requests{inboxItem(101, u"Gdzie jest moja paczka?"_s,
                                            {{"contact"_L1, u"jan@example.com"_s}, {"waiting"_L1, true}})};
        const QJsonArray active{inboxItem(102, u"Dziękuję za pomoc"_s,
                                          {{"contact"_L1, u"Ewa"_s}, {"handler"_L1, me}, {"mine"_L1, true}})};
        return Answer::json({{"ok"_L1, true}, {"me"_L1, me}, {"requests"_L1, requests}, {"active"_L1, active}});
    }
    if (op == "open"_L1) {
        bool numeric = false;
        // A missing or non-numeric id leaves `numeric` false. Any number is accepted, and the same
        // conversation comes back under that id.
        const qint64 id = QUrlQuery(QUrl(request.pathAndQuery).query()).queryItemValue(u"id"_s).toLongLong(&numeric);
        if (!numeric)
            return refusal(400, u"bad request"_s);
        const QJsonArray messages{
            QJsonObject{{"id"_L1, 1}, {"role"_L1, u"user"_s}, {"text"_L1, u"Dzień dobry"_s},
                        {"date"_L1, u"2024-05-06 10:00:00"_s}, {"author"_L1, u"Jan"_s}},
            QJsonObject{{"id"_L1, 2}, {"role"_L1, u"assistant"_s}, {"text"_L1, u"W czym mogę **pomóc**?"_s},
                        {"date"_L1, u"2024-05-06 10:00:05"_s}, {"author"_L1, u"Asystent"_s}},
            QJsonObject{{"id"_L1, 3}, {"role"_L1, u"user"_s}, {"text"_L1, u"Poproszę człowieka"_s},
                        {"date"_L1, u"2024-05-06 10:01:00"_s}, {"author"_L1, u"Jan"_s}},
        };
        const QJsonObject customer{
            {"label"_L1, u"Jan Kowalski"_s},
            {"sections"_L1, QJsonArray{QJsonObject{
                                {"title"_L1, u"Zamówienia"_s},
                                {"rows"_L1, QJsonArray{QJsonObject{{"k"_L1, u"Ostatnie"_s}, {"v"_L1, u"#1042"_s}}}}}}}};
        return Answer::json({{"ok"_L1, true}, {"id"_L1, id}, {"status"_L1, u"human"_s}, {"handler"_L1, QString()},
                             {"mine"_L1, false}, {"preview"_L1, u"Poproszę człowieka"_s}, {"customer"_L1, customer},
                             {"messages"_L1, messages}});
    }
    if (op == "take"_L1 || op == "release"_L1 || op == "close"_L1 || op == "reopen"_L1)
        return bodyId(request.body) ? okAnswer : refusal(400, u"bad request"_s);
    if (op == "reply"_L1) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (!bodyId(request.body) || body.value("text"_L1).toString().isEmpty())
            return refusal(400, u"bad request"_s);
        // The counter rises with each accepted reply, so replies get different ids.
        return Answer::json({{"ok"_L1, true}, {"id"_L1, nextReplyId_++}});
    }
    if (op == "history"_L1)
        return history(request);
    if (op == "revoke"_L1) {
        // The signature check has already matched this header to a known device. Once it is
        // removed, the next signed request from it gets 401 "unknown device".
        devices_.remove(QString::fromUtf8(request.header("X-Kvel-Device")));
        return okAnswer;
    }
    // A request without any op also ends here, since an empty op skips the signature check.
    return refusal(400, u"unknown op"_s);
}

TestShop::Answer TestShop::pair(const Received &request)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString pem = body.value("public_key_pem"_L1).toString();
    // The key is checked before the code, so a request that lacks both gets 400 and not 401.
    if (pem.isEmpty())
        return refusal(400, u"bad request"_s);
    // Spaces around the entered code are ignored. The code stays as it is after a pairing, so
    // further devices can use it.
    if (body.value("code"_L1).toString().trimmed() != pairingCode)
        return refusal(401, u"bad code"_s);
    const QString deviceId = addDevice(pem);
    return Answer::json({{"ok"_L1, true}, {"device_id"_L1, deviceId}, {"product"_L1, shopProductWireName(edition_)},
                         {"host"_L1, host}, {"me"_L1, me}, {"max_input"_L1, maxInput}});
}

TestShop::Answer TestShop::history(const Received &request) const
{
    const QUrlQuery query(QUrl(request.pathAndQuery).query());
    // A missing or unreadable limit becomes 0 and is raised to 1; anything above 100 is cut to
    // 100.
    const qint64 limit = std::clamp(query.queryItemValue(u"limit"_s).toLongLong(), 1LL, 100LL);
    qint64 before = query.queryItemValue(u"before"_s).toLongLong();
    if (before <= 0)
        before = 31;
    QJsonArray threads;
    qint64 id = before - 1;
    for (; id >= 1 && threads.size() < limit; --id) {
        threads.append(QJsonObject{{"id"_L1, id}, {"since"_L1, u"2024-04-%1 09:00:00"_s.arg(int(id), 2, 10, QChar(u'0'))},
                                   {"updated"_L1, u"2024-04-%1 09:30:00"_s.arg(int(id), 2, 10, QChar(u'0'))},
                                   {"status"_L1, u"closed"_s}, {"handler"_L1, me}, {"mine"_L1, id % 2 == 0},
                                   {"preview"_L1, u"Rozmowa %1"_s.arg(id)}, {"contact"_L1, u"klient%1@example.com"_s.arg(id)},
                                   {"messages"_L1, 4}});
    }
    // The loop stops with `id` at the first thread not sent. With limit 10 the first page holds 30
    // to 21, `id` ends at 20 and next_before is 21, so the next page starts at 20. Zero means that
    // nothing older is left.
    const qint64 nextBefore = id >= 1 ? id + 1 : 0;
    return Answer::json({{"ok"_L1, true}, {"me"_L1, me}, {"threads"_L1, threads}, {"next_before"_L1, nextBefore}});
}

void TestShop::respond(QTcpSocket *socket, const Answer &answer)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    out += "Content-Type: " + answer.contentType + "\r\n";
    // Without a length the client can only tell the end of the body by the connection closing,
    // which is why closeAfter is set for this case below.
    if (answer.unannounced)
        out += "Connection: close\r\n";
    else
        out += "Content-Length: "
            + QByteArray::number(answer.contentLength.value_or(answer.body.size() + answer.fillerBytes)) + "\r\n";
    for (const auto &[key, value] : answer.headers)
        out += key + ": " + value + "\r\n";
    out += "\r\n" + answer.body;

    // The connection stays open without a single byte, as with a server that hangs.
    if (answer.delayMs < 0)
        return;
    const qint64 filler = answer.fillerBytes;
    const bool closeAfter = answer.unannounced || answer.cutOff;
    // Everything is captured by value because a delayed send runs after `answer` is gone.
    const auto send = [socket, out, filler, closeAfter] {
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        socket->write(out);
        // With filler, closing is left to streamFiller(), which does it after its last chunk;
        // closing here would come too early.
        if (filler > 0)
            streamFiller(socket, filler, closeAfter);
        else if (closeAfter)
            socket->disconnectFromHost();
    };
    if (answer.delayMs == 0) {
        send();
        return;
    }
    // The socket is the timer's context: a client that gave up and closed
    // the connection gets nothing.
    QTimer::singleShot(answer.delayMs, socket, send);
}

void TestShop::streamFiller(QTcpSocket *socket, qint64 bytes, bool closeAfter)
{
    static const QByteArray chunk(64 * 1024, 'x');
    // topUp is copied into the connection and also called directly, so the remaining count and the
    // connection are shared between the copies.
    auto left = std::make_shared<qint64>(bytes);
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto *tls = qobject_cast<QSslSocket *>(socket);
    // Both the text not yet encrypted and the encrypted bytes not yet taken
    // by the system count, so the shop holds a few chunks at most.
    const auto pending = [socket, tls] { return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0); };
    const auto topUp = [socket, left, connection, closeAfter, pending] {
        // Writes until about 256 KiB are waiting, then returns and goes on when the socket reports
        // progress. 150,000 bytes go out as 65,536, 65,536 and 18,928.
        while (*left > 0 && pending() < 4 * chunk.size()) {
            const qint64 size = std::min<qint64>(*left, chunk.size());
            socket->write(chunk.constData(), size);
            *left -= size;
        }
        if (*left == 0) {
            // Dropping the connection ends the calls, and the -1 set next makes both tests above
            // false, so the finish runs only once.
            QObject::disconnect(*connection);
            *left = -1;
            if (closeAfter)
                socket->disconnectFromHost();
        }
    };
    *connection = tls ? connect(tls, &QSslSocket::encryptedBytesWritten, socket, topUp)
                      : connect(socket, &QIODevice::bytesWritten, socket, topUp);
    // The first call starts the flow and comes after connecting, since a small filler is finished
    // right here and needs the connection in place to drop it.
    topUp();
}

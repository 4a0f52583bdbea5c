// The network half of the client: building, signing and sending requests.
#include "api/StaffApi.h"

#include "api/CancelToken.h"
#include "api/JsonRead.h"
#include "markdown/Graphemes.h"
#include "markdown/TextTrim.h"


#include <openssl/evp.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// First line of each signed text; changing it changes the bytes under every signature.
const QByteArray signatureScheme = "KVEL-STAFF-1"_ba;


// Control and format scalars (Cc, Cf) never belong in a label; nor does a
// lone surrogate, which cannot be sent as UTF-8 at all.
bool hasForbiddenScalar(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        char32_t scalar = c.unicode();
        // Characters beyond U+FFFF take two UTF-16 units, so the pair is joined before its
        // category is looked up. DB40 DC01, for example, becomes U+E0001, a format character, and
        // is refused. The extra step of i keeps the low half from being read as a lone surrogate.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            return true;
        }
        const QChar::Category category = QChar::category(scalar);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
    }
    return false;
}

// A device id travels in a header; control characters would split it.
bool fitsInHeader(const QString &text)
{
    // Only the ASCII controls and DEL are refused, which covers CR and LF; characters outside
    // ASCII pass and travel as UTF-8.
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// Drops the fraction toward zero (1700000000.9 gives 1700000000, -1.5 gives -1) and clamps first,
// because casting a double outside the qint64 range is undefined behaviour.
qint64 truncatedSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    // As a double this literal rounds up to 2^63, one past the largest qint64, so the test must be
    // >= and not >.
    if (seconds >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (seconds <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(seconds));
}

[[noreturn]] void refuseLocally(const QString &message)
{
    throw StaffError(StaffErrorKind::localValidation, 0, message);
}

} // namespace

StaffApi::StaffApi(std::shared_ptr<HttpTransport> transport, ShopEndpoint endpoint,
                   std::optional<DeviceCredentials> device, Clock clock, NonceSource nonceSource)
    : transport_(std::move(transport))
    , endpoint_(std::move(endpoint))
    , device_(std::move(device))
    , clock_(std::move(clock))
    , nonceSource_(std::move(nonceSource))
{
    // Encoded once here, so the signed text and the device header use the same bytes.
    if (device_)
        deviceIdBytes_ = device_->deviceId.toUtf8();
}

QByteArray StaffApi::canonicalText(const QString &deviceId, const QString &timestamp, const QString &nonce,
                                   const QByteArray &method, const QUrl &url, const QByteArray &body)
{
    // Splits the URL from its text through pathAndQuery(), whereas exchange() reads the parts of
    // the URL it has just built; both then share canonicalBytes().
    return canonicalBytes(deviceId.toUtf8(), timestamp.toUtf8(), nonce.toUtf8(), method,
                          ShopEndpoint::pathAndQuery(url).toUtf8(), body);
}

QByteArray StaffApi::canonicalBytes(const QByteArray &deviceId, const QByteArray &timestamp, const QByteArray &nonce,
                                    const QByteArray &method, const QByteArray &pathAndQuery, const QByteArray &body)
{
    const QByteArray digest = RequestSigner::sha256HexBytes(body);
    QByteArray text;
    // The 6 is for the line breaks between the seven fields; there is none after the digest.
    text.reserve(signatureScheme.size() + deviceId.size() + timestamp.size() + nonce.size() + method.size()
                 + pathAndQuery.size() + digest.size() + 6);
    text += signatureScheme;
    text += '\n';
    text += deviceId;
    text += '\n';
    text += timestamp;
    text += '\n';
    text += nonce;
    text += '\n';
    // The signed text has the method in upper case, while the request itself carries it as the
    // caller gave it.
    text += method.toUpper();
    text += '\n';
    text += pathAndQuery;
    text += '\n';
    text += digest;
    return text;
}

// Runs one request from cancel check to answer. The URL and body must be final before signing,
// since the signature covers both. Parameters are taken by value so that they live in the
// coroutine frame across the await.
QCoro::Task<HttpAnswer> StaffApi::exchange(QByteArray method, QString op, std::optional<qint64> id,
                                           std::optional<QJsonObject> body, std::optional<QString> extraQuery,
                                           bool isSigned, Mode mode) const
{
    // Checked before anything is built, so a cancelled call uses up no nonce and no signature.
    if (cancel_ && cancel_->isCancelled())
        throw Cancelled();

    HttpRequest request;
    request.url = endpoint_.build(op, id, extraQuery);
    request.method = method;
    request.cancel = cancel_;
    // Accept plus four signing headers make five; a body adds Content-Type as the sixth.
    request.headers.reserve(body ? 6 : 5);
    request.headers.append({"Accept"_ba, "application/json"_ba});
    // The body is encoded once and the same bytes are sent and hashed; a second encoding that
    // differed in a single byte would break the signature.
    const QByteArray bodyBytes = body ? json::encodeCompact(*body) : QByteArray();
    if (body) {
        request.body = bodyBytes;
        request.headers.append({"Content-Type"_ba, "application/json; charset=utf-8"_ba});
    }

    if (isSigned) {
        if (!device_)
            refuseLocally(u"operacja podpisana wymaga urządzenia"_s);
        if (!fitsInHeader(device_->deviceId))
            refuseLocally(u"zły identyfikator urządzenia"_s);
        // Timestamp and nonce are kept in variables because the signed text and the headers must
        // hold identical values; reading the clock or nonce source again could give others.
        const QByteArray timestamp = QByteArray::number(truncatedSeconds(clock_()));
        const QByteArray nonce = nonceSource_().toHex();
        // The URL was built just above, so its path and query are read as
        // they stand rather than split again from its text.
        QByteArray pathAndQuery = request.url.path(QUrl::FullyEncoded).toUtf8();
        // The "?" is added only when a query exists, the same form that
        // ShopEndpoint::pathAndQuery() gives.
        if (request.url.hasQuery()) {
            pathAndQuery += '?';
            pathAndQuery += request.url.query(QUrl::FullyEncoded).toUtf8();
        }
        const QByteArray text = canonicalBytes(deviceIdBytes_, timestamp, nonce, method, pathAndQuery, bodyBytes);
        QByteArray signature;
        try {
            // Thrown inside the try, so a missing key and a failing signer both stop the call
            // before anything is sent.
            if (!device_->signer)
                throw StaffError(StaffErrorKind::localValidation, 0, u"brak klucza urządzenia"_s);
            signature = device_->signer->sign(text);
        } catch (const std::exception &failure) {
            refuseLocally(u"podpis nie powiódł się: "_s + QString::fromUtf8(failure.what()));
        }
        request.headers.append({"X-Kvel-Device"_ba, deviceIdBytes_});
        request.headers.append({"X-Kvel-Timestamp"_ba, timestamp});
        request.headers.append({"X-Kvel-Nonce"_ba, nonce});
        // The signature is binary, so it is put in base64 to fit a header.
        request.headers.append({"X-Kvel-Signature"_ba, signature.toBase64()});
    }

    try {
        // Awaited inside the try, so a failure that arrives after suspension is caught here too.
        // Only TransportFailure is translated, with status 0 and a kind chosen by the mode; other
        // exceptions pass through unchanged.
        co_return co_await transport_->send(std::move(request));
    } catch (const TransportFailure &failure) {
        throw StaffError(defaultKind(mode), 0, QString::fromUtf8(failure.what()));
    }
}

QCoro::Task<InfoResponse> StaffApi::info() const
{
    // Unsigned, so it works on a StaffApi made without a device, as ShopDiscovery::resolve() does
    // while probing.
    co_return co_await call<InfoResponse>("GET"_ba, u"info"_s, std::nullopt, std::nullopt, std::nullopt, false,
                                          Mode::discovery);
}

QCoro::Task<PairResponse> StaffApi::pair(QString code, QString publicKeyPem, QString label, QString platform,
                                         QString appVersion) const
{
    // The stripped code serves only for this emptiness test; the request carries the code as it
    // was passed in.
    if (TextTrim::separators(code).isEmpty())
        throw StaffError(StaffErrorKind::invalid, 0, u"err.code_empty"_s);
    // The limit of 1 to 40 counts graphemes rather than UTF-16 units, so label.size() may be above
    // 40 for an accepted label.
    const qsizetype length = Graphemes::count(label);
    if (length < 1 || length > 40 || hasForbiddenScalar(label))
        throw StaffError(StaffErrorKind::invalid, 0, u"err.label"_s);
    if (platform != "ios"_L1 && platform != "macos"_L1 && platform != "windows"_L1)
        throw StaffError(StaffErrorKind::localValidation, 0, u"err.platform"_s);

    const PairRequest body{code, publicKeyPem, label, platform, appVersion};
    // Pairing also goes unsigned and therefore needs no device credentials.
    co_return co_await call<PairResponse>("POST"_ba, u"pair"_s, std::nullopt, body.toJson(), std::nullopt, false,
                                          Mode::pairing);
}

QCoro::Task<ReplyResponse> StaffApi::reply(qint64 conversationId, QString text, QString clientId) const
{
    // The trimmed text is both tested and sent, so outer whitespace never reaches the shop. Text
    // made of whitespace alone fails here with status 400, although no request was made.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw StaffError(StaffErrorKind::invalid, 400, u"pusty tekst"_s);
    const ReplyRequest body{conversationId, trimmed, clientId};
    co_return co_await call<ReplyResponse>("POST"_ba, u"reply"_s, std::nullopt, body.toJson(), std::nullopt, true,
                                           Mode::staff);
}

QCoro::Task<HistoryResponse> StaffApi::history(int limit, std::optional<qint64> before) const
{
    // Out-of-range limits are moved to the nearest bound instead of refused: 0 becomes 1 and 500
    // becomes 100.
    QString extra = u"limit="_s + QString::number(std::clamp(limit, 1, 100));
    // Zero or a negative value counts as no bound and is left out; limit 20 with before 42 gives
    // "limit=20&before=42".
    if (before && *before > 0)
        extra += u"&before="_s + QString::number(*before);
    co_return co_await call<HistoryResponse>("GET"_ba, u"history"_s, std::nullopt, std::nullopt, extra, true,
                                             Mode::staff);
}

QString RequestSigner::sha256Hex(const QByteArray &data)
{
    return QString::fromLatin1(sha256HexBytes(data));
}

QByteArray RequestSigner::sha256HexBytes(const QByteArray &data)
{
    // Most requests have no body; the digest of no bytes is a constant.
    static const QByteArray emptyDigest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_ba;
    // Covers null and empty arrays alike, so a request without a body still gets a full digest
    // line.
    if (data.isEmpty())
        return emptyDigest;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), size_t(data.size()), digest, &length, EVP_sha256(), nullptr) != 1)
        return {}; // only on allocation failure inside OpenSSL
    // fromRawData() only points at the local buffer; toHex() makes a new array, 64 characters for
    // the 32 bytes, so nothing returned refers to the stack.
    return QByteArray::fromRawData(reinterpret_cast<const char *>(digest), int(length)).toHex();
}

#include "api/NetworkTransport.h"

#include "api/CancelToken.h"
#include "api/StaffError.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslSocket>
#include <QTimer>

#include <QCoroNetworkReply>

#include <algorithm>

namespace {

// A jar that never keeps a cookie and never hands one out: shops must not be
// able to track the client, and a staff request carries only its signature.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    bool insertCookie(const QNetworkCookie &) override { return false; }
    bool updateCookie(const QNetworkCookie &) override { return false; }
};

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// Shown inside the error text of a refused answer.
constexpr const char *tooLargeDescription = "odpowiedź jest za duża";

// How much of an answer Qt buffers before it is read.
constexpr qint64 readChunkBytes = 64 * 1024;

int limited(int requested, int limit)
{
    return requested > 0 ? std::min(requested, limit) : limit;
}

} // namespace

NetworkTransport::NetworkTransport()
    : manager_(std::make_unique<QNetworkAccessManager>())
    , tls_(QSslConfiguration::defaultConfiguration())
{
    manager_->setCookieJar(new NoCookieJar(manager_.get()));
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    manager_->setCache(nullptr);
    tls_.setPeerVerifyMode(QSslSocket::VerifyPeer);
}

NetworkTransport::~NetworkTransport() = default;

void NetworkTransport::addTrustedCertificates(const QList<QSslCertificate> &certificates)
{
    // Giving a configuration its own CA list stops Qt from consulting the
    // system store on demand, so the system's roots are copied in first.
    if (tls_.caCertificates().isEmpty())
        tls_.setCaCertificates(QSslConfiguration::systemCaCertificates());
    tls_.addCaCertificates(certificates);
}

QCoro::Task<HttpAnswer> NetworkTransport::send(HttpRequest request)
{
    const std::shared_ptr<CancelToken> token = request.cancel;
    if (token && token->isCancelled())
        throw Cancelled();

    QNetworkRequest wire(request.url);
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    wire.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    wire.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    wire.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    wire.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // HTTP/1.1 keeps the connection alive between polls just as well, and is
    // what every shop's server speaks.
    wire.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    wire.setSslConfiguration(tls_);
    for (const auto &[name, value] : request.headers)
        wire.setRawHeader(name, value);

    std::unique_ptr<QNetworkReply, DeleteLater> reply(
        request.body ? manager_->sendCustomRequest(wire, request.method, *request.body)
                     : manager_->sendCustomRequest(wire, request.method));
    QNetworkReply *const raw = reply.get();
    // Qt holds no more than this of the answer before it is read into the
    // body below, so a streamed answer costs about its own size once.
    raw->setReadBufferSize(readChunkBytes);

    // Our own timers rather than setTransferTimeout: an abort by a timer must
    // be told apart from an abort by the owner of the request.
    bool timedOut = false;
    bool tooLarge = false;
    QTimer idle;
    QTimer total;
    idle.setSingleShot(true);
    total.setSingleShot(true);
    idle.setInterval(limited(request.timeoutMs, idleLimitMs));
    total.setInterval(limited(request.timeoutMs, totalLimitMs));
    const auto expire = [&timedOut, raw] {
        timedOut = true;
        QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(&idle, &QTimer::timeout, raw, expire);
    QObject::connect(&total, &QTimer::timeout, raw, expire);
    const auto progressed = [&idle](qint64, qint64) { idle.start(); };
    QObject::connect(raw, &QNetworkReply::downloadProgress, &idle, progressed);
    QObject::connect(raw, &QNetworkReply::uploadProgress, &idle, progressed);
    if (token) {
        // Queued, so that the request never ends inside the token's signal
        // (its owner may drop the token once the request is over).
        QObject::connect(token.get(), &CancelToken::cancelled, raw, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    // The body is read as it arrives into one buffer, counted against the
    // limit; an announced length over the limit ends the request before any
    // of the body is read.
    QByteArray body;
    const auto refuse = [&tooLarge, raw] {
        if (tooLarge)
            return;
        tooLarge = true;
        QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &idle, [raw, &body, refuse] {
        const QVariant announced = raw->header(QNetworkRequest::ContentLengthHeader);
        bool known = false;
        const qint64 length = announced.toLongLong(&known);
        if (!known || length < 0)
            return;
        if (length > maxAnswerBytes)
            refuse();
        else if (body.capacity() < length)
            body.reserve(length);
    });
    const auto drain = [raw, &body, &tooLarge, refuse] {
        while (!tooLarge) {
            const qint64 available = raw->bytesAvailable();
            if (available <= 0)
                return;
            const qint64 size = body.size();
            if (size + available > maxAnswerBytes) {
                refuse();
                return;
            }
            if (body.capacity() < size + available)
                body.reserve(std::min<qint64>(maxAnswerBytes, std::max<qint64>(size + available, 2 * size)));
            body.resize(size + available);
            const qint64 got = raw->read(body.data() + size, available);
            body.resize(size + std::max<qint64>(got, 0));
            if (got <= 0)
                return;
        }
    };
    QObject::connect(raw, &QIODevice::readyRead, &idle, drain);
    idle.start();
    total.start();

    co_await raw;

    if (!tooLarge)
        drain(); // what came with the end of the answer
    idle.stop();
    total.stop();
    const QNetworkReply::NetworkError error = raw->error();
    if (tooLarge)
        throw TransportFailure(tooLargeDescription);
    if (timedOut && !(token && token->isCancelled()))
        throw TransportFailure("Request timed out");
    if (error == QNetworkReply::OperationCanceledError)
        throw Cancelled();
    // Connection, TLS and proxy failures: whatever status may have arrived,
    // the answer is not whole.
    if (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        throw TransportFailure(raw->errorString().toStdString());

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        co_return HttpAnswer{status.toInt(), std::move(body)};
    if (error != QNetworkReply::NoError)
        throw TransportFailure(raw->errorString().toStdString());
    co_return HttpAnswer{0, std::move(body)};
}

#pragma once

#include "api/HttpTransport.h"

#include <QList>
#include <QSslConfiguration>

#include <memory>

class QNetworkAccessManager;
class QSslCertificate;

// The program's one HTTP sender, over one QNetworkAccessManager so that TLS
// connections to a shop stay open between polls. Lives on the main thread
// and must outlive every request it sends.
//
// Every request: the method exactly as given, the headers in the given
// order, a body only when the request has one; redirects delivered as the
// 3xx answer and never followed; no cookies stored or sent; no cache; TLS
// verified against the system trust store (plus addTrustedCertificates) and
// never switched off. Time limits: the request fails when no data moved for
// min(request.timeoutMs, 20 s), or when it has run for
// min(request.timeoutMs, 30 s) in all.
//
// An answer's body holds at most maxAnswerBytes: a larger announced
// Content-Length is refused before the body is read, and a body streamed
// past the limit is aborted as it passes it. Both fail as TransportFailure
// "odpowiedź jest za duża".
class NetworkTransport : public HttpTransport {
public:
    NetworkTransport();
    ~NetworkTransport() override;
    NetworkTransport(const NetworkTransport &) = delete;
    NetworkTransport &operator=(const NetworkTransport &) = delete;

    QCoro::Task<HttpAnswer> send(HttpRequest request) override;

    // Trusts these certificates as well as the system's; used by the tests
    // to reach their local shop. Applies to requests sent afterwards.
    void addTrustedCertificates(const QList<QSslCertificate> &certificates);

    static constexpr int idleLimitMs = 20000;
    static constexpr int totalLimitMs = 30000;
    // Far above the largest real answer (a long transcript is about 2 MB).
    static constexpr qint64 maxAnswerBytes = 32 * 1024 * 1024;

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
    QSslConfiguration tls_;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <stdexcept>
#include <utility>

class CancelToken;

struct HttpRequest {
    QUrl url;
    QByteArray method;                                  // sent exactly as given
    QList<std::pair<QByteArray, QByteArray>> headers;   // in order
    std::optional<QByteArray> body;                     // none: no body at all
    int timeoutMs = 60000;
    std::shared_ptr<CancelToken> cancel;                // optional: aborts the request
};

struct HttpAnswer {
    int status = 0; // 0 when the answer is not an HTTP answer
    QByteArray body;
};

// A request that could not be completed (no network, time-out, TLS failure,
// refused connection). what() is the description shown inside error texts.
class TransportFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sends one HTTP request. Redirects are never followed (the 3xx answer is
// delivered as it arrived). Throws Cancelled when the request was aborted or
// its token cancelled, TransportFailure for any other failure.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual QCoro::Task<HttpAnswer> send(HttpRequest request) = 0;
};

#pragma once

#include "api/ActionWire.h"
#include "api/Clock.h"
#include "api/HistoryWire.h"
#include "api/HttpTransport.h"
#include "api/InboxWire.h"
#include "api/PairingWire.h"
#include "api/RequestSigning.h"
#include "api/ShopEndpoint.h"
#include "api/StaffError.h"
#include "api/StaffResponse.h"
#include "api/ThreadWire.h"

#include <QJsonObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <type_traits>

// An answer of StaffApi::callUnlessSame: the record, or none when the bytes
// repeated the earlier answer; `raw` is what arrived either way.
template <class T>
struct FreshAnswer {
    std::optional<T> record;
    HttpAnswer raw;
};

// The client of one shop's staff interface. Cheap to make and never changed
// after construction; callers keep it alive while they await its operations.
class StaffApi {
public:
    enum class Mode { staff, pairing, discovery };

    StaffApi(std::shared_ptr<HttpTransport> transport, ShopEndpoint endpoint,
             std::optional<DeviceCredentials> device = std::nullopt,
             Clock clock = systemClock(), NonceSource nonceSource = secureNonceSource());

    const ShopEndpoint &endpoint() const { return endpoint_; }

    // Requests carrying this token end with Cancelled once it is cancelled.
    void setCancelToken(std::shared_ptr<CancelToken> token) { cancel_ = std::move(token); }

    QCoro::Task<InfoResponse> info() const;
    QCoro::Task<PairResponse> pair(QString code, QString publicKeyPem, QString label, QString platform,
                                   QString appVersion) const;
    QCoro::Task<ReplyResponse> reply(qint64 conversationId, QString text, QString clientId) const;
    QCoro::Task<HistoryResponse> history(int limit, std::optional<qint64> before) const;

    // The generic request: URL, body bytes, signature, send, then interpret().
    template <StaffResponse T>
    QCoro::Task<T> call(QByteArray method, QString op, std::optional<qint64> id,
                        std::optional<QJsonObject> body, std::optional<QString> extraQuery,
                        bool isSigned, Mode mode) const
    {
        const HttpAnswer answer = co_await exchange(std::move(method), std::move(op), id,
                                                    std::move(body), std::move(extraQuery), isSigned, mode);
        co_return interpret<T>(answer.status, answer.body, mode);
    }

    // The generic request for an answer that often repeats itself: when the
    // status and bytes equal `previous` (an earlier answer this same request
    // was read from), nothing is decoded and `record` stays empty.
    template <StaffResponse T>
    QCoro::Task<FreshAnswer<T>> callUnlessSame(QByteArray method, QString op, std::optional<qint64> id,
                                               std::optional<QJsonObject> body, std::optional<QString> extraQuery,
                                               bool isSigned, Mode mode, std::optional<HttpAnswer> previous) const
    {
        HttpAnswer answer = co_await exchange(std::move(method), std::move(op), id, std::move(body),
                                              std::move(extraQuery), isSigned, mode);
        if (previous && previous->status == answer.status && previous->body == answer.body)
            co_return FreshAnswer<T>{std::nullopt, std::move(answer)};
        T record = interpret<T>(answer.status, answer.body, mode);
        co_return FreshAnswer<T>{std::move(record), std::move(answer)};
    }

    // Reads an answer into its record or throws StaffError. Pure.
    template <StaffResponse T>
    static T interpret(int status, const QByteArray &data, Mode mode)
    {
        const QJsonObject object = answerObject(status, data, mode);
        std::optional<T> record = T::fromJson(object);
        if (!record)
            throw StaffError(defaultKind(mode), status, QStringLiteral("zły kształt JSON"));
        if (!record->ok)
            throw StaffError(defaultKind(mode), status, QStringLiteral("ok=false"));
        if constexpr (std::is_same_v<T, InfoResponse>)
            checkInfo(*record, status);
        return std::move(*record);
    }

    static StaffErrorKind defaultKind(Mode mode);

    // The signed text of a request; exposed for tests and the benchmark.
    static QByteArray canonicalText(const QString &deviceId, const QString &timestamp, const QString &nonce,
                                    const QByteArray &method, const QUrl &url, const QByteArray &body);
    // The same from the lines as bytes (the method is upper-cased here).
    static QByteArray canonicalBytes(const QByteArray &deviceId, const QByteArray &timestamp,
                                     const QByteArray &nonce, const QByteArray &method,
                                     const QByteArray &pathAndQuery, const QByteArray &body);

    static const QStringList knownProducts; // "corvalaai", "vendrix"

private:
    QCoro::Task<HttpAnswer> exchange(QByteArray method, QString op, std::optional<qint64> id,
                                     std::optional<QJsonObject> body, std::optional<QString> extraQuery,
                                     bool isSigned, Mode mode) const;

    // Steps shared by every record: redirects, JSON, error statuses. Returns
    // the object of a 2xx answer; throws StaffError for everything else.
    static QJsonObject answerObject(int status, const QByteArray &data, Mode mode);
    static void checkInfo(const InfoResponse &info, int status);

    std::shared_ptr<HttpTransport> transport_;
    ShopEndpoint endpoint_;
    std::optional<DeviceCredentials> device_;
    Clock clock_;
    NonceSource nonceSource_;
    std::shared_ptr<CancelToken> cancel_;
    QByteArray deviceIdBytes_; // the device id as sent, made once
};

namespace RequestSigner {
// SHA-256 as 64 lower-case hexadecimal characters.
QString sha256Hex(const QByteArray &data);
QByteArray sha256HexBytes(const QByteArray &data);
} // namespace RequestSigner

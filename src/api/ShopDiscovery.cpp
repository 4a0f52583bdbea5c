#include "api/ShopDiscovery.h"

#include "api/ApiLog.h"
#include "api/CancelToken.h"
#include "api/StaffApi.h"

#include <optional>

namespace {

// Passes every request on and remembers whether the address ever answered:
// an answer of any status means something is there, while a request that
// fails in the transport (refused, TLS, timed out, cut off) reached nothing.
class ReachWatch final : public HttpTransport {
public:
    explicit ReachWatch(std::shared_ptr<HttpTransport> inner) : inner_(std::move(inner)) {}

    QCoro::Task<HttpAnswer> send(HttpRequest request) override
    {
        try {
            HttpAnswer answer = co_await inner_->send(std::move(request));
            answered_ = true;
            co_return answer;
        } catch (const TransportFailure &failure) {
            lastFailure_ = QString::fromUtf8(failure.what());
            throw;
        }
    }

    bool answered() const { return answered_; }
    const std::optional<QString> &lastFailure() const { return lastFailure_; }

private:
    std::shared_ptr<HttpTransport> inner_;
    bool answered_ = false;
    std::optional<QString> lastFailure_;
};

} // namespace

namespace ShopDiscovery {

QCoro::Task<std::pair<ShopEndpoint, InfoResponse>> resolve(std::shared_ptr<HttpTransport> transport, QUrl root,
                                                           bool allowLoopbackHttp, std::shared_ptr<CancelToken> cancel)
{
    const auto watch = std::make_shared<ReachWatch>(std::move(transport));
    // One edition after another, never in parallel: the first that names
    // itself wins, so a shop running both is paired with the first.
    for (const ShopProduct product : allShopProducts) {
        const ShopEndpoint endpoint = ShopEndpoint::create(root, product, allowLoopbackHttp);
        StaffApi api(watch, endpoint);
        api.setCancelToken(cancel);
        try {
            InfoResponse info = co_await api.info();
            if (info.product == shopProductWireName(product))
                co_return std::pair{endpoint, std::move(info)};
        } catch (const StaffError &) {
            // Not this edition (an error page, another program, a refusal,
            // no connection): the next edition may still answer.
            logCaught(lcApi, "discovery: probe of one edition");
        }
        if (cancel && cancel->isCancelled())
            throw Cancelled();
    }
    // Nothing answered at all: the shop could not be reached, which says
    // nothing about whether the module is there.
    if (!watch->answered() && watch->lastFailure())
        throw StaffError(StaffErrorKind::unavailable, 0, *watch->lastFailure());
    throw StaffError(StaffErrorKind::notAnApp, 0, QStringLiteral("Ten adres nie ma aplikacji Corvala"));
}

} // namespace ShopDiscovery

#include "api/ShopDiscovery.h"

#include "api/ApiLog.h"
#include "api/CancelToken.h"
#include "api/StaffApi.h"

namespace ShopDiscovery {

QCoro::Task<std::pair<ShopEndpoint, InfoResponse>> resolve(std::shared_ptr<HttpTransport> transport, QUrl root,
                                                           bool allowLoopbackHttp, std::shared_ptr<CancelToken> cancel)
{
    // One edition after another, never in parallel: the first that names
    // itself wins, so a shop running both is paired with the first.
    for (const ShopProduct product : allShopProducts) {
        const ShopEndpoint endpoint = ShopEndpoint::create(root, product, allowLoopbackHttp);
        StaffApi api(transport, endpoint);
        api.setCancelToken(cancel);
        try {
            InfoResponse info = co_await api.info();
            if (info.product == shopProductWireName(product))
                co_return std::pair{endpoint, std::move(info)};
        } catch (const StaffError &) {
            // Not this edition (an error page, another program, a refusal):
            // the next edition may still answer.
            logCaught(lcApi, "discovery: probe of one edition");
        }
        if (cancel && cancel->isCancelled())
            throw Cancelled();
    }
    throw StaffError(StaffErrorKind::notAnApp, 0, QStringLiteral("Ten adres nie ma aplikacji Corvala"));
}

} // namespace ShopDiscovery

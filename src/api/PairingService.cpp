/*
 * Takes a typed address to a checked shop candidate, and a stored shop to a signed client. Both
 * paths are coroutines, so their failures reach the caller when the task is awaited.
 */
#include "api/PairingService.h"

#include "api/HostCanon.h"
#include "api/ShopDiscovery.h"

using namespace Qt::StringLiterals;

namespace PairingService {

QUrl parseRootURL(const QString &text)
{
    QString address = text.trimmed();
    if (address.isEmpty())
        throw StaffError(StaffErrorKind::localValidation, 0, u"err.address_empty"_s);
    if (!address.contains("://"_L1))
        address.prepend("https://"_L1);
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw StaffError(StaffErrorKind::localValidation, 0, u"err.address_bad"_s);
    return url;
}

QCoro::Task<ShopCandidate> probe(std::shared_ptr<HttpTransport> transport, QString address, bool allowLoopbackHttp,
                                 std::shared_ptr<CancelToken> cancel)
{
    const QUrl root = parseRootURL(address);
    auto [endpoint, info] = co_await ShopDiscovery::resolve(std::move(transport), root, allowLoopbackHttp,
                                                            std::move(cancel));
    // The shop must name the host that was typed: an address that forwards
    // to, or impersonates, another shop is refused before any pairing.
    const std::optional<QString> reported = HostCanon::canonicalOrNone(info.host);
    const std::optional<QString> typed = HostCanon::canonicalOrNone(root.host());
    if (!reported || !typed || *reported != *typed)
        throw StaffError(StaffErrorKind::hostMismatch, 0, u"host nie zgadza się z adresem"_s);
    co_return ShopCandidate{endpoint, info.host, info.name};
}

// The shop is taken by value because its deviceId is read after the suspension; keys is only a
// reference, so the store must outlive the task.
QCoro::Task<StaffApi> apiFor(std::shared_ptr<HttpTransport> transport, PairedShop shop, DeviceKeyStore &keys,
                             bool allowLoopbackHttp)
{
    const QUrl root(shop.shopRoot, QUrl::StrictMode);
    if (!root.isValid())
        throw StaffError(StaffErrorKind::localValidation, 0, u"zły adres sklepu"_s);
    // Built before the key store is asked, so an exception here ends the call without loading a
    // key.
    ShopEndpoint endpoint = ShopEndpoint::create(root, shop.product, allowLoopbackHttp);
    std::shared_ptr<const RequestSigning> signer = co_await keys.loadSigner(shop.keyId);
    co_return StaffApi(std::move(transport), std::move(endpoint), DeviceCredentials{shop.deviceId, std::move(signer)});
}

} // namespace PairingService

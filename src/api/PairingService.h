#pragma once

#include "api/DeviceKeyStore.h"
#include "api/HttpTransport.h"
#include "api/PairedShop.h"
#include "api/ShopEndpoint.h"
#include "api/StaffApi.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>

// A probed shop before pairing.
struct ShopCandidate {
    ShopEndpoint endpoint;
    QString host; // as the info answer gave it, not canonicalised
    QString name;

    bool operator==(const ShopCandidate &) const = default;
};

namespace PairingService {

// The user's address text as a root URL ("https://" added when no "://").
// Throws StaffError(localValidation) "err.address_empty" / "err.address_bad".
QUrl parseRootURL(const QString &text);

// Parses, discovers the edition and checks that the shop names the host that
// was typed (StaffError hostMismatch "host nie zgadza się z adresem").
QCoro::Task<ShopCandidate> probe(std::shared_ptr<HttpTransport> transport, QString address, bool allowLoopbackHttp,
                                 std::shared_ptr<CancelToken> cancel = nullptr);

// The signed client of a paired shop, with a freshly loaded signer. Asynchronous
// because the key store is.
QCoro::Task<StaffApi> apiFor(std::shared_ptr<HttpTransport> transport, PairedShop shop, DeviceKeyStore &keys,
                             bool allowLoopbackHttp);

} // namespace PairingService

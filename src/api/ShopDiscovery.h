#pragma once

#include "api/HttpTransport.h"
#include "api/PairingWire.h"
#include "api/ShopEndpoint.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>

namespace ShopDiscovery {

// Tries the editions in order with the unsigned "info" and returns the first
// that answers as itself. When none does: StaffError(unavailable, 0, the
// transport's text of the last attempt) if no attempt got any answer (no
// connection, TLS refused, timed out, cut off), else StaffError(notAnApp,
// "Ten adres nie ma aplikacji Corvala"). Throws Cancelled when cancelled.
QCoro::Task<std::pair<ShopEndpoint, InfoResponse>> resolve(std::shared_ptr<HttpTransport> transport, QUrl root,
                                                           bool allowLoopbackHttp,
                                                           std::shared_ptr<CancelToken> cancel = nullptr);

} // namespace ShopDiscovery

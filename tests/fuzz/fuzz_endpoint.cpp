// A shop root as typed or stored: it is either refused with a local
// validation error or becomes a root that validates again unchanged, and the
// operation URLs built on it stay on that root.
#include "FuzzInput.h"

#include "api/ShopEndpoint.h"
#include "api/StaffError.h"

#include <optional>

namespace {

// Turns a refusal into an empty optional, so the caller can treat it as an ordinary outcome. Only
// StaffError is caught; any other exception type escapes and ends the run.
std::optional<ShopEndpoint> createOrNone(const QUrl &url, ShopProduct product, bool loopback)
{
    try {
        return ShopEndpoint::create(url, product, loopback);
    } catch (const StaffError &error) {
        // A refusal is decided before any request is made, so it carries status 0 and still needs
        // a message.
        FUZZ_CHECK(error.kind == StaffErrorKind::localValidation);
        FUZZ_CHECK(error.httpStatus == 0);
        FUZZ_CHECK(!error.message.isEmpty());
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    // The order of reads is the input format: one flag byte, eight id bytes, then the URL text.
    // Flags 5 (binary 101) gives vendrix, no loopback http, strict parsing. Inputs shorter than
    // ten bytes leave the URL text empty.
    const uint8_t flags = in.byte();
    const ShopProduct product = (flags & 1) ? ShopProduct::vendrix : ShopProduct::corvalaAi;
    const bool allowLoopbackHttp = flags & 2;
    const QUrl::ParsingMode mode = (flags & 4) ? QUrl::StrictMode : QUrl::TolerantMode;
    // Any 64-bit pattern is possible, so negative ids are tried too.
    const qint64 id = in.int64();
    const QByteArray bytes = in.rest();

    const std::optional<ShopEndpoint> endpoint = createOrNone(QUrl(QString::fromUtf8(bytes), mode), product,
                                                              allowLoopbackHttp);
    if (!endpoint)
        return 0;

    const QUrl &root = endpoint->root();
    const QString scheme = root.scheme();
    const bool loopbackHost = root.host() == QLatin1String("127.0.0.1") || root.host() == QLatin1String("localhost");
    // Plain http needs both the flag and a loopback host; https passes with any host.
    FUZZ_CHECK(scheme == QLatin1String("https") || (allowLoopbackHttp && loopbackHost && scheme == QLatin1String("http")));
    FUZZ_CHECK(!root.host().isEmpty());
    FUZZ_CHECK(!root.hasQuery());
    FUZZ_CHECK(!root.hasFragment());
    // Checked in encoded form, because the default decoded path would show a trailing %2F as a
    // slash.
    FUZZ_CHECK(root.path(QUrl::FullyEncoded).endsWith(QLatin1Char('/')));
    FUZZ_CHECK(endpoint->product() == product);

    // A stored root is validated again at every start: it must stay the same.
    const std::optional<ShopEndpoint> again = createOrNone(root, product, allowLoopbackHttp);
    // Tests presence first, since a refusal here would leave nothing to dereference.
    FUZZ_CHECK(again && *again == *endpoint);

    for (const QString op : {QStringLiteral("inbox"), QStringLiteral("open"), QStringLiteral("history")}) {
        // Covers three call shapes: with an id, with extra query text, and with the operation
        // alone.
        const QUrl url = op == QLatin1String("open") ? endpoint->build(op, id)
            : op == QLatin1String("history")         ? endpoint->build(op, std::nullopt, QStringLiteral("limit=30&before=7"))
                                                     : endpoint->build(op);
        FUZZ_CHECK(url.isValid());
        FUZZ_CHECK(url.scheme() == scheme);
        FUZZ_CHECK(url.host() == root.host());
        // QUrl gives -1 for an unset port, so a port must neither appear nor vanish.
        FUZZ_CHECK(url.port() == root.port());
        FUZZ_CHECK(!url.hasFragment());
        FUZZ_CHECK(url.path().endsWith(shopProductEntryPath(product)));
        // With id -1 the query must end in "open&id=-1".
        FUZZ_CHECK(url.query().endsWith(op == QLatin1String("open") ? op + QStringLiteral("&id=") + QString::number(id)
                                        : op == QLatin1String("history") ? QStringLiteral("op=history&limit=30&before=7")
                                                                         : QStringLiteral("op=") + op));
        const QString signedPath = ShopEndpoint::pathAndQuery(url);
        FUZZ_CHECK(signedPath.startsWith(QLatin1Char('/')));
        FUZZ_CHECK(signedPath.contains(QLatin1Char('?')));
    }
    return 0;
}

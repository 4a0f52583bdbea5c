/*
 * Turns a shop address and an edition into a checked root, builds operation URLs below that root,
 * and cuts a URL down to its path and query text. create() throws on a bad address, so build() can
 * count on an absolute root whose path ends in a slash. Both create() and pathAndQuery() start by
 * splitting the URL afresh in strict mode.
 */
#include "api/ShopEndpoint.h"

#include "api/StaffError.h"

namespace {

[[noreturn]] void refuse(const char *message)
{
    throw StaffError(StaffErrorKind::localValidation, 0, QString::fromUtf8(message));
}

// The URL split again from its encoded text, without resolving it against
// any base; an invalid result means the URL cannot be split.
QUrl components(const QUrl &url)
{
    if (!url.isValid())
        return {};
    return QUrl(url.toString(QUrl::FullyEncoded), QUrl::StrictMode);
}

} // namespace

ShopEndpoint ShopEndpoint::create(const QUrl &root, ShopProduct product, bool allowLoopbackHttp)
{
    QUrl url = components(root);
    if (!url.isValid() || url.host().isEmpty() || url.scheme().isEmpty())
        refuse("adres musi być bezwzględny");

    const QString host = url.host();
    // The host is compared exactly, so another loopback spelling such as ::1 still needs https.
    const bool loopback = host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost");
    const QString scheme = url.scheme();
    const bool schemeAccepted = scheme == QLatin1String("https")
        || (allowLoopbackHttp && loopback && scheme == QLatin1String("http"));
    if (!schemeAccepted)
        refuse("wymagany https");

    // A null string removes the part together with its "?" or "#"; an empty one that is not null
    // would leave the mark behind.
    url.setQuery(QString());
    url.setFragment(QString());
    // Without the final slash, resolving would replace the last segment: "/sklep" with "index.php"
    // gives "/index.php", while "/sklep/" gives "/sklep/index.php".
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        url.setPath(path + QLatin1Char('/'), QUrl::StrictMode);

    if (!url.isValid() || url.host().isEmpty())
        refuse("zły adres");
    return ShopEndpoint(std::move(url), product);
}

QUrl ShopEndpoint::build(const QString &op, std::optional<qint64> id, const std::optional<QString> &extraQuery) const
{
    QString query = shopProductQueryPrefix(product_) + op;
    if (id)
        query += QStringLiteral("&id=") + QString::number(*id);
    if (extraQuery && !extraQuery->isEmpty())
        query += QLatin1Char('&') + *extraQuery;
    // The root's path ends in "/", so resolving appends the entry path to it.
    const QUrl relative(shopProductEntryPath(product_) + QLatin1Char('?') + query, QUrl::TolerantMode);
    return root_.resolved(relative);
}

QString ShopEndpoint::pathAndQuery(const QUrl &url)
{
    const QUrl split = components(url);
    if (!split.isValid())
        return QStringLiteral("/");
    QString text = split.path(QUrl::FullyEncoded);
    if (split.hasQuery())
        text += QLatin1Char('?') + split.query(QUrl::FullyEncoded);
    return text;
}

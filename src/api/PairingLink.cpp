#include "api/PairingLink.h"

#include "markdown/Graphemes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The value of "e": base64url, padding optional. Decoded strictly, so any
// character outside the alphabet (white space included) rejects the link.
std::optional<QByteArray> decodeBase64Url(QString text)
{
    text.replace(u'-', u'+').replace(u'_', u'/');
    while (text.size() % 4 != 0)
        text.append(u'=');
    const QByteArray ascii = text.toUtf8();
    const auto result = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return result.decoded;
}

// The shop root of an endpoint of either edition: the entry script is
// dropped, so both editions' endpoints under one folder give one root.
std::optional<QString> rootOfEndpoint(const QString &endpoint)
{
    // QUrl lower-cases the scheme; the link must carry it in lower case.
    if (!endpoint.startsWith("https:"_L1))
        return std::nullopt;
    const QUrl url(endpoint, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != "https"_L1 || url.host().isEmpty())
        return std::nullopt;

    QString path = url.path(QUrl::FullyDecoded);
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path.endsWith("/index.php"_L1))
        path.chop(qsizetype(sizeof("/index.php") - 1));
    if (path.endsWith("/modules/vendrix/staff.php"_L1))
        path.chop(qsizetype(sizeof("/modules/vendrix/staff.php") - 1));

    const QString host = url.host(QUrl::FullyEncoded);
    QString root = "https://"_L1 + (host.contains(u':') ? u'[' + host + u']' : host);
    if (url.port() != -1)
        root += u':' + QString::number(url.port());
    root += path;
    while (root.endsWith(u'/'))
        root.chop(1);
    return root;
}

} // namespace

std::optional<PairingLink> PairingLink::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.toLower().startsWith("corvala://pair"_L1))
        return std::nullopt;

    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || !url.hasQuery())
        return std::nullopt;
    const QUrlQuery query(url);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    const auto item = std::find_if(items.cbegin(), items.cend(),
                                   [](const auto &pair) { return pair.first == "e"_L1; });
    if (item == items.cend())
        return std::nullopt;

    const std::optional<QByteArray> bytes = decodeBase64Url(item->second);
    if (!bytes)
        return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    const QJsonValue version = object.value("v"_L1);
    if (!version.isDouble() || version.toInteger(0) != 1)
        return std::nullopt;
    const QJsonValue endpoint = object.value("endpoint"_L1);
    const QJsonValue code = object.value("code"_L1);
    if (!endpoint.isString() || !code.isString())
        return std::nullopt;

    const std::optional<QString> root = rootOfEndpoint(endpoint.toString());
    if (!root)
        return std::nullopt;
    return PairingLink{*root, cleanCode(code.toString())};
}

QString PairingLink::cleanCode(const QString &code)
{
    // A user-perceived character counts as white space by its first code
    // point, so a stray combining mark on a space goes with the space.
    const QString upper = code.toUpper();
    QString cleaned;
    cleaned.reserve(upper.size());
    Graphemes::forEach(upper, [&](qsizetype start, qsizetype size) {
        if (!upper.at(start).isSpace())
            cleaned += QStringView(upper).mid(start, size);
        return true;
    });
    return cleaned;
}

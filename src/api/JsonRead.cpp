#include "api/JsonRead.h"

#include <QJsonDocument>

namespace json {

QString readString(const QJsonObject &object, QLatin1StringView key, const QString &fallback)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : fallback;
}

std::optional<QString> readOptionalString(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

qint64 readInt(const QJsonObject &object, QLatin1StringView key, qint64 fallback)
{
    // toInteger gives the fallback for a fraction or a number outside 64 bits.
    const QJsonValue value = object.value(key);
    return value.isDouble() ? value.toInteger(fallback) : fallback;
}

bool readBool(const QJsonObject &object, QLatin1StringView key, bool fallback)
{
    const QJsonValue value = object.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

QByteArray encodeCompact(const QJsonObject &object)
{
    // QJsonObject keeps its keys sorted and the writer leaves "/" as it is.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace json

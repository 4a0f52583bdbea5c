#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// Lenient reading of answer records: a single value that is missing, null or
// of another JSON type takes its default; a list that is present but broken
// fails the record that holds it.
namespace json {

QString readString(const QJsonObject &object, QLatin1StringView key, const QString &fallback = {});
std::optional<QString> readOptionalString(const QJsonObject &object, QLatin1StringView key);
qint64 readInt(const QJsonObject &object, QLatin1StringView key, qint64 fallback = 0);
bool readBool(const QJsonObject &object, QLatin1StringView key, bool fallback = false);

// Missing or null: an empty optional (ok stays true). Not an array, or an
// element that does not decode: ok becomes false.
template <class T>
std::optional<QList<T>> readList(const QJsonObject &object, QLatin1StringView key, bool &ok)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isArray()) {
        ok = false;
        return std::nullopt;
    }
    QList<T> items;
    const QJsonArray array = value.toArray();
    items.reserve(array.size());
    for (const QJsonValue &element : array) {
        std::optional<T> item = T::fromJson(element);
        if (!item) {
            ok = false;
            return std::nullopt;
        }
        items.push_back(std::move(*item));
    }
    return items;
}

// Compact, keys sorted, "/" not escaped: the bytes every request body is sent as.
QByteArray encodeCompact(const QJsonObject &object);

} // namespace json

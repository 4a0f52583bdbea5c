#pragma once

#include <QJsonValue>

#include <concepts>
#include <optional>

// Every answer record: decodable from a JSON value (empty optional when the
// value is not an object or a list in it is broken) and exposing `ok`.
template <class T>
concept StaffResponse = requires(const QJsonValue &value, const T &record) {
    { T::fromJson(value) } -> std::same_as<std::optional<T>>;
    { record.ok } -> std::convertible_to<bool>;
};

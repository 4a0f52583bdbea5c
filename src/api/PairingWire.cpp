/*
 * Converts the info and pair messages between JSON and plain structs. Decoding yields none only
 * for a value that is not an object; absent or mistyped fields keep defaults, so a decoded record
 * does not prove that the shop sent every field.
 */
#include "api/PairingWire.h"

#include "api/JsonRead.h"

using namespace Qt::StringLiterals;

std::optional<InfoResponse> InfoResponse::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    InfoResponse info;
    info.ok = json::readBool(object, "ok"_L1);
    // A number sent as text, or a fraction such as 1.5, reads as 0.
    info.v = json::readInt(object, "v"_L1);
    info.product = json::readString(object, "product"_L1);
    info.name = json::readString(object, "name"_L1);
    info.host = json::readString(object, "host"_L1);
    return info;
}

QJsonObject PairRequest::toJson() const
{
    return QJsonObject{
        {"code"_L1, code},
        {"public_key_pem"_L1, publicKeyPem},
        {"label"_L1, label},
        {"platform"_L1, platform},
        {"app_version"_L1, appVersion},
    };
}

std::optional<PairResponse> PairResponse::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    PairResponse pair;
    pair.ok = json::readBool(object, "ok"_L1);
    // Empty when the answer has no such string; decoding still succeeds.
    pair.deviceId = json::readString(object, "device_id"_L1);
    pair.product = json::readString(object, "product"_L1);
    pair.host = json::readString(object, "host"_L1);
    pair.me = json::readString(object, "me"_L1);
    pair.maxInput = json::readInt(object, "max_input"_L1);
    return pair;
}

#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Answer of "info".
struct InfoResponse {
    bool ok = false;
    qint64 v = 0;
    QString product;
    QString name;
    QString host;

    static std::optional<InfoResponse> fromJson(const QJsonValue &value);
    bool operator==(const InfoResponse &) const = default;
};

// Body of "pair"; the keys go out sorted (app_version, code, label, platform, public_key_pem).
struct PairRequest {
    QString code;
    QString publicKeyPem;
    QString label;
    QString platform;
    QString appVersion;

    QJsonObject toJson() const;
};

// Answer of "pair".
struct PairResponse {
    bool ok = false;
    QString deviceId;   // "device_id"
    QString product;
    QString host;
    QString me;
    qint64 maxInput = 0; // "max_input"

    static std::optional<PairResponse> fromJson(const QJsonValue &value);
    bool operator==(const PairResponse &) const = default;
};

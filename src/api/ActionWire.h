#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// Bodies of the conversation actions; every field is always written.
struct TakeRequest {
    qint64 id = 0;
    bool force = false;
    QJsonObject toJson() const;
};

struct IdRequest { // "release", "close", "reopen"
    qint64 id = 0;
    QJsonObject toJson() const;
};

struct ReplyRequest {
    qint64 id = 0;
    QString text;
    QString clientId; // "client_id"
    QJsonObject toJson() const;
};

struct EmptyBody { // "revoke": {}
    QJsonObject toJson() const { return {}; }
};

struct ReplyResponse {
    bool ok = false;
    qint64 id = 0;

    static std::optional<ReplyResponse> fromJson(const QJsonValue &value);
    bool operator==(const ReplyResponse &) const = default;
};

// Answer of "take", "release", "close", "reopen", "revoke".
struct OkResponse {
    bool ok = false;

    static std::optional<OkResponse> fromJson(const QJsonValue &value);
    bool operator==(const OkResponse &) const = default;
};

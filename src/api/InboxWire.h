#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One conversation of the inbox; identified by `id`.
struct InboxItem {
    qint64 id = 0;
    QString since;
    QString preview;
    std::optional<QString> contact;
    std::optional<QString> handler;
    bool mine = false;
    bool waiting = false;
    std::optional<QString> status; // "human" when a person is asked for

    static std::optional<InboxItem> fromJson(const QJsonValue &value);
    bool operator==(const InboxItem &) const = default;
};

// Answer of "inbox".
struct InboxResponse {
    bool ok = false;
    QString me;
    std::optional<QList<InboxItem>> requests;
    std::optional<QList<InboxItem>> active;

    static std::optional<InboxResponse> fromJson(const QJsonValue &value);
    bool operator==(const InboxResponse &) const = default;
};

#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One closed conversation; `contact` is "" when missing, `messages` a count.
struct HistoryThread {
    qint64 id = 0;
    QString since;
    QString updated;
    QString status;
    QString handler;
    bool mine = false;
    QString preview;
    QString contact;
    qint64 messages = 0;

    static std::optional<HistoryThread> fromJson(const QJsonValue &value);
    bool operator==(const HistoryThread &) const = default;
};

// Answer of "history". `nextBefore` 0 means there is no further page.
struct HistoryResponse {
    bool ok = false;
    QString me;
    std::optional<QList<HistoryThread>> threads;
    qint64 nextBefore = 0; // "next_before"

    static std::optional<HistoryResponse> fromJson(const QJsonValue &value);
    bool operator==(const HistoryResponse &) const = default;
};

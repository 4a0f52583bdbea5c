/*
 * Plain value records for one opened conversation: the thread, its messages and an optional
 * customer card made of titled sections with rows. Each comes from its static fromJson and
 * compares member by member, so two threads are equal only if everything nested in them is.
 */
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

struct ChatMessage {
    qint64 id = 0;
    QString role;   // "assistant" for the shop's assistant
    QString text;   // in the Markdown subset of the transcript
    QString date;
    QString author;

    static std::optional<ChatMessage> fromJson(const QJsonValue &value);
    bool operator==(const ChatMessage &) const = default;
};

struct CustomerRow {
    QString k;
    QString v;

    static std::optional<CustomerRow> fromJson(const QJsonValue &value);
    bool operator==(const CustomerRow &) const = default;
};

struct CustomerSection {
    QString title;
    // No list and an empty list are different values here, and the comparison below tells them
    // apart.
    std::optional<QList<CustomerRow>> rows;

    static std::optional<CustomerSection> fromJson(const QJsonValue &value);
    bool operator==(const CustomerSection &) const = default;
};

struct CustomerCard {
    QString label;
    std::optional<QList<CustomerSection>> sections;

    static std::optional<CustomerCard> fromJson(const QJsonValue &value);
    bool operator==(const CustomerCard &) const = default;
};

// Answer of "open". A customer card that cannot be decoded is simply absent.
struct ThreadResponse {
    // Starts false, and interpret throws for a record whose ok is false.
    bool ok = false;
    qint64 id = 0;
    QString status;  // "human", "closed", ...
    QString handler;
    bool mine = false;
    QString preview;
    std::optional<CustomerCard> customer;
    std::optional<QList<ChatMessage>> messages;

    static std::optional<ThreadResponse> fromJson(const QJsonValue &value);
    bool operator==(const ThreadResponse &) const = default;
};

#pragma once

#include "api/InboxWire.h"
#include "api/HistoryWire.h"
#include "api/ThreadWire.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>

// Made-up shop data for the pictures and the benchmarks: conversations in
// Polish, German and English with every kind of message text, a customer
// card, inboxes with every chip and a history page. Stamps are laid out
// backwards from `now` so that "today" and "yesterday" come out the same on
// any day.
namespace ScreenFixtures {

// The fixed moment the pictures are taken at.
QDateTime now();

// A conversation of about a hundred messages over two days: customer,
// assistant and two staff members, lists, quotes, code, links and long
// paragraphs.
QList<ChatMessage> conversation(const QDateTime &now);

// `count` messages cycling through the same kinds of text, a minute apart
// with a new speaker every few messages.
QList<ChatMessage> manyMessages(int count, const QDateTime &now);

CustomerCard customerCard();

// Requests and active conversations giving every live chip.
InboxResponse inbox(const QDateTime &now);

// One history page of closed and other conversations.
QList<HistoryThread> history(const QDateTime &now);

// A stamp `secondsAgo` before `now`, in the shop's form.
QString stamp(const QDateTime &now, qint64 secondsAgo);

// The shop's answers for these values, as the wire carries them.
QJsonObject inboxJson(const InboxResponse &inbox);
QJsonObject historyJson(const QList<HistoryThread> &threads, qint64 nextBefore);
QJsonObject threadJson(qint64 id, const QString &status, const QString &handler, bool mine,
                       const QList<ChatMessage> &messages, const std::optional<CustomerCard> &card);

} // namespace ScreenFixtures

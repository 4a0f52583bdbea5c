#pragma once

#include "api/HistoryWire.h"
#include "api/InboxWire.h"
#include "ui/main/ConversationItem.h"
#include "ui/main/RelativeTimes.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The conversation list built from a session's state, as plain functions of
// that state and the current time (the main view model calls them on every
// redraw; nothing is kept between calls).
namespace ConversationItems {

// The live list: a "Requests" header and the requests in the server's order,
// then an "Active" header and the active conversations (the user's own
// waiting ones first, then newer `since` first, then the server's order).
// A header appears only over a non-empty list; no inbox gives no items.
// `times` remembers the age texts between builds (none: worked out afresh).
QList<ConversationItem> live(const std::optional<InboxResponse> &inbox, const QDateTime &now,
                             RelativeTimes *times = nullptr);

// The history list in the server's order, then the more entry while
// `nextBefore` is not 0.
QList<ConversationItem> history(const QList<HistoryThread> &threads, qint64 nextBefore, const QDateTime &now,
                                RelativeTimes *times = nullptr);

// Requests plus the user's own active conversations that wait, with status
// "human"; 0 without an inbox.
int waitingTotal(const std::optional<InboxResponse> &inbox);

// The row title: the contact without spaces and tabs at its ends, or the
// "main.thread_title" text with the id when that leaves nothing.
QString title(const std::optional<QString> &contact, qint64 id);

// Compares two texts by Unicode code point (not by UTF-16 unit): negative,
// zero or positive as `a` sorts before, with or after `b`.
int compareCodePoints(QStringView a, QStringView b);

} // namespace ConversationItems

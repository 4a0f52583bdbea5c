#pragma once

#include "api/InboxWire.h"
#include "model/Notice.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The notice builder (InboxNotifier::diff): compares two successive inboxes
// of one shop.
namespace InboxNotifier {

// notified: the session's memory, conversation id -> the last preview
// announced or recorded as seen; read and updated in place, never pruned.
//
// before == nullopt (the session's first successful fetch): records the
// present state in notified and returns no notices. Otherwise returns the
// new requests (in the order of after.requests), then the new texts of
// active conversations (in the order of after.active); at most one notice
// per conversation id. Pure apart from notified; no I/O.
QList<Notice> diff(const std::optional<InboxResponse> &before,
                   const InboxResponse &after,
                   QHash<qint64, QString> &notified);

} // namespace InboxNotifier

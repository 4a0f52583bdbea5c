#pragma once

#include <QString>

// What an inbox change announces.
enum class NoticeKind {
    newRequest,      // a conversation appeared among the requests (waits for a person)
    customerMessage, // new text in an active conversation the user handles as a person
    chatMessage,     // new text in any other active conversation
};

// One notice derived from an inbox change.
struct Notice {
    NoticeKind kind = NoticeKind::newRequest;
    qint64 threadId = 0; // InboxItem::id
    QString contact;     // empty when the item has none
    QString preview;     // exactly as received

    bool operator==(const Notice &) const = default;
};

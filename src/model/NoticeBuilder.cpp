/*
 * Turns the difference between two inboxes into notices. The first call only fills notified; later
 * calls go through the requests, then the active conversations, and both passes share the set of
 * ids already announced. Request ids are compared with the earlier inbox alone, while active text
 * is also compared with notified.
 */
#include "model/NoticeBuilder.h"

#include <QSet>

namespace InboxNotifier {

namespace {

const QList<InboxItem> &itemsOf(const std::optional<QList<InboxItem>> &list)
{
    // Static, so the returned reference outlives the call; an absent list reads as an empty one.
    static const QList<InboxItem> none;
    return list ? *list : none;
}

NoticeKind kindOf(const InboxItem &item)
{
    // Only a conversation the user took over as a person is theirs to answer.
    const bool human = item.status && *item.status == QLatin1StringView("human");
    return item.mine && human ? NoticeKind::customerMessage : NoticeKind::chatMessage;
}

Notice noticeFor(NoticeKind kind, const InboxItem &item)
{
    return Notice{kind, item.id, item.contact.value_or(QString()), item.preview};
}

} // namespace

QList<Notice> diff(const std::optional<InboxResponse> &before,
                   const InboxResponse &after,
                   QHash<qint64, QString> &notified)
{
    const QList<InboxItem> &requests = itemsOf(after.requests);
    const QList<InboxItem> &active = itemsOf(after.active);

    if (!before) {
        // The state found at start is recorded, never announced.
        for (const InboxItem &item : active)
            notified.insert(item.id, item.preview);
        // For an id in both lists the active text is kept, because only the active pass below
        // compares against notified.
        for (const InboxItem &item : requests) {
            if (!notified.contains(item.id))
                notified.insert(item.id, item.preview);
        }
        return {};
    }

    QSet<qint64> knownRequests;
    for (const InboxItem &item : itemsOf(before->requests))
        knownRequests.insert(item.id);

    QList<Notice> notices;
    QSet<qint64> announced;
    for (const InboxItem &item : requests) {
        if (knownRequests.contains(item.id) || announced.contains(item.id))
            continue;
        announced.insert(item.id);
        notices.push_back(noticeFor(NoticeKind::newRequest, item));
        // Recorded so that the same text is not announced again once the request becomes active.
        notified.insert(item.id, item.preview);
    }

    QHash<qint64, QString> previousPreview; // later entries win
    for (const InboxItem &item : itemsOf(before->active))
        previousPreview.insert(item.id, item.preview);

    for (const InboxItem &item : active) {
        // A blank preview is not recorded either: after "A", blank, "A" the second "A" still
        // equals the remembered text and stays silent.
        if (announced.contains(item.id) || item.preview.trimmed().isEmpty())
            continue;
        const auto previous = previousPreview.constFind(item.id);
        if (previous != previousPreview.cend() && *previous == item.preview)
            continue;
        const auto seen = notified.constFind(item.id);
        if (seen != notified.cend() && *seen == item.preview)
            continue;
        announced.insert(item.id);
        notified.insert(item.id, item.preview);
        notices.push_back(noticeFor(kindOf(item), item));
    }
    return notices;
}

} // namespace InboxNotifier

// The notice builder over a run of inbox answers, as one session sees them:
// the first inbox announces nothing; later ones announce each conversation at
// most once, only what is new in the latest inbox, new requests first; and
// the same inbox seen twice announces nothing the second time.
//
// Input: inbox answers (JSON) separated by NUL bytes; a part that does not
// decode (or says "ok": false) counts as a failed fetch, which the builder never sees.
#include "FuzzInput.h"

#include "api/InboxWire.h"
#include "model/NoticeBuilder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

QList<InboxItem> listOf(const std::optional<QList<InboxItem>> &list)
{
    return list.value_or(QList<InboxItem>{});
}

bool hasUniqueActiveIds(const InboxResponse &inbox)
{
    QSet<qint64> ids;
    for (const InboxItem &item : listOf(inbox.active)) {
        if (ids.contains(item.id))
            return false;
        ids.insert(item.id);
    }
    return true;
}

void checkNotices(const InboxResponse &before, const InboxResponse &after, const QList<Notice> &notices,
                  const QHash<qint64, QString> &notified)
{
    QSet<qint64> knownRequests;
    for (const InboxItem &item : listOf(before.requests))
        knownRequests.insert(item.id);

    QSet<qint64> seen;
    qsizetype requestAt = 0;
    qsizetype activeAt = 0;
    bool pastRequests = false;
    const QList<InboxItem> requests = listOf(after.requests);
    const QList<InboxItem> active = listOf(after.active);
    for (const Notice &notice : notices) {
        FUZZ_CHECK(!seen.contains(notice.threadId));
        seen.insert(notice.threadId);
        FUZZ_CHECK(notified.value(notice.threadId) == notice.preview);
        if (notice.kind == NoticeKind::newRequest) {
            FUZZ_CHECK(!pastRequests);
            FUZZ_CHECK(!knownRequests.contains(notice.threadId));
            // In the order of the requests list.
            while (requestAt < requests.size() && requests.at(requestAt).id != notice.threadId)
                ++requestAt;
            FUZZ_CHECK(requestAt < requests.size());
            const InboxItem &item = requests.at(requestAt);
            FUZZ_CHECK(item.preview == notice.preview);
            FUZZ_CHECK(item.contact.value_or(QString()) == notice.contact);
        } else {
            pastRequests = true;
            while (activeAt < active.size()
                   && (active.at(activeAt).id != notice.threadId || active.at(activeAt).preview != notice.preview))
                ++activeAt;
            FUZZ_CHECK(activeAt < active.size());
            const InboxItem &item = active.at(activeAt);
            FUZZ_CHECK(!item.preview.trimmed().isEmpty());
            FUZZ_CHECK(item.contact.value_or(QString()) == notice.contact);
            const bool handledByMe = item.mine && item.status == QLatin1String("human");
            FUZZ_CHECK(notice.kind == (handledByMe ? NoticeKind::customerMessage : NoticeKind::chatMessage));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    QHash<qint64, QString> notified;
    std::optional<InboxResponse> previous;
    for (int fetch = 0; fetch < 8 && !in.empty(); ++fetch) {
        const QJsonDocument document = QJsonDocument::fromJson(in.until('\0'));
        const std::optional<InboxResponse> inbox = InboxResponse::fromJson(document.object());
        if (!document.isObject() || !inbox || !inbox->ok)
            continue;

        const QList<Notice> notices = InboxNotifier::diff(previous, *inbox, notified);
        if (!previous) {
            FUZZ_CHECK(notices.isEmpty());
            for (const InboxItem &item : listOf(inbox->requests))
                FUZZ_CHECK(notified.contains(item.id));
            QHash<qint64, QString> last;
            for (const InboxItem &item : listOf(inbox->active))
                last.insert(item.id, item.preview);
            for (auto it = last.cbegin(); it != last.cend(); ++it)
                FUZZ_CHECK(notified.value(it.key()) == it.value());
        } else {
            checkNotices(*previous, *inbox, notices, notified);
        }

        // Polling again without a change announces nothing (with duplicate
        // active ids an earlier duplicate may differ from the one kept).
        if (hasUniqueActiveIds(*inbox)) {
            QHash<qint64, QString> copy = notified;
            FUZZ_CHECK(InboxNotifier::diff(*inbox, *inbox, copy).isEmpty());
            FUZZ_CHECK(copy == notified);
        }
        previous = inbox;
    }
    return 0;
}

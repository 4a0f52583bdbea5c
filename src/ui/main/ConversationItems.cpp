/*
 * Turns the inbox and history responses into flat lists of display entries. live() and history()
 * share the same steps: start the age texts for the given time, look up the localised texts once,
 * then let header() and row() fill one entry each, with the chip chosen by activeChip() or
 * historyChip(). The chip functions return references into the local Texts object, which therefore
 * has to live as long as the loop that uses them. The order of active conversations rests on
 * compareCodePoints(), while waitingTotal() counts straight from the inbox without building a
 * list.
 */
#include "ui/main/ConversationItems.h"

#include "markdown/TextTrim.h"
#include "model/Loc.h"

#include <algorithm>
#include <vector>

namespace {

const QString human = QStringLiteral("human");
const QString closed = QStringLiteral("closed");

// The texts a list needs, looked up once per build rather than once per row.
struct Texts {
    QString waiting = Loc::t(QStringLiteral("chip.waiting"));
    QString assistant = Loc::t(QStringLiteral("chip.assistant"));
    QString reply = Loc::t(QStringLiteral("chip.reply"));
    QString yours = Loc::t(QStringLiteral("chip.yours"));
    QString team = Loc::t(QStringLiteral("chip.team"));
    QString closedChip = Loc::t(QStringLiteral("chip.closed"));
};

ConversationItem header(const QString &title)
{
    ConversationItem item;
    item.kind = ConversationItem::Kind::header;
    // The id is made from the localised title, so two headers in one list need different titles to
    // be told apart.
    item.id = QStringLiteral("h-") + title;
    item.threadId = 0;
    item.title = title;
    return item;
}

ConversationItem row(qint64 id, const std::optional<QString> &contact, const QString &preview, const QString &stamp,
                     RelativeTimes &times, const QString &chip, bool accent)
{
    ConversationItem item;
    item.kind = ConversationItem::Kind::row;
    item.id = QStringLiteral("t-") + QString::number(id);
    item.threadId = id;
    item.title = ConversationItems::title(contact, id);
    item.preview = preview;
    item.time = times.text(stamp);
    item.chip = chip;
    item.chipAccent = accent;
    // The avatar gets the contact as it came, not the trimmed title, so a row titled with the
    // fallback text does not take its avatar from that text.
    item.avatarName = contact.value_or(QString());
    return item;
}

// The chip of an active conversation, and whether it is drawn in the accent.
std::pair<const QString &, bool> activeChip(const InboxItem &item, const Texts &texts)
{
    // Status is tested before ownership: an entry with no status, or any status but "human", gets
    // the assistant chip even when `mine` is set.
    if (item.status && *item.status == human) {
        if (!item.mine)
            return {texts.team, false};
        return item.waiting ? std::pair<const QString &, bool>{texts.reply, true}
                            : std::pair<const QString &, bool>{texts.yours, false};
    }
    return {texts.assistant, false};
}

std::pair<const QString &, bool> historyChip(const HistoryThread &thread, const Texts &texts)
{
    if (thread.status == closed)
        return {texts.closedChip, false};
    // Unlike in the live list, the user's own conversation is accented here, since history has no
    // reply chip to carry the accent.
    if (thread.status == human)
        return thread.mine ? std::pair<const QString &, bool>{texts.yours, true}
                           : std::pair<const QString &, bool>{texts.team, false};
    return {texts.assistant, false};
}

// UTF-16 units reordered so that comparing them compares code points: the
// surrogates (U+D800..U+DFFF) move above the rest of the basic plane.
inline char16_t codePointOrder(char16_t unit)
{
    // Surrogates move up by 0x2000 to 0xF800..0xFFFF, and 0xE000..0xFFFF moves down by 0x800 to
    // 0xD800..0xF7FF, so no two units collide. Example: U+FF5E becomes 0xF75E, and the first unit
    // of U+1F600, 0xD83D, becomes 0xF83D; the emoji now sorts after, as its code point demands,
    // though 0xD83D is less than 0xFF5E.
    if (unit >= 0xD800) {
        if (unit < 0xE000)
            return char16_t(unit + 0x2000);
        return char16_t(unit - 0x800);
    }
    return unit;
}

} // namespace

QString ConversationItems::title(const std::optional<QString> &contact, qint64 id)
{
    if (contact) {
        const QStringView trimmed = TextTrim::spacesAndTabs(QStringView(*contact));
        // Trimming can only shorten the text, so an equal size means nothing was cut and the
        // contact is returned without building a new string. "  Ann " gives "Ann"; a contact of
        // blanks alone falls through to the numbered title.
        if (!trimmed.isEmpty())
            return trimmed.size() == contact->size() ? *contact : trimmed.toString();
    }
    return Loc::t(QStringLiteral("main.thread_title"), id);
}

int ConversationItems::compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        // The first differing unit decides. If two pairs share their high surrogate, their low
        // ones move by the same amount and keep their order.
        if (x != y)
            return codePointOrder(x) < codePointOrder(y) ? -1 : 1;
    }
    // With one text a prefix of the other, the shorter sorts first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QList<ConversationItem> ConversationItems::live(const std::optional<InboxResponse> &inbox, const QDateTime &now,
                                                RelativeTimes *times)
{
    QList<ConversationItem> items;
    if (!inbox)
        return items;
    // `once` stands in when the caller passes no RelativeTimes, so the rows below need not care
    // which one they use.
    RelativeTimes once;
    RelativeTimes &ages = times ? *times : once;
    ages.begin(now);
    const Texts texts;
    const QList<InboxItem> none;
    const QList<InboxItem> &requests = inbox->requests ? *inbox->requests : none;
    const QList<InboxItem> &active = inbox->active ? *inbox->active : none;
    items.reserve(requests.size() + active.size() + 2);

    if (!requests.isEmpty()) {
        items.append(header(Loc::t(QStringLiteral("main.header_requests"))));
        for (const InboxItem &item : requests)
            items.append(row(item.id, item.contact, item.preview, item.since, ages, texts.waiting, true));
    }

    if (!active.isEmpty()) {
        items.append(header(Loc::t(QStringLiteral("main.header_active"))));
        // Positions into `active`, sorted; the position breaks every tie, so
        // the order never depends on the sort's stability.
        std::vector<qsizetype> order(size_t(active.size()));
        for (qsizetype i = 0; i < active.size(); ++i)
            order[size_t(i)] = i;
        // Example: a user's own waiting conversation since "09:00" and two others since "11:00"
        // and "12:00" come out as 09:00, 12:00, 11:00.
        std::sort(order.begin(), order.end(), [&active](qsizetype l, qsizetype r) {
            const InboxItem &a = active[l];
            const InboxItem &b = active[r];
            const bool firstA = a.mine && a.waiting;
            const bool firstB = b.mine && b.waiting;
            if (firstA != firstB)
                return firstA;
            // The stamps are compared as text, so newest first holds only while a later time is
            // also the greater text.
            const int since = compareCodePoints(a.since, b.since);
            if (since != 0)
                return since > 0;
            return l < r;
        });
        for (qsizetype position : order) {
            const InboxItem &item = active[position];
            const auto [chip, accent] = activeChip(item, texts);
            items.append(row(item.id, item.contact, item.preview, item.since, ages, chip, accent));
        }
    }
    return items;
}

QList<ConversationItem> ConversationItems::history(const QList<HistoryThread> &threads, qint64 nextBefore,
                                                   const QDateTime &now, RelativeTimes *times)
{
    QList<ConversationItem> items;
    items.reserve(threads.size() + 1);
    RelativeTimes once;
    RelativeTimes &ages = times ? *times : once;
    ages.begin(now);
    const Texts texts;
    for (const HistoryThread &thread : threads) {
        const auto [chip, accent] = historyChip(thread, texts);
        // A thread without an update time shows its age from `since` instead.
        const QString &stamp = thread.updated.isEmpty() ? thread.since : thread.updated;
        items.append(row(thread.id, thread.contact, thread.preview, stamp, ages, chip, accent));
    }
    // This depends on nextBefore alone, so an empty page with a non-zero value still yields the
    // more entry as its one item.
    if (nextBefore != 0) {
        ConversationItem more;
        more.kind = ConversationItem::Kind::more;
        more.id = QStringLiteral("more");
        more.threadId = -1;
        more.title = Loc::t(QStringLiteral("main.history_more"));
        items.append(more);
    }
    return items;
}

int ConversationItems::waitingTotal(const std::optional<InboxResponse> &inbox)
{
    if (!inbox)
        return 0;
    int total = inbox->requests ? int(inbox->requests->size()) : 0;
    if (inbox->active) {
        for (const InboxItem &item : *inbox->active) {
            // `status` is optional, and comparing an empty one with `human` is false, so an entry
            // without a status is not counted. Two requests and one own, waiting, human
            // conversation give 3.
            if (item.mine && item.waiting && item.status == human)
                ++total;
        }
    }
    return total;
}

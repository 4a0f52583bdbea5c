/*
 * Turns notices, a shop host and the settings into the words the user reads, holding no state of
 * its own. kept() drops the kinds that are switched off and sorts the rest; a list in that order
 * suits systemText(), which words one notification from the first entry, while bubbleContent()
 * words a single notice. Both take the name from who() and let previewShown() choose between the
 * message and a fixed localised text.
 */
#include "app/NoticeTexts.h"

#include "markdown/TextTrim.h"
#include "model/Loc.h"

#include <algorithm>

namespace NoticeTexts {

namespace {

// Sort key for kept(), lowest first; a value outside the three listed kinds gets 3 and so lands
// last.
int rank(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::newRequest:
        return 0;
    case NoticeKind::customerMessage:
        return 1;
    case NoticeKind::chatMessage:
        return 2;
    }
    return 3;
}

QString subtitleKey(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::newRequest:
        return QStringLiteral("notice.kind_request");
    case NoticeKind::customerMessage:
        return QStringLiteral("notice.kind_mine");
    case NoticeKind::chatMessage:
        break;
    }
    return QStringLiteral("notice.kind_chat");
}

} // namespace

bool kindEnabled(NoticeKind kind, const AppSettings &settings)
{
    switch (kind) {
    case NoticeKind::newRequest:
        return settings.notifyNewRequests;
    case NoticeKind::customerMessage:
        return settings.notifyCustomerMessages;
    case NoticeKind::chatMessage:
        return settings.notifyAllCustomerMessages;
    }
    return false;
}

QList<Notice> kept(const QList<Notice> &notices, const AppSettings &settings)
{
    QList<Notice> result;
    for (const Notice &notice : notices)
        if (kindEnabled(notice.kind, settings))
            result.append(notice);
    // Stability keeps the arrival order within a kind: chat A, request B, chat C, request D have
    // ranks 2, 0, 2, 0 and become B, D, A, C.
    std::stable_sort(result.begin(), result.end(),
                     [](const Notice &a, const Notice &b) { return rank(a.kind) < rank(b.kind); });
    return result;
}

QString who(const Notice &notice)
{
    if (TextTrim::separators(QStringView(notice.contact)).isEmpty())
        return Loc::t(QStringLiteral("notice.customer"));
    return notice.contact;
}

bool previewShown(const Notice &notice, const AppSettings &settings)
{
    return settings.notifyShowPreview && !notice.preview.isEmpty();
}

bool stylePanels(int notifyStyle) { return notifyStyle == 0 || notifyStyle == 2; }
bool styleSystem(int notifyStyle) { return notifyStyle == 1 || notifyStyle == 2; }

BubbleContent bubbleContent(const QString &host, const Notice &notice, const AppSettings &settings)
{
    BubbleContent content;
    content.title = who(notice);
    content.subtitle = Loc::t(subtitleKey(notice.kind)) + QStringLiteral(" \u00B7 ") + host;
    content.text = previewShown(notice, settings) ? notice.preview : Loc::t(QStringLiteral("notice.hidden_text"));
    content.accent = notice.kind != NoticeKind::chatMessage;
    return content;
}

SystemText systemText(const QString &host, const QList<Notice> &ordered, const AppSettings &settings)
{
    // first() needs a non-empty list; in a list from kept() it is the earliest notice of the
    // foremost kind.
    const Notice &first = ordered.first();
    const QString name = who(first);
    const bool preview = previewShown(first, settings);
    SystemText text;
    switch (first.kind) {
    case NoticeKind::newRequest:
        text.title = Loc::t(QStringLiteral("notice.win_request_title"));
        // The request title is built without the name, so the preview is prefixed with it, as in
        // "Ann: Hello"; the other two kinds put the name in the title.
        text.body = preview ? name + QStringLiteral(": ") + first.preview
                            : Loc::t(QStringLiteral("notice.win_request_body"), host);
        break;
    case NoticeKind::customerMessage:
        text.title = Loc::t(QStringLiteral("notice.win_mine_title"), name);
        text.body = preview ? first.preview : Loc::t(QStringLiteral("notice.win_mine_body"), host);
        break;
    case NoticeKind::chatMessage:
        text.title = name;
        text.body = preview ? first.preview : Loc::t(QStringLiteral("notice.win_chat_body"), host);
        break;
    }
    // The first notice is already told above, so a batch of three adds a line for the other 2.
    if (ordered.size() > 1)
        text.body += QLatin1Char('\n') + Loc::t(QStringLiteral("notice.more"), ordered.size() - 1);
    return text;
}

} // namespace NoticeTexts

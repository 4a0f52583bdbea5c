// The conversation list members of the main view model.
#include "ui/main/MainViewModel.h"

#include "model/AppModel.h"
#include "model/Loc.h"
#include "model/ShopSession.h"
#include "ui/main/ConversationItems.h"

// Nothing is cached here: each call builds the list afresh from what the session holds at that
// moment. moveSelection() walks this same list, so a key press steps through the rows in the order
// buildItems() gives them.
QList<ConversationItem> MainViewModel::buildItems() const
{
    const ShopSession *session = activeSession();
    if (!session)
        return {};
    if (mode_ == Mode::history)
        return ConversationItems::history(session->history(), session->historyNextBefore(), now(), &relativeTimes_);
    return ConversationItems::live(session->inbox(), now(), &relativeTimes_);
}

int MainViewModel::waitingTotal() const
{
    const ShopSession *session = activeSession();
    return session ? ConversationItems::waitingTotal(session->inbox()) : 0;
}

QString MainViewModel::listEmptyText() const
{
    const ShopSession *session = activeSession();
    if (!session)
        return Loc::t(QStringLiteral("main.list_no_shop"));
    if (mode_ == Mode::history)
        return Loc::t(QStringLiteral("main.history_empty"));
    // A null inbox means none has arrived yet, which is different from an inbox without
    // conversations, so it has its own text.
    if (!session->inbox())
        return Loc::t(QStringLiteral("main.live_loading"));
    return Loc::t(QStringLiteral("main.live_empty"));
}

QCoro::Task<> MainViewModel::select(ConversationItem item)
{
    switch (item.kind) {
    case ConversationItem::Kind::header:
        co_return;
    case ConversationItem::Kind::more:
        co_await loadHistory(false, true);
        co_return;
    case ConversationItem::Kind::row:
        break;
    }

    // The selection must be set before the load starts, because performThreadLoad() drops an
    // answer whose id is not the selected one. The cached thread, if any, is shown until that
    // answer arrives.
    const qint64 id = item.threadId;
    // Selecting the row already selected does all of this again.
    setSelected(id);
    setThread(cachedThread(id));
    co_await loadThread(id, false);
}

QCoro::Task<> MainViewModel::moveSelection(int delta)
{
    QList<ConversationItem> rows;
    for (const ConversationItem &item : buildItems()) {
        if (item.kind == ConversationItem::Kind::row)
            rows.append(item);
    }
    if (rows.isEmpty())
        co_return;
    qsizetype found = -1;
    if (selectedId_) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].threadId == *selectedId_) {
                found = i;
                break;
            }
        }
    }
    // A selected id that is not among the rows counts as no selection. With 5 rows and none found,
    // delta 1 gives 0 and delta -1 gives 4; from row 3, delta 5 gives 8, which the clamp brings
    // back to 4. The clamp needs at least one row, hence the earlier return.
    qsizetype target = found >= 0 ? found + delta : (delta > 0 ? delta - 1 : rows.size() + delta);
    target = std::clamp<qsizetype>(target, 0, rows.size() - 1);
    co_await select(rows[target]);
}

// Loading the selected conversation, and the states derived from it.
#include "ui/main/MainViewModel.h"

#include "markdown/Graphemes.h"
#include "markdown/TextTrim.h"
#include "model/AppModel.h"
#include "model/BusyWait.h"
#include "model/Loc.h"
#include "model/ShopSession.h"
#include "ui/kit/theme/Theme.h"

#include <QScopeGuard>

using namespace std::chrono_literals;

namespace {

// These two are matched exactly. In bottom() and statusLine() any other status falls through to
// the assistant's case.
const QString human = QStringLiteral("human");
const QString closed = QStringLiteral("closed");

// Together these bound waitForThreadLoad(): 200 looks, 50 ms apart, make about 10 seconds.
constexpr auto threadWaitStep = 50ms;
constexpr int threadWaitLooks = 200;

// The colleague's name on the take button: the part before the first "@"
// when there is one after the first character; the whole name otherwise.
QString shortName(const QString &handler)
{
    const QString trimmed = TextTrim::spacesAndTabs(handler);
    if (trimmed.isEmpty())
        return Loc::t(QStringLiteral("who.colleague"));
    const qsizetype at = trimmed.indexOf(u'@');
    return at > 0 ? trimmed.left(at) : trimmed;
}

QString handlerOrSomeone(const QString &handler)
{
    const QString trimmed = TextTrim::spacesAndTabs(handler);
    return trimmed.isEmpty() ? Loc::t(QStringLiteral("who.someone")) : trimmed;
}

} // namespace

// Runs one load at a time. A call made while another load runs only leaves its request in
// queuedThread_ and returns at once, so awaiting such a call does not mean that its thread has
// arrived; the running call's loop picks the request up.
QCoro::Task<> MainViewModel::loadThread(qint64 conversationId, bool force)
{
    if (!activeSession())
        co_return;
    if (busyThread_) {
        // One follow-up at most: a newer request replaces the queued id, and
        // a force asked by a queued request of the same shop survives.
        const Ticket noted = ticket();
        // Example: a forced request for 7 is queued and an unforced one for 9 comes in for the
        // same session and generation. The queue then holds 9 with force set. Had the generation
        // changed in between, the old force would be dropped.
        const bool queuedForce = queuedThread_ && queuedThread_->force && queuedThread_->generation == noted.generation
                                 && queuedThread_->session == noted.session;
        queuedThread_ = QueuedLoad{conversationId, force || queuedForce, noted.generation, noted.session};
        co_return;
    }

    QPointer<MainViewModel> self(this);
    busyThread_ = true;
    // The guard clears the flag on every way out, exceptions included; a flag left set would queue
    // all later loads without running them. It goes through the QPointer because the view model
    // may be destroyed while this coroutine is suspended.
    const auto clear = qScopeGuard([self] {
        if (self)
            self->busyThread_ = false;
    });
    // Follow-ups run one after the other in this loop, never nested, however
    // long a slow shop keeps the queue filled.
    const Ticket first = ticket();
    QueuedLoad next{conversationId, force, first.generation, first.session};
    while (true) {
        // Armed after the session has read its clock for the cache's age.
        QCoro::Task<> load = performThreadLoad(next.session, next.id, next.force, next.generation);
        // A QCoro task runs on its own up to its first suspension, so by now performThreadLoad()
        // has already called openThread(). Restarting the timer before the co_await counts the
        // period from the start of the load, not from its end.
        if (threadTimer_)
            threadTimer_->restart();
        co_await load;
        // Members may be touched again only after this check, since the view model can be gone
        // after any suspension.
        if (!self)
            co_return;
        if (!queuedThread_)
            co_return;
        // The slot is emptied before the next round so that a request arriving during that load
        // can queue in its turn.
        next = *queuedThread_;
        queuedThread_.reset();
        // A follow-up queued for a shop no longer shown is dropped.
        if (!activeSession() || !isCurrent(Ticket{next.generation, next.session}))
            co_return;
    }
}

// Loads one thread and deals with the outcome. The session and generation come from the time of
// the request, not from the time of the run, so a change of shop in between is noticed by
// isCurrent().
QCoro::Task<> MainViewModel::performThreadLoad(QPointer<ShopSession> session, qint64 conversationId, bool force,
                                               quint64 generation)
{
    if (!session)
        co_return;
    QPointer<MainViewModel> self(this);
    const Ticket noted{generation, session};

    std::optional<ThreadResponse> answer;
    std::exception_ptr failure;
    try {
        answer = co_await session->openThread(conversationId, force);
    } catch (...) {
        // The exception is kept and sorted further down, because C++ allows no co_await inside a
        // catch handler and because the checks for a stale answer must come before any error is
        // shown.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // This applies to answers and failures alike: neither a thread nor an error of an earlier shop
    // reaches the current view.
    if (!isCurrent(noted)) {
        endStale();
        co_return;
    }

    if (answer) {
        // The user moved on: the answer is not for what is shown.
        if (!selectedId_ || *selectedId_ != conversationId)
            co_return;
        setThread(std::move(answer));
        co_return;
    }

    // Only notFound continues below the try block. Other staff errors go to fail(), a cancelled
    // load ends silently, and anything else goes to failOther().
    bool gone = false;
    try {
        std::rethrow_exception(failure);
    } catch (const StaffError &error) {
        if (error.kind == StaffErrorKind::notFound)
            gone = true;
        else
            fail(error);
    } catch (const Cancelled &) {
    } catch (...) {
        failOther(std::current_exception());
    }
    if (!gone)
        co_return;
    // The selection and the thread are cleared before the wait below, so the view does not keep a
    // conversation that no longer exists. busyThread_ is still set during the inbox refresh, so
    // loads asked for meanwhile are queued.
    setSelected(std::nullopt);
    setThread(std::nullopt);
    setHasError(true);
    showBanner(Loc::t(QStringLiteral("banner.thread_gone")), true, false);
    co_await refreshInbox(true);
}

QCoro::Task<> MainViewModel::waitForThreadLoad()
{
    QPointer<MainViewModel> self(this);
    // Named, not written inside the co_await: GCC 12 destroys a capturing
    // lambda that is a temporary of a co_await expression twice.
    std::function<bool()> busy = [self] { return self && self->busyThread_; };
    // The copy lives in this coroutine's frame and so does not depend on the view model, which may
    // be destroyed during the wait. In that case the condition above turns false and ends the
    // waiting.
    const BusyWait::Sleep sleep = timing_.sleep;
    co_await BusyWait::whileBusy(std::move(busy), threadWaitStep, threadWaitLooks, sleep);
}

// Stricter than the test for the composer in bottom(): while a text is pending the composer stays
// in place, but writing is off.
bool MainViewModel::canWrite() const
{
    return thread_ && thread_->status == human && thread_->mine && !pendingText_;
}

// Zero and negative values mean that the shop sets no limit of its own.
qint64 MainViewModel::effectiveReplyLimit(qint64 maxInput)
{
    return maxInput > 0 ? maxInput : defaultReplyLimit;
}

qint64 MainViewModel::replyLimit() const
{
    const ShopSession *session = activeSession();
    return session ? effectiveReplyLimit(session->shop().maxInput) : defaultReplyLimit;
}

bool MainViewModel::canSend() const
{
    if (!canWrite())
        return false;
    // Counts what a reader sees as characters, without the whitespace around the text: an emoji
    // built from several code points counts once, and a text of spaces only counts 0 and cannot be
    // sent.
    const qsizetype n = Graphemes::count(TextTrim::whitespace(QStringView(composerText_)));
    return n >= 1 && n <= replyLimit();
}

// The order of the tests matters: the colleague's case further down relies on the user's own
// conversations having been taken out before it.
Bottom MainViewModel::bottom() const
{
    if (!activeSession())
        return Bottom::action(Loc::t(QStringLiteral("main.pair_action")), Loc::t(QStringLiteral("main.pair_button")));
    if (!thread_)
        return Bottom::none();
    const ThreadResponse &thread = *thread_;
    if (thread.status == human && thread.mine)
        return Bottom::composer();
    if (thread.status == closed)
        return Bottom::action(Loc::t(QStringLiteral("action.closed")), Loc::t(QStringLiteral("action.restore")));
    // The text shows the colleague's whole trimmed name, the button only the short form.
    if (thread.status == human)
        return Bottom::action(Loc::t(QStringLiteral("action.other"), handlerOrSomeone(thread.handler)),
                              Loc::t(QStringLiteral("action.take_from"), shortName(thread.handler)));
    return Bottom::action(Loc::t(QStringLiteral("action.assistant")), Loc::t(QStringLiteral("action.take")));
}

MainViewModel::StatusLine MainViewModel::statusLine() const
{
    if (!thread_)
        return {QString(), Theme::muted()};
    const ThreadResponse &thread = *thread_;
    if (thread.status == human && thread.mine)
        return {Loc::t(QStringLiteral("status.mine")), Theme::rgbOnline};
    if (thread.status == human) {
        // Trimming serves only to detect a blank name; a name that is not blank is shown as it
        // came.
        const QString who = TextTrim::spacesAndTabs(thread.handler).isEmpty() ? Loc::t(QStringLiteral("status.team"))
                                                                               : thread.handler;
        return {Loc::t(QStringLiteral("status.other"), who), Theme::rgbAccent3};
    }
    if (thread.status == closed)
        return {Loc::t(QStringLiteral("status.closed")), Theme::faint()};
    return {Loc::t(QStringLiteral("status.assistant")), Theme::muted()};
}

QString MainViewModel::threadTitle() const
{
    if (!thread_)
        return QString();
    if (thread_->customer && !thread_->customer->label.isEmpty())
        return thread_->customer->label;
    return Loc::t(QStringLiteral("main.thread_title"), thread_->id);
}

// Either part is enough: a card with a blank label still counts when it has at least one section.
bool MainViewModel::hasCustomerData() const
{
    if (!thread_ || !thread_->customer)
        return false;
    const CustomerCard &card = *thread_->customer;
    return !TextTrim::spacesAndTabs(QStringView(card.label)).isEmpty() || (card.sections && !card.sections->isEmpty());
}

QString MainViewModel::transcriptHint() const
{
    if (!activeSession())
        return Loc::t(QStringLiteral("main.pair_transcript"));
    // A thread that is present gives the text for an empty conversation. Without one, a selected
    // id means that its load is still outstanding, and no id means that nothing was chosen.
    if (thread_)
        return Loc::t(QStringLiteral("main.thread_empty"));
    if (!selectedId_)
        return Loc::t(QStringLiteral("main.select_thread"));
    return Loc::t(QStringLiteral("main.loading_thread"));
}

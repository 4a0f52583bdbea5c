// The staff actions on the selected conversation and the reply.
#include "ui/main/MainViewModel.h"

#include "markdown/TextTrim.h"
#include "model/AppModel.h"
#include "model/Loc.h"
#include "model/ShopSession.h"
#include "model/TessaroHost.h"
#include "ui/kit/controls/DarkAlert.h"
#include "ui/main/DetachedTask.h"
#include "ui/kit/UiLog.h"

#include <QScopeGuard>
#include <QSet>
#include <QUuid>

namespace {

const QString human = QStringLiteral("human");
const QString closed = QStringLiteral("closed");

// A new client id: a random UUID, upper case, 8-4-4-4-12.
QString newClientId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The colleague named in the take question.
QString handlerOrSomeone(const QString &handler)
{
    const QString trimmed = TextTrim::spacesAndTabs(handler);
    return trimmed.isEmpty() ? Loc::t(QStringLiteral("who.someone")) : trimmed;
}

// How a request of an action ended.
struct Outcome {
    bool ok = false;
    std::optional<StaffError> staffError; // set when it failed with one
    std::exception_ptr other;             // set when it failed otherwise
};

// Runs one request of the session and tells how it ended. Nothing touches
// the session once its request has ended: it may be gone by then.
template <class R, class... Params, class... Args>
QCoro::Task<Outcome> outcomeOf(ShopSession *session, QCoro::Task<R> (ShopSession::*op)(Params...), Args... args)
{
    Outcome outcome;
    try {
        co_await (session->*op)(args...);
        outcome.ok = true;
    } catch (const StaffError &error) {
        outcome.staffError = error;
    } catch (...) {
        outcome.other = std::current_exception();
    }
    co_return outcome;
}

void logOther(const char *what, const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled &) {
    } catch (const std::exception &failure) {
        qCWarning(lcUi) << what << "failed:" << failure.what();
    } catch (...) {
        qCWarning(lcUi) << what << "failed";
    }
}

} // namespace

QCoro::Task<bool> MainViewModel::confirm(QString title, QString message, QString ok)
{
    QWidget *parent = dialogGuard_ ? dialogWindow_ : nullptr;
    const std::optional<QString> defaultCancel;
    co_return co_await DarkAlert::ask(parent, title, message, ok, defaultCancel);
}

QCoro::Task<> MainViewModel::take(bool force)
{
    ShopSession *session = activeSession();
    if (!session || !thread_)
        co_return;
    QPointer<MainViewModel> self(this);
    const qint64 id = thread_->id;
    const Ticket noted = ticket();

    if (force) {
        // The texts are named first, as every argument of a co_await is here:
        // GCC 12 destroys a lambda or a brace-initialised temporary written
        // inside a co_await expression twice.
        const QString title = Loc::t(QStringLiteral("confirm.take_title"));
        const QString message = Loc::t(QStringLiteral("confirm.take_body"), handlerOrSomeone(thread_->handler));
        const QString ok = Loc::t(QStringLiteral("confirm.take_ok"));
        const bool yes = co_await confirm(title, message, ok);
        // While the question was open the shop or the conversation may have
        // changed; taking would then take something the user never saw.
        if (!self || !yes || !isCurrent(noted) || !thread_ || thread_->id != id)
            co_return;
    }

    setActionBusy(true);
    const auto clear = qScopeGuard([self] {
        if (self)
            self->setActionBusy(false);
    });
    const Outcome outcome = co_await outcomeOf(session, &ShopSession::take, id, force);
    if (!self)
        co_return;
    if (!isCurrent(noted)) {
        endStale();
        co_return;
    }

    if (outcome.ok) {
        co_await waitForThreadLoad();
        if (!self || !isCurrent(noted))
            co_return;
        co_await loadThread(id, true);
        if (!self || !isCurrent(noted))
            co_return;
        co_await refreshInbox(true);
        if (!self || !isCurrent(noted))
            co_return;
        raiseFocusToken();
    } else if (outcome.staffError) {
        fail(*outcome.staffError);
        // After a failed take the conversation is shown as it now stands.
        co_await waitForThreadLoad();
        if (!self || !isCurrent(noted))
            co_return;
        co_await loadThread(id, true);
    } else {
        logOther("take", outcome.other);
    }
}

QCoro::Task<> MainViewModel::setClosed(bool close)
{
    ShopSession *session = activeSession();
    if (!session || !thread_)
        co_return;
    QPointer<MainViewModel> self(this);
    const qint64 id = thread_->id;
    const Ticket noted = ticket();

    if (close) {
        const QString title = Loc::t(QStringLiteral("confirm.close_title"));
        const QString message = Loc::t(QStringLiteral("confirm.close_body"));
        const QString ok = Loc::t(QStringLiteral("confirm.close_ok"));
        const bool yes = co_await confirm(title, message, ok);
        if (!self || !yes || !isCurrent(noted) || !thread_ || thread_->id != id)
            co_return;
    }

    setActionBusy(true);
    const auto clear = qScopeGuard([self] {
        if (self)
            self->setActionBusy(false);
    });
    const Outcome outcome = co_await outcomeOf(session, &ShopSession::setClosed, id, close);
    if (!self)
        co_return;
    if (!isCurrent(noted)) {
        endStale();
        co_return;
    }

    if (outcome.ok) {
        co_await waitForThreadLoad();
        if (!self || !isCurrent(noted))
            co_return;
        co_await loadThread(id, true);
        if (!self || !isCurrent(noted))
            co_return;
        co_await refreshInbox(true);
        if (!self || !isCurrent(noted))
            co_return;
        if (mode_ == Mode::history) {
            co_await loadHistory(true, false);
            if (!self || !isCurrent(noted))
                co_return;
        }
        showBanner(Loc::t(close ? QStringLiteral("banner.closed") : QStringLiteral("banner.reopened")), false, false);
    } else if (outcome.staffError) {
        fail(*outcome.staffError);
    } else {
        logOther(close ? "close" : "reopen", outcome.other);
    }
}

QCoro::Task<> MainViewModel::release()
{
    ShopSession *session = activeSession();
    if (!session || !thread_)
        co_return;
    QPointer<MainViewModel> self(this);
    const qint64 id = thread_->id;
    const Ticket noted = ticket();

    setActionBusy(true);
    const auto clear = qScopeGuard([self] {
        if (self)
            self->setActionBusy(false);
    });
    const Outcome outcome = co_await outcomeOf(session, &ShopSession::release, id);
    if (!self)
        co_return;
    if (!isCurrent(noted)) {
        endStale();
        co_return;
    }

    if (outcome.ok) {
        co_await waitForThreadLoad();
        if (!self || !isCurrent(noted))
            co_return;
        co_await loadThread(id, true);
        if (!self || !isCurrent(noted))
            co_return;
        co_await refreshInbox(true);
        if (!self || !isCurrent(noted))
            co_return;
        showBanner(Loc::t(QStringLiteral("banner.released")), false, false);
    } else if (outcome.staffError) {
        fail(*outcome.staffError);
    } else {
        logOther("release", outcome.other);
    }
}

QCoro::Task<> MainViewModel::send()
{
    ShopSession *session = activeSession();
    if (!session || !thread_)
        co_return;
    const qint64 id = thread_->id;
    if (pendingText_ || !canSend())
        co_return;
    const ReplyKey key{session->shop().deviceId, id};
    if (inFlight_.contains(key))
        co_return; // one reply at a time per conversation

    QPointer<MainViewModel> self(this);
    const Ticket noted = ticket();
    const QString text = TextTrim::whitespace(composerText_);

    // The same reply again (same shop, conversation and text) carries the
    // same client id, so the shop can tell a repeat from a second reply.
    QString clientId;
    const auto retry = retry_.constFind(key);
    if (retry != retry_.constEnd() && retry->clientId && retry->text == text) {
        clientId = *retry->clientId;
    } else {
        const auto held = held_.constFind(key);
        if (held != held_.constEnd() && held->clientId && held->text == text)
            clientId = *held->clientId;
        else
            clientId = newClientId();
        retry_.insert(key, ReplyRecord{text, clientId});
    }
    held_.remove(key);
    inFlight_.insert(key, text);

    followSelectedReply(); // shows it as pending in its own transcript
    setComposerText(QString());

    const Outcome outcome = co_await outcomeOf(session, &ShopSession::reply, id, text, clientId);
    if (!self)
        co_return;
    inFlight_.remove(key);

    const bool sameShop = isCurrent(noted);
    // The reply field and the retry pair belong to what is shown; a send
    // that ends elsewhere leaves them to the present reply.
    const bool shown = sameShop && selectedId_ == id;
    const bool conflict = outcome.staffError && outcome.staffError->kind == StaffErrorKind::conflict;
    const auto forgetRetry = [this, &key, &clientId] {
        const auto record = retry_.constFind(key);
        if (record != retry_.constEnd() && record->clientId == clientId)
            retry_.erase(record);
    };

    if (outcome.ok || conflict)
        forgetRetry();
    if (!outcome.ok && !shown) {
        // Kept for when its conversation is selected again.
        held_.insert(key, ReplyRecord{text, conflict ? std::nullopt : std::optional<QString>(clientId)});
    }
    if (shown && !outcome.ok)
        setComposerText(text);
    // Whichever conversation is selected now, its reply state is right again.
    followSelectedReply();

    if (outcome.ok) {
        if (sameShop) {
            co_await waitForThreadLoad();
            if (!self)
                co_return;
            if (isCurrent(noted)) {
                co_await loadThread(id, true);
                if (!self)
                    co_return;
            }
            if (isCurrent(noted))
                startDetached(this, [](MainViewModel &vm) { return vm.refreshInbox(true); });
        }
    } else if (conflict) {
        if (sameShop) {
            setHasError(true);
            const QString who = TextTrim::spacesAndTabs(outcome.staffError->handler.value_or(QString()));
            showBanner(Loc::t(QStringLiteral("banner.send_conflict"),
                              who.isEmpty() ? Loc::t(QStringLiteral("who.someone")) : who),
                       true, false);
            co_await waitForThreadLoad();
            if (!self)
                co_return;
            if (isCurrent(noted)) {
                co_await loadThread(id, true);
                if (!self)
                    co_return;
            }
        }
    } else if (outcome.staffError) {
        if (sameShop)
            fail(*outcome.staffError);
    } else {
        logOther("reply", outcome.other);
    }
    raiseFocusToken();
}

QCoro::Task<> MainViewModel::performBottomAction()
{
    if (!thread_) {
        if (!activeSession()) {
            if (TessaroHost *host = model_->host())
                host->startPairing();
        }
        co_return;
    }
    if (thread_->status == closed)
        co_await setClosed(false);
    else if (thread_->status == human)
        co_await take(true);
    else
        co_await take(false);
}

// Replies kept for shops that are no longer paired go with them.
void MainViewModel::pruneReplies()
{
    if (retry_.isEmpty() && held_.isEmpty())
        return;
    QSet<QString> paired;
    for (auto it = model_->sessions().cbegin(); it != model_->sessions().cend(); ++it)
        paired.insert(it.key());
    for (auto *records : {&retry_, &held_}) {
        for (auto it = records->begin(); it != records->end();) {
            if (paired.contains(it.key().first))
                ++it;
            else
                it = records->erase(it);
        }
    }
}

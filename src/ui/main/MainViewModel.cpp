#include "ui/main/MainViewModel.h"

#include "api/ShopProduct.h"
#include "model/AppModel.h"
#include "model/Loc.h"
#include "model/ShopSession.h"
#include "ui/kit/Messages.h"
#include "ui/main/DetachedTask.h"
#include "ui/kit/UiLog.h"

#include <QScopeGuard>

using namespace std::chrono_literals;

namespace {

constexpr auto inboxPeriod = 5s;
constexpr auto threadPeriod = 3s;
constexpr auto redrawPeriod = 30s;

// Fills in what a partly given timing leaves out from the system's.
MainTiming completed(MainTiming timing)
{
    if (timing.clock && timing.sleep && timing.every)
        return timing;
    const MainTiming system = MainTiming::system();
    if (!timing.clock)
        timing.clock = system.clock;
    if (!timing.sleep)
        timing.sleep = system.sleep;
    if (!timing.every)
        timing.every = system.every;
    return timing;
}

} // namespace

MainViewModel::MainViewModel(AppModel *model, MainTiming timing, QObject *parent)
    : QObject(parent), model_(model), timing_(completed(std::move(timing)))
{
    Q_ASSERT(model_);
    lastActiveDeviceId_ = model_->settings().activeDeviceId;
    // Repeated values are dropped where the model publishes; the binding
    // itself runs on a later turn, once the change has taken effect.
    connect(model_, &AppModel::activeDeviceIdChanged, this, &MainViewModel::onActiveDeviceIdChanged);
    connect(
        model_, &AppModel::changed, this,
        [this] {
            pruneReplies();
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
    // The subscription delivers the present value once: a binding that finds
    // nothing changed.
    QMetaObject::invokeMethod(this, &MainViewModel::bindActiveShop, Qt::QueuedConnection);
    bindActiveShop();
}

MainViewModel::~MainViewModel() = default;

void MainViewModel::onActiveDeviceIdChanged()
{
    const std::optional<QString> id = model_->settings().activeDeviceId;
    if (id == lastActiveDeviceId_)
        return;
    lastActiveDeviceId_ = id;
    QMetaObject::invokeMethod(this, &MainViewModel::bindActiveShop, Qt::QueuedConnection);
}

ShopSession *MainViewModel::activeSession() const
{
    return model_->activeSession();
}

MainViewModel::Ticket MainViewModel::ticket() const
{
    return Ticket{generation_, QPointer<ShopSession>(activeSession())};
}

bool MainViewModel::isCurrent(const Ticket &ticket) const
{
    return ticket.generation == generation_ && ticket.session && ticket.session.data() == activeSession();
}

// An operation whose shop is no longer shown applies nothing; the waiting
// count may still have changed through it.
void MainViewModel::endStale()
{
    model_->updateBadge();
}

void MainViewModel::bindActiveShop()
{
    ShopSession *session = activeSession();
    const std::optional<QString> deviceId =
        session ? std::optional<QString>(session->shop().deviceId) : std::nullopt;

    disconnect(sessionSink_);
    sessionSink_ = session ? connect(session, &ShopSession::changed, this, &MainViewModel::changed, Qt::QueuedConnection)
                           : QMetaObject::Connection();
    pruneReplies();

    if (deviceId == boundDeviceId_)
        return;
    boundDeviceId_ = deviceId;
    ++generation_;
    setSelected(std::nullopt);
    setThread(std::nullopt);
    setPendingText(std::nullopt);
    setUpdatedAt(std::nullopt);
    setOnline(false);
    setHasError(false);
    setBanner(std::nullopt);
    setComposerText(QString());
    if (isVisible_)
        startDetached(this, [](MainViewModel &vm) { return vm.refreshAll(); });
    Q_EMIT changed();
}

void MainViewModel::setVisible(bool visible)
{
    if (visible == isVisible_)
        return;
    isVisible_ = visible;
    inboxTimer_.reset();
    threadTimer_.reset();
    redrawTimer_.reset();
    if (!visible)
        return;
    bindActiveShop();
    startTimers();
    startDetached(this, [](MainViewModel &vm) { return vm.refreshAll(); });
}

void MainViewModel::startTimers()
{
    // The inbox and thread ticks are paced from the start of the latest
    // refresh or load, whoever started it (see refreshInbox, loadThread).
    QPointer<MainViewModel> self(this);
    inboxTimer_ = timing_.every(inboxPeriod, [self] {
        startDetached(self.data(), [](MainViewModel &vm) { return vm.refreshInbox(false); });
    });
    threadTimer_ = timing_.every(threadPeriod, [self] {
        startDetached(self.data(), [](MainViewModel &vm) { return vm.reloadSelected(); });
    });
    redrawTimer_ = timing_.every(redrawPeriod, [self] {
        if (self)
            Q_EMIT self->changed();
    });
}

QCoro::Task<> MainViewModel::reloadSelected()
{
    if (selectedId_)
        co_await loadThread(*selectedId_, false);
}

QCoro::Task<> MainViewModel::refreshAll()
{
    if (!activeSession())
        co_return;
    QPointer<MainViewModel> self(this);
    const Ticket noted = ticket();
    setRefreshing(true);
    const auto clear = qScopeGuard([self] {
        if (self)
            self->setRefreshing(false);
    });

    if (mode_ == Mode::history) {
        co_await loadHistory(true, false);
        if (!self || !isCurrent(noted))
            co_return;
    }
    co_await refreshInbox(true);
    if (!self || !isCurrent(noted))
        co_return;
    if (selectedId_)
        co_await loadThread(*selectedId_, true);
}

QCoro::Task<> MainViewModel::refreshInbox(bool force)
{
    ShopSession *session = activeSession();
    if (!session)
        co_return;
    if (busyInbox_ || !isVisible_)
        co_return;
    QPointer<MainViewModel> self(this);
    const Ticket noted = ticket();
    busyInbox_ = true;
    const auto clear = qScopeGuard([self] {
        if (self) {
            self->model_->updateBadge();
            self->busyInbox_ = false;
        }
    });

    bool asked = false;
    std::exception_ptr failure;
    try {
        // The session reads its clock as the refresh starts; the next tick is
        // armed after that, so the throttle, counting from that reading,
        // never finds it a little early.
        QCoro::Task<bool> refresh = session->refreshInbox(force);
        if (inboxTimer_)
            inboxTimer_->restart();
        asked = co_await refresh;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !isCurrent(noted))
        co_return;
    if (!failure) {
        if (asked) {
            setUpdatedAt(now());
            setOnline(true);
            setHasError(false);
        }
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const StaffError &error) {
        fail(error);
    } catch (const Cancelled &) {
    } catch (...) {
        failOther(std::current_exception());
    }
}

QCoro::Task<> MainViewModel::loadHistory(bool force, bool more)
{
    ShopSession *session = activeSession();
    if (!session)
        co_return;
    QPointer<MainViewModel> self(this);
    const Ticket noted = ticket();

    std::optional<StaffError> staffError;
    bool ok = false;
    try {
        co_await session->loadHistory(force, more);
        ok = true;
    } catch (const StaffError &error) {
        staffError = error;
    } catch (const Cancelled &) {
    } catch (const std::exception &error) {
        qCWarning(lcUi) << "history load failed:" << error.what();
    } catch (...) {
        qCWarning(lcUi) << "history load failed";
    }
    if (!self)
        co_return;
    if (!isCurrent(noted)) {
        endStale();
        co_return;
    }
    if (ok) {
        setOnline(true);
        setHasError(false);
    } else if (staffError) {
        fail(*staffError);
    }
}

void MainViewModel::fail(const StaffError &error)
{
    qCWarning(lcUi).noquote() << "staff request failed:" << staffErrorKindName(error.kind)
                                         << "status" << error.httpStatus;
    setHasError(true);
    if (error.kind == StaffErrorKind::unauthorized)
        showBanner(Loc::t(QStringLiteral("banner.device_unknown")), true, true);
    else
        showBanner(Messages::forError(error), true, false);
}

// A failure that is neither a staff error nor a cancellation (a transport
// failure, say): the generic error banner with its description.
void MainViewModel::failOther(const std::exception_ptr &error)
{
    QString description;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        description = QString::fromUtf8(failure.what());
    } catch (...) {
        description = QStringLiteral("?");
    }
    qCWarning(lcUi) << "request failed:" << description;
    setHasError(true);
    showBanner(Loc::t(QStringLiteral("banner.error"), description), true, false);
}

void MainViewModel::showBanner(const QString &text, bool error, bool sticky)
{
    setBanner(Banner{text, error});
    // A newer banner (or a click) cancels the dismissal still pending.
    const quint64 serial = ++bannerSerial_;
    if (sticky)
        return;
    startDetached(this, [serial](MainViewModel &vm) { return vm.dismissBannerLater(serial); });
}

QCoro::Task<> MainViewModel::dismissBannerLater(quint64 serial)
{
    QPointer<MainViewModel> self(this);
    co_await timing_.sleep(bannerLifetime);
    if (self && bannerSerial_ == serial)
        setBanner(std::nullopt);
}

void MainViewModel::dismissBanner()
{
    ++bannerSerial_;
    setBanner(std::nullopt);
}

void MainViewModel::toggleCustomerPanel()
{
    model_->updateSettings([](AppSettings &s) { s.customerPanelOpen = !s.customerPanelOpen; });
}

QString MainViewModel::shopLabel() const
{
    const ShopSession *session = activeSession();
    if (!session)
        return Loc::t(QStringLiteral("main.no_shop"));
    return session->shop().host + QStringLiteral("  \u00B7  ") + shopProductDisplayName(session->shop().product);
}

QDateTime MainViewModel::now() const
{
    return QDateTime::fromMSecsSinceEpoch(qint64(timing_.clock() * 1000.0));
}

// --- Setters of the published state -------------------------------------------

void MainViewModel::setMode(Mode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    Q_EMIT modeChanged();
    Q_EMIT changed();
}

void MainViewModel::setSelectedId(std::optional<qint64> id)
{
    setSelected(id);
    // The transcript shown is always the selected conversation's: until the
    // load delivers, the cached one or none, never another conversation's.
    if (thread_ && (!id || thread_->id != *id))
        setThread(cachedThread(id));
}

// Every change of the selection ends here, whoever makes it (a click, the
// arrow keys, the shell opening a notice, a change of shop), and the reply
// state follows the conversation now selected.
void MainViewModel::setSelected(std::optional<qint64> id)
{
    const bool moved = id != selectedId_;
    selectedId_ = id;
    // Before the new selection is announced, so that no observer ever sees
    // one conversation's reply under another.
    followSelectedReply();
    if (moved) {
        Q_EMIT selectedIdChanged();
        Q_EMIT changed();
    }
}

std::optional<ThreadResponse> MainViewModel::cachedThread(std::optional<qint64> id) const
{
    const ShopSession *session = activeSession();
    if (!session || !id)
        return std::nullopt;
    if (const std::optional<CachedThread> entry = session->cache().get(*id))
        return entry->thread;
    return std::nullopt;
}

std::optional<MainViewModel::ReplyKey> MainViewModel::selectedReplyKey() const
{
    const ShopSession *session = activeSession();
    if (!session || !selectedId_)
        return std::nullopt;
    return ReplyKey{session->shop().deviceId, *selectedId_};
}

// The pending text is the reply on its way in the selected conversation
// itself, so another conversation never shows it and its field stays
// writable. A reply that failed there after the user had moved on comes
// back once its conversation is selected and the field is free.
void MainViewModel::followSelectedReply()
{
    const std::optional<ReplyKey> key = selectedReplyKey();
    const auto sending = key ? inFlight_.constFind(*key) : inFlight_.constEnd();
    setPendingText(sending != inFlight_.constEnd() ? std::optional<QString>(*sending) : std::nullopt);
    if (!key || !composerText_.isEmpty())
        return;
    const auto held = held_.constFind(*key);
    if (held == held_.constEnd())
        return;
    // Its client id goes with it, so sending it unchanged repeats the same
    // reply rather than making a second one.
    retry_.insert(*key, *held);
    const QString text = held->text;
    held_.erase(held);
    setComposerText(text);
}

void MainViewModel::setThread(std::optional<ThreadResponse> thread)
{
    if (thread == thread_)
        return;
    thread_ = std::move(thread);
    Q_EMIT threadChanged();
    Q_EMIT changed();
}

void MainViewModel::setPendingText(std::optional<QString> text)
{
    if (text == pendingText_)
        return;
    pendingText_ = std::move(text);
    Q_EMIT pendingTextChanged();
    Q_EMIT changed();
}

void MainViewModel::setComposerText(const QString &text)
{
    if (text == composerText_)
        return;
    composerText_ = text;
    Q_EMIT composerTextChanged();
    Q_EMIT changed();
}

void MainViewModel::setBanner(std::optional<Banner> banner)
{
    if (banner == banner_)
        return;
    banner_ = std::move(banner);
    Q_EMIT bannerChanged();
    Q_EMIT changed();
}

void MainViewModel::setOnline(bool online)
{
    if (online == online_)
        return;
    online_ = online;
    Q_EMIT onlineChanged();
    Q_EMIT changed();
}

void MainViewModel::setHasError(bool hasError)
{
    if (hasError == hasError_)
        return;
    hasError_ = hasError;
    Q_EMIT hasErrorChanged();
    Q_EMIT changed();
}

void MainViewModel::setUpdatedAt(std::optional<QDateTime> at)
{
    if (at == updatedAt_)
        return;
    updatedAt_ = std::move(at);
    Q_EMIT updatedAtChanged();
    Q_EMIT changed();
}

void MainViewModel::setRefreshing(bool refreshing)
{
    if (refreshing == refreshing_)
        return;
    refreshing_ = refreshing;
    Q_EMIT refreshingChanged();
    Q_EMIT changed();
}

void MainViewModel::setTopBarHeight(double height)
{
    if (height == topBarHeight_)
        return;
    topBarHeight_ = height;
    Q_EMIT topBarHeightChanged();
    Q_EMIT changed();
}

void MainViewModel::setActionBusy(bool busy)
{
    if (busy == actionBusy_)
        return;
    actionBusy_ = busy;
    Q_EMIT actionBusyChanged();
    Q_EMIT changed();
}

void MainViewModel::raiseFocusToken()
{
    ++focusToken_;
    Q_EMIT focusTokenChanged();
    Q_EMIT changed();
}

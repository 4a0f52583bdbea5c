#include "model/AppModel.h"

#include "api/ActionWire.h"
#include "api/PairingService.h"
#include "api/StaffError.h"
#include "api/TimeLimit.h"
#include "model/Appearance.h"
#include "model/Loc.h"
#include "model/ModelLog.h"

#include <QLocale>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

namespace {

constexpr int minimumPollSeconds = 5;

// What an await on the key store fails with once its limit has passed.
StaffError keyStoreSilent()
{
    return StaffError(StaffErrorKind::localValidation, 0, QStringLiteral("pęk kluczy: brak odpowiedzi"));
}

// A client for one paired shop. A free coroutine with its inputs by value, so
// the transport and the key store stay alive while it waits even when the
// session or the model that asked is gone by then. The key store gets
// `limit` to answer.
QCoro::Task<StaffApi> clientFor(std::shared_ptr<HttpTransport> transport, PairedShop shop,
                                std::shared_ptr<DeviceKeyStore> keys, std::chrono::milliseconds limit)
{
    co_return co_await TimeLimit::within(PairingService::apiFor(std::move(transport), std::move(shop), *keys, false),
                                         limit, keyStoreSilent());
}

// Clears the polling flag however the poll ends (finished, thrown, or its
// coroutine destroyed), unless the model is gone by then.
struct PollingFlag {
    QPointer<AppModel> model;
    bool &flag;
    void clear()
    {
        if (model)
            flag = false;
    }
    ~PollingFlag() { clear(); }
};

} // namespace

AppModel::AppModel(std::shared_ptr<HttpTransport> transport, std::shared_ptr<ShopRepository> repo,
                   std::shared_ptr<DeviceKeyStore> keys, std::shared_ptr<JsonSettingsStore> settingsStore,
                   Clock sessionClock, QObject *parent)
    : QObject(parent),
      transport_(std::move(transport)),
      repo_(std::move(repo)),
      keys_(std::move(keys)),
      settingsStore_(std::move(settingsStore)),
      sessionClock_(std::move(sessionClock))
{
    settings_ = settingsStore_->load();
    applyLanguage();
    Appearance::setDay(settings_.appearance == QLatin1String("day"));
    reloadSessions();
}

AppModel::~AppModel() = default;

void AppModel::setHost(TessaroHost *host, QObject *guard)
{
    host_ = host;
    hostGuard_ = guard;
}

void AppModel::setIsMainVisible(std::function<bool()> query)
{
    if (query)
        isMainVisible_ = std::move(query);
    else
        isMainVisible_ = [] { return false; };
}

// The stored code when it is an interface language, else the system's; the
// setting itself keeps whatever was stored.
void AppModel::applyLanguage()
{
    const QString code = Loc::supported(settings_.language) ? settings_.language : Loc::resolveSystem();
    Loc::setCurrent(code);
    Loc::setLocale(QLocale(Loc::localeId(code)));
}

ShopSession *AppModel::makeSession(const PairedShop &shop)
{
    ShopSession::ApiFactory factory = [transport = transport_, shop, keys = keys_, limit = keyStoreLimit_] {
        return clientFor(transport, shop, keys, *limit);
    };
    auto *session = new ShopSession(shop, std::move(factory), sessionClock_, this);
    QPointer<AppModel> model(this);
    session->setOnNotices([model](ShopSession *from, const QList<Notice> &notices) {
        if (model)
            model->forwardNotices(from, notices);
    });
    return session;
}

void AppModel::forwardNotices(ShopSession *session, const QList<Notice> &notices)
{
    if (onNotices_) {
        const NoticesCallback callback = onNotices_;
        callback(session, notices);
    }
}

void AppModel::reloadSessions()
{
    shops_ = repo_->load();
    Q_EMIT changed();

    QHash<QString, const PairedShop *> stored;
    for (const PairedShop &shop : std::as_const(shops_)) {
        if (!stored.contains(shop.deviceId))
            stored.insert(shop.deviceId, &shop); // the first entry of an id, as the sessions below
    }

    for (auto it = sessions_.begin(); it != sessions_.end();) {
        // A session whose shop's stored record changed (paired again under the
        // same id, with another key) is dropped and made anew below, so it
        // never signs with a key that is gone.
        const PairedShop *record = stored.value(it.key());
        if (record && *record == it.value()->shop()) {
            ++it;
            continue;
        }
        ShopSession *dropped = it.value();
        dropped->setOnNotices({});
        it = sessions_.erase(it);
        Q_EMIT changed();
        // Later, so that an operation of that session still on the stack
        // (or a view holding it this turn) does not meet a dead object.
        dropped->deleteLater();
    }

    for (const PairedShop &shop : std::as_const(shops_)) {
        if (sessions_.contains(shop.deviceId))
            continue;
        sessions_.insert(shop.deviceId, makeSession(shop));
        Q_EMIT changed();
    }

    const std::optional<QString> active = settings_.activeDeviceId;
    if (active && sessions_.contains(*active)) {
        // the active shop is still paired
    } else if (!shops_.isEmpty()) {
        if (active != shops_.first().deviceId)
            setActiveShop(shops_.first().deviceId);
    } else if (active) {
        updateSettings([](AppSettings &settings) { settings.activeDeviceId.reset(); });
    }

    updateBadge();
}

ShopSession *AppModel::activeSession() const
{
    if (settings_.activeDeviceId) {
        if (ShopSession *session = sessions_.value(*settings_.activeDeviceId))
            return session;
    }
    if (!shops_.isEmpty())
        return sessions_.value(shops_.first().deviceId);
    return nullptr;
}

void AppModel::updateBadge()
{
    int sum = 0;
    for (const ShopSession *session : std::as_const(sessions_)) {
        const std::optional<InboxResponse> &inbox = session->inbox();
        if (!inbox)
            continue;
        if (inbox->requests)
            sum += int(inbox->requests->size());
        if (inbox->active) {
            for (const InboxItem &item : *inbox->active) {
                if (item.mine && item.waiting && item.status == QLatin1String("human"))
                    ++sum;
            }
        }
    }
    if (sum == waitingCount_)
        return;
    waitingCount_ = sum;
    Q_EMIT changed();
    Q_EMIT waitingCountChanged(waitingCount_);
}

QCoro::Task<bool> AppModel::disconnect(PairedShop shop)
{
    QPointer<AppModel> self(this);
    const std::chrono::milliseconds limit = *keyStoreLimit_; // for every await on the key store below
    // Local copies: the removal below must happen even if the model is gone
    // by the time the shop answers.
    const std::shared_ptr<HttpTransport> transport = transport_;
    const std::shared_ptr<DeviceKeyStore> keys = keys_;
    const std::shared_ptr<ShopRepository> repo = repo_;

    const QString deviceId = shop.deviceId;
    disconnecting_.insert(deviceId);
    Q_EMIT changed();
    const auto done = qScopeGuard([self, deviceId] {
        if (self && self->disconnecting_.remove(deviceId))
            Q_EMIT self->changed();
    });

    bool confirmed = false;
    try {
        const StaffApi api =
            co_await TimeLimit::within(PairingService::apiFor(transport, shop, *keys, false), limit, keyStoreSilent());
        co_await api.call<OkResponse>("POST", QStringLiteral("revoke"), std::nullopt, EmptyBody{}.toJson(),
                                      std::nullopt, true, StaffApi::Mode::staff);
        confirmed = true;
    } catch (...) {
        // Not reported: the shop is removed here all the same; the result
        // only tells whether the shop forgot the device.
        logCaught(lcModel, "disconnect: revoke");
    }
    try {
        co_await TimeLimit::within(keys->deleteKey(shop.keyId), limit, keyStoreSilent());
    } catch (...) {
        logCaught(lcModel, "disconnect: device key deletion");
    }
    repo->remove(shop.deviceId);
    if (self)
        self->reloadSessions();
    co_return confirmed;
}

void AppModel::setActiveShop(const QString &deviceId)
{
    updateSettings([&deviceId](AppSettings &settings) { settings.activeDeviceId = deviceId; });
}

void AppModel::updateSettings(const SettingsChange &change)
{
    const AppSettings old = settings_;
    AppSettings next = old;
    if (change)
        change(next);
    next = next.normalized();
    if (next == old)
        return;

    settings_ = next;
    Q_EMIT changed();
    if (next.activeDeviceId != old.activeDeviceId)
        Q_EMIT activeDeviceIdChanged();

    settingsStore_->save(next);

    if (next.backgroundPollSeconds != old.backgroundPollSeconds)
        applyBackgroundInterval();

    bool redraw = false;
    if (next.language != old.language) {
        applyLanguage();
        ++uiRevision_;
        redraw = true;
    }
    if (next.appearance != old.appearance) {
        Appearance::setDay(next.appearance == QLatin1String("day"));
        ++uiRevision_;
        redraw = true;
    }
    if (redraw) {
        Q_EMIT changed();
        Q_EMIT uiRevisionChanged(uiRevision_);
    }

    if (onSettingsChanged_) {
        const SettingsCallback callback = onSettingsChanged_;
        callback(old, next);
    }
}

// A precise single-shot timer, armed again at every tick and at the start
// of every poll: a coarse timer may fire a little early, and a repeating one
// keeps its own rhythm, so that after a late tick the next comes early
// against the poll the late one started. Either way a session's throttle,
// counting from the start of its last refresh, could skip the shop.
void AppModel::applyBackgroundInterval()
{
    if (!background_) {
        background_ = new QTimer(this);
        background_->setSingleShot(true);
        background_->setTimerType(Qt::PreciseTimer);
        connect(background_, &QTimer::timeout, this, [this] {
            // Also when this tick finds a poll still running.
            background_->start(backgroundPeriod());
            QCoro::Task<> poll = pollDetached(QPointer<AppModel>(this));
            Q_UNUSED(poll); // runs on by itself
        });
    }
    background_->start(backgroundPeriod());
}

std::chrono::milliseconds AppModel::backgroundPeriod() const
{
    const qint64 seconds = std::max<qint64>(minimumPollSeconds, settings_.backgroundPollSeconds);
    return std::chrono::milliseconds(std::min<qint64>(seconds, 24 * 3600) * 1000);
}

void AppModel::stopBackgroundTimer()
{
    if (background_)
        background_->stop();
}

void AppModel::startBackgroundPolling()
{
    QCoro::Task<> poll = pollDetached(QPointer<AppModel>(this));
    Q_UNUSED(poll);
}

QCoro::Task<> AppModel::pollDetached(QPointer<AppModel> model)
{
    try {
        if (model)
            co_await model->pollBackground();
    } catch (...) {
        // Nobody awaits this task: whatever went wrong ends here.
        logCaught(lcModel, "background poll");
    }
}

QCoro::Task<> AppModel::pollBackground()
{
    if (polling_)
        co_return;
    polling_ = true;
    QPointer<AppModel> self(this);
    PollingFlag clearOnExit{self, polling_};
    // The next tick comes one full period after this poll's start.
    if (background_ && background_->isActive())
        background_->start(backgroundPeriod());

    const bool mainVisible = isMainVisible_();
    const ShopSession *shownByMain = mainVisible ? activeSession() : nullptr;
    QList<QPointer<ShopSession>> snapshot;
    snapshot.reserve(sessions_.size());
    for (ShopSession *session : std::as_const(sessions_))
        snapshot.append(session);

    for (const QPointer<ShopSession> &session : std::as_const(snapshot)) {
        // A session dropped by a reload while an earlier one was refreshed.
        if (!session || session.data() == shownByMain)
            continue;
        try {
            co_await session->refreshInbox(false);
        } catch (...) {
            // The session has applied its back-off; the next one is asked all the same.
            logCaught(lcModel, "background poll of one shop");
        }
        if (!self)
            co_return;
    }

    clearOnExit.clear(); // before the waiting count, which observers may read with it
    updateBadge();
}

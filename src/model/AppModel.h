#pragma once

#include "api/Clock.h"
#include "api/DeviceKeyStore.h"
#include "api/HttpTransport.h"
#include "api/PairedShop.h"
#include "api/TimeLimit.h"
#include "model/AppSettings.h"
#include "model/JsonSettingsStore.h"
#include "model/Notice.h"
#include "model/ShopRepository.h"
#include "model/ShopSession.h"
#include "model/TessaroHost.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <type_traits>

// The application's one model, built at start-up and shared by the shell and
// every window: the settings, the paired shops, one ShopSession per shop
// (owned by the model, keyed by device id), the waiting count of the badges,
// the background poll and the components that talk to the outside.
//
// Main thread only. Construction loads and normalises the settings, sets the
// interface language and the day flag and builds the sessions; it neither
// arms the background timer nor polls (the shell does both once launched).
//
// Observing: `changed` after any of settings, shops, sessions, uiRevision or
// waitingCount changed; `activeDeviceIdChanged` only when
// settings().activeDeviceId really changed; `waitingCountChanged` only on a
// new count; `uiRevisionChanged` on a new language or appearance. All are
// emitted synchronously while the operation runs; a slot that wants the whole
// operation finished should connect queued.
//
// Sessions dropped by reloadSessions() are deleted later (deleteLater), so
// keep them in QPointer beyond the current event.
class AppModel : public QObject {
    Q_OBJECT
public:
    using NoticesCallback = ShopSession::NoticesCallback;
    using SettingsCallback = std::function<void(const AppSettings &old, const AppSettings &now)>;
    using SettingsChange = std::function<void(AppSettings &settings)>;

    // sessionClock: the clock every session is made with (the system clock
    // unless a test moves time by hand).
    AppModel(std::shared_ptr<HttpTransport> transport, std::shared_ptr<ShopRepository> repo,
             std::shared_ptr<DeviceKeyStore> keys, std::shared_ptr<JsonSettingsStore> settingsStore,
             Clock sessionClock = systemClock(), QObject *parent = nullptr);
    ~AppModel() override;

    const AppSettings &settings() const { return settings_; }
    const QList<PairedShop> &shops() const { return shops_; } // file order, as last read
    const QMap<QString, ShopSession *> &sessions() const { return sessions_; }
    ShopSession *session(const QString &deviceId) const { return sessions_.value(deviceId); }
    int uiRevision() const { return uiRevision_; }
    int waitingCount() const { return waitingCount_; }

    // The components, for the pairing flow (which uses them directly).
    const std::shared_ptr<HttpTransport> &transport() const { return transport_; }
    const std::shared_ptr<ShopRepository> &repo() const { return repo_; }
    const std::shared_ptr<DeviceKeyStore> &keys() const { return keys_; }
    const std::shared_ptr<JsonSettingsStore> &settingsStore() const { return settingsStore_; }

    // The shell, held weakly: null once `guard` is destroyed or when none was set.
    TessaroHost *host() const { return hostGuard_ ? host_ : nullptr; }
    void setHost(TessaroHost *host, QObject *guard);
    template <class Shell>
        requires(std::is_base_of_v<QObject, Shell> && std::is_base_of_v<TessaroHost, Shell>)
    void setHost(Shell *shell)
    {
        setHost(static_cast<TessaroHost *>(shell), static_cast<QObject *>(shell));
    }

    // Receives every non-empty list of notices of any session.
    void setOnNotices(NoticesCallback callback) { onNotices_ = std::move(callback); }
    // Called after every effective settings change with the old and new value.
    void setOnSettingsChanged(SettingsCallback callback) { onSettingsChanged_ = std::move(callback); }
    // Whether the main window is shown; returns false until set.
    void setIsMainVisible(std::function<bool()> query);

    // Re-reads the shop list: keeps the sessions of shops still paired (with
    // all their state), drops the others, adds sessions for new shops,
    // repairs the active shop and recomputes the waiting count.
    void reloadSessions();
    // The session of settings().activeDeviceId, else of the first shop, else null.
    ShopSession *activeSession() const;
    // Requests waiting in all inboxes plus the user's own active conversations
    // that wait for a person; publishes only a new value.
    void updateBadge();

    // Asks the shop to forget this device, then always deletes the device key,
    // removes the shop from the store and reloads the sessions. True when the
    // shop acknowledged; no error is thrown or reported.
    QCoro::Task<bool> disconnect(PairedShop shop);
    using QObject::disconnect;
    // True from the start of disconnect() for this device id until it has
    // ended (`changed` is emitted at both ends), so no view starts a second
    // one meanwhile, however often it is rebuilt.
    bool isDisconnecting(const QString &deviceId) const { return disconnecting_.contains(deviceId); }

    // Settings change only here: the change is applied to a copy, normalised
    // and compared; an equal result changes nothing. Otherwise it is
    // published, saved, the timer re-armed on a new poll period, the language
    // or the day flag applied (raising uiRevision), and the settings callback
    // called.
    void updateSettings(const SettingsChange &change);
    void setActiveShop(const QString &deviceId);

    // (Re)arms the repeating background timer: backgroundPollSeconds, at
    // least 5; the first tick comes one period after arming, and each later
    // one a period after the previous tick or the start of the latest poll,
    // whichever came later (never sooner).
    void applyBackgroundInterval();
    // Stops the timer (the shell does so on termination); polls started
    // afterwards do not arm it again.
    void stopBackgroundTimer();
    const QTimer *backgroundTimer() const { return background_; }
    // Starts one background poll now, as a task that catches everything.
    void startBackgroundPolling();
    // One poll: an unforced inbox refresh of every session, one after the
    // other, except the active one while the main window is visible; then
    // the waiting count. Returns at once while another poll runs.
    QCoro::Task<> pollBackground();
    bool isPolling() const { return polling_; }

    // How long every await of the model on the key store may take before it
    // fails with "pęk kluczy: brak odpowiedzi" (a keyring behind an unlock
    // prompt may never answer).
    void setKeyStoreLimit(std::chrono::milliseconds limit) { *keyStoreLimit_ = limit; }

Q_SIGNALS:
    void changed();
    void activeDeviceIdChanged();
    void waitingCountChanged(int waitingCount);
    void uiRevisionChanged(int uiRevision);

private:
    ShopSession *makeSession(const PairedShop &shop);
    std::chrono::milliseconds backgroundPeriod() const;
    void applyLanguage();
    void forwardNotices(ShopSession *session, const QList<Notice> &notices);
    static QCoro::Task<> pollDetached(QPointer<AppModel> model);

    AppSettings settings_;
    QList<PairedShop> shops_;
    QMap<QString, ShopSession *> sessions_;
    QSet<QString> disconnecting_;
    int uiRevision_ = 0;
    int waitingCount_ = 0;
    std::shared_ptr<HttpTransport> transport_;
    std::shared_ptr<ShopRepository> repo_;
    std::shared_ptr<DeviceKeyStore> keys_;
    std::shared_ptr<JsonSettingsStore> settingsStore_;
    Clock sessionClock_;
    QTimer *background_ = nullptr;
    bool polling_ = false;
    // Shared with the sessions' client factories, which may still run after
    // the model is gone.
    std::shared_ptr<std::chrono::milliseconds> keyStoreLimit_ =
        std::make_shared<std::chrono::milliseconds>(TimeLimit::outsideAnswer);
    TessaroHost *host_ = nullptr;
    QPointer<QObject> hostGuard_;
    NoticesCallback onNotices_;
    SettingsCallback onSettingsChanged_;
    std::function<bool()> isMainVisible_ = [] { return false; };
};

/*
 * Runs the shell around the model: it wires the model's callbacks and the platform services to its
 * own methods, starts and ends the application's visible parts, and keeps the tray, badge and
 * window titles in step with the model and the settings. Construction only connects things;
 * launch() shows the tray and starts polling, and terminate() undoes that. Each platform service
 * may be absent and is tested before use.
 */
#include "app/AppController.h"

#include "app/AppLog.h"
#include "app/BarWindow.h"
#include "app/BubbleStack.h"
#include "app/LaunchRules.h"
#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/controls/ThemedMenu.h"
#include "ui/kit/theme/StatusIcon.h"
#include "ui/main/MainViewModel.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QMenu>

namespace {

constexpr int trayIconSize = 20;

} // namespace

AppController::AppController(AppModel *model, Options options, PlatformServices platform,
                             std::unique_ptr<ShellContent> content, QObject *parent)
    : QObject(parent)
    , model_(model)
    , options_(std::move(options))
    , platform_(std::move(platform))
    , content_(std::move(content))
{
    bubbles_ = new BubbleStack(this);
    mainVM_ = std::make_unique<MainViewModel>(model_);

    model_->setHost(this);
    // The callbacks below are stored in the model, which lives longer than this object. Each
    // captures this weak pointer by value and does nothing, or answers false, once the controller
    // is gone.
    QPointer<AppController> self(this);
    model_->setIsMainVisible([self] { return self && self->isMainVisible(); });
    model_->setOnNotices([self](ShopSession *session, const QList<Notice> &notices) {
        if (self)
            self->showNotices(session, notices);
    });
    model_->setOnSettingsChanged([self](const AppSettings &old, const AppSettings &now) {
        if (self)
            self->settingsChanged(old, now);
    });

    if (platform_.notifier)
        connect(platform_.notifier.get(), &Notifier::activated, this, &AppController::onNoticeActivated);
    if (platform_.tray)
        connect(platform_.tray.get(), &TrayIcon::activated, this, &AppController::showMain);
}

AppController::~AppController()
{
    // The model outlives the controller: leave it no way back in.
    model_->setOnNotices({});
    model_->setOnSettingsChanged({});
    // Replaced by a function that answers false rather than by an empty one, so the model still
    // has something to call.
    model_->setIsMainVisible([] { return false; });
    // Null if the window was never shown, which delete accepts. The two pointers after it are
    // QPointers and turn null by themselves when their window is destroyed earlier.
    delete mainWindow_;
    delete settingsWindow_;
    delete pairingWindow_;
}

void AppController::launch()
{
    if (platform_.tray) {
        QPointer<AppController> self(this);
        // Set before the tray is shown further down, so the icon does not appear without a way to
        // fill its menu.
        platform_.tray->setMenuFiller([self](QMenu &menu) {
            if (self)
                self->fillTrayMenu(menu);
        });
    }
    connect(model_, &AppModel::waitingCountChanged, this, &AppController::updateBadge);
    updateBadge(); // the current count at once
    if (platform_.tray)
        platform_.tray->show();

    model_->applyBackgroundInterval();
    if (LaunchRules::showMainAtLaunch(!model_->shops().isEmpty(), model_->settings().openWindowOnStart,
                                      options_.startHidden))
        showMain();
    // Only now: the poll runs at once and first asks whether the window is
    // shown. Started before the window, it would also ask the active shop,
    // which the shown window has just refreshed itself.
    model_->startBackgroundPolling();
}

void AppController::terminate()
{
    // Makes a second call harmless: the timer, notices and frame are dealt with once.
    if (terminated_)
        return;
    terminated_ = true;
    model_->stopBackgroundTimer();
    bubbles_->closeAll();
    if (mainWindow_)
        mainWindow_->saveFrame();
    if (platform_.tray)
        platform_.tray->hide();
}

void AppController::menuQuit()
{
    // Immediate, also while a reply or a pairing is on its way: the
    // termination steps run from aboutToQuit. Not quit(): that first asks
    // every window to close, and the main window refuses (it only hides).
    if (options_.quit)
        options_.quit();
    else
        QCoreApplication::exit(0);
}

void AppController::menuRefresh()
{
    // A QCoro task starts running when called and goes on after its handle is dropped, so the
    // refresh outlives this method.
    QCoro::Task<> task = refreshTask(QPointer<AppController>(this));
    Q_UNUSED(task);
}

// Static, with the weak pointer taken by value, so the coroutine's own frame holds it and no raw
// this is carried across the await.
QCoro::Task<> AppController::refreshTask(QPointer<AppController> self)
{
    if (!self)
        co_return;
    QPointer<MainViewModel> vm = self->mainVM_.get();
    try {
        co_await vm->refreshAll();
    } catch (...) {
        // The task handle was discarded by menuRefresh, so nobody would see an exception that left
        // here; it is logged instead.
        qCWarning(lcApp) << "a refresh from the menu ended with an error";
    }
}

// With 3 waiting, the tray gets the waiting look and a tooltip with the number, and the badge gets
// 3. With 0, the look and tooltip are the plain ones and the badge gets 0. A negative count is
// treated like 0.
void AppController::updateBadge()
{
    const int count = model_->waitingCount();
    if (platform_.tray) {
        const QString tip = count >= 1 ? Loc::t(QStringLiteral("tray.tooltip_waiting"), count)
                                       : QStringLiteral("Corvala Tessaro");
        platform_.tray->setLook(StatusIcon::make(count > 0, trayIconSize), tip);
    }
    if (platform_.badge)
        platform_.badge->setCount(std::max(count, 0));
}

// Texts are looked up on each filling, so a menu filled after a language change has the new ones.
void AppController::fillTrayMenu(QMenu &menu)
{
    ThemedMenu::apply(menu);
    QAction *open = menu.addAction(Loc::t(QStringLiteral("tray.open")), this, &AppController::menuOpen);
    QFont bold = open->font();
    bold.setBold(true);
    open->setFont(bold);
    menu.addAction(Loc::t(QStringLiteral("tray.settings")), this, &AppController::menuSettings);
    menu.addAction(Loc::t(QStringLiteral("tray.pair")), this, &AppController::menuPair);
    menu.addSeparator();
    menu.addAction(Loc::t(QStringLiteral("tray.exit")), this, &AppController::menuQuit);
}

// Compares the two states field by field, so changing an unrelated setting does not touch the
// appearance or the tray.
void AppController::settingsChanged(const AppSettings &old, const AppSettings &now)
{
    if (old.appearance != now.appearance)
        applyAppearance();
    if (old.language != now.language) {
        if (platform_.tray)
            platform_.tray->renewMenu();
        // The tooltip is translated text too, so it has to be made again although the count is the
        // same.
        updateBadge();
        // A window title is a finished string and does not follow the language. Only windows that
        // exist now need this.
        if (settingsWindow_)
            settingsWindow_->setWindowTitle(Loc::t(QStringLiteral("set.window")));
        if (pairingWindow_)
            pairingWindow_->setWindowTitle(Loc::t(QStringLiteral("pair.window")));
    }
}

void AppController::setStartAtLogin(bool on)
{
    if (!platform_.startAtLogin)
        return;
    // setEnabled returns a text only on failure; an empty optional means there is nothing to
    // report.
    if (const std::optional<QString> failure = platform_.startAtLogin->setEnabled(on)) {
        qCWarning(lcApp) << "start at login could not be changed:" << *failure;
        notifyInfo(Loc::t(QStringLiteral("tray.autostart_failed"), *failure));
    }
}

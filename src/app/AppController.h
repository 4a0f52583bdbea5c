#pragma once

#include "app/BubbleContent.h"
#include "app/ShellContent.h"
#include "model/AppSettings.h"
#include "model/Notice.h"
#include "model/TessaroHost.h"
#include "platform/Notifier.h"
#include "platform/PlatformServices.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class BarWindow;
class BubbleStack;
class MainViewModel;
class QAction;
class QMenu;
class ShopSession;

// The application shell: owns the main window's view model (for the life
// of the process), the floating notices, the tray icon with its menu and
// the badge, and the main, settings and pairing windows; presents the
// model's notices; and is the model's host (TessaroHost).
//
// Main thread only. The model must outlive the controller; the callbacks
// the model and the platform hold into the controller hold it weakly.
//
// Life: construct, then launch() once the event loop is about to run, then
// terminate() when the application quits (aboutToQuit).
class AppController : public QObject, public TessaroHost {
    Q_OBJECT

public:
    struct Options {
        bool startHidden = false;  // "--tray": no main window at launch (unless no shop is paired)
        bool floatingPanels = true; // false: panels go out as system notifications (no X display)
        QString geometryFile;       // where the main window's frame is kept
        // Ends the event loop; empty: QCoreApplication::exit(0). Tests count it.
        std::function<void()> quit;
    };

    AppController(AppModel *model, Options options, PlatformServices platform, std::unique_ptr<ShellContent> content,
                  QObject *parent = nullptr);
    ~AppController() override;

    // Launch: tray icon and badge, the background timer, the main window by
    // the launch rules, then one poll at once (which leaves out the active
    // shop when the window is shown, since the window refreshes that one).
    void launch();
    // Quit: stops the background timer, ends the open notices and keeps the
    // main window's frame.
    void terminate();

    // --- Notices ---------------------------------------------------------------
    void showNotices(ShopSession *session, const QList<Notice> &notices);
    void openThread(const QString &deviceId, qint64 threadId);

    // --- Windows ----------------------------------------------------------------
    void showMain();
    // The user closed the main window: hide it to the tray (with the one-time
    // hint) or quit, by closeToTray.
    void mainWindowClosedByUser();
    void showDisconnected(const QString &host, bool confirmed) override;
    void openSettings() override;
    void startPairing() override;
    void setStartAtLogin(bool on) override;
    void sendTestNotification() override;

    // --- Menu actions ---------------------------------------------------------
    void menuOpen() { showMain(); }
    void menuSettings() { openSettings(); }
    void menuPair() { startPairing(); }
    void menuQuit();
    void menuRefresh();

    // --- Read by tests and the entry point ------------------------------------
    AppModel *model() const { return model_; }
    MainViewModel *mainViewModel() const { return mainVM_.get(); }
    BubbleStack *bubbles() const { return bubbles_; }
    BarWindow *mainWindow() const { return mainWindow_; }
    QWidget *settingsWindow() const { return settingsWindow_; }
    QWidget *pairingWindow() const { return pairingWindow_; }
    const PlatformServices &platform() const { return platform_; }
    bool startHidden() const { return options_.startHidden; }
    // Visible and not minimised.
    bool isMainVisible() const;
    // The window actions (settings, quit, refresh, close, minimise) of a window.
    QList<QAction *> windowActions(QWidget *window) const;

protected:
    // Notices the settings and pairing windows being closed.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void windowClosed(QWidget *window);
    void track(QWidget *window);
    void settingsChanged(const AppSettings &old, const AppSettings &now);
    void applyAppearance();
    void updateBadge();
    void fillTrayMenu(QMenu &menu);
    void installWindowActions(QWidget *window, bool isMain, QAction *refresh);
    void makeMainWindow();
    void finishPairing(quint64 generation, const std::optional<PairedShop> &shop);
    void notifyInfo(const QString &text);
    // A floating notice; where panels are not available, the same content as
    // a system notification (leading to `target`, else to the main window).
    void present(const BubbleContent &content, int seconds, const std::optional<NoticeTarget> &target);
    void postSystemNotification(const QString &title, const QString &body, const std::optional<NoticeTarget> &target,
                                bool sound);
    void onNoticeActivated(const NoticeActivation &activation);
    static QCoro::Task<> openThreadTask(QPointer<AppController> self, qint64 threadId);
    static QCoro::Task<> refreshTask(QPointer<AppController> self);

    AppModel *model_;
    Options options_;
    PlatformServices platform_;
    std::unique_ptr<ShellContent> content_;
    std::unique_ptr<MainViewModel> mainVM_;
    BubbleStack *bubbles_ = nullptr;
    BarWindow *mainWindow_ = nullptr; // built on first show, then kept
    QPointer<QAction> mainRefresh_;
    QPointer<QWidget> settingsWindow_;
    QPointer<QWidget> pairingWindow_;
    quint64 pairingGeneration_ = 0; // the pairing window's flow; raised for each new one
    bool terminated_ = false;
};

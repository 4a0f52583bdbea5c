// The shell's windows: the main window (hidden to the tray or quitting on
// close), the settings and pairing windows, the end of a pairing, the window
// actions and the windows' colours.
#include "app/AppController.h"

#include "app/BarWindow.h"
#include "app/BubbleStack.h"
#include "model/AppModel.h"
#include "model/Loc.h"
#include "ui/kit/theme/Theme.h"
#include "ui/main/MainViewModel.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QEvent>
#include <QKeySequence>
#include <QTimer>

namespace {

constexpr int hintSeconds = 8;

// Accepts null, since applyAppearance passes windows that may not be open. Only the Window role
// changes, in a copy of the window's own palette, and autoFillBackground is what makes Qt paint
// that role.
void paintBackground(QWidget *window, const RGB &colour)
{
    if (!window)
        return;
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, colour.color());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

RGB pairingBackground() { return Theme::pick({255, 255, 255}, {13, 10, 29}); }

// Null, hidden and minimised windows all give false, so callers can pass the member pointers
// unchecked when they look for a window to place another one over.
bool shownWindow(const QWidget *window)
{
    return window && window->isVisible() && !window->isMinimized();
}

// Showing comes first because raising and activating only count for a window that is on screen.
// Expects a non-null window.
void bringToFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

bool AppController::isMainVisible() const
{
    return mainWindow_ && mainWindow_->isShown();
}

// Builds the window and its content; showMain calls it when there is no main window yet. The
// window has to exist before makeMain, which takes it as an argument.
void AppController::makeMainWindow()
{
    mainWindow_ = new BarWindow(options_.geometryFile);
    const ShellContent::Main main = content_->makeMain(*model_, *mainVM_, mainWindow_);
    mainWindow_->setContent(main.view);
    mainRefresh_ = main.refresh;
    installWindowActions(mainWindow_, true, main.refresh);
    paintBackground(mainWindow_, Theme::canvas());

    // The callbacks are stored in the window, so they hold the controller weakly and do nothing
    // once it is gone.
    QPointer<AppController> self(this);
    mainWindow_->onCloseRequested = [self] {
        if (self)
            self->mainWindowClosedByUser();
    };
    mainWindow_->onMinimisedChanged = [self](bool minimised) {
        // A state change can also reach a window that is hidden. Testing isVisible() too keeps the
        // view model from being told it is visible then: restored (false) while hidden still gives
        // false.
        if (self)
            self->mainVM_->setVisible(!minimised && self->mainWindow_->isVisible());
    };
}

void AppController::showMain()
{
    if (!mainWindow_)
        makeMainWindow();
    // A minimised window still counts as visible to Qt, so the show() in bringToFront would not
    // restore it.
    if (mainWindow_->isMinimized())
        mainWindow_->showNormal();
    mainVM_->setVisible(true);
    bringToFront(mainWindow_);
    mainWindow_->positionWindowButtons();
}

// Runs from BarWindow's close event, which has already been refused, so the window stays as it is
// unless something here hides it or quits.
void AppController::mainWindowClosedByUser()
{
    if (!model_->settings().closeToTray) {
        menuQuit();
        return;
    }
    // The frame is taken while the window is still on screen. This also stops a pending delayed
    // save, so the latest position is on file before the window disappears.
    mainWindow_->saveFrame();
    mainWindow_->hide();
    // Hiding is not a window state change, so onMinimisedChanged does not report it and the view
    // model is told here.
    mainVM_->setVisible(false);
    if (model_->settings().trayHintShown)
        return;
    present(BubbleContent{Loc::t(QStringLiteral("tray.hint_title")), Loc::t(QStringLiteral("app.name")),
                          Loc::t(QStringLiteral("tray.hint_body")), false},
            hintSeconds, std::nullopt);
    // Remembered in the settings, so later closes return above and the hint is presented only
    // once.
    model_->updateSettings([](AppSettings &settings) { settings.trayHintShown = true; });
}

void AppController::openSettings()
{
    if (settingsWindow_) {
        bringToFront(settingsWindow_);
        return;
    }
    QWidget *window = content_->makeSettingsWindow(*model_);
    window->setWindowTitle(Loc::t(QStringLiteral("set.window")));
    installWindowActions(window, false, nullptr);
    paintBackground(window, Theme::canvas());
    // Centres over the main window when that is on screen, else on the window's own screen. With
    // neither, the rectangle is invalid and the window is not moved. Example: a 1200 x 760 main
    // window at (100, 100) has its centre at (699, 479), so a 600 x 400 settings window goes to
    // (399, 279).
    const QRect area = shownWindow(mainWindow_) ? mainWindow_->frameGeometry()
                       : window->screen()        ? window->screen()->availableGeometry()
                                                 : QRect();
    if (area.isValid())
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    // Watched from before it is shown, so that its first hide already leads to windowClosed, which
    // clears settingsWindow_.
    track(window);
    settingsWindow_ = window;
    bringToFront(window);
}

void AppController::startPairing()
{
    // An open pairing window is only brought forward. Its generation stays the same, so its result
    // still counts as current.
    if (pairingWindow_) {
        pairingWindow_->show();
        pairingWindow_->raise();
        pairingWindow_->activateWindow();
        return;
    }
    // The settings window is preferred when both are on screen; with neither, `over` stays null.
    QWidget *over = nullptr;
    if (shownWindow(settingsWindow_))
        over = settingsWindow_;
    else if (shownWindow(mainWindow_))
        over = mainWindow_;

    // Counted up before the window is made and captured by value in its callback. If one window
    // holds 4 and is cancelled, the next holds 5, and a late result carrying 4 no longer matches
    // in finishPairing.
    const quint64 generation = ++pairingGeneration_;
    QPointer<AppController> self(this);
    QWidget *window = content_->openPairingWindow(*model_, over, [self, generation](std::optional<PairedShop> shop) {
        if (self)
            self->finishPairing(generation, shop);
    });
    installWindowActions(window, false, nullptr);
    track(window);
    pairingWindow_ = window;
}

void AppController::track(QWidget *window)
{
    window->installEventFilter(this);
}

// Watches the settings and pairing windows for being hidden, and passes each event on to the base
// class, so nothing is swallowed.
bool AppController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide) {
        // Closed, or only unmapped for a moment? Look once the hide is over.
        QPointer<QWidget> window(qobject_cast<QWidget *>(watched));
        // The zero timer fires once control is back in the event loop. The controller is its
        // context, so it cannot fire after the controller is gone, and the QPointer covers a
        // window deleted in between.
        QTimer::singleShot(0, this, [this, window] {
            if (window && !window->isVisible())
                windowClosed(window);
        });
    }
    return QObject::eventFilter(watched, event);
}

// Lets go of a tracked window that stayed hidden. One that is no longer held by either member,
// such as a pairing window finishPairing has just released, falls through to the return and is not
// handled twice.
void AppController::windowClosed(QWidget *window)
{
    if (window == settingsWindow_)
        settingsWindow_ = nullptr;
    else if (window == pairingWindow_)
        pairingWindow_ = nullptr;
    else
        return;
    // The next opening builds a new window.
    window->removeEventFilter(this);
    window->deleteLater();
}

void AppController::finishPairing(quint64 generation, const std::optional<PairedShop> &shop)
{
    // Only the flow of the open pairing window closes it: a late result (after
    // a cancel, or from an earlier window) leaves a newer window alone.
    const bool current = generation == pairingGeneration_ && pairingWindow_;
    // The member is cleared and the filter removed before hide(), so this hide does not start a
    // second clean-up through eventFilter.
    if (current) {
        QWidget *window = pairingWindow_;
        pairingWindow_ = nullptr;
        window->removeEventFilter(this);
        // This may run inside the window's own close handling: never delete it here.
        window->hide();
        window->deleteLater();
    }
    // An empty result means no shop was paired: the current window is closed above and nothing
    // else changes.
    if (!shop)
        return;
    // The shop is saved either way: give it a session and say so. A late one
    // is not made active and opens no window.
    model_->reloadSessions();
    if (current)
        model_->setActiveShop(shop->deviceId);
    mainVM_->bindActiveShop();
    notifyInfo(Loc::t(QStringLiteral("tray.paired"), shop->host));
    if (current)
        showMain();
}

void AppController::showDisconnected(const QString &host, bool confirmed)
{
    mainVM_->bindActiveShop();
    notifyInfo(Loc::t(confirmed ? QStringLiteral("tray.disconnected") : QStringLiteral("tray.disconnected_local"), host));
}

// The palettes hold copies of the colours, so a new appearance has to be painted again into each
// window that exists. The pairing window has a background of its own.
void AppController::applyAppearance()
{
    paintBackground(mainWindow_, Theme::canvas());
    paintBackground(settingsWindow_, Theme::canvas());
    paintBackground(pairingWindow_, pairingBackground());
    if (platform_.tray)
        platform_.tray->renewMenu(); // its look follows the appearance
}

// Finds the actions by the property that installWindowActions sets. A refresh action handed in by
// the content does not get that mark there.
QList<QAction *> AppController::windowActions(QWidget *window) const
{
    QList<QAction *> result;
    if (!window)
        return result;
    for (QAction *action : window->actions())
        if (action->property("tessaroWindowAction").toBool())
            result.append(action);
    return result;
}

void AppController::installWindowActions(QWidget *window, bool isMain, QAction *refresh)
{
    // The action is a child of the window, and the window is also the connection's context, so
    // both end with it. WindowShortcut limits the keys to the window they are used in, which lets
    // several windows carry the same ones.
    const auto add = [window](const QString &name, const QList<QKeySequence> &keys, auto slot) {
        auto *action = new QAction(name, window);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setProperty("tessaroWindowAction", true);
        QObject::connect(action, &QAction::triggered, window, slot);
        window->addAction(action);
        return action;
    };
    QPointer<AppController> self(const_cast<AppController *>(this));
    add(QStringLiteral("settings"), {QKeySequence(Qt::CTRL | Qt::Key_Comma)}, [self] {
        if (self)
            self->openSettings();
    });
    add(QStringLiteral("quit"), {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [self] {
        if (self)
            self->menuQuit();
    });
    QPointer<QWidget> target(window);
    // Goes through the window's ordinary close handling: the main window turns it into hiding or
    // quitting, while the others hide and reach windowClosed.
    add(QStringLiteral("close"), {QKeySequence(Qt::CTRL | Qt::Key_W)}, [target] {
        if (target)
            target->close();
    });
    // The settings and pairing windows get only the three actions above.
    if (!isMain)
        return;
    add(QStringLiteral("minimise"), {QKeySequence(Qt::CTRL | Qt::Key_M)}, [target] {
        if (target)
            target->showMinimized();
    });
    const QList<QKeySequence> refreshKeys{QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F5)};
    if (refresh) {
        // The main view's own refresh action: one action per key in the
        // window, or Qt finds the shortcut ambiguous and fires neither.
        refresh->setShortcuts(refreshKeys);
        refresh->setShortcutContext(Qt::WindowShortcut);
        // Added to the window only when no widget carries it yet; an action the view has already
        // placed keeps its place.
        if (refresh->associatedObjects().isEmpty())
            window->addAction(refresh);
        return;
    }
    // Without an action from the content, the keys go to the controller's own refresh.
    add(QStringLiteral("refresh"), refreshKeys, [self] {
        if (self)
            self->menuRefresh();
    });
}

// Notice presentation: which notices are shown, as floating panels and/or
// system notifications, with the sound; opening a notice's conversation.
#include "app/AppController.h"

#include "app/AppLog.h"
#include "app/BarWindow.h"
#include "app/BubbleStack.h"
#include "app/NoticeTexts.h"
#include "model/AppModel.h"
#include "model/Loc.h"
#include "model/ShopSession.h"
#include "platform/WindowActivation.h"
#include "ui/main/MainViewModel.h"

#include <QGuiApplication>

// Takes one shop's batch through the filter of the settings, drops it if the user is already
// looking at that shop, then presents it as panels, as a system notification, or both.
void AppController::showNotices(ShopSession *session, const QList<Notice> &notices)
{
    // Comes before the early returns, so the badge is refreshed even when no notice is shown.
    model_->updateBadge();
    const AppSettings settings = model_->settings();
    const QList<Notice> ordered = NoticeTexts::kept(notices, settings);
    if (ordered.isEmpty() || !session)
        return;
    // The user is looking at this very shop's inbox.
    if (mainWindow_ && mainWindow_->isShown() && mainWindow_->isActiveWindow()
        && QGuiApplication::applicationState() == Qt::ApplicationActive && model_->activeSession() == session)
        return;

    // Each target carries the device id along with the thread id, because thread ids are only
    // unique within a shop.
    const QString host = session->shop().host;
    const QString deviceId = session->shop().deviceId;
    if (NoticeTexts::stylePanels(settings.notifyStyle)) {
        // Panels go to the first maxOpen notices of the kept list. If maxOpen were 3, five notices
        // would give three panels.
        for (qsizetype i = 0; i < std::min<qsizetype>(ordered.size(), BubbleStack::maxOpen); ++i) {
            const Notice &notice = ordered.at(i);
            present(NoticeTexts::bubbleContent(host, notice, settings), settings.bubbleSeconds,
                    NoticeTarget{deviceId, notice.threadId});
        }
        // Played after the loop, so a batch makes one sound however many panels it opened.
        if (settings.notifySound && platform_.sound)
            platform_.sound->play();
    }
    // Tested apart from the panels, so a style may use both ways. The whole batch becomes one
    // notification, and activating it leads to the first notice; the list is known not to be empty
    // here.
    if (NoticeTexts::styleSystem(settings.notifyStyle)) {
        const NoticeTexts::SystemText text = NoticeTexts::systemText(host, ordered, settings);
        postSystemNotification(text.title, text.body, NoticeTarget{deviceId, ordered.first().threadId},
                               settings.notifySound);
    }
}

void AppController::present(const BubbleContent &content, int seconds, const std::optional<NoticeTarget> &target)
{
    if (!options_.floatingPanels) {
        // No panels without an X display: the same texts as a system
        // notification, silent (the panels' own sound is played beside them).
        QString body = content.subtitle.isEmpty() ? content.text : content.subtitle + QLatin1Char('\n') + content.text;
        postSystemNotification(content.title, body, target, false);
        return;
    }
    QPointer<AppController> self(this);
    // The click comes long after this call returns, so the handler keeps its own copy of the
    // target and a weak pointer to the controller.
    bubbles_->show(content, seconds, [self, target] {
        if (!self)
            return;
        if (target)
            self->openThread(target->deviceId, target->threadId);
        else
            self->showMain();
    });
}

void AppController::postSystemNotification(const QString &title, const QString &body,
                                           const std::optional<NoticeTarget> &target, bool sound)
{
    // Without a notifier the notice is dropped silently.
    if (platform_.notifier)
        platform_.notifier->post(SystemNotice{title, body, target, sound});
}

void AppController::onNoticeActivated(const NoticeActivation &activation)
{
    // Must come first: both branches below bring up the main window, and the token has to be in
    // place by then.
    WindowActivation::prepare(activation.activationToken);
    if (activation.target)
        openThread(activation.target->deviceId, activation.target->threadId);
    else
        showMain();
}

void AppController::openThread(const QString &deviceId, qint64 threadId)
{
    // Conversation ids are per shop: a notice of a shop that is no longer
    // paired must not open whatever the active shop has under that id.
    if (!model_->session(deviceId)) {
        showMain();
        return;
    }
    const ShopSession *active = model_->activeSession();
    // Switches only when another shop is active, so a notice of the current shop does not set it
    // again.
    if (!active || active->shop().deviceId != deviceId)
        model_->setActiveShop(deviceId);
    showMain();
    QCoro::Task<> task = openThreadTask(QPointer<AppController>(this), threadId);
    Q_UNUSED(task);
}

// Selects and loads the conversation after the window is up. As in refreshTask, the weak pointer
// is taken by value and errors end in the log, since openThread drops the task.
QCoro::Task<> AppController::openThreadTask(QPointer<AppController> self, qint64 threadId)
{
    if (!self)
        co_return;
    QPointer<MainViewModel> vm = self->mainVM_.get();
    try {
        // openThread may have just switched shops, so the view model is bound to the active one
        // before an id of that shop is selected.
        vm->bindActiveShop();
        if (vm->mode() == MainViewModel::Mode::history)
            vm->setMode(MainViewModel::Mode::live);
        vm->setSelectedId(threadId);
        co_await vm->waitForThreadLoad();
        // The controller or its view model may have been destroyed during the wait, so both are
        // checked again before the next use.
        if (!self || !vm)
            co_return;
        co_await vm->loadThread(threadId, true);
    } catch (...) {
        qCWarning(lcApp) << "opening a conversation from a notice ended with an error";
    }
}

// Follows the chosen style and sound but skips the filter and the check for an active window, so
// the user sees the test while the settings are open. Without a target, a click leads to the main
// window.
void AppController::sendTestNotification()
{
    const AppSettings settings = model_->settings();
    if (NoticeTexts::stylePanels(settings.notifyStyle)) {
        present(BubbleContent{Loc::t(QStringLiteral("notice.test_name")), Loc::t(QStringLiteral("notice.test_subtitle")),
                              Loc::t(QStringLiteral("notice.test_text")), false},
                settings.bubbleSeconds, std::nullopt);
        if (settings.notifySound && platform_.sound)
            platform_.sound->play();
    }
    if (NoticeTexts::styleSystem(settings.notifyStyle))
        postSystemNotification(Loc::t(QStringLiteral("app.name")), Loc::t(QStringLiteral("tray.test_windows")),
                               std::nullopt, false);
}

void AppController::notifyInfo(const QString &text)
{
    // Shown for a fixed 6 seconds whatever bubbleSeconds says, and regardless of the notice style.
    present(BubbleContent{Loc::t(QStringLiteral("app.name")), QString(), text, false}, 6, std::nullopt);
}

#pragma once

#include "api/StaffError.h"
#include "api/ThreadWire.h"
#include "ui/kit/theme/RGB.h"
#include "ui/main/Bottom.h"
#include "ui/main/ConversationItem.h"
#include "ui/main/MainTiming.h"
#include "ui/main/RelativeTimes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <optional>
#include <utility>

class AppModel;
class ShopSession;
class QWidget;

// The state and behaviour behind the main window: the shop it shows (always
// the application model's active shop), the list mode, the selected
// conversation and its transcript, the reply being typed or sent, the
// banner, the top bar's marks and the three timers that keep the window
// fresh while it is shown. No widgets: the views observe it and call its
// operations; the shell creates one for the life of the process.
//
// Main thread only. Every published field has an accessor and a change
// signal emitted after the change; `changed` follows every one of them and
// also carries the model's and the active session's changes (one event-loop
// turn after theirs) and the 30-second redraw, so a view that simply
// redraws needs only `changed`.
//
// Asynchronous operations return tasks that never throw (failures become
// banners and marks). Each notes the bound shop when it starts; when the
// active shop changes while it waits, it applies nothing more to the view
// and starts no follow-ups, but still clears its own busy flag.
class MainViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY hasErrorChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(int focusToken READ focusToken NOTIFY focusTokenChanged)
    Q_PROPERTY(double topBarHeight READ topBarHeight WRITE setTopBarHeight NOTIFY topBarHeightChanged)
    Q_PROPERTY(bool actionBusy READ actionBusy NOTIFY actionBusyChanged)

public:
    // The conversation list mode.
    enum class Mode {
        live,    // requests waiting for a person and active conversations (the inbox)
        history, // closed conversations (the history pages)
    };
    Q_ENUM(Mode)

    // The message line above the transcript; `text` is already localised.
    struct Banner {
        QString text;
        bool isError = false; // error style; information style when false
        bool operator==(const Banner &) const = default;
    };

    // The line under the thread title.
    struct StatusLine {
        QString text;
        RGB color;
        bool operator==(const StatusLine &) const = default;
    };

    // The largest reply, in user-perceived characters, when a shop states
    // no usable limit (and when no shop is active).
    static constexpr qint64 defaultReplyLimit = 2000;
    // How long a banner that is not sticky stays.
    static constexpr std::chrono::milliseconds bannerLifetime{7000};

    // `model` must outlive the view model. Binds to the active shop at once.
    explicit MainViewModel(AppModel *model, MainTiming timing = MainTiming::system(), QObject *parent = nullptr);
    ~MainViewModel() override;

    AppModel *model() const { return model_; }

    // --- Published state ---------------------------------------------------

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    std::optional<qint64> selectedId() const { return selectedId_; }
    // For the shell opening a conversation from a notice (then loadThread).
    // Like every change of the selection, it shows the pending reply only in
    // the conversation it was sent in.
    void setSelectedId(std::optional<qint64> id);
    // The selected conversation's transcript as last loaded or cached.
    const std::optional<ThreadResponse> &thread() const { return thread_; }
    // The reply on its way in the selected conversation, shown dimmed at the
    // end of its transcript until the send ends; none while another
    // conversation is selected, whichever way it was selected.
    const std::optional<QString> &pendingText() const { return pendingText_; }
    const QString &composerText() const { return composerText_; }
    void setComposerText(const QString &text);
    const std::optional<Banner> &banner() const { return banner_; }
    // The user closed the banner: it goes, and so does its pending dismissal.
    void dismissBanner();
    // Flips the saved setting "customerPanelOpen" through the model, so every
    // window sees it; runs inside the click.
    void toggleCustomerPanel();
    // A fetch of the active shop succeeded since the last change of shop.
    bool online() const { return online_; }
    // A failure was reported since the last success.
    bool hasError() const { return hasError_; }
    // When the last inbox refresh that asked the shop succeeded.
    const std::optional<QDateTime> &updatedAt() const { return updatedAt_; }
    bool refreshing() const { return refreshing_; }
    // Raised by one after a successful take and after every send that ends;
    // the reply field takes the keyboard focus when it changes.
    int focusToken() const { return focusToken_; }
    double topBarHeight() const { return topBarHeight_; }
    void setTopBarHeight(double height);
    // A take, close, reopen or release is running.
    bool actionBusy() const { return actionBusy_; }

    // --- Unpublished state, read by the shell and by tests -------------------

    const std::optional<QString> &boundDeviceId() const { return boundDeviceId_; }
    bool busyInbox() const { return busyInbox_; }
    bool busyThread() const { return busyThread_; }
    bool isVisible() const { return isVisible_; }
    // Raised on every change of the bound shop.
    quint64 bindGeneration() const { return generation_; }
    // How many refresh timers run (three while visible, else none).
    int runningTimers() const { return int(bool(inboxTimer_)) + int(bool(threadTimer_)) + int(bool(redrawTimer_)); }

    // --- Binding, visibility, refresh ---------------------------------------

    // Shown (true) or hidden/closed/minimised (false). Becoming visible binds
    // the active shop, starts the three timers and one full refresh. The
    // inbox tick comes 5 s after the latest inbox refresh of the view model
    // started and the thread tick 3 s after the latest thread load started,
    // never sooner, so the session's throttle never skips one.
    void setVisible(bool visible);
    // Follows the model's active session; a change of shop resets the
    // selection, transcript, reply, banner and top-bar marks.
    void bindActiveShop();
    // History (in history mode), inbox and selected conversation, forced.
    QCoro::Task<> refreshAll();
    // One inbox refresh of the active session; nothing while hidden or while
    // another one of this view model runs.
    QCoro::Task<> refreshInbox(bool force);
    // One history page of the active session (first page, or `more`).
    QCoro::Task<> loadHistory(bool force, bool more);
    // Shows a banner; one that is not sticky goes 7 s later (unless another
    // banner came meanwhile).
    void showBanner(const QString &text, bool error, bool sticky);
    // "host  ·  edition", or the "main.no_shop" text.
    QString shopLabel() const;

    // --- Conversation list ---------------------------------------------------

    // The list for the current mode, built afresh from the active session.
    QList<ConversationItem> buildItems() const;
    // Conversations waiting for the user (the Live tab's count).
    int waitingTotal() const;
    // What an empty list says.
    QString listEmptyText() const;
    // A row: selects it and loads it; the more entry: loads the next history
    // page; a header: nothing.
    QCoro::Task<> select(ConversationItem item);
    // Selects the row `delta` rows away (+1 Down, -1 Up), clamped.
    QCoro::Task<> moveSelection(int delta);

    // --- Selected conversation and staff actions ----------------------------

    // Loads a conversation: one load at a time, one queued follow-up (a
    // newer request replaces the queued id, a force survives); a caller
    // whose request is queued returns at once.
    QCoro::Task<> loadThread(qint64 conversationId, bool force);
    // Waits (at most 10 s, in 50-ms looks) for a running thread load to end.
    QCoro::Task<> waitForThreadLoad();
    // Takes the conversation; with `force` from a colleague, after asking.
    QCoro::Task<> take(bool force);
    // Closes (after asking) or reopens the conversation.
    QCoro::Task<> setClosed(bool closed);
    // Hands the conversation back to the assistant.
    QCoro::Task<> release();
    // Sends the reply field's text in the selected conversation.
    QCoro::Task<> send();
    // What the action bar's button does for the present conversation.
    QCoro::Task<> performBottomAction();

    // A reply may be written: a conversation of the user's, no send pending.
    bool canWrite() const;
    // The trimmed reply has 1 to replyLimit() user-perceived characters.
    bool canSend() const;
    // The largest reply of the active shop in user-perceived characters (its
    // "max_input" when positive, else defaultReplyLimit); the counter's limit.
    qint64 replyLimit() const;
    // The effective limit for a shop's stored "max_input".
    static qint64 effectiveReplyLimit(qint64 maxInput);
    Bottom bottom() const;
    StatusLine statusLine() const;
    QString threadTitle() const;
    bool hasCustomerData() const;
    // What the transcript area says when it has nothing to show.
    QString transcriptHint() const;

    // The window the take and close confirmations are shown over
    // (window-modal). Held weakly; without one they have no parent.
    template <class Window>
    void setDialogParent(Window *window)
    {
        dialogGuard_ = window;
        dialogWindow_ = window;
    }

Q_SIGNALS:
    // After any change of the published state, a forwarded change of the
    // model or the active session, and every 30 s while visible.
    void changed();

    void modeChanged();
    void selectedIdChanged();
    void threadChanged();
    void pendingTextChanged();
    void composerTextChanged();
    void bannerChanged();
    void onlineChanged();
    void hasErrorChanged();
    void updatedAtChanged();
    void refreshingChanged();
    void focusTokenChanged();
    void topBarHeightChanged();
    void actionBusyChanged();

private:
    // What an operation noted when it started: the bound shop's generation
    // and the session it works on.
    struct Ticket {
        quint64 generation = 0;
        QPointer<ShopSession> session;
    };
    // A reply's identity: shop and conversation.
    using ReplyKey = std::pair<QString, qint64>;
    // The last text sent (or held) in a conversation and its client id.
    struct ReplyRecord {
        QString text;
        std::optional<QString> clientId;
    };
    // A thread load waiting behind the running one, with the shop it was
    // asked for: it is dropped when that is no longer the one shown.
    struct QueuedLoad {
        qint64 id = 0;
        bool force = false;
        quint64 generation = 0;
        QPointer<ShopSession> session;
    };

    ShopSession *activeSession() const;
    QDateTime now() const;
    Ticket ticket() const;
    bool isCurrent(const Ticket &ticket) const;

    QCoro::Task<> performThreadLoad(QPointer<ShopSession> session, qint64 conversationId, bool force,
                                    quint64 generation);
    QCoro::Task<bool> confirm(QString title, QString message, QString ok);
    QCoro::Task<> dismissBannerLater(quint64 serial);
    QCoro::Task<> reloadSelected();
    void onActiveDeviceIdChanged();
    void fail(const StaffError &error);
    void failOther(const std::exception_ptr &error);
    void endStale();
    void pruneReplies();
    void startTimers();
    void forwardChange();

    void setSelected(std::optional<qint64> id);
    // The transcript the active session has cached for a conversation.
    std::optional<ThreadResponse> cachedThread(std::optional<qint64> id) const;
    std::optional<ReplyKey> selectedReplyKey() const;
    void followSelectedReply();
    void setThread(std::optional<ThreadResponse> thread);
    void setPendingText(std::optional<QString> text);
    void setBanner(std::optional<Banner> banner);
    void setOnline(bool online);
    void setHasError(bool hasError);
    void setUpdatedAt(std::optional<QDateTime> at);
    void setRefreshing(bool refreshing);
    void setActionBusy(bool busy);
    void raiseFocusToken();

    AppModel *model_;
    MainTiming timing_;

    Mode mode_ = Mode::live;
    std::optional<qint64> selectedId_;
    std::optional<ThreadResponse> thread_;
    std::optional<QString> pendingText_;
    QString composerText_;
    std::optional<Banner> banner_;
    bool online_ = false;
    bool hasError_ = false;
    std::optional<QDateTime> updatedAt_;
    bool refreshing_ = false;
    int focusToken_ = 0;
    double topBarHeight_ = 52.0;
    bool actionBusy_ = false;

    std::optional<QString> boundDeviceId_;
    quint64 generation_ = 0;
    bool busyInbox_ = false;
    bool busyThread_ = false;
    std::optional<QueuedLoad> queuedThread_;
    QHash<ReplyKey, ReplyRecord> retry_;   // by conversation: the pair a resend reuses
    QHash<ReplyKey, ReplyRecord> held_;    // failed replies waiting for their conversation
    QHash<ReplyKey, QString> inFlight_;    // sends on their way
    quint64 bannerSerial_ = 0;             // a pending dismissal acts only on its own serial
    // While visible: the 5-s inbox tick, the 3-s thread tick, the 30-s redraw.
    MainTiming::TimerHandle inboxTimer_;
    MainTiming::TimerHandle threadTimer_;
    MainTiming::TimerHandle redrawTimer_;
    QMetaObject::Connection sessionSink_;
    std::optional<QString> lastActiveDeviceId_;
    bool isVisible_ = false;
    mutable RelativeTimes relativeTimes_; // the list's age texts, kept between builds
    QPointer<QObject> dialogGuard_;
    QWidget *dialogWindow_ = nullptr;
};

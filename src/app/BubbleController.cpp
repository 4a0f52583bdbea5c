/*
 * Runs one notice from fade-in to release. A timer polls the pointer and feeds the countdown;
 * expiry, the close button and the open action all end in fadeOut, whose animation leads to
 * finish. The closing_ flag makes that path one-way: once set, ticks, clicks and further calls are
 * ignored.
 */
#include "app/BubbleController.h"

#include "app/BubblePanel.h"
#include "app/BubbleView.h"

#include <QCursor>
#include <QPropertyAnimation>
#include <QTimer>

BubbleController::BubbleController(const BubbleContent &content, int seconds, std::function<void()> onOpen,
                                   QObject *parent)
    : QObject(parent)
    , panel_(std::make_unique<BubblePanel>(content))
    , countdown_(seconds)
    , onOpen_(std::move(onOpen))
{
    timer_ = new QTimer(this);
    timer_->setInterval(BubbleCountdown::tickMs);
    connect(timer_, &QTimer::timeout, this, &BubbleController::tick);

    QPointer<BubbleController> self(this);
    panel_->view()->onOpen = [self] {
        if (!self || self->closing_)
            return;
        if (self->onOpen_)
            self->onOpen_();
        // The action may have deleted this controller, so the weak pointer is tested again after
        // it.
        if (self)
            self->fadeOut();
    };
    panel_->view()->onClose = [self] {
        if (self)
            self->fadeOut();
    };
}

BubbleController::~BubbleController()
{
    if (panel_)
        panel_->hide();
}

bool BubbleController::isTicking() const
{
    return timer_->isActive();
}

void BubbleController::show()
{
    if (closing_)
        return;
    panel_->show();
    panel_->raise();
    auto *fade = new QPropertyAnimation(panel_.get(), "windowOpacity", this);
    fade->setDuration(fadeInMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade_ = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    timer_->start();
}

void BubbleController::tick()
{
    if (closing_)
        return;
    // Measured against the card, not the panel: a pointer over the shadow margin does not stop the
    // countdown.
    const bool inside = panel_->cardGeometry().contains(QCursor::pos());
    if (countdown_.tick(inside))
        fadeOut();
}

void BubbleController::fadeOut()
{
    if (closing_)
        return;
    closing_ = true;
    timer_->stop();
    if (fade_)
        fade_->stop(); // a fade-in still running; deletes itself
    auto *fade = new QPropertyAnimation(panel_.get(), "windowOpacity", this);
    fade->setDuration(fadeOutMs);
    // Starts from the present opacity, so a notice closed halfway through its fade-in, say at 0.4,
    // fades from there without a jump.
    fade->setStartValue(panel_->windowOpacity());
    fade->setEndValue(0.0);
    // Queued: the panel is hidden and the controller released after the
    // animation has fully returned, never from inside its own callback.
    connect(fade, &QPropertyAnimation::finished, this, &BubbleController::finish, Qt::QueuedConnection);
    fade_ = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void BubbleController::finish()
{
    panel_->hide();
    // onClosed is the owner's code and may delete the controller, hence the check before
    // deleteLater.
    QPointer<BubbleController> self(this);
    if (onClosed)
        onClosed(this);
    if (self)
        self->deleteLater();
}

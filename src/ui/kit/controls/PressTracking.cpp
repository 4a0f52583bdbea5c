#include "ui/kit/controls/PressTracking.h"

#include <QAbstractButton>
#include <QEvent>

PressTracking::PressTracking(QAbstractButton *button, std::function<void(bool)> write)
    : QObject(button)
    , button_(button)
    , write_(std::move(write))
    , pressed_(button->isDown())
{
    connect(button, &QAbstractButton::pressed, this, &PressTracking::sync);
    connect(button, &QAbstractButton::released, this, &PressTracking::sync);
    // setDown() changes the state without a signal but always repaints, so a
    // paint event is the last moment to notice before the button draws.
    button->installEventFilter(this);
}

bool PressTracking::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == button_ && event->type() == QEvent::Paint)
        sync();
    return false;
}

void PressTracking::sync()
{
    const bool now = button_->isDown();
    if (now == pressed_)
        return;
    pressed_ = now;
    if (write_)
        write_(now);
}

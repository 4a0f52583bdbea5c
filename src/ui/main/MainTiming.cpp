#include "ui/main/MainTiming.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace {

QCoro::Task<> timerSleep(std::chrono::milliseconds span)
{
    co_await QCoro::sleepFor(span);
}

} // namespace

MainTiming MainTiming::system()
{
    MainTiming timing;
    timing.clock = systemClock();
    timing.sleep = &timerSleep;
    timing.every = [](std::chrono::milliseconds period, std::function<void()> tick) -> TimerHandle {
        auto *timer = new QTimer;
        timer->setSingleShot(false);
        QObject::connect(timer, &QTimer::timeout, timer, std::move(tick));
        timer->start(period);
        // Dropping the handle stops the timer; later, in case the handle is
        // dropped from inside the timer's own tick.
        return TimerHandle(timer, [](void *object) {
            auto *dropped = static_cast<QTimer *>(object);
            dropped->stop();
            dropped->deleteLater();
        });
    };
    return timing;
}

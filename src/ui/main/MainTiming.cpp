#include "ui/main/MainTiming.h"

#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace {

QCoro::Task<> timerSleep(std::chrono::milliseconds span)
{
    co_await QCoro::sleepFor(span);
}

// A precise single-shot QTimer, armed again as each tick begins. A coarse
// timer may fire a little early, and a repeating one keeps its own rhythm,
// so that after a late tick the next, on time, comes early against the
// work the late one started; either way a throttle counted from that start
// would skip it.
class QtPacedTimer final : public PacedTimer {
public:
    QtPacedTimer(std::chrono::milliseconds period, std::function<void()> tick) : timer_(new QTimer)
    {
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        timer_->setInterval(period);
        QObject::connect(timer_, &QTimer::timeout, timer_, [timer = timer_, tick = std::move(tick)] {
            timer->start();
            tick();
        });
        timer_->start();
    }
    // Stops it now and deletes it later, in case it is dropped from inside
    // its own tick.
    ~QtPacedTimer() override
    {
        timer_->stop();
        timer_->deleteLater();
    }
    QtPacedTimer(const QtPacedTimer &) = delete;
    QtPacedTimer &operator=(const QtPacedTimer &) = delete;

    void restart() override { timer_->start(); }

private:
    QTimer *timer_;
};

} // namespace

MainTiming MainTiming::system()
{
    MainTiming timing;
    timing.clock = systemClock();
    timing.sleep = &timerSleep;
    timing.every = [](std::chrono::milliseconds period, std::function<void()> tick) -> TimerHandle {
        return std::make_shared<QtPacedTimer>(period, std::move(tick));
    };
    return timing;
}

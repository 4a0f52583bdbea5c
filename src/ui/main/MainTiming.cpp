#include "ui/main/MainTiming.h"

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>
#include <utility>

namespace {

// Waits on a single-shot QTimer of the main thread. A wait still pending
// when the application is about to quit ends there and then, in place, and
// later ones do not wait at all: no event loop is left to fire their
// timers, and a coroutine left suspended would be held only by its timer,
// never to be freed.
class TimerWait {
public:
    // Copied only before it waits (QCoro takes the awaiter by value).
    explicit TimerWait(std::chrono::milliseconds span) : span_(span) {}

    bool await_ready() const noexcept
    {
        return span_.count() <= 0 || quitting_ || !QCoreApplication::instance();
    }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        waiting_ = waiting;
        timer_ = new QTimer;
        timer_->setSingleShot(true);
        fired_ = QObject::connect(timer_, &QTimer::timeout, timer_, [this] { wake(); });
        quit_ = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, timer_, [this] {
            quitting_ = true;
            wake();
        });
        timer_->start(span_);
    }

    void await_resume() const noexcept {}

private:
    void wake()
    {
        QTimer *timer = std::exchange(timer_, nullptr);
        if (!timer)
            return;
        // The coroutine may end inside resume(), and this waiter with it:
        // nothing of it is touched after that.
        QObject::disconnect(fired_);
        QObject::disconnect(quit_);
        timer->stop();
        timer->deleteLater();
        std::exchange(waiting_, {}).resume();
    }

    static inline bool quitting_ = false;

    std::chrono::milliseconds span_;
    std::coroutine_handle<> waiting_;
    QTimer *timer_ = nullptr;
    QMetaObject::Connection fired_;
    QMetaObject::Connection quit_;
};

QCoro::Task<> timerSleep(std::chrono::milliseconds span)
{
    co_await TimerWait(span);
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

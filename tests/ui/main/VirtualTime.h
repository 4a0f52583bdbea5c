#pragma once

// Virtual time for main view model tests: a clock that moves only when the
// test says so, sleeps that end when it passes their end, and paced timers
// that fire as it passes their periods (a test may make some ticks late).
// Header only (the folder's test programs are single files).

#include "ui/main/MainTiming.h"

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>
#include <coroutine>
#include <list>
#include <map>
#include <memory>
#include <vector>

class VirtualTime {
public:
    // `now` is the seconds value the clock reads (shared with the sessions'
    // clock, so the throttle and the cache age move along).
    // Time is kept in whole milliseconds from `*now` at construction, so
    // that many short sleeps add up exactly.
    explicit VirtualTime(double *now) : now_(now), origin_(*now) {}
    // Sleeps still pending end early (a sleep may), so that the coroutines
    // waiting in them run to their end rather than stay suspended for ever.
    ~VirtualTime()
    {
        for (int round = 0; round < 100 && !sleepers_.empty(); ++round) {
            std::list<Sleeper> woken;
            woken.swap(sleepers_);
            for (const Sleeper &sleeper : woken)
                sleeper.handle.resume();
        }
    }
    VirtualTime(const VirtualTime &) = delete;
    VirtualTime &operator=(const VirtualTime &) = delete;

    MainTiming timing()
    {
        MainTiming timing;
        timing.clock = [this] { return *now_; };
        timing.sleep = [this](std::chrono::milliseconds span) { return sleepTask(this, span); };
        timing.every = [this](std::chrono::milliseconds period, std::function<void()> tick) {
            auto timer = std::make_shared<Timer>(this);
            timer->period = period.count();
            timer->tick = std::move(tick);
            timer->restart();
            timers_.push_back(timer);
            return MainTiming::TimerHandle(timer);
        };
        return timing;
    }

    // The next ticks of timers with this period come late by these amounts,
    // one each, in order (as a busy event loop delivers them).
    void lateTicks(std::chrono::milliseconds period, const std::vector<qint64> &lateMs)
    {
        std::vector<qint64> &queue = late_[period.count()];
        queue.insert(queue.end(), lateMs.begin(), lateMs.end());
    }

    // Moves the clock forward by `seconds`, waking sleepers and firing timers
    // in time order on the way, with the event loop drained after each.
    void advance(double seconds)
    {
        const qint64 target = elapsed() + qint64(std::llround(seconds * 1000.0));
        settle();
        while (true) {
            prune();
            qint64 due = target + 1;
            Sleeper *sleeper = nullptr;
            for (Sleeper &s : sleepers_) {
                if (s.due < due) { // the list is in arrival order: ties go to the earlier
                    due = s.due;
                    sleeper = &s;
                }
            }
            std::shared_ptr<Timer> timer;
            for (const std::weak_ptr<Timer> &weak : timers_) {
                if (std::shared_ptr<Timer> t = weak.lock(); t && t->next < due) {
                    due = t->next;
                    timer = t;
                    sleeper = nullptr;
                }
            }
            if (due > target)
                break;
            setElapsed(std::max(elapsed(), due));
            if (timer) {
                std::vector<qint64> &late = late_[timer->period];
                if (!timer->delayed && !late.empty()) {
                    timer->next += late.front();
                    timer->delayed = true;
                    late.erase(late.begin());
                    continue;
                }
                timer->restart(); // armed again as the tick begins
                const std::function<void()> tick = timer->tick;
                tick();
            } else {
                const std::coroutine_handle<> handle = sleeper->handle;
                sleepers_.erase(std::find_if(sleepers_.begin(), sleepers_.end(),
                                             [sleeper](const Sleeper &s) { return &s == sleeper; }));
                handle.resume();
            }
            settle();
        }
        setElapsed(target);
        settle();
    }

    // Runs what the event loop has queued (queued connections, zero timers).
    static void settle()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    int runningTimers()
    {
        prune();
        return int(timers_.size());
    }
    int sleepers() const { return int(sleepers_.size()); }

private:
    // Milliseconds since the origin; a test may also move *now by hand.
    qint64 elapsed() const { return qint64(std::llround((*now_ - origin_) * 1000.0)); }
    void setElapsed(qint64 ms) { *now_ = origin_ + double(ms) / 1000.0; }

    struct Timer final : PacedTimer {
        explicit Timer(VirtualTime *time) : time(time) {}
        void restart() override
        {
            next = time->elapsed() + period;
            delayed = false;
        }
        VirtualTime *time;
        qint64 period = 0;
        qint64 next = 0;
        bool delayed = false; // this tick has already been made late
        std::function<void()> tick;
    };
    struct Sleeper {
        qint64 due = 0;
        quint64 order = 0;
        std::coroutine_handle<> handle;
    };
    struct Awaiter {
        VirtualTime *time;
        qint64 due;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            time->sleepers_.push_back(Sleeper{due, time->order_++, handle});
        }
        void await_resume() const noexcept {}
    };

    static QCoro::Task<> sleepTask(VirtualTime *time, std::chrono::milliseconds span)
    {
        co_await Awaiter{time, time->elapsed() + qint64(span.count())};
    }

    void prune()
    {
        timers_.remove_if([](const std::weak_ptr<Timer> &weak) { return weak.expired(); });
    }

    double *now_;
    double origin_;
    quint64 order_ = 0;
    std::list<Sleeper> sleepers_;
    std::list<std::weak_ptr<Timer>> timers_;
    std::map<qint64, std::vector<qint64>> late_; // by period
};

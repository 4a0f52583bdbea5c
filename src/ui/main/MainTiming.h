#pragma once

#include "api/Clock.h"
#include "ui/main/PacedTimer.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

// The main view model's sense of time, replaced as a whole by tests, which
// then run the banner's seven seconds, the ten-second wait for a thread load
// and the timer periods in virtual time.
struct MainTiming {
    // Suspends the caller for about `span`. It may end early (the caller
    // looks at its state again afterwards, so an early end is never an error).
    using Sleep = std::function<QCoro::Task<>(std::chrono::milliseconds span)>;
    // Starts a paced timer that calls `tick` every `period`, the first time
    // one period after starting, until the returned handle is dropped.
    using TimerHandle = std::shared_ptr<PacedTimer>;
    using RepeatingTimer = std::function<TimerHandle(std::chrono::milliseconds period, std::function<void()> tick)>;

    Clock clock;          // the current time (seconds since the epoch)
    Sleep sleep;          // the banner's dismissal and the wait for a thread load
    RepeatingTimer every; // the window's three refresh timers

    // The system clock, QCoro's sleep and precise single-shot QTimers on the
    // main event loop, each armed again as it fires.
    static MainTiming system();
};

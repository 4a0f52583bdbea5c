#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

namespace BusyWait {

// Waits, without a nested event loop, until `busy` returns false: looks at
// once (no sleep when not busy), then sleeps `step` between looks, giving up
// after `maxSleeps` sleeps (by default 50 ms and 200 sleeps: 10 s). True when
// the work ended, false when the wait gave up; callers go on either way.
// `busy` is called on the main thread between sleeps, so it must check that
// whatever it reads still exists.
//
// `sleep` sleeps one step (QCoro's timer sleep when empty; tests pass one
// that runs in virtual time). A sleep that ends early counts as a full one.
using Sleep = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
QCoro::Task<bool> whileBusy(std::function<bool()> busy, std::chrono::milliseconds step = std::chrono::milliseconds(50),
                            int maxSleeps = 200, Sleep sleep = {});

} // namespace BusyWait

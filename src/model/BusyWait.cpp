/*
 * Polls a condition by suspending a coroutine between looks.
 */
#include "model/BusyWait.h"

#include <qcoro/qcorotimer.h>

QCoro::Task<bool> BusyWait::whileBusy(std::function<bool()> busy, std::chrono::milliseconds step, int maxSleeps,
                                      Sleep sleep)
{
    for (int sleeps = 0; busy(); ++sleeps) {
        // Checked after busy(), so maxSleeps 2 allows three looks, and work ending during the last
        // sleep still gives true.
        if (sleeps >= maxSleeps)
            co_return false;
        if (sleep)
            co_await sleep(step);
        else
            co_await QCoro::sleepFor(step);
    }
    co_return true;
}

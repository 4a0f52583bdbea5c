#include "model/BusyWait.h"

#include <qcoro/qcorotimer.h>

QCoro::Task<bool> BusyWait::whileBusy(std::function<bool()> busy, std::chrono::milliseconds step, int maxSleeps)
{
    for (int sleeps = 0; busy(); ++sleeps) {
        if (sleeps >= maxSleeps)
            co_return false;
        co_await QCoro::sleepFor(step);
    }
    co_return true;
}

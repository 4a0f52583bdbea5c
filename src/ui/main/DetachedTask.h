#pragma once

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <type_traits>
#include <utility>

// Starts work that nobody awaits: `work(*target)` runs at once up to its
// first suspension and then on by itself on the main thread. The target is
// held weakly: when it is already gone nothing runs, and the work itself
// must check it again after each of its own suspensions. Whatever the work
// throws ends here (logged), since no caller is left to receive it.
//
//     startDetached(viewModel, [](MainViewModel &vm) { return vm.refreshAll(); });
template <class Target, class Work>
void startDetached(Target *target, Work work);

namespace DetachedTaskDetail {

void logEscaped(const std::exception_ptr &error);

// A free coroutine with its inputs by value, so nothing it needs lives in
// the caller's frame.
template <class Target, class Work>
QCoro::Task<> run(QPointer<Target> target, Work work)
{
    if (!target)
        co_return;
    try {
        co_await work(*target);
    } catch (...) {
        logEscaped(std::current_exception());
    }
}

} // namespace DetachedTaskDetail

template <class Target, class Work>
void startDetached(Target *target, Work work)
{
    static_assert(std::is_base_of_v<QObject, Target>, "the target is held through QPointer");
    // Dropping the task handle leaves the coroutine running; it frees
    // itself when it ends.
    QCoro::Task<> task = DetachedTaskDetail::run<Target, Work>(QPointer<Target>(target), std::move(work));
    Q_UNUSED(task);
}

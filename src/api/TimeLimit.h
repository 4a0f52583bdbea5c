#pragma once

#include "api/StaffError.h"

#include <QObject>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// A limit on an await on something outside the process that may never
// answer (a keyring behind an unlock prompt, a service that hangs).
namespace TimeLimit {

// The limit the transport also keeps for a whole request.
inline constexpr std::chrono::milliseconds outsideAnswer{30000};

namespace detail {

// Announces that the awaited task has ended, whichever way.
class Finished : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void done();
};

template <class T>
struct Outcome {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr failure;
    bool ended = false;
    Finished finished;
};

// Runs `task` to its end and keeps its outcome; holds `outcome` itself, so
// a task that ends after the limit has passed still has somewhere to go.
template <class T>
QCoro::Task<> settle(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->failure = std::current_exception();
    }
    outcome->ended = true;
    Q_EMIT outcome->finished.done();
}

} // namespace detail

// The result of `task`, or `onTimeout` thrown once `limit` has passed without
// an end. A task that outlives its limit runs on unobserved; what it gives or
// throws then is dropped.
template <class T>
QCoro::Task<T> within(QCoro::Task<T> task, std::chrono::milliseconds limit, StaffError onTimeout)
{
    auto outcome = std::make_shared<detail::Outcome<T>>();
    QCoro::Task<> runner = detail::settle(std::move(task), outcome);
    if (!outcome->ended)
        co_await qCoro(&outcome->finished, &detail::Finished::done, limit);
    if (!outcome->ended)
        throw onTimeout;
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*outcome->value);
}

} // namespace TimeLimit

#pragma once

#include "api/StaffError.h"

#include <QTimer>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>

// Runs a task to its end in a nested event loop and returns its result, or
// rethrows what it threw. Unlike a bare QCoro::waitFor (which, in QCoro 0.8,
// never returns once the task throws, and needs a default-constructible
// result), this one passes exceptions on and takes any movable result.
// Aborts the process (qFatal) when the task is still running after `limit`.
template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { qFatal("a task did not finish in time"); });
    watchdog.start(limit);

    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        const auto body = [&]() -> QCoro::Task<void> {
            try {
                co_await std::move(task);
            } catch (...) {
                failure = std::current_exception();
            }
        };
        QCoro::waitFor(body());
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<T> result;
        const auto body = [&]() -> QCoro::Task<void> {
            try {
                result.emplace(co_await std::move(task));
            } catch (...) {
                failure = std::current_exception();
            }
        };
        QCoro::waitFor(body());
        if (failure)
            std::rethrow_exception(failure);
        return std::move(*result);
    }
}

// The StaffError that a task ends with, or none when it succeeds; any other
// exception passes on.
template <class T>
std::optional<StaffError> staffErrorOf(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    try {
        runTask(std::move(task), limit);
    } catch (const StaffError &error) {
        return error;
    }
    return std::nullopt;
}

/*
 * Logs an exception that escaped a detached coroutine, rethrowing it locally because an
 * exception_ptr doesn't expose its message directly.
 */
#include "ui/main/DetachedTask.h"

#include "ui/kit/UiLog.h"

void DetachedTaskDetail::logEscaped(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &escaped) {
        qCWarning(lcUi) << "a background task ended with an error:" << escaped.what();
    } catch (...) {
        qCWarning(lcUi) << "a background task ended with an unknown error";
    }
}

#include "ui/main/DetachedTask.h"

#include "ui/main/MainViewModelLog.h"

void DetachedTaskDetail::logEscaped(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &escaped) {
        qCWarning(lcMainViewModel) << "a background task ended with an error:" << escaped.what();
    } catch (...) {
        qCWarning(lcMainViewModel) << "a background task ended with an unknown error";
    }
}

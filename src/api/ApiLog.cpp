/*
 * Defines the API log category and reports a caught exception as one log line, with level and text
 * chosen by its type.
 */
#include "api/ApiLog.h"

#include "api/StaffError.h"

Q_LOGGING_CATEGORY(lcApi, "tessaro.api", QtInfoMsg)

void logCaught(const QLoggingCategory &(*category)(), const char *where, std::exception_ptr failure)
{
    // Outside a catch block current_exception() is null, and rethrowing null is undefined.
    if (!failure)
        return;
    // The first matching handler wins, so the specific types stand before std::exception.
    try {
        std::rethrow_exception(failure);
    } catch (const Cancelled &) {
        qCDebug(category).noquote() << where << "cancelled";
    } catch (const StaffError &error) {
        qCWarning(category).noquote() << where << "failed:" << staffErrorKindName(error.kind)
                                      << "status" << error.httpStatus << error.message;
    } catch (const std::exception &error) {
        qCWarning(category).noquote() << where << "failed:" << error.what();
    } catch (...) {
        qCWarning(category).noquote() << where << "failed with an unknown exception";
    }
}

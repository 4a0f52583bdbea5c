/*
 * Gives each error kind its text name and builds the exception around it. The constructor settles
 * the message first, then keeps a UTF-8 copy that what() hands out.
 */
#include "api/StaffError.h"

QString staffErrorKindName(StaffErrorKind kind)
{
    switch (kind) {
    case StaffErrorKind::invalid: return QStringLiteral("invalid");
    case StaffErrorKind::unauthorized: return QStringLiteral("unauthorized");
    case StaffErrorKind::pairRejected: return QStringLiteral("pairRejected");
    case StaffErrorKind::notFound: return QStringLiteral("notFound");
    case StaffErrorKind::conflict: return QStringLiteral("conflict");
    case StaffErrorKind::rateLimited: return QStringLiteral("rateLimited");
    case StaffErrorKind::unavailable: return QStringLiteral("unavailable");
    case StaffErrorKind::notAnApp: return QStringLiteral("notAnApp");
    case StaffErrorKind::hostMismatch: return QStringLiteral("hostMismatch");
    case StaffErrorKind::localValidation: return QStringLiteral("localValidation");
    }
    return {};
}

// The member message is declared before what_, so it is already set when the bytes are made from
// it. Built from conflict and 409 without a text, the error reads "conflict".
StaffError::StaffError(StaffErrorKind kind, int httpStatus, std::optional<QString> message)
    : kind(kind)
    , httpStatus(httpStatus)
    , message(message ? *message : staffErrorKindName(kind))
    , what_(this->message.toUtf8())
{
}

const char *StaffError::what() const noexcept
{
    // The pointer belongs to what_ and lasts no longer than this error object.
    return what_.constData();
}

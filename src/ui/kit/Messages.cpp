/*
 * Turns a failure into display text by mapping its kind to a text key, which Loc::t looks up. Two
 * kinds may let the error's own message choose the text instead.
 */
#include "ui/kit/Messages.h"

#include "model/Loc.h"

namespace {

// Tests just the prefix: "err.rate" counts as a key, "Name too long" does not.
bool isTextKey(const QString &message)
{
    return message.startsWith(QLatin1String("err."));
}

} // namespace

QString Messages::forError(const StaffError &error)
{
    switch (error.kind) {
    case StaffErrorKind::unauthorized:
        return Loc::t(QStringLiteral("err.unauthorized"));
    case StaffErrorKind::pairRejected:
        return Loc::t(QStringLiteral("err.pair"));
    case StaffErrorKind::notFound:
        return Loc::t(QStringLiteral("err.not_found"));
    case StaffErrorKind::conflict:
        return Loc::t(QStringLiteral("err.conflict"));
    case StaffErrorKind::rateLimited:
        return Loc::t(QStringLiteral("err.rate"));
    case StaffErrorKind::unavailable:
        return Loc::t(QStringLiteral("err.unavailable"));
    case StaffErrorKind::notAnApp:
        return Loc::t(QStringLiteral("err.not_app"));
    case StaffErrorKind::hostMismatch:
        return Loc::t(QStringLiteral("err.host"));
    case StaffErrorKind::invalid:
        if (isTextKey(error.message))
            return Loc::t(error.message);
        // Unlike localValidation below, this drops a message that is not a key, so its wording
        // does not reach the user.
        return Loc::t(QStringLiteral("err.invalid"));
    case StaffErrorKind::localValidation:
        if (isTextKey(error.message))
            return Loc::t(error.message);
        if (!error.message.isEmpty())
            return Loc::t(QStringLiteral("err.other"), error.message);
        return Loc::t(QStringLiteral("err.invalid"));
    }
    // Reached only when `kind` holds a value that none of the cases names.
    return Loc::t(QStringLiteral("err.invalid"));
}

#pragma once

#include "api/StaffError.h"

#include <QString>

// The user-facing text of a shop client failure, in the interface language.
namespace Messages {

// The localised text for the error's kind. For `invalid` and
// `localValidation` errors whose message is itself a text key ("err.…"),
// that key's text; a `localValidation` error with any other non-empty
// message gives "err.other" with the message in place of "{0}". The HTTP
// status and the conflict details are not part of the text.
QString forError(const StaffError &error);

} // namespace Messages

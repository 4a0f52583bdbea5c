#pragma once

#include <QLoggingCategory>

#include <exception>

// The log of the shop client ("tessaro.api"). Like every library's category
// it shows warnings and information by default and debug lines only when
// QT_LOGGING_RULES asks for them ("tessaro.*.debug=true").
//
// What goes into any of the program's logs: what failed and the error's own
// text (a StaffError's kind, status and message, an exception's what()).
// Never a key, a signature, a pairing code or link, a request or answer body,
// or customer text.
Q_DECLARE_LOGGING_CATEGORY(lcApi)

// For a failure that is caught and not passed on: a warning in `category`
// with `where` and the failure's text; a cancellation, which is no failure,
// only as a debug line. Call it inside the catch block.
// `category` is a library's category function (lcApi, lcModel, lcUi).
void logCaught(const QLoggingCategory &(*category)(), const char *where,
               std::exception_ptr failure = std::current_exception());

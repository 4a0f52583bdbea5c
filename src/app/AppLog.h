#pragma once

#include <QLoggingCategory>

// The shell's logging category ("tessaro.app"): failures it swallows or only
// shows, never with notice text, keys or codes.
Q_DECLARE_LOGGING_CATEGORY(lcApp)

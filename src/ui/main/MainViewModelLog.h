#pragma once

#include <QLoggingCategory>

// The main window's failures that are only shown (or swallowed) leave a
// warning here: kind and status, never a key, a body or customer text.
Q_DECLARE_LOGGING_CATEGORY(lcMainViewModel)

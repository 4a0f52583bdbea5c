#pragma once

#include <QLoggingCategory>

// The platform layers' one logging category ("tessaro.platform"): every
// failure they swallow is logged here, never with notice text.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

#pragma once

#include <QLoggingCategory>

// The "tessaro.ui" category, as the pairing and settings windows log to it.
Q_DECLARE_LOGGING_CATEGORY(lcPairingUi)

/*
 * Defines the logging category once, for code including the header to link against.
 */
#include "ui/pairing/PairingLog.h"

Q_LOGGING_CATEGORY(lcPairingUi, "tessaro.ui")

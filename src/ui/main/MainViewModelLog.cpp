/*
 * Defines the logging category that the header declares for its users.
 */
#include "ui/main/MainViewModelLog.h"

Q_LOGGING_CATEGORY(lcMainViewModel, "tessaro.ui")

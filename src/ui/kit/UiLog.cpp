/*
 * Defines the log category; debug messages stay off unless logging rules enable them.
 */
#include "ui/kit/UiLog.h"

Q_LOGGING_CATEGORY(lcUi, "tessaro.ui", QtInfoMsg)

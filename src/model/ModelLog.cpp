/*
 * Defines the category tessaro.model; QtInfoMsg keeps its debug output off by default.
 */
#include "model/ModelLog.h"

Q_LOGGING_CATEGORY(lcModel, "tessaro.model", QtInfoMsg)

#pragma once

#include "api/ApiLog.h"

// The log of the windows and their kit ("tessaro.ui"); the rules of
// api/ApiLog.h hold (no keys, codes, links, bodies or customer text).
Q_DECLARE_LOGGING_CATEGORY(lcUi)

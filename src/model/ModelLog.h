#pragma once

#include "api/ApiLog.h"

// The log of sessions, the model and the local files ("tessaro.model"); the
// rules of api/ApiLog.h hold (no keys, codes, bodies or customer text).
Q_DECLARE_LOGGING_CATEGORY(lcModel)

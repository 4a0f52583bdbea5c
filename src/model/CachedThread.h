#pragma once

#include "api/ThreadWire.h"

#include <QString>

// One transcript kept by a session's TranscriptCache.
struct CachedThread {
    ThreadResponse thread;
    double fetchedAt = 0; // start of the fetch that produced it (seconds since the epoch)
    QString signature;    // the conversation's inbox signature at that start

    bool operator==(const CachedThread &) const = default;
};

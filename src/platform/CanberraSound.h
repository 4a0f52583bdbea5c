#pragma once

#include "platform/NoticeSound.h"

struct ca_context;

// NoticeSound through libcanberra and the freedesktop sound theme (event
// "message-new-instant"). One context for the life of the object, made on
// the first play; every failure is ignored (logged once per kind).
class CanberraSound : public NoticeSound {
public:
    CanberraSound();
    ~CanberraSound() override;
    CanberraSound(const CanberraSound &) = delete;
    CanberraSound &operator=(const CanberraSound &) = delete;

    void play() override;

    static constexpr const char *eventId = "message-new-instant";

private:
    void logFailure(int code);

    ca_context *context_ = nullptr;
    bool broken_ = false; // the context could not be made: stay silent
    int lastLogged_ = 0;
};

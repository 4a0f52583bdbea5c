/*
 * Plays the new-message event through one libcanberra context, created on the first play and
 * destroyed with the object. Failing to create it silences the object for good, whereas a failed
 * play is just logged and the next call tries again.
 */
#include "platform/CanberraSound.h"

#include "platform/PlatformLog.h"

#include <canberra.h>

CanberraSound::CanberraSound() = default;

CanberraSound::~CanberraSound()
{
    if (context_)
        ca_context_destroy(context_);
}

void CanberraSound::logFailure(int code)
{
    // One line per kind of failure, not one per notice.
    if (code == lastLogged_)
        return;
    lastLogged_ = code;
    qCWarning(lcPlatform) << "sound:" << ca_strerror(code);
}

void CanberraSound::play()
{
    if (broken_)
        return;
    if (!context_) {
        const int made = ca_context_create(&context_);
        if (made != CA_SUCCESS) {
            context_ = nullptr;
            broken_ = true;
            logFailure(made);
            return;
        }
        ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Corvala Tessaro", CA_PROP_APPLICATION_ID,
                                TESSARO_APP_ID, CA_PROP_APPLICATION_ICON_NAME, TESSARO_APP_ID, nullptr);
    }
    // The id 0 would matter only for cancelling a sound, which nothing here does, so plays can
    // share it.
    const int played = ca_context_play(context_, 0, CA_PROP_EVENT_ID, eventId, CA_PROP_EVENT_DESCRIPTION,
                                       "New message", nullptr);
    if (played != CA_SUCCESS)
        logFailure(played);
}

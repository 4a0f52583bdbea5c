#pragma once

// The short sound played beside the floating notices.
class NoticeSound {
public:
    virtual ~NoticeSound() = default;

    // Plays the "new message" sound once and returns at once. A missing sound
    // device or theme is ignored (logged, never reported).
    virtual void play() = 0;
};

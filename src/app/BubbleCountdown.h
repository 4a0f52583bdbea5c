#pragma once

#include <optional>

// The lifetime of one floating notice, counted in whole 0.1-second ticks so
// that a 10-second notice ends on exactly its 100th tick outside the panel
// (summing 0.1 in floating point would end it one tick late).
class BubbleCountdown {
public:
    static constexpr int ticksPerSecond = 10;
    static constexpr int tickMs = 1000 / ticksPerSecond;

    // seconds <= 0: the notice never ends by itself.
    explicit BubbleCountdown(int seconds)
        : limit_(seconds > 0 ? seconds * ticksPerSecond : 0)
    {
    }

    // One tick. The count stands still while the pointer is over the panel.
    // True when the lifetime is used up (and on every later tick).
    bool tick(bool pointerInside)
    {
        if (!pointerInside)
            ++ticks_;
        return expired();
    }

    bool expired() const { return limit_ > 0 && ticks_ >= limit_; }
    int ticks() const { return ticks_; }
    std::optional<int> limit() const { return limit_ > 0 ? std::optional<int>(limit_) : std::nullopt; } // none: never

private:
    int limit_ = 0; // 0: never
    int ticks_ = 0;
};

#pragma once

// The throttle of a session's unforced inbox refreshes, in seconds.
// `current` is the age the last successful fetch must reach before an
// unforced refresh asks the shop again: `base` after every success, doubled
// on each rate-limit answer up to `ceiling` (5, then 10, 20, 40, 60, 60...).
struct PollPolicy {
    double base = 5.0;
    double ceiling = 60.0;
    double current = 5.0;

    void reset() { current = base; }
    void backOff() { current = current * 2 < ceiling ? current * 2 : ceiling; }

    bool operator==(const PollPolicy &) const = default;
};

#pragma once

// The view state a painted control draws from. Hover and press change only
// through pointer (and keyboard) events; enabled is the widget's own state.
struct ButtonState {
    bool hover = false;
    bool pressed = false;
    bool enabled = true;

    friend bool operator==(const ButtonState &, const ButtonState &) = default;
};

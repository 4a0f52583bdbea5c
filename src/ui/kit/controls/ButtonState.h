#pragma once

// The view state a painted control draws from. Hover and press change only
// through pointer (and keyboard) events; enabled is the widget's own state;
// focusRing: the control has the keyboard focus and got it from the keyboard
// (the ring is drawn around the control, not by its paintContent()).
struct ButtonState {
    bool hover = false;
    bool pressed = false;
    bool enabled = true;
    bool focusRing = false;

    friend bool operator==(const ButtonState &, const ButtonState &) = default;
};

#pragma once

#include <QString>

#include <optional>

// Starting the program when the user logs in.
class StartAtLogin {
public:
    virtual ~StartAtLogin() = default;

    // Registers (true) or unregisters (false) the start at login. Returns the
    // reason as a readable text when that failed, none when it is done.
    // Unregistering when nothing is registered is done.
    virtual std::optional<QString> setEnabled(bool on) = 0;
};

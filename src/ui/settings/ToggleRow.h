#pragma once

#include "ui/settings/SettingRow.h"

#include <functional>

class PillToggle;

// A SettingRow whose control is a switch bound to a Boolean: `read` gives
// the current value, `write` is called with the new one. A click on the
// switch, or anywhere else on the row, flips it exactly once. The switch
// shows what `read` gives after each write and after sync().
class ToggleRow : public SettingRow {
    Q_OBJECT

public:
    ToggleRow(const QString &title, const QString &desc, std::function<bool()> read, std::function<void(bool)> write,
              QWidget *parent = nullptr);

    PillToggle *toggle() const { return toggle_; }
    void sync();

private:
    void set(bool on);

    PillToggle *toggle_ = nullptr;
    std::function<bool()> read_;
    std::function<void(bool)> write_;
};

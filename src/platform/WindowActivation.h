#pragma once

#include <QString>

// Raising a window on request of another program (a second start, a click on
// a notification) needs the launcher's activation token on Wayland.
namespace WindowActivation {

// Makes the next QWidget::activateWindow() use `token` (XDG activation on
// Wayland); does nothing for an empty token or on other platforms.
void prepare(const QString &token);

} // namespace WindowActivation

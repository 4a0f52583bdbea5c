#pragma once

#include "app/ShellContent.h"

#include <memory>

// The parts of start-up that tests and tools share with the program.
namespace ShellMain {

// Floating panels need a display that lets a client place its windows and
// keep them above: when no platform is asked for and an X display is there,
// run on xcb (also under a Wayland session, through its X server). Call
// before the application object is made.
void choosePlatform();

// The content of the program's windows.
std::unique_ptr<ShellContent> content();

} // namespace ShellMain

#pragma once

class QObject;

// SIGTERM and SIGINT end the program through the event loop's exit, so
// its termination steps (aboutToQuit) run as for any other quit. The signal
// handler only writes a byte to a socket pair; the main thread reads it.
// Call once, after the application object exists.
namespace QuitOnSignal {

void install(QObject *context);

} // namespace QuitOnSignal

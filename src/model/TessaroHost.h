#pragma once

#include <QString>

// How the model side and the windows reach the application shell without
// knowing its class. The shell implements it; AppModel::host() hands it out
// and is null when no shell is set or the shell is gone, in which case
// callers skip the request silently. All calls are on the main thread and
// return at once.
class TessaroHost {
public:
    virtual ~TessaroHost() = default;

    // Shows the settings window, building it when needed.
    virtual void openSettings() = 0;
    // Shows the pairing window (as a sheet when a window is visible).
    virtual void startPairing() = 0;
    // After a shop was disconnected: rebinds the main window and shows a
    // notice; `confirmed` tells whether the shop acknowledged the revocation.
    virtual void showDisconnected(const QString &host, bool confirmed) = 0;
    // Registers (true) or unregisters (false) the program to start at login;
    // a refusal is shown as a notice. Does not touch the settings.
    virtual void setStartAtLogin(bool on) = 0;
    // Shows a test notice in the configured style.
    virtual void sendTestNotification() = 0;
};

#pragma once

#include "api/PairedShop.h"

#include <functional>
#include <optional>

class AppModel;
class MainViewModel;
class QAction;
class QWidget;

// What the shell shows in its windows, built by the window libraries and
// handed over here, so that the shell's own logic also runs with stand-ins.
// The main window itself (size, frame, closing) is the shell's; the settings
// and pairing windows come whole, and the shell only places, tracks and
// drops them.
class ShellContent {
public:
    virtual ~ShellContent() = default;

    struct Main {
        QWidget *view = nullptr;    // child of the window, filling it
        QAction *refresh = nullptr; // the view's one refresh action (Ctrl+R), if it has one
    };
    // The main window's content over the view model.
    virtual Main makeMain(AppModel &model, MainViewModel &vm, QWidget *window) = 0;

    // A new settings window on its first page, not yet shown. The shell
    // places it, shows it and deletes it (deleteLater) once it is closed.
    virtual QWidget *makeSettingsWindow(AppModel &model) = 0;

    // Called when a pairing flow ends: with the saved shop, or none when the
    // user cancelled. May come after the window is gone (a pairing that
    // finishes after a cancel), and more than once (a cancel, then the late
    // shop); may come from inside the window's own event handler.
    using PairingFinish = std::function<void(std::optional<PairedShop> shop)>;
    // A new pairing window over its own pairing flow, shown at once:
    // window-modal on `over` and centred on it, or a free window centred on
    // the screen. The shell deletes it (deleteLater) once it is closed; the
    // flow outlives the window while its work runs.
    virtual QWidget *openPairingWindow(AppModel &model, QWidget *over, PairingFinish finish) = 0;
};

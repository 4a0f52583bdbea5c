#pragma once

#include "api/PairedShop.h"

#include <QPointer>

#include <functional>
#include <optional>

class AppModel;
class MainViewModel;
class QAction;
class QWidget;

// What the shell puts inside its three windows. The windows themselves
// (size, placement, closing, titles, background) are the shell's; the
// content is built by the window libraries and handed over here, so that the
// shell's logic can be run with stand-in content.
class ShellContent {
public:
    virtual ~ShellContent() = default;

    struct Main {
        QWidget *view = nullptr;    // child of the window, filling it
        QAction *refresh = nullptr; // the view's one refresh action (Ctrl+R), if it has one
    };
    // The main window's content over the view model.
    virtual Main makeMain(AppModel &model, MainViewModel &vm, QWidget *window) = 0;

    // The settings window's content, starting on its first page.
    virtual QWidget *makeSettings(AppModel &model, QWidget *window) = 0;

    // Called when a pairing flow ends: with the saved shop, or none when the
    // user cancelled. May come after the window is gone (a pairing that
    // finishes after a cancel), and more than once (a cancel, then the late
    // shop).
    using PairingFinish = std::function<void(std::optional<PairedShop> shop)>;
    // The pairing window's content over a new pairing flow of its own; the
    // flow outlives the window while its work runs.
    virtual QWidget *makePairing(AppModel &model, QWidget *window, PairingFinish finish) = 0;
};

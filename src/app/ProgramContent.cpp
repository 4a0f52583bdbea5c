/*
 * Builds the windows over the application's model and hands them back as plain widgets, so callers
 * need not know the concrete classes.
 */
#include "app/ProgramContent.h"

#include "ui/main/MainRoot.h"
#include "ui/main/MainViewModel.h"
#include "ui/pairing/PairingWindow.h"
#include "ui/settings/SettingsWindow.h"

ShellContent::Main ProgramContent::makeMain(AppModel &model, MainViewModel &vm, QWidget *window)
{
    // The take and close confirmations ask over the main window.
    vm.setDialogParent(window);
    auto *root = new MainRoot(&model, &vm, window);
    return {root, root->refreshAction()};
}

QWidget *ProgramContent::makeSettingsWindow(AppModel &model)
{
    return new SettingsWindow(&model);
}

QWidget *ProgramContent::openPairingWindow(AppModel &model, QWidget *over, PairingFinish finish)
{
    // The window's callback receives the shop by reference; this wrapper owns `finish` and passes
    // it a copy, so it does not depend on the caller's object.
    auto *window = new PairingWindow(
        &model, [finish = std::move(finish)](const std::optional<PairedShop> &shop) { finish(shop); }, over);
    window->present();
    return window;
}

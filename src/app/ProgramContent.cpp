#include "app/ProgramContent.h"

#include "ui/pairing/PairingWindow.h"
#include "ui/settings/SettingsWindow.h"

QWidget *ProgramContent::makeSettingsWindow(AppModel &model)
{
    return new SettingsWindow(&model);
}

QWidget *ProgramContent::openPairingWindow(AppModel &model, QWidget *over, PairingFinish finish)
{
    auto *window = new PairingWindow(
        &model, [finish = std::move(finish)](const std::optional<PairedShop> &shop) { finish(shop); }, over);
    window->present();
    return window;
}

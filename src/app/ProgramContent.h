#pragma once

#include "app/StandInContent.h"

// The program's own windows: the settings window, the pairing window over a
// new pairing flow, and the main window's content.
class ProgramContent : public StandInContent {
public:
    Main makeMain(AppModel &model, MainViewModel &vm, QWidget *window) override;
    QWidget *makeSettingsWindow(AppModel &model) override;
    QWidget *openPairingWindow(AppModel &model, QWidget *over, PairingFinish finish) override;
};

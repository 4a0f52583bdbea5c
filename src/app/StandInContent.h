#pragma once

#include "app/ShellContent.h"

// Plain content for the shell's windows: the program's name, and in the
// main window a button that starts pairing. For runs of the shell's own
// logic without the window libraries (tests).
class StandInContent : public ShellContent {
public:
    Main makeMain(AppModel &model, MainViewModel &vm, QWidget *window) override;
    QWidget *makeSettingsWindow(AppModel &model) override;
    QWidget *openPairingWindow(AppModel &model, QWidget *over, PairingFinish finish) override;
};

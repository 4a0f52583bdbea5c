#pragma once

#include "app/ShellContent.h"

// Plain content for the three windows: the program's name, and in the main
// window a button that starts pairing. For runs of the shell without the
// window libraries (tests of the shell's own logic).
class StandInContent : public ShellContent {
public:
    Main makeMain(AppModel &model, MainViewModel &vm, QWidget *window) override;
    QWidget *makeSettings(AppModel &model, QWidget *window) override;
    QWidget *makePairing(AppModel &model, QWidget *window, PairingFinish finish) override;
};

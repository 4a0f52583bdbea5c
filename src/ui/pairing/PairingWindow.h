#pragma once

#include "ui/pairing/PairingViewModel.h"

#include <QWidget>

#include <memory>

class AppModel;
class PairingView;

// The pairing window: a fixed 480 × 470 top-level dialog around a
// PairingView over a new PairingViewModel, titled "pair.window".
//
// `over` is the settings or main window when one is visible: the pairing
// window is then window-modal on it and centred on it (and, as its child,
// goes away with it); without one it is a free window centred on the screen.
// Shown with present(), never exec().
//
// `onFinish` becomes the view model's finish callback and is called, on the
// main thread, with the stored shop after a successful pairing and with none
// on cancel (cancel button, Escape, the title bar's close button). A pairing
// that runs when the user cancels still completes and may call it again,
// later, with its shop, possibly after this window is gone: the callback
// must not assume the window exists. The callback may close the window and
// release it with deleteLater(), never with delete (it can run inside the
// window's own event handler).
//
// A change of language or appearance (AppModel::uiRevisionChanged) retitles
// and recolours the window in place, keeping what was typed.
class PairingWindow : public QWidget {
    Q_OBJECT

public:
    PairingWindow(AppModel *model, PairingViewModel::Finish onFinish, QWidget *over = nullptr);
    ~PairingWindow() override;

    const std::shared_ptr<PairingViewModel> &viewModel() const { return vm_; }
    PairingView *view() const { return view_; }

    // Shows the window centred on `over` (or the screen), raises and activates it.
    void present();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void restyle();

    std::shared_ptr<PairingViewModel> vm_;
    PairingView *view_ = nullptr;
};

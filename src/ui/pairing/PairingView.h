#pragma once

#include "ui/pairing/PairingViewModel.h"

#include <QWidget>

#include <memory>

class CandidateCard;
class IconButton;
class InputShell;
class PillButton;
class QLineEdit;
class QStackedLayout;
class ThemedLabel;

// The content of the pairing window, 480 × 470: step 1 (address, code and
// computer name, the error line, cancel and next) or step 2 (the shop found,
// back and connect), drawn from one PairingViewModel and acting only
// through it.
//
// Keys: Return in any input runs next(); Escape cancels (also while busy);
// Ctrl+V alone in the address or code input during step 1 replaces that
// field through applyPasted() and is consumed even with an empty clipboard.
// Other pastes are ordinary edits, which go through the change handlers
// like typing: a pairing link turns into address and code, the code shows in
// upper case, the computer name keeps at most 40 characters.
class PairingView : public QWidget {
    Q_OBJECT

public:
    explicit PairingView(std::shared_ptr<PairingViewModel> vm, QWidget *parent = nullptr);
    ~PairingView() override;

    const std::shared_ptr<PairingViewModel> &viewModel() const { return vm_; }

    // Every text and colour read again (after a change of language or appearance).
    void restyle();

    QLineEdit *addressInput() const { return address_.edit; }
    QLineEdit *codeInput() const { return code_.edit; }
    QLineEdit *labelInput() const { return label_.edit; }
    PillButton *nextButton() const { return next_; }
    PillButton *connectButton() const { return connect_; }
    PillButton *backButton() const { return back_; }
    PillButton *cancelButton() const { return cancel_; }
    ThemedLabel *errorLine() const { return error_; }
    CandidateCard *card() const { return card_; }

    static constexpr int contentWidth = 480;
    static constexpr int contentHeight = 470;
    // Delay from the first show to the focus in the address input.
    static constexpr int focusDelayMs = 150;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Input {
        ThemedLabel *title = nullptr;
        InputShell *shell = nullptr;
        QLineEdit *edit = nullptr;
        IconButton *paste = nullptr;
        PairingField field = PairingField::address;
    };

    QWidget *buildStep1();
    QWidget *buildStep2();
    QWidget *buildInput(Input &input, PairingField field, bool withPaste);
    void styleInput(Input &input);
    void sync();
    void syncText(QLineEdit *edit, const QString &text);
    void pasteInto(PairingField field);
    void edited(PairingField field, const QString &text);

    std::shared_ptr<PairingViewModel> vm_;
    QStackedLayout *steps_ = nullptr;
    ThemedLabel *title1_ = nullptr;
    ThemedLabel *intro_ = nullptr;
    Input address_;
    Input code_;
    Input label_;
    ThemedLabel *error_ = nullptr;
    PillButton *cancel_ = nullptr;
    PillButton *next_ = nullptr;
    ThemedLabel *title2_ = nullptr;
    ThemedLabel *body_ = nullptr;
    CandidateCard *card_ = nullptr;
    PillButton *back_ = nullptr;
    PillButton *connect_ = nullptr;
    bool shown_ = false;
    bool syncing_ = false;
};

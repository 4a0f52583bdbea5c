#pragma once

#include <QDialog>

class PillButton;

// The dialog behind DarkAlert::confirm: the program's icon (64 pixels, no
// badge), the title and the message as plain text, and two buttons. The
// first (`ok`, primary) accepts, also on Return or Enter, wherever the
// keyboard focus is; the second (`cancel`) rejects, also on Escape. Space
// clicks the button that has the focus. Colours follow the appearance read at
// construction.
class DarkAlertDialog : public QDialog {
    Q_OBJECT

public:
    DarkAlertDialog(const QString &title, const QString &message, const QString &ok,
                    const QString &cancel, QWidget *parent = nullptr);

    PillButton *okButton() const { return ok_; }
    PillButton *cancelButton() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    PillButton *ok_ = nullptr;
    PillButton *cancel_ = nullptr;
};

#pragma once

#include "ui/kit/controls/ButtonState.h"
#include "ui/kit/controls/FocusRing.h"

#include <QAbstractButton>
#include <QPainterPath>
#include <QPointer>

class PressTracking;

// The base of the kit's painted buttons. It tracks hover (pointer inside the
// widget) and press (through PressTracking) and hands both, with the enabled
// state, to paintContent() on every repaint. Subclasses draw only; clicks
// arrive as QAbstractButton::clicked.
//
// Only points inside hitShape() (the capsule of the widget by default) press
// the button. Buttons take focus by Tab only, so a click leaves the keyboard
// focus where it was (in a text field, say). With focus from the keyboard a
// FocusRing shows around focusOutline(); Space (on release) and Return or
// Enter (on press, not on key repeats) click the button as the pointer does,
// so a checkable button toggles.
class PaintedButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PaintedButton(QWidget *parent = nullptr);
    ~PaintedButton() override;

    ButtonState state() const;
    // The ring's overlay; null until the button first had keyboard focus.
    FocusRing *focusRing() const { return ring_; }

protected:
    // Draws the whole button; the painter is antialiased and clipped to the
    // widget.
    virtual void paintContent(QPainter &painter, const ButtonState &state) = 0;
    // Called after hover, press or the enabled state changed (before the
    // repaint), for subclasses that keep child widgets in step.
    virtual void stateChanged() {}
    // The clickable area in widget coordinates.
    virtual QPainterPath hitShape() const;
    // What the focus ring goes around, in widget coordinates: the capsule of
    // the widget by default.
    virtual FocusRing::Outline focusOutline() const;

    void paintEvent(QPaintEvent *event) final;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHover(bool hover);
    void syncRing();

    PressTracking *press_ = nullptr;
    QPointer<FocusRing> ring_;
    bool hover_ = false;
    bool pressed_ = false;
    bool keyboardFocus_ = false; // the focus, when it is here, came from the keyboard
};

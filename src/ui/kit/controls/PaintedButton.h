#pragma once

#include "ui/kit/controls/ButtonState.h"

#include <QAbstractButton>
#include <QPainterPath>

class PressTracking;

// The base of the kit's painted buttons. It tracks hover (pointer inside the
// widget) and press (through PressTracking) and hands both, with the enabled
// state, to paintContent() on every repaint. Subclasses draw only; clicks
// arrive as QAbstractButton::clicked.
//
// Only points inside hitShape() (the capsule of the widget by default) press
// the button. Buttons take focus by Tab only, so a click leaves the keyboard
// focus where it was (in a text field, say).
class PaintedButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit PaintedButton(QWidget *parent = nullptr);

    ButtonState state() const;

protected:
    // Draws the whole button; the painter is antialiased and clipped to the
    // widget.
    virtual void paintContent(QPainter &painter, const ButtonState &state) = 0;
    // Called after hover, press or the enabled state changed (before the
    // repaint), for subclasses that keep child widgets in step.
    virtual void stateChanged() {}
    // The clickable area in widget coordinates.
    virtual QPainterPath hitShape() const;

    void paintEvent(QPaintEvent *event) final;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void setHover(bool hover);

    PressTracking *press_ = nullptr;
    bool hover_ = false;
    bool pressed_ = false;
};

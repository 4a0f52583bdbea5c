#pragma once

#include "ui/kit/controls/PaintedButton.h"
#include "ui/kit/theme/RGB.h"

class QVariantAnimation;

// A switch, 48 by 28 pixels: a capsule track with a round knob at the
// trailing end when on and at the leading end when off. A click anywhere on
// the capsule flips it. The value lives with the caller: setOn() mirrors it
// in, toggled(bool) reports every change (clicked(bool) only the user's).
// A change slides the knob and fades the track with an ease-out over 0.12 s
// while the switch is visible; a hidden switch jumps.
class PillToggle : public PaintedButton {
    Q_OBJECT

public:
    explicit PillToggle(QWidget *parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }

    // Where the knob is drawn now: 0 at the off end, 1 at the on end.
    double position() const { return position_; }

    QSize sizeHint() const override;

    // The track colour while off.
    static RGB offTrack(bool hover);
    // The knob colour while off (white while on).
    static RGB offKnob();
    // Share of the slide done after `elapsed` of the 0.12 s, eased out.
    static double easedProgress(double elapsedSeconds);

protected:
    void paintContent(QPainter &painter, const ButtonState &state) override;

private:
    void animateTo(bool on);

    double position_ = 0;
    QVariantAnimation *slide_ = nullptr;
};

/*
 * Draws a two-state switch whose picture is driven by position_, a number from 0 (off) to 1 (on).
 * The checked state changes at once in QAbstractButton; its toggled signal reaches animateTo(),
 * which moves position_ there by animation or in one jump. Each animation step stores the value
 * and requests a repaint, and paintContent() derives track fade, knob place and knob colour from
 * it, so the three stay in step.
 */
#include "ui/kit/controls/PillToggle.h"

#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/theme/Theme.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// The standard ease-out: a cubic Bezier with control points (0, 0) and
// (0.58, 1).
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

// Blends each channel linearly, t = 0 giving `from` and t = 1 giving `to`. Alpha is not carried
// over; the result is opaque.
QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

} // namespace

PillToggle::PillToggle(QWidget *parent)
    : PaintedButton(parent)
{
    setCheckable(true);
    setFixedSize(sizeHint());
    setAccessibleName(QString()); // a switch with an empty label
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(Theme::Toggle::durationMs);
    slide_->setEasingCurve(easeOut());
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        position_ = value.toDouble();
        update();
    });
    // toggled fires for clicks and for setOn() alike, so both move the knob by the same path.
    connect(this, &QAbstractButton::toggled, this, &PillToggle::animateTo);
}

QSize PillToggle::sizeHint() const
{
    return {Theme::Toggle::width, Theme::Toggle::height};
}

RGB PillToggle::offTrack(bool hover)
{
    using namespace Theme::Toggle;
    return Theme::neutralSurface().blend(Theme::blendTarget(), hover ? weightHover : weightRest);
}

RGB PillToggle::offKnob()
{
    return Theme::muted();
}

double PillToggle::easedProgress(double elapsedSeconds)
{
    // The clamp holds times outside the slide at its ends: 0.06 s gives t = 0.5, 0.3 s gives 1 and
    // a negative time gives 0.
    const double t = std::clamp(elapsedSeconds / (Theme::Toggle::durationMs / 1000.0), 0.0, 1.0);
    return easeOut().valueForProgress(t);
}

void PillToggle::animateTo(bool on)
{
    const double target = on ? 1.0 : 0.0;
    // Stopped before either branch, since a slide still running would overwrite the position set
    // by a jump.
    slide_->stop();
    if (!isVisible()) {
        position_ = target;
        update();
        return;
    }
    // Starting from the drawn position lets a switch flipped in mid-slide turn back without a
    // jump. The way back takes the full duration, however short the distance.
    slide_->setStartValue(position_);
    slide_->setEndValue(target);
    slide_->start();
}

void PillToggle::paintContent(QPainter &painter, const ButtonState &state)
{
    using namespace Theme::Toggle;
    const QRectF track = rect();
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);

    painter.setBrush(offTrack(state.hover).color());
    painter.drawRoundedRect(track, radius, radius);
    // The accent track is laid over the off track with position_ as its opacity. The restore()
    // brings full opacity back for the knob.
    if (position_ > 0) {
        painter.save();
        painter.setOpacity(position_);
        painter.setBrush(Theme::accent());
        painter.drawRoundedRect(track, radius, radius);
        painter.restore();
    }

    const double knob = track.height() - 2 * knobInset;
    // The knob's inset is equal on both sides and cancels out: 48 by 28 leaves a travel of 20, so
    // position 0.5 shifts the knob by 10.
    const double travel = track.width() - track.height();
    double offset = travel * position_;
    // Mirrored for right-to-left layouts: off sits at offset 20, the right end, and on at 0.
    if (layoutDirection() == Qt::RightToLeft)
        offset = travel - offset;
    const QRectF disc(track.left() + knobInset + offset, track.top() + knobInset, knob, knob);
    painter.setBrush(mix(offKnob().color(), Theme::rgbWhite.color(), position_));
    painter.drawEllipse(disc);
}

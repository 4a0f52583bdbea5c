/*
 * Turns pointer, press, focus and enabled changes into flags and hands a snapshot of them, built
 * by state(), to the subclass's paintContent() on each paint. Hover and press changes keep one
 * order: store the flag, call stateChanged(), request the repaint, so the hook reads current
 * values. Focus events take their own path through keyboardFocus_ to syncRing(), which shows or
 * hides the ring.
 */
#include "ui/kit/controls/PaintedButton.h"

#include "ui/kit/controls/PressTracking.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

PaintedButton::PaintedButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    press_ = new PressTracking(this, [this](bool pressed) {
        pressed_ = pressed;
        stateChanged();
        update();
    });
}

// ring_ is a QPointer, so it is already null if the parent destroyed the ring first, and deleting
// null does nothing.
PaintedButton::~PaintedButton()
{
    delete ring_; // it lives on the parent, which may outlast the button
}

ButtonState PaintedButton::state() const
{
    return {hover_, pressed_, isEnabled(), keyboardFocus_ && hasFocus()};
}

FocusRing::Outline PaintedButton::focusOutline() const
{
    const QRectF r = rect();
    return {r, std::min(r.width(), r.height()) / 2};
}

QPainterPath PaintedButton::hitShape() const
{
    QPainterPath path;
    const QRectF r = rect();
    // Half the shorter side gives fully round ends: 100 by 36 has a radius of 18.
    const double radius = std::min(r.width(), r.height()) / 2;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void PaintedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintContent(painter, state());
}

void PaintedButton::enterEvent(QEnterEvent *event)
{
    setHover(true);
    QAbstractButton::enterEvent(event);
}

void PaintedButton::leaveEvent(QEvent *event)
{
    setHover(false);
    QAbstractButton::leaveEvent(event);
}

void PaintedButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        stateChanged();
        update();
    }
    QAbstractButton::changeEvent(event);
}

bool PaintedButton::hitButton(const QPoint &pos) const
{
    // A QPoint names a pixel by its corner, so the pixel's centre is tested: (0, 18) becomes (0.5,
    // 18.5).
    return hitShape().contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void PaintedButton::setHover(bool hover)
{
    if (hover_ == hover)
        return;
    hover_ = hover;
    stateChanged();
    update();
}

void PaintedButton::focusInEvent(QFocusEvent *event)
{
    keyboardFocus_ = FocusRing::afterFocusIn(keyboardFocus_, event->reason());
    syncRing();
    QAbstractButton::focusInEvent(event);
}

void PaintedButton::focusOutEvent(QFocusEvent *event)
{
    keyboardFocus_ = FocusRing::afterFocusOut(keyboardFocus_, event->reason());
    syncRing();
    QAbstractButton::focusOutEvent(event);
}

void PaintedButton::keyPressEvent(QKeyEvent *event)
{
    // Enter on the number pad arrives with KeypadModifier, so that modifier must still count as
    // plain.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Repeats of a held key are accepted without a click, so they neither toggle again nor
        // travel on to the parent.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PaintedButton::syncRing()
{
    // The ring is created on first need and afterwards only shown or hidden.
    const bool shown = state().focusRing;
    if (shown && !ring_)
        ring_ = new FocusRing(this, [this] { return focusOutline(); });
    if (ring_)
        ring_->setShown(shown);
}

#include "ui/kit/controls/PaintedButton.h"

#include "ui/kit/controls/PressTracking.h"

#include <QEnterEvent>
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

ButtonState PaintedButton::state() const
{
    return {hover_, pressed_, isEnabled()};
}

QPainterPath PaintedButton::hitShape() const
{
    QPainterPath path;
    const QRectF r = rect();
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

#include "ui/kit/controls/FocusRing.h"

#include "ui/kit/theme/ControlTheme.h"
#include "ui/kit/theme/Theme.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

FocusRing::FocusRing(QWidget *control, std::function<Outline()> outline)
    : QWidget(control->parentWidget())
    , control_(control)
    , outline_(std::move(outline))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    control->installEventFilter(this);
}

bool FocusRing::afterFocusIn(bool before, Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return before;
    default:
        return false;
    }
}

bool FocusRing::afterFocusOut(bool before, Qt::FocusReason reason)
{
    return (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) && before;
}

double FocusRing::reach()
{
    return Theme::Focus::gap + Theme::Focus::width;
}

void FocusRing::paint(QPainter &painter, const Outline &outline)
{
    const double out = Theme::Focus::gap + Theme::Focus::width / 2;
    const QRectF ring = outline.rect.adjusted(-out, -out, out, out);
    const double radius = outline.radius > 0 ? outline.radius + out : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::accent1(), Theme::Focus::width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, radius, radius);
    painter.restore();
}

void FocusRing::setShown(bool shown)
{
    shown_ = shown;
    follow();
}

void FocusRing::follow()
{
    const bool visible = shown_ && control_ && control_->isVisible() && parentWidget();
    if (!visible) {
        hide();
        return;
    }
    const int margin = int(std::ceil(reach()));
    setGeometry(control_->geometry().adjusted(-margin, -margin, margin, margin));
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == control_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        case QEvent::ParentChange:
            setParent(control_->parentWidget());
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    if (!control_ || !outline_)
        return;
    QPainter painter(this);
    Outline outline = outline_();
    outline.rect.translate(QPointF(control_->pos() - pos()));
    paint(painter, outline);
}

#include "ui/kit/controls/Hairline.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

Hairline::Hairline(QWidget *view, Edges edges, const QColor &color)
    : QWidget(view)
    , edges_(edges)
    , color_(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    view->installEventFilter(this);
    follow();
}

void Hairline::setColor(const QColor &color)
{
    color_ = color;
    update();
}

QRect Hairline::lineRect(Edges edges, const QRect &bounds, Qt::LayoutDirection direction)
{
    if (edges == Edges(Top))
        return {bounds.left(), bounds.top(), bounds.width(), 1};
    if (edges == Edges(Bottom))
        return {bounds.left(), bounds.bottom(), bounds.width(), 1};
    const bool leading = edges == Edges(Leading);
    const bool left = leading == (direction == Qt::LeftToRight);
    return {left ? bounds.left() : bounds.right(), bounds.top(), 1, bounds.height()};
}

void Hairline::follow()
{
    const QWidget *view = parentWidget();
    setGeometry(lineRect(edges_, view->rect(), view->layoutDirection()));
    raise();
}

bool Hairline::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::LayoutDirectionChange:
        case QEvent::Show:
            follow();
            break;
        case QEvent::ChildAdded:
            // The new child stacks above once it is in place; raise after it.
            QTimer::singleShot(0, this, [this] { raise(); });
            break;
        default:
            break;
        }
    }
    return false;
}

void Hairline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
}

Hairline *hairline(QWidget *view, Hairline::Edges edges, const QColor &color)
{
    return new Hairline(view, edges, color);
}

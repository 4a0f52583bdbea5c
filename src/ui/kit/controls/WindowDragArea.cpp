/*
 * Offers a left press to the window system first. If that declines, dragging_ is set and each move
 * places the window by the stored offset until the left button is released; otherwise dragging_
 * stays false and moves go to the base class.
 */
#include "ui/kit/controls/WindowDragArea.h"

#include <QMouseEvent>
#include <QWindow>

WindowDragArea::WindowDragArea(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void WindowDragArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    QWidget *top = window();
    // windowHandle() is null until the window has a native counterpart; the manual drag covers
    // that case too.
    if (QWindow *handle = top->windowHandle(); handle && handle->startSystemMove())
        return;
    dragging_ = true;
    // A press at (500, 300) on a window at (420, 280) stores (80, 20); moving the pointer to (510,
    // 300) then puts the window at (430, 280).
    grabOffset_ = event->globalPosition().toPoint() - top->pos();
}

void WindowDragArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    event->accept();
    window()->move(event->globalPosition().toPoint() - grabOffset_);
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

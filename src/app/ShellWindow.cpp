/*
 * A window whose size is fixed at construction, with a margin-free layout that lets the content
 * fill it.
 */
#include "app/ShellWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

ShellWindow::ShellWindow(QSize size, QWidget *parent)
    : QWidget(parent, parent ? Qt::Dialog : Qt::Window)
{
    setFixedSize(size);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void ShellWindow::setContent(QWidget *content)
{
    content_ = content;
    if (content_) {
        content_->setParent(this);
        layout()->addWidget(content_);
    }
}

void ShellWindow::centreOver(const QWidget *over)
{
    QRect area;
    if (over)
        area = over->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // With no `over` and no screen the area stays invalid and the window is not moved. A 480x470
    // window on a 1920x1080 area at the origin goes to (959 - 240, 539 - 235) = (719, 304).
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

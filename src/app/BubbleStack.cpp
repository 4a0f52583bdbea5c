/*
 * Creates the notices, keeps the open ones in order of age and places them in a column. The list
 * holds weak pointers, while ownership lies with the QObject parent, so a notice can leave the
 * list and still finish its fade. Each change of the list is followed by restack, except in
 * closeAll, which empties it.
 */
#include "app/BubbleStack.h"

#include "app/BubbleController.h"
#include "app/BubblePanel.h"
#include "app/BubbleView.h"

#include <QGuiApplication>
#include <QScreen>

BubbleStack::BubbleStack(QObject *parent)
    : QObject(parent)
{
}

BubbleStack::~BubbleStack() = default;

void BubbleStack::show(const BubbleContent &content, int seconds, std::function<void()> onOpen)
{
    // Leaving the list at once frees the place: three open become two, and the new one makes three
    // again.
    while (open_.size() >= maxOpen) {
        QPointer<BubbleController> oldest = open_.takeFirst();
        if (oldest)
            oldest->fadeOut();
    }
    // A child of the stack: a notice pushed out lives on until its fade
    // has ended, and none outlives the stack.
    auto *controller = new BubbleController(content, seconds, std::move(onOpen), this);
    QPointer<BubbleStack> self(this);
    controller->onClosed = [self](BubbleController *closed) {
        if (!self)
            return;
        self->open_.removeIf([closed](const QPointer<BubbleController> &c) { return c.isNull() || c == closed; });
        self->restack();
    };
    open_.append(controller);
    // Placed before it is shown, so it does not appear elsewhere first.
    restack();
    controller->show();
}

QList<BubbleController *> BubbleStack::open() const
{
    QList<BubbleController *> result;
    for (const auto &controller : open_)
        if (controller)
            result.append(controller);
    return result;
}

void BubbleStack::closeAll()
{
    for (BubbleController *controller : open())
        controller->fadeOut();
    open_.clear();
    // The children include notices already pushed out of open_ and still fading.
    const QList<BubbleController *> all = findChildren<BubbleController *>(Qt::FindDirectChildrenOnly);
    for (BubbleController *controller : all) {
        controller->onClosed = nullptr;
        delete controller;
    }
}

void BubbleStack::restack()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().first();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int x = area.x() + area.width() - edgeMargin - BubbleView::cardWidth;
    int y = area.y() + edgeMargin;
    for (const auto &controller : open_) {
        if (!controller)
            continue;
        controller->panel()->placeCard(QPoint(x, y));
        // With cards 130 high in an area starting at 0, the tops are at 16, 156 and 296.
        y += controller->panel()->cardHeight() + gap;
    }
}

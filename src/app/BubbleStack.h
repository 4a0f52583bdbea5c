#pragma once

#include "app/BubbleContent.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class BubbleController;

// The floating notices of the application, at most three open at once,
// stacked at the top right of the primary screen's available area: the
// oldest at the top (16 pixels below its top edge, 16 from its right edge),
// each newer one 10 pixels below the one before. When a notice closes the
// others move up at once.
class BubbleStack : public QObject {
    Q_OBJECT

public:
    static constexpr int maxOpen = 3;
    static constexpr int edgeMargin = 16;
    static constexpr int gap = 10;

    explicit BubbleStack(QObject *parent = nullptr);
    ~BubbleStack() override;

    // Shows a notice for `seconds` (0: until closed), with the action a click
    // on it runs. A fourth notice pushes out the oldest (which fades out on
    // its own and is released once faded).
    void show(const BubbleContent &content, int seconds, std::function<void()> onOpen);

    // The open notices, oldest first.
    QList<BubbleController *> open() const;

    // Termination: fades out every open notice (oldest first), then hides
    // and deletes every panel at once, those still fading included.
    void closeAll();

private:
    void restack();

    QList<QPointer<BubbleController>> open_;
};

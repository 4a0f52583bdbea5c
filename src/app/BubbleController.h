#pragma once

#include "app/BubbleContent.h"
#include "app/BubbleCountdown.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class BubblePanel;
class QPropertyAnimation;
class QTimer;

// One floating notice: its panel, its 0.1-second countdown (which stands
// still while the pointer is over the card) and its fades.
//
// Life: created (transparent, not on screen) -> show() (fades in over
// 0.18 s, then ticks) -> fadeOut() (closing, for good; fades out over 0.2 s)
// -> closed: the panel is hidden, `onClosed` runs, and the controller
// releases itself with deleteLater. It reaches fadeOut() when its lifetime
// runs out, by its close button, after its open action, when pushed out of
// the stack, or at termination. Timer and animation callbacks hold the
// controller weakly, so nothing runs into it once it is gone; deleting it
// directly (termination) hides and deletes its panel.
class BubbleController : public QObject {
    Q_OBJECT

public:
    static constexpr int fadeInMs = 180;
    static constexpr int fadeOutMs = 200;

    // seconds <= 0: no time limit. onOpen runs on a click on the card or on
    // its open button, before the fade-out starts.
    BubbleController(const BubbleContent &content, int seconds, std::function<void()> onOpen,
                     QObject *parent = nullptr);
    ~BubbleController() override;

    void show();
    // Safe to call many times: only the first starts the fade-out.
    void fadeOut();

    bool isClosing() const { return closing_; }
    BubblePanel *panel() const { return panel_.get(); }
    const BubbleCountdown &countdown() const { return countdown_; }
    bool isTicking() const;

    // Set by the stack: runs once the panel is gone.
    std::function<void(BubbleController *)> onClosed;

private:
    void tick();
    void finish();

    std::unique_ptr<BubblePanel> panel_;
    BubbleCountdown countdown_;
    std::function<void()> onOpen_;
    QTimer *timer_ = nullptr;
    QPointer<QPropertyAnimation> fade_;
    bool closing_ = false;
};

#pragma once

#include <QObject>

#include <functional>

class QAbstractButton;

// Mirrors a button's platform pressed state (QAbstractButton::isDown, set by
// the mouse, the keyboard and setDown alike) into the caller's flag through
// `write`, called once per change with the new value. It draws nothing: the
// control that uses it draws its own press feedback from the flag.
//
// The tracker is a child of the button and lives as long as it does.
class PressTracking : public QObject {
public:
    PressTracking(QAbstractButton *button, std::function<void(bool)> write);

    bool pressed() const { return pressed_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();

    QAbstractButton *button_ = nullptr;
    std::function<void(bool)> write_;
    bool pressed_ = false;
};

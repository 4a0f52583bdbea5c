#pragma once

#include "app/BubbleContent.h"

#include <QWidget>

class BubbleView;

// The top-level window of one floating notice: a frameless tool window that
// stays on top, is shown without being activated, never takes the keyboard
// focus and (on X11) sits on every workspace. Translucent with a painted
// shadow where a compositing manager runs; else opaque, as large as the card
// and cut to the card's rounded rectangle (a shape mask), so that nothing of
// the window shows past the corners. Starts fully transparent; its
// controller fades it in and out.
class BubblePanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int shadowMargin = 12;

    // Asks the X server whether a compositing manager runs. Qt tells no one
    // when one starts or stops, and every notice makes its own panel as it
    // is shown, so such a change counts from the next notice on.
    explicit BubblePanel(const BubbleContent &content);
    BubblePanel(const BubbleContent &content, bool compositing);

    BubbleView *view() const { return view_; }
    // The card's height (the panel may be larger by its shadow margin).
    int cardHeight() const;
    int margin() const;
    // Places the card's top-left corner at `topLeft` (screen coordinates).
    void placeCard(QPoint topLeft);
    // The card's rectangle in screen coordinates.
    QRect cardGeometry() const;

private:
    BubbleView *view_ = nullptr;
};

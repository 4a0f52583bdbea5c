#pragma once

#include "app/BubbleContent.h"

#include <QRegion>
#include <QWidget>

#include <functional>

class AvatarView;
class IconButton;
class PillButton;

// The card of one floating notice, 372 pixels wide: avatar, title, dot and
// subtitle, up to three lines of text, an open button and a close button.
// Every text is drawn as plain text. A click anywhere no button takes runs
// `onOpen`, as does the open button; the close button runs `onClose`.
//
// The card is drawn at (margin, margin) so that a translucent panel can
// paint its shadow around it; fittingHeight() is the card's own height.
class BubbleView : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardWidth = 372;
    static constexpr int inset = 16;
    static constexpr int minimumFit = 40; // a fitting height under this gets...
    static constexpr int fallbackHeight = 150; // ...this height

    BubbleView(const BubbleContent &content, int margin, QWidget *parent = nullptr);

    std::function<void()> onOpen;
    std::function<void()> onClose;

    const BubbleContent &content() const { return content_; }
    // The card's natural height at 372, or 150 when that is under 40.
    int cardHeight() const { return cardHeight_; }
    int margin() const { return margin_; }
    // The card's rounded rectangle in the view's coordinates, as the pixels
    // whose centre lies inside it: what an opaque panel is cut to.
    QRegion cardShape() const;

    // The card's natural height for a content (no fallback applied).
    static int fittingHeight(const BubbleContent &content);
    // The body text broken into at most three lines at the text width (the
    // last one cut with an ellipsis when more would follow).
    static QStringList bodyLines(const QString &text);

    PillButton *openButton() const { return open_; }
    IconButton *closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRect card() const;

    BubbleContent content_;
    int margin_ = 0;
    int cardHeight_ = fallbackHeight;
    bool pressed_ = false;
    AvatarView *avatar_ = nullptr;
    PillButton *open_ = nullptr;
    IconButton *close_ = nullptr;
};

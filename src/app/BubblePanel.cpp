/*
 * Sets up a notice's window around a BubbleView and converts between card and window positions.
 * Whether a compositor runs decides the margin: 12 pixels for the shadow, or none and a mask.
 * Callers work in card coordinates, and placeCard and cardGeometry account for the margin.
 */
#include "app/BubblePanel.h"

#include "app/BubbleView.h"
#include "app/X11Windows.h"
#include "model/Loc.h"

#include <QVBoxLayout>

BubblePanel::BubblePanel(const BubbleContent &content)
    : BubblePanel(content, X11Windows::compositing())
{
}

BubblePanel::BubblePanel(const BubbleContent &content, bool compositing)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(Loc::t(QStringLiteral("app.name")));
    const bool translucent = compositing;
    if (translucent) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    view_ = new BubbleView(content, translucent ? shadowMargin : 0, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFixedSize(view_->size());
    // The view fills the panel without layout margins, so its card shape fits as the window's mask
    // unchanged.
    if (!translucent)
        setMask(view_->cardShape());
    setWindowOpacity(0.0);
    // The window must exist before it is mapped for the workspace properties to count.
    winId();
    X11Windows::makeSticky(this);
}

int BubblePanel::cardHeight() const
{
    return view_->cardHeight();
}

int BubblePanel::margin() const
{
    return view_->margin();
}

void BubblePanel::placeCard(QPoint topLeft)
{
    // With a margin of 12, a card wanted at (1500, 16) puts the window at (1488, 4); cardGeometry
    // adds the margin back.
    move(topLeft - QPoint(margin(), margin()));
}

QRect BubblePanel::cardGeometry() const
{
    return QRect(pos() + QPoint(margin(), margin()), QSize(BubbleView::cardWidth, cardHeight()));
}

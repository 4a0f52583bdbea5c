/*
 * Lays out one sentence and an optional button on a rounded card. setContent() and resizeEvent()
 * both run place(), which sets the button against the card's right end; textRect() then measures
 * the sentence in the width left over, so it relies on place() having run.
 */
#include "ui/main/ActionBar.h"

#include "ui/kit/controls/PillButton.h"
#include "ui/main/MainTheme.h"
#include "ui/main/PlainText.h"

#include <QPainter>
#include <QPainterPath>

namespace Ac = Theme::ActionBar;

ActionBar::ActionBar(QWidget *parent)
    : QWidget(parent)
    , button_(new PillButton(QString(), QString(), {true, Theme::softFill(), std::nullopt, Ac::buttonHeight}, this))
{
    setFixedHeight(Ac::height);
    button_->hide();
    connect(button_, &PillButton::clicked, this, &ActionBar::triggered);
}

QSize ActionBar::sizeHint() const
{
    return {400, Ac::height};
}

void ActionBar::setContent(const QString &text, const std::optional<QString> &button, bool busy)
{
    text_ = text;
    button_->setVisible(button.has_value());
    if (button)
        button_->setTitle(*button);
    button_->setEnabled(!busy);
    // Comes after setTitle(), since a new title can change the size hint that place() reads.
    place();
    update();
}

QRectF ActionBar::card() const
{
    // The width stops at 0 when the bar is narrower than its two paddings.
    return QRectF(Ac::paddingX, Ac::paddingTop, std::max(0, width() - 2 * Ac::paddingX), Ac::cardHeight);
}

void ActionBar::place()
{
    const QRectF c = card();
    const QSize size = button_->sizeHint();
    button_->setGeometry(int(c.right() - Ac::cardTrailing - size.width()), int(c.center().y() - size.height() / 2.0),
                         size.width(), size.height());
}

QRectF ActionBar::textRect() const
{
    const QRectF c = card();
    // isHidden() reads the button's own flag. isVisible() would also be false while the bar itself
    // is not on screen, and the text would then run under the button.
    const double right = button_->isHidden() ? c.right() - Ac::cardTrailing
                                             : button_->geometry().left() - Ac::spacing;
    const double left = c.left() + Ac::cardLeading;
    const double width = std::max(0.0, right - Ac::minSpace - Ac::spacing - left);
    const double height = PlainText::height(text_, Theme::regular(), width, Ac::maxLines);
    return {left, c.center().y() - height / 2, width, height};
}

void ActionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ActionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::canvas().color());
    const QRectF c = card();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::softFill().color());
    painter.drawRoundedRect(c, Ac::radius, Ac::radius);
    painter.setPen(QPen(Theme::hairline().color(), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel line wholly inside the card instead of straddling its
    // edge; the radius shrinks by the same half to stay concentric.
    painter.drawRoundedRect(c.adjusted(0.5, 0.5, -0.5, -0.5), Ac::radius - 0.5, Ac::radius - 0.5);
    PlainText::draw(painter, textRect(), text_, Theme::regular(), Theme::muted().color(), Ac::maxLines);
}

/*
 * Shows a customer card as wrapped plain texts inside a scroll area. The panel compares a new card
 * with the one it holds and passes a different one to an inner widget, which measures the texts
 * for its current width, stores them with their rectangles and derives its minimum height from the
 * total. Painting only walks that stored list, so a change of card or width must go through
 * relayout() before it can show.
 */
#include "ui/main/CustomerPanel.h"

#include "markdown/TextTrim.h"
#include "model/Loc.h"
#include "ui/kit/controls/AvatarView.h"
#include "ui/kit/theme/Theme.h"
#include "ui/main/MainTheme.h"
#include "ui/main/ScrollBars.h"
#include "ui/main/PlainText.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace Cu = Theme::Customer;

namespace {

// The card's texts laid out top to bottom for one width, with the avatar.
class CardView : public QWidget {
public:
    explicit CardView(QWidget *parent)
        : QWidget(parent)
        , avatar_(new AvatarView(QString(), Cu::avatar, this))
    {
        // Covers the child avatar too, so the pointer acts on the scroll area beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        avatar_->hide();
    }

    void setCard(const std::optional<CustomerCard> &card)
    {
        card_ = card;
        relayout();
    }

    void relayout()
    {
        texts_.clear();
        const double left = Cu::padding;
        // Kept at 1 or more, since a widget 30 wide would otherwise give 30 - 44 = -14 as the
        // wrapping width.
        const double width = std::max(this->width() - 2.0 * Cu::padding, 1.0);
        double y = Cu::padding;
        // Places a text at y, then moves y past it and its gap, so the order of the calls is the
        // order on screen.
        auto add = [&](const QString &text, const QFont &font, const RGB &color, double below) {
            const double h = PlainText::height(text, font, width);
            texts_.append({text, font, color, QRectF(left, y, width, h)});
            y += h + below;
        };
        add(Loc::t(QStringLiteral("cust.caption")), Theme::caption(), Theme::faint(), Cu::captionBottom);
        if (card_ && CustomerPanel::hasData(*card_)) {
            const QString name = TextTrim::separators(card_->label).isEmpty() ? Loc::t(QStringLiteral("cust.default"))
                                                                               : card_->label;
            avatar_->setName(name);
            avatar_->move(int(left), int(y));
            avatar_->show();
            // The avatar is a child widget that isn't in texts_, so its room is reserved by hand:
            // 52 + 12 = 64.
            y += Cu::avatar + Cu::avatarBottom;
            add(name, Theme::medium(), Theme::ink(), Cu::nameBottom);
            for (const CustomerSection &section : card_->sections.value_or(QList<CustomerSection>())) {
                add(section.title.toUpper(), Theme::caption(), Theme::faint(), Cu::titleBottom);
                for (const CustomerRow &row : section.rows.value_or(QList<CustomerRow>())) {
                    add(row.k, Theme::small(), Theme::faint(), Cu::keyBottom);
                    const QString value = TextTrim::separators(row.v).isEmpty() ? QStringLiteral("\u2014") : row.v;
                    add(value, Theme::regular(), Theme::strong(), Cu::valueBottom);
                }
                y += Cu::sectionBottom;
            }
        } else {
            avatar_->hide();
            add(Loc::t(QStringLiteral("cust.none")), Theme::small(), Theme::muted(), 0);
        }
        // Rounded up so that a fraction of a pixel can't cut the bottom: 122.2 becomes 123.
        height_ = int(std::ceil(y + Cu::padding));
        // The scroll area fits this widget to its viewport; the minimum height stops it shrinking
        // below the texts, and that makes the panel scroll.
        setMinimumHeight(height_);
        update();
    }

    int contentHeight() const { return height_; }
    const QList<CustomerPanel::Text> &texts() const { return texts_; }
    AvatarView *avatar() const { return avatar_; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Theme::panel().color());
        for (const CustomerPanel::Text &t : texts_)
            PlainText::draw(painter, t.rect, t.text, t.font, t.color.color());
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Wrapping depends on the width alone. relayout() can itself change the height, so
        // answering height changes would only repeat the same layout.
        if (event->oldSize().width() != width())
            relayout();
    }

private:
    std::optional<CustomerCard> card_;
    AvatarView *avatar_;
    // Fonts and colours are fixed at layout time; a repaint alone doesn't pick up a new theme.
    QList<CustomerPanel::Text> texts_;
    int height_ = 0;
};

CardView *cardOf(const QScrollArea *area)
{
    // The cast checks nothing: it relies on the constructor's CardView staying the area's widget.
    return static_cast<CardView *>(area->widget());
}

} // namespace

CustomerPanel::CustomerPanel(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBars::style(this);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Theme::panel().color());
    setPalette(colors);
    setBackgroundRole(QPalette::Window);
    setWidget(new CardView(this));
    // Called directly because the panel's own setCard() would return early: card_ is empty and so
    // equals an absent card. This lays out the caption and the "none" text.
    cardOf(this)->setCard(card_);
}

void CustomerPanel::setCard(const std::optional<CustomerCard> &card)
{
    if (card == card_)
        return;
    card_ = card;
    cardOf(this)->setCard(card_);
}

bool CustomerPanel::hasData(const CustomerCard &card)
{
    if (!TextTrim::separators(card.label).isEmpty())
        return true;
    return card.sections && !card.sections->isEmpty();
}

QList<CustomerPanel::Text> CustomerPanel::texts() const
{
    return cardOf(this)->texts();
}

AvatarView *CustomerPanel::avatar() const
{
    return cardOf(this)->avatar();
}

/*
 * Lays out one shop card from a content value copied at construction and paints the rounded shape
 * behind it. The content is not updated later, so a changed shop needs a new card, which is how
 * ShopsPage uses it. The active flag decides the badge, the show button, the fill and the edge
 * together. Clicks go straight to the two callbacks; the card itself changes no shop.
 */
#include "ui/settings/ShopCard.h"

#include "model/Loc.h"
#include "ui/kit/controls/AvatarView.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/theme/Theme.h"
#include "ui/kit/controls/ElidedText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr double radius = 14;

// "In window": caption text on the accent gradient, at its own size.
class Badge : public QWidget {
public:
    explicit Badge(const QString &text, QWidget *parent = nullptr)
        : QWidget(parent)
        , text_(text)
    {
        const QFontMetrics metrics(Theme::caption());
        // Leaves 7 on each side of the text: an advance of 40 gives a badge 54 wide and 18 high.
        setFixedSize(metrics.horizontalAdvance(text_) + 2 * 7, 18);
        setToolTip(QString());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        // Half the height as radius makes the ends full semicircles, 9 for a height of 18.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setFont(Theme::caption());
        painter.setPen(Theme::onAccent());
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
    }

private:
    QString text_;
};

} // namespace

ShopCard::ShopCard(const SettingsPages::ShopCardContent &content, std::function<void()> onShow,
                   std::function<void()> onDisconnect, QWidget *parent)
    : QWidget(parent)
    , content_(content)
{
    setFixedHeight(cardHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(14);
    auto *avatar = new AvatarView(content_.shop.host, 44, this);
    avatar->setFixedSize(44, 44);
    row->addWidget(avatar, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *first = new QHBoxLayout;
    first->setSpacing(8);
    host_ = new ElidedText(content_.shop.host, Theme::medium(), &Theme::ink, 1, ElidedText::Cut::end, this);
    first->addWidget(host_, 0, Qt::AlignVCenter);
    if (content_.active) {
        badge_ = new Badge(Loc::t(u"set.shop_in_window"_s), this);
        first->addWidget(badge_, 0, Qt::AlignVCenter);
    }
    // Takes the spare width of the line, so the badge stays beside the host and does not drift to
    // the right.
    first->addStretch(1);
    // This stretch and its twin below the last line centre the three lines vertically in the card.
    texts->addStretch(1);
    texts->addLayout(first);
    texts->addWidget(new ElidedText(content_.productLine, Theme::small(), &Theme::muted, 1, ElidedText::Cut::end, this));
    texts->addWidget(new ElidedText(content_.computerLine, Theme::small(), &Theme::faint, 1, ElidedText::Cut::end, this));
    texts->addStretch(1);
    row->addLayout(texts, 1);
    row->addSpacing(8); // the flexible gap is at least 8 besides the spacing

    if (!content_.active) {
        show_ = new PillButton(Loc::t(u"set.shop_show"_s), QString(), PillButton::Style{true, fill(), std::nullopt, 36},
                               this);
        // onShow and onDisconnect are called unchecked, and an empty std::function throws when
        // called, so both must be set.
        QObject::connect(show_, &PillButton::clicked, this, [onShow] { onShow(); });
        row->addWidget(show_, 0, Qt::AlignVCenter);
    }
    disconnect_ = new PillButton(Loc::t(u"set.shop_disconnect"_s), QString(),
                                 PillButton::Style{false, fill(), std::nullopt, 36}, this);
    disconnect_->setEnabled(!content_.busy);
    QObject::connect(disconnect_, &PillButton::clicked, this, [onDisconnect] { onDisconnect(); });
    row->addWidget(disconnect_, 0, Qt::AlignVCenter);
}

RGB ShopCard::fill() const
{
    return content_.active ? Theme::selectedFill() : Theme::softFill();
}

RGB ShopCard::edge() const
{
    return content_.active ? SettingsPages::activeEdge() : Theme::hairline();
}

void ShopCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide covers half a unit on either side of its path. With the card 84 high the path
    // runs from 0.5 to 83.5 and the stroke from 0 to 84, so nothing is clipped; the radius shrinks
    // by the same half, to 13.5, which keeps the outer corner at 14.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5); // the edge inside the shape
    painter.setBrush(fill().color());
    painter.setPen(QPen(edge().color(), 1));
    painter.drawRoundedRect(bounds, radius - 0.5, radius - 0.5);
}

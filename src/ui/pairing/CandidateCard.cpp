/*
 * Builds its labels and avatar once, empty, and has them filled later from an optional candidate.
 * setCandidate() replaces the data, restyle() renews the translated caption and the label styles,
 * and paintEvent() draws the rounded background beneath the child widgets.
 */
#include "ui/pairing/CandidateCard.h"

#include "model/Loc.h"
#include "ui/kit/controls/AvatarView.h"
#include "ui/kit/theme/Theme.h"
#include "ui/kit/controls/ElidedText.h"
#include "ui/kit/controls/ThemedLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int padding = 20;
constexpr double radius = 16;
} // namespace

CandidateCard::CandidateCard(QWidget *parent)
    : QWidget(parent)
{
    setMinimumHeight(150);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    avatar_ = new AvatarView(QString(), 44, this);
    avatar_->setFixedSize(44, 44);
    top->addWidget(avatar_, 0, Qt::AlignVCenter);
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    host_ = new ElidedText(QString(), Theme::title(), &Theme::ink, 1, ElidedText::Cut::end, this);
    name_ = new ThemedLabel(QString(), Theme::small(), &Theme::muted, true, this);
    names->addWidget(host_);
    names->addWidget(name_);
    top->addLayout(names, 1);
    column->addLayout(top);

    column->addSpacing(22);
    caption_ = new ThemedLabel(Loc::t(QStringLiteral("pair.server")), Theme::caption(), &Theme::faint, false, this);
    column->addWidget(caption_);
    column->addSpacing(2);
    root_ = new ElidedText(QString(), Theme::small(), &Theme::strong, 2, ElidedText::Cut::middle, this);
    column->addWidget(root_);
    column->addStretch(1);
}

void CandidateCard::setCandidate(const std::optional<ShopCandidate> &candidate)
{
    // With no candidate the texts are emptied, so nothing of an earlier shop stays on the card.
    const QString host = candidate ? candidate->host : QString();
    avatar_->setName(host);
    host_->setText(host);
    name_->setText(candidate ? candidate->name : QString());
    root_->setText(candidate ? candidate->endpoint.root().toString() : QString());
}

void CandidateCard::restyle()
{
    // The caption is the one translated text here; host, name and address come from the candidate
    // and stay as they are.
    caption_->setText(Loc::t(QStringLiteral("pair.server")));
    name_->restyle();
    caption_->restyle();
    update();
}

void CandidateCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen of width 1 is centred on its path. At a width of 300 the path runs from 0.5 to 299.5,
    // so the stroke covers 0 to 1 and 299 to 300 and is not clipped. The radius shrinks by the
    // same half pixel.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5); // a 1-pixel edge inside the shape
    painter.setBrush(Theme::softFill().color());
    painter.setPen(QPen(Theme::hairline().color(), 1));
    painter.drawRoundedRect(bounds, radius - 0.5, radius - 0.5);
}

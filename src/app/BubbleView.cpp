/*
 * Lays out, paints and handles clicks for one notice's card. The constructor measures the text and
 * fixes the size, then places the avatar and both buttons; the remaining text and the card itself
 * are drawn in paintEvent. Measuring and painting share headerHeight and bodyLines, so a change to
 * either keeps the two in step. Clicks on the card and on the open button both go to onOpen, the
 * close button to onClose.
 */
#include "app/BubbleView.h"

#include "model/Loc.h"
#include "ui/kit/controls/AvatarView.h"
#include "ui/kit/controls/IconButton.h"
#include "ui/kit/controls/PillButton.h"
#include "ui/kit/theme/Theme.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

constexpr int avatarSize = 40;
constexpr int headerGap = 12;
constexpr int columnGap = 3;
constexpr int closeRoom = 30;
constexpr int dotSize = 7;
constexpr int dotGap = 6;
constexpr int textIndent = avatarSize + headerGap; // 52: under the title
constexpr int textTop = 6;
constexpr int buttonTop = 14;
constexpr int buttonWidth = 150;
constexpr int buttonHeight = 32;
constexpr int closeSize = 28;
constexpr int closeInset = 10;
constexpr int maxLines = 3;
constexpr double cornerRadius = 14;

RGB cardFill() { return Theme::pick({255, 255, 255}, {13, 10, 29}); }
RGB cardEdge() { return Theme::pick({205, 201, 219}, {52, 48, 72}); }

// Title and subtitle sit beside the close button and give up closeRoom for it; the body below uses
// the full textWidth.
int columnWidth() { return BubbleView::cardWidth - 2 * BubbleView::inset - textIndent - closeRoom; }
int textWidth() { return BubbleView::cardWidth - 2 * BubbleView::inset - textIndent; }

// The taller of the avatar and the two text rows. Rows of 20 and 15 pixels with the gap of 3 make
// 38, so the avatar's 40 wins; larger fonts make the header grow.
int headerHeight()
{
    const int column = QFontMetrics(Theme::medium()).height() + columnGap
                       + std::max(QFontMetrics(Theme::small()).height(), dotSize);
    return std::max(avatarSize, column);
}

} // namespace

BubbleView::BubbleView(const BubbleContent &content, int margin, QWidget *parent)
    : QWidget(parent)
    , content_(content)
    , margin_(margin)
{
    const int fit = fittingHeight(content_);
    // A measured height below minimumFit is not used; the card then takes fallbackHeight. The
    // window size adds the margin on both sides.
    cardHeight_ = fit < minimumFit ? fallbackHeight : fit;
    setFixedSize(cardWidth + 2 * margin_, cardHeight_ + 2 * margin_);
    setCursor(Qt::PointingHandCursor);

    avatar_ = new AvatarView(content_.title, avatarSize, this);
    avatar_->move(margin_ + inset, margin_ + inset);
    // Clicks on the avatar pass through to the card, so they open the notice as well.
    avatar_->setAttribute(Qt::WA_TransparentForMouseEvents);

    open_ = new PillButton(Loc::t(QStringLiteral("bubble.open")), QString(),
                           PillButton::Style{true, cardFill(), buttonWidth, buttonHeight}, this);
    open_->move(margin_ + cardWidth - inset - buttonWidth, margin_ + cardHeight_ - inset - buttonHeight);
    connect(open_, &PillButton::clicked, this, [this] {
        if (onOpen)
            onOpen();
    });

    close_ = new IconButton(QStringLiteral("xmark"), Loc::t(QStringLiteral("common.close")),
                            IconButton::Style{closeSize, false, cardFill()}, this);
    close_->move(margin_ + cardWidth - closeInset - closeSize, margin_ + closeInset);
    connect(close_, &IconButton::clicked, this, [this] {
        if (onClose)
            onClose();
    });
}

// Breaks the body into at most three lines of textWidth. The result is used both to compute the
// height and to paint, so the same text must give the same lines in both places.
QStringList BubbleView::bodyLines(const QString &text)
{
    QString plain = text;
    // QTextLayout breaks a line at the line separator character, not at a newline.
    plain.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(plain, Theme::regular());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before textLength() is read, because it decides how much text
        // the line takes.
        line.setLineWidth(textWidth());
        // Two lines are stored already, so this is the last. It takes all the remaining text, with
        // breaks turned into spaces, since it is drawn as a single line.
        if (lines.size() == maxLines - 1) {
            // The third line holds the rest, cut with an ellipsis when it overflows.
            QString rest = plain.mid(line.textStart());
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            lines.append(QFontMetrics(Theme::regular()).elidedText(rest, Qt::ElideRight, textWidth()));
            break;
        }
        QString piece = plain.mid(line.textStart(), line.textLength());
        // The separator that ended the line is part of its text and must not be drawn.
        piece.remove(QChar::LineSeparator);
        lines.append(piece);
    }
    layout.endLayout();
    return lines;
}

int BubbleView::fittingHeight(const BubbleContent &content)
{
    // An empty body still takes the height of one line, so the card does not shrink below that.
    const int lines = std::max<int>(1, bodyLines(content.text).size());
    const int text = lines * QFontMetrics(Theme::regular()).lineSpacing();
    return inset + headerHeight() + textTop + text + buttonTop + buttonHeight + inset;
}

QRect BubbleView::card() const
{
    return QRect(margin_, margin_, cardWidth, cardHeight_);
}

// The card's outline as a region, for use as a window mask. The bitmap covers the whole view, so
// the region is in the view's coordinates, margin included.
QRegion BubbleView::cardShape() const
{
    QBitmap shape(size());
    shape.fill(Qt::color0);
    QPainter painter(&shape); // not antialiased: a pixel is in when its centre is
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRectF(card()), cornerRadius, cornerRadius);
    painter.end();
    return QRegion(shape);
}

void BubbleView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = card();

    if (margin_ > 0) {
        // A soft shadow: a few widening, fading outlines below the card.
        painter.setPen(Qt::NoPen);
        // Goes from the widest outline inwards, so the fills overlap and darken towards the card.
        // With a margin of 12, the alpha is 0 at i = 12, 6 at i = 6 and 12 at i = 1. The offset of
        // 3 moves the shadow downwards.
        for (int i = margin_; i > 0; --i) {
            const double alpha = 0.16 * (1.0 - double(i) / margin_) / 3.0;
            painter.setBrush(QColor(0, 0, 0, int(alpha * 255)));
            painter.drawRoundedRect(box.adjusted(-i, -i + 3, i, i + 3), cornerRadius + i, cornerRadius + i);
        }
    }

    QPainterPath shape;
    shape.addRoundedRect(box, cornerRadius, cornerRadius);
    painter.fillPath(shape, cardFill().color());
    painter.setPen(QPen(cardEdge().color(), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards, so the 1-pixel edge lies wholly inside the card and is not cut by its
    // boundary.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accent());
    // A 3-pixel accent bar on the left edge, shortened by the inset at both ends to stay clear of
    // the rounded corners.
    painter.drawRect(QRectF(box.left(), box.top() + inset, 3, box.height() - 2 * inset));

    const int left = margin_ + inset + textIndent;
    int y = margin_ + inset;
    const QFontMetrics titleMetrics(Theme::medium());
    painter.setFont(Theme::medium());
    painter.setPen(Theme::ink().color());
    painter.drawText(QRect(left, y, columnWidth(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     titleMetrics.elidedText(content_.title, Qt::ElideRight, columnWidth()));
    y += titleMetrics.height() + columnGap;

    const QFontMetrics smallMetrics(Theme::small());
    // The row is at least as high as the dot, which is centred in it: a 15-pixel row puts the dot
    // 4 pixels down.
    const int rowHeight = std::max(smallMetrics.height(), dotSize);
    painter.setBrush(content_.accent ? Theme::accent2() : Theme::online());
    painter.drawEllipse(QRectF(left, y + (rowHeight - dotSize) / 2.0, dotSize, dotSize));
    const int subLeft = left + dotSize + dotGap;
    const int subWidth = columnWidth() - dotSize - dotGap;
    painter.setFont(Theme::small());
    painter.setPen(Theme::muted().color());
    painter.drawText(QRect(subLeft, y, subWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     smallMetrics.elidedText(content_.subtitle, Qt::ElideRight, subWidth));

    // Starts again from the header's height instead of continuing from the subtitle, because the
    // avatar may reach lower than the two rows.
    y = margin_ + inset + headerHeight() + textTop;
    const QFontMetrics textMetrics(Theme::regular());
    painter.setFont(Theme::regular());
    painter.setPen(Theme::strong().color());
    for (const QString &line : bodyLines(content_.text)) {
        painter.drawText(QRect(left, y, textWidth(), textMetrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += textMetrics.lineSpacing();
    }
}

// Only a left press inside the card arms a click; the shadow margin around it does not count.
void BubbleView::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton && card().contains(event->position().toPoint());
}

void BubbleView::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must be inside the card too, so dragging off it cancels the click. The flag is
    // cleared before onOpen runs, so this handler touches no state after the callback.
    const bool click = pressed_ && event->button() == Qt::LeftButton && card().contains(event->position().toPoint());
    pressed_ = false;
    if (click && onOpen)
        onOpen();
}

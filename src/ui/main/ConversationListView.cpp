/*
 * Paints the conversation list by hand and turns pointer and key input into signals. setItems()
 * stores the entries and relayout() derives from them tops_, the running y of each entry, which
 * hit testing, entryRect() and painting all read; items_ and tops_ must therefore change together.
 * Entries live in content coordinates, which differ from viewport coordinates by the scroll bar's
 * value. Pointer moves go through pointAt() into hover_, while clicks and arrow keys only emit
 * signals: the selection changes solely through the next setItems().
 */
#include "ui/main/ConversationListView.h"

#include "markdown/TextTrim.h"
#include "model/Loc.h"
#include "ui/kit/controls/AvatarView.h"
#include "ui/kit/controls/FocusRing.h"
#include "ui/main/MainTheme.h"
#include "ui/main/ScrollBars.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace Li = Theme::List;
using Kind = ConversationItem::Kind;

namespace {

// Layout, hit testing and painting all take heights from here, so a new kind needs its height in
// this switch; otherwise it gets 0 and can be neither seen nor hit.
int heightOf(const ConversationItem &item)
{
    switch (item.kind) {
    case Kind::header: return Li::headerHeight;
    case Kind::row: return Li::rowHeight;
    case Kind::more: return Li::moreHeight;
    }
    return 0;
}

void paintAvatar(QPainter &painter, const QString &name, const QRectF &disc)
{
    const AvatarView::Look look = AvatarView::look(name);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill.color());
    painter.drawEllipse(disc);
    painter.setPen(QPen(look.edge.color(), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen is centred on its path, so the half-pixel inset keeps the edge inside the
    // disc.
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setFont(Theme::smallBold());
    painter.setPen(look.text.color());
    painter.drawText(disc, Qt::AlignCenter, Theme::initials(name));
}

} // namespace

ConversationListView::ConversationListView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBars::style(this);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and the hover would not
    // follow a free pointer.
    viewport()->setMouseTracking(true);
    // With rows 74 high, one scroll step is 24 pixels, about a third of a row.
    verticalScrollBar()->setSingleStep(Li::rowHeight / 3);
}

void ConversationListView::setItems(const QList<ConversationItem> &items, std::optional<qint64> selectedId,
                                    const QString &emptyText)
{
    // The entries are compared field by field, so a rebuild that changes nothing visible costs
    // neither a layout nor a repaint.
    if (items == items_ && selectedId == selectedId_ && emptyText == emptyText_)
        return;
    items_ = items;
    selectedId_ = selectedId;
    emptyText_ = emptyText;
    // Must come after items_ is assigned, since it measures the new entries, and before the
    // repaint, which reads tops_.
    relayout();
    viewport()->update();
}

void ConversationListView::relayout()
{
    tops_.clear();
    tops_.reserve(items_.size());
    int y = Li::paddingTop;
    for (const ConversationItem &item : items_) {
        tops_.append(y);
        y += heightOf(item);
    }
    // A list shorter than the viewport gets the range 0..0. setRange() also pulls the current
    // value back into range, so a list that shrinks does not stay scrolled past its end. A range
    // change can show or hide the scroll bar and lead back here through resizeEvent(); entry
    // heights do not depend on the width, so tops_ comes out the same.
    const int max = std::max(0, contentHeight() - viewport()->height());
    verticalScrollBar()->setRange(0, max);
    verticalScrollBar()->setPageStep(viewport()->height());
}

int ConversationListView::contentHeight() const
{
    // last() needs a non-empty list; no entries means height 0, without the paddings.
    if (items_.isEmpty())
        return 0;
    return tops_.last() + heightOf(items_.last()) + Li::paddingBottom;
}

QRect ConversationListView::entryRect(int index) const
{
    // The index should be valid: value() does not fail on a bad one but falls back to y 0 and a
    // default entry, whose kind is a row, giving a row-high rectangle at the top.
    return {0, tops_.value(index), viewport()->width(), heightOf(items_.value(index))};
}

int ConversationListView::entryAt(const QPoint &viewportPos) const
{
    if (items_.isEmpty())
        return -1;
    const int y = viewportPos.y() + verticalScrollBar()->value();
    // upper_bound finds the first entry that starts below y, so the one before it is the
    // candidate. With tops 8, 42 and 116 and y = 50, it finds 116 at index 2, and the result is 1.
    const auto it = std::upper_bound(tops_.begin(), tops_.end(), y);
    const int index = int(it - tops_.begin()) - 1;
    // Index -1 is the padding above the first entry. Entries touch each other, so the second test
    // can fail only beneath the last one.
    if (index < 0 || y >= tops_[index] + heightOf(items_[index]))
        return -1;
    if (viewportPos.x() < 0 || viewportPos.x() >= viewport()->width())
        return -1;
    return index;
}

QString ConversationListView::previewLine(const QString &preview, bool *standIn)
{
    // Trimming serves only to detect a blank preview; other text keeps its outer spaces, and each
    // line feed becomes one space, so "a\nb" reads "a b".
    const bool blank = TextTrim::whitespace(preview).isEmpty();
    if (standIn)
        *standIn = blank;
    if (blank)
        return Loc::t(QStringLiteral("list.no_customer_message"));
    QString line = preview;
    line.replace(u'\n', u' ');
    return line;
}

std::optional<QString> ConversationListView::afterEnter(const ConversationItem &item)
{
    if (item.kind == Kind::header)
        return std::nullopt;
    return item.id;
}

std::optional<QString> ConversationListView::afterLeave(const std::optional<QString> &hover,
                                                        const ConversationItem &left)
{
    if (left.kind == Kind::more)
        return std::nullopt;
    // A hover that already names another entry survives the leave, so a late leave cannot wipe out
    // a newer enter.
    if (left.kind == Kind::row && hover == left.id)
        return std::nullopt;
    return hover;
}

void ConversationListView::setHover(const std::optional<QString> &hover)
{
    if (hover == hover_)
        return;
    hover_ = hover;
    viewport()->update();
}

void ConversationListView::pointAt(const QPoint &viewportPos)
{
    const int index = entryAt(viewportPos);
    std::optional<ConversationItem> now;
    // Headers count as empty space, so moving from a row onto a header clears the hover.
    if (index >= 0 && items_[index].kind != Kind::header)
        now = items_[index];
    // Entries are matched by id rather than index, and moves within one entry stop here without
    // touching the hover.
    if (now ? (under_ && under_->id == now->id) : !under_)
        return;
    // Leave has to be applied before enter. Going from the more entry to row "t-7", leave clears
    // the hover and enter then sets "t-7"; the other way round, leaving the more entry would clear
    // the new hover as well.
    std::optional<QString> hover = hover_;
    if (under_)
        hover = afterLeave(hover, *under_);
    if (now)
        hover = afterEnter(*now);
    under_ = now;
    setHover(hover);
}

void ConversationListView::mouseMoveEvent(QMouseEvent *event)
{
    pointAt(event->position().toPoint());
}

void ConversationListView::leaveEvent(QEvent *event)
{
    if (under_)
        setHover(afterLeave(hover_, *under_));
    // Forgetting the entry lets pointAt() see a return to the same one as a fresh enter and set
    // the hover again.
    under_.reset();
    QAbstractScrollArea::leaveEvent(event);
}

void ConversationListView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int index = entryAt(event->position().toPoint());
    // A press on a header or on empty space is stored as -1, so no release can turn it into a
    // selection.
    pressed_ = index >= 0 && items_[index].kind != Kind::header ? index : -1;
    event->accept();
}

void ConversationListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const int index = entryAt(event->position().toPoint());
    // The press is used up whatever the outcome, so a release elsewhere cancels the click for
    // good.
    const int pressed = std::exchange(pressed_, -1);
    // The test for index >= 0 is needed because -1 equals -1 when both press and release hit
    // nothing.
    if (index >= 0 && index == pressed)
        emit selectRequested(items_[index]);
    event->accept();
}

void ConversationListView::keyPressEvent(QKeyEvent *event)
{
    // KeypadModifier is let through because Qt sets it for arrow keys on macOS and for keypad
    // arrows. Any other modifier leaves the key to the base class, as do other keys such as Page
    // Down.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Down) {
            emit moveRequested(1);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Up) {
            emit moveRequested(-1);
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ConversationListView::focusInEvent(QFocusEvent *event)
{
    // The reason for the focus change goes into the decision, and showsFocusRing() combines the
    // stored flag with hasFocus().
    keyboardFocus_ = FocusRing::afterFocusIn(keyboardFocus_, event->reason());
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
}

void ConversationListView::focusOutEvent(QFocusEvent *event)
{
    keyboardFocus_ = FocusRing::afterFocusOut(keyboardFocus_, event->reason());
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

void ConversationListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll range and page step depend on the viewport height, so they are worked out again
    // even though the entries have not changed.
    relayout();
}

void ConversationListView::scrollContentsBy(int, int)
{
    // The deltas are not needed: paintEvent() reads the scroll bar's value itself and redraws the
    // entries at their new place.
    viewport()->update();
}

void ConversationListView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Theme::panel().color());
    // Only rows are compared, because the threadId of a header (0) or of the more entry (-1) is no
    // conversation. When the selected row is listed, paintRow() handles the focus ring; otherwise
    // it goes round the whole viewport.
    const bool selectedShown = std::any_of(items_.begin(), items_.end(), [this](const ConversationItem &item) {
        return item.kind == Kind::row && selectedId_ && *selectedId_ == item.threadId;
    });
    if (showsFocusRing() && !selectedShown) {
        // The rectangle shrinks by the ring's reach so that the ring is not cut off at the
        // viewport's edge.
        const double reach = FocusRing::reach();
        FocusRing::paint(painter, {QRectF(viewport()->rect()).adjusted(reach, reach, -reach, -reach), Li::rowRadius});
    }
    if (items_.isEmpty()) {
        painter.setFont(Theme::regular());
        painter.setPen(Theme::muted().color());
        const QRect box = viewport()->rect().adjusted(Li::emptyPadding, 0, -Li::emptyPadding, 0);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const int top = verticalScrollBar()->value();
    // From here on the painter works in content coordinates; the ring and the empty text above are
    // placed in the viewport and must come before this.
    painter.translate(0, -top);
    const int bottom = top + viewport()->height();
    auto it = std::upper_bound(tops_.begin(), tops_.end(), top);
    // Starts at the entry that contains the top edge, even if partly scrolled away, and stops at
    // the first one that begins below the view. With tops 8, 42, 116, 190 and top = 120, it starts
    // at index 2. The max() covers a top edge still inside the upper padding, where the search
    // gives -1.
    for (int i = std::max(0, int(it - tops_.begin()) - 1); i < items_.size() && tops_[i] < bottom; ++i) {
        const ConversationItem &item = items_[i];
        const QRect rect = entryRect(i);
        switch (item.kind) {
        case Kind::header: paintHeader(painter, item, rect); break;
        case Kind::row: paintRow(painter, item, rect); break;
        case Kind::more: paintMore(painter, item, rect); break;
        }
    }
}

void ConversationListView::paintHeader(QPainter &painter, const ConversationItem &item, const QRect &rect) const
{
    painter.setFont(Theme::caption());
    painter.setPen(Theme::faint().color());
    const QFontMetricsF metrics(Theme::caption());
    const QRectF line(rect.left() + Li::headerLeading, rect.top() + Li::headerTop,
                      rect.width() - Li::headerLeading, metrics.height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                     metrics.elidedText(item.title, Qt::ElideRight, line.width()));
}

void ConversationListView::paintRow(QPainter &painter, const ConversationItem &item, const QRect &rect) const
{
    const bool selected = selectedId_ && *selectedId_ == item.threadId;
    const bool hovering = hover_ && *hover_ == item.id;
    const QRectF back = QRectF(rect).adjusted(Li::rowLeading, Li::rowVertical, -Li::rowTrailing, -Li::rowVertical);
    if (selected || hovering) {
        painter.setPen(Qt::NoPen);
        // Selection wins over hover, so a selected row looks the same with the pointer on it.
        painter.setBrush((selected ? Theme::selectedFill() : Theme::hoverFill()).color());
        painter.drawRoundedRect(back, Li::rowRadius, Li::rowRadius);
    }
    if (selected) {
        const QRectF bar(back.left(), back.top() + Li::barInset, Li::barWidth, back.height() - 2 * Li::barInset);
        painter.fillRect(bar, Theme::accent());
        if (showsFocusRing())
            FocusRing::paint(painter, {back, Li::rowRadius});
    }

    const QRectF inner = back.adjusted(Li::rowPadding, 0, -Li::rowPadding, 0);
    const QRectF disc(inner.left(), back.center().y() - Li::avatar / 2.0, Li::avatar, Li::avatar);
    paintAvatar(painter, item.avatarName, disc);

    const QFontMetricsF titleMetrics(Theme::medium());
    const QFontMetricsF smallMetrics(Theme::small());
    const double left = disc.right() + Li::rowSpacing;
    const double right = inner.right();
    const double topLine = std::max(titleMetrics.height(), smallMetrics.height());
    const double bottomLine = std::max(smallMetrics.height(), double(Li::chipHeight));
    // Centres both lines as one block: with lines of 18 and 20 and a spacing of 4, the block is 42
    // high and starts 21 above the middle.
    const double y = back.center().y() - (topLine + Li::lineSpacing + bottomLine) / 2;

    // Top line: title, then the time at the trailing edge.
    const double timeWidth = item.time.isEmpty() ? 0 : std::ceil(smallMetrics.horizontalAdvance(item.time));
    // The time gets its full width first and the title is elided into the rest. With 200 pixels, a
    // time of 31.4 rounded up to 32 and a gap of 8, the title has 160; without a time there is no
    // gap either.
    const double titleRoom = std::max(0.0, right - left - timeWidth - (timeWidth > 0 ? Li::titleGap : 0));
    painter.setFont(Theme::medium());
    painter.setPen(Theme::ink().color());
    // replace() works in place, so it runs on a copy of the title; line feeds become spaces to
    // keep the title on one line.
    painter.drawText(QRectF(left, y, titleRoom, topLine), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(QString(item.title).replace(u'\n', u' '), Qt::ElideRight, titleRoom));
    if (timeWidth > 0) {
        painter.setFont(Theme::small());
        painter.setPen(Theme::faint().color());
        painter.drawText(QRectF(right - timeWidth, y, timeWidth, topLine), Qt::AlignRight | Qt::AlignVCenter,
                         item.time);
    }

    // Bottom line: the preview, then the chip at the trailing edge.
    const double y2 = y + topLine + Li::lineSpacing;
    // The chip is measured and drawn before the preview because its width decides how much room
    // the preview has; without a chip the preview gets the whole line.
    double chipWidth = 0;
    if (item.chip) {
        const QFontMetricsF chipMetrics(Theme::caption());
        chipWidth = std::ceil(chipMetrics.horizontalAdvance(*item.chip)) + 2 * Li::chipPadding;
        const QRectF chip(right - chipWidth, y2 + (bottomLine - Li::chipHeight) / 2, chipWidth, Li::chipHeight);
        const double radius = chip.height() / 2;
        // Both branches must end with the pen in the text colour, since the drawText() after them
        // uses whatever pen is set.
        if (item.chipAccent) {
            QPainterPath capsule;
            capsule.addRoundedRect(chip, radius, radius);
            painter.fillPath(capsule, Theme::accent());
            painter.setPen(Theme::onAccent());
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::softFill().color());
            painter.drawRoundedRect(chip, radius, radius);
            painter.setPen(QPen(Theme::hairline().color(), 1));
            painter.setBrush(Qt::NoBrush);
            // The same half-pixel inset as on the avatar; the radius comes from the smaller
            // rectangle, so the ends stay half circles.
            const QRectF edge = chip.adjusted(0.5, 0.5, -0.5, -0.5);
            painter.drawRoundedRect(edge, edge.height() / 2, edge.height() / 2);
            painter.setPen(Theme::muted().color());
        }
        painter.setFont(Theme::caption());
        painter.drawText(chip, Qt::AlignCenter, *item.chip);
    }
    bool standIn = false;
    const QString preview = previewLine(item.preview, &standIn);
    const double previewRoom = std::max(0.0, right - left - chipWidth - (chipWidth > 0 ? Li::titleGap : 0));
    painter.setFont(Theme::small());
    painter.setPen((standIn ? Theme::faint() : Theme::muted()).color());
    painter.drawText(QRectF(left, y2, previewRoom, bottomLine), Qt::AlignLeft | Qt::AlignVCenter,
                     smallMetrics.elidedText(preview, Qt::ElideRight, previewRoom));
}

void ConversationListView::paintMore(QPainter &painter, const ConversationItem &item, const QRect &rect) const
{
    // This entry has no selected look: only the hover changes its fill and text colour.
    const bool hovering = hover_ && *hover_ == item.id;
    const QRectF box = QRectF(rect).adjusted(Li::morePadding, Li::moreVertical, -Li::morePadding, -Li::moreVertical);
    painter.setPen(Qt::NoPen);
    painter.setBrush((hovering ? Theme::hoverFill() : Theme::softFill()).color());
    painter.drawRoundedRect(box, Li::moreRadius, Li::moreRadius);
    painter.setFont(Theme::smallBold());
    painter.setPen((hovering ? Theme::ink() : Theme::muted()).color());
    painter.drawText(box, Qt::AlignCenter, item.title);
}

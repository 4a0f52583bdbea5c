/*
 * Turns a message list into painted rows and keeps the scroll position steady while row heights
 * are still being worked out. setThread() builds blocks, hands them to layout_ and has the rows in
 * view measured; the idle timer measures the rest in steps. Around such changes an anchor is taken
 * first and restored after, so the same row stays at the top edge. adjusting_ tells the view's own
 * scroll bar moves from the user's, and stick_ decides whether new content schedules a scroll to
 * the end.
 */
#include "ui/main/TranscriptView.h"

#include "model/Loc.h"
#include "ui/kit/controls/ThemedMenu.h"
#include "ui/kit/markdown/LinkOpener.h"
#include "ui/main/MainTheme.h"
#include "ui/main/ScrollBars.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace Tr = Theme::Transcript;
using Kind = TranscriptBlocks::Block::Kind;
using Who = TranscriptBlocks::Who;

namespace {
constexpr double idleBudgetMs = 4;
constexpr int scrollStep = 24;
} // namespace

TranscriptView::TranscriptView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , clock_([] { return QDateTime::currentDateTime(); })
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBars::style(this);
    setFocusPolicy(Qt::ClickFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(scrollStep);
    // Single shot with interval 0 runs the slot on a later turn of the event loop, and several
    // start() calls made before that end in a single run.
    scrollTimer_.setSingleShot(true);
    scrollTimer_.setInterval(0);
    connect(&scrollTimer_, &QTimer::timeout, this, &TranscriptView::scrollToEnd);
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(0);
    connect(&idleTimer_, &QTimer::timeout, this, &TranscriptView::measureIdle);
}

void TranscriptView::setThread(std::optional<qint64> selectedId, const QList<ChatMessage> &messages,
                               const std::optional<QString> &pendingText, const QString &hint)
{
    // Before the first call selectedId_ is empty, just as it is for no selection. Without
    // hasSelectedId_, a first call with no id would not count as a new selection.
    const bool newSelection = !hasSelectedId_ || selectedId != selectedId_;
    hasSelectedId_ = true;
    selectedId_ = selectedId;
    if (hint != hint_) {
        hint_ = hint;
        viewport()->update();
    }

    const QList<TranscriptBlocks::Block> blocks = builder_.build(messages, pendingText, clock_());
    if (blocks != layout_.blocks()) {
        // A new conversation opens at its end; new rows of the same one wait
        // for the deferred scroll, so a reader scrolled up stays where he is.
        Anchor kept = anchor();
        // The anchor describes the old rows, so it has to be read before setBlocks(). For the same
        // conversation atEnd is forced off; if the view was at its end, row is still -1, and
        // restore() then keeps the current scroll value as far as the new range allows.
        kept.atEnd = newSelection || layout_.rowCount() == 0;
        layout_.setWidth(viewport()->width());
        layout_.setBlocks(blocks);
        if (selected_) {
            // Row indexes may have shifted, so the selected bubble is looked up by identity: with
            // one row added above it, row 5 becomes row 6. If no row holds it any more, the
            // selection ends.
            selectedRow_ = -1;
            for (int i = 0; i < layout_.rowCount(); ++i) {
                if (layout_.row(i).bubble == selected_) {
                    selectedRow_ = i;
                    break;
                }
            }
            if (selectedRow_ < 0)
                clearSelection();
        }
        restore(kept);
        measureVisible();
        viewport()->update();
    }

    if (newSelection)
        stick_ = true;
    const QString signature = TranscriptBlocks::signature(selectedId, blocks);
    if (signature != lastSignature_) {
        const bool otherConversation = TranscriptBlocks::conversationOf(signature)
                                       != TranscriptBlocks::conversationOf(lastSignature_);
        lastSignature_ = signature;
        if (stick_ || otherConversation)
            scheduleScroll();
    } else if (newSelection) {
        scheduleScroll();
    }
}

double TranscriptView::scrollTop() const
{
    return verticalScrollBar()->value();
}

double TranscriptView::distanceToEnd() const
{
    // Negative when the content is shorter than the view: 300 of content in a view of 500 gives
    // -200, which counts as being at the end.
    return layout_.contentHeight() - scrollTop() - viewport()->height();
}

TranscriptView::Anchor TranscriptView::anchor() const
{
    Anchor a;
    const int max = verticalScrollBar()->maximum();
    const int value = verticalScrollBar()->value();
    if (layout_.rowCount() == 0 || value >= max) {
        a.atEnd = true;
        return a;
    }
    a.atEnd = false;
    a.row = layout_.rowAt(value);
    // The offset is taken from the row's own top: value 250 in a row at 200 gives 50. If rows
    // above grow and push it to 260, restore() scrolls to 310.
    a.offset = value - layout_.row(a.row).y;
    return a;
}

void TranscriptView::syncRange()
{
    // setRange() may clamp the value and so call scrollContentsBy(), which would take it for a
    // user's scroll and start measuring again. The old flag is put back, rather than false, so
    // nested use keeps it set.
    const bool was = adjusting_;
    adjusting_ = true;
    const int viewHeight = viewport()->height();
    // Rounded up so the last fraction of a pixel can be reached: 1000.4 of content in a view of
    // 600 gives 401.
    const int max = std::max(0, int(std::ceil(layout_.contentHeight())) - viewHeight);
    verticalScrollBar()->setRange(0, max);
    verticalScrollBar()->setPageStep(viewHeight);
    adjusting_ = was;
}

void TranscriptView::restore(const Anchor &a)
{
    // The range goes first, because setValue() clamps to it and a target beyond the old maximum
    // would be cut short.
    syncRange();
    const bool was = adjusting_;
    adjusting_ = true;
    if (a.atEnd || a.row < 0 || a.row >= layout_.rowCount())
        verticalScrollBar()->setValue(a.atEnd ? verticalScrollBar()->maximum() : verticalScrollBar()->value());
    else
        verticalScrollBar()->setValue(int(std::lround(layout_.row(a.row).y + a.offset)));
    adjusting_ = was;
}

void TranscriptView::measureVisible()
{
    if (layout_.rowCount() == 0) {
        syncRange();
        return;
    }
    const double viewHeight = viewport()->height();
    // Exact heights shift the rows, which can bring others into view, so the visible range is
    // worked out again until layOut() reports no change. The limit of 16 passes keeps this from
    // looping without end.
    for (int pass = 0; pass < 16; ++pass) {
        const Anchor a = anchor();
        // At the end the top comes from the content height: 1000 of content in a view of 600
        // starts at 400. Short content would give a negative top, hence the 0.
        const double top = a.atEnd ? std::max(0.0, layout_.contentHeight() - viewHeight) : scrollTop();
        if (!layout_.layOut(layout_.rowAt(top), layout_.rowAt(top + viewHeight))) {
            restore(a);
            break;
        }
        restore(a);
    }
    if (!layout_.isComplete())
        idleTimer_.start();
}

void TranscriptView::measureIdle()
{
    if (layout_.isComplete())
        return;
    // Rows above the view may change height in this step; the anchor makes up for it.
    const Anchor a = anchor();
    const bool done = layout_.layOutSome(idleBudgetMs);
    restore(a);
    if (!done)
        idleTimer_.start();
}

void TranscriptView::finishLayout()
{
    const Anchor a = anchor();
    layout_.setWidth(viewport()->width());
    layout_.layOutAll();
    restore(a);
    viewport()->update();
}

void TranscriptView::scheduleScroll()
{
    scrollTimer_.start();
}

void TranscriptView::scrollToEnd()
{
    Anchor end;
    end.atEnd = true;
    restore(end);
    // Measuring the last rows can change the content height, so the maximum used by the first move
    // may no longer be the end; the value is set once more below.
    measureVisible();
    // A programmatic move like the user's own: the view follows the end again.
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    // setValue() does not report a value the bar already has, so scrollContentsBy() may not have
    // run; stick_ is worked out here in any case.
    stick_ = distanceToEnd() <= Tr::stickSlack;
    viewport()->update();
}

void TranscriptView::scrollContentsBy(int, int)
{
    // Moves under adjusting_ are corrections by restore() or syncRange(): they must not change
    // stick_, and measuring here would call restore() again from within itself.
    if (!adjusting_) {
        stick_ = distanceToEnd() <= Tr::stickSlack;
        measureVisible();
    }
    viewport()->update();
}

void TranscriptView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Read before setWidth(), while the row positions still belong to the current scroll value.
    const Anchor a = anchor();
    layout_.setWidth(viewport()->width());
    restore(a);
    measureVisible();
    if (stick_)
        scheduleScroll();
}

void TranscriptView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    scheduleScroll();
}

void TranscriptView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Theme::canvas().color());
    if (layout_.rowCount() == 0) {
        painter.setFont(Theme::regular());
        painter.setPen(Theme::muted().color());
        const QRectF box = QRectF(viewport()->rect()).adjusted(Tr::hintPadding, 0, -Tr::hintPadding, 0);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, hint_);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const double top = scrollTop();
    // Row rectangles are in content coordinates; the shift lets them be drawn as they are.
    // contentPoint() does the reverse for the mouse.
    painter.translate(0, -top);
    const int first = layout_.rowAt(top);
    const int last = layout_.rowAt(top + viewport()->height());
    for (int i = first; i <= last; ++i)
        paintRow(painter, i);
}

void TranscriptView::paintRow(QPainter &painter, int index) const
{
    const TranscriptLayout::Row &row = layout_.row(index);
    switch (row.block.kind) {
    case Kind::day: {
        const QRectF capsule = layout_.dayRect(index);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::softFill().color());
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setFont(Theme::caption());
        painter.setPen(Theme::muted().color());
        painter.drawText(capsule, Qt::AlignCenter, row.block.text);
        return;
    }
    case Kind::label: {
        const QRectF line = layout_.labelRect(index);
        painter.setFont(Theme::small());
        painter.setPen(Theme::faint().color());
        const QString text = painter.fontMetrics().elidedText(row.block.text, Qt::ElideRight, int(line.width()));
        const Qt::Alignment side = row.block.who == Who::team ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(line, side | Qt::AlignVCenter, text);
        return;
    }
    case Kind::bubble:
        break;
    }
    // A bubble not measured exactly stays blank, and bubbleAt() passes over it too, so the mouse
    // meets no text that is not drawn.
    if (!row.exact)
        return;
    const QRectF rect = layout_.bubbleRect(index);
    painter.save();
    if (row.block.pending)
        painter.setOpacity(Tr::pendingOpacity);
    QPainterPath shape;
    shape.addRoundedRect(rect, Tr::bubbleRadius, Tr::bubbleRadius);
    switch (row.block.who) {
    case Who::customer:
        painter.fillPath(shape, RGB(Theme::pick({232, 230, 241}, {28, 25, 48})).color());
        break;
    case Who::assistant: {
        // The 1-pixel edge inside the shape: the edge colour, then the fill
        // one pixel in (filling is much cheaper than stroking a curve).
        painter.fillPath(shape, Theme::hairline().color());
        QPainterPath inner;
        inner.addRoundedRect(rect.adjusted(1, 1, -1, -1), Tr::bubbleRadius - 1, Tr::bubbleRadius - 1);
        painter.fillPath(inner, Theme::pick(Theme::rgbWhite, {17, 15, 30}).color());
        break;
    }
    case Who::team:
        painter.fillPath(shape, Theme::team());
        break;
    }
    row.bubble->text.paint(painter, layout_.textRect(index).topLeft(), palette());
    painter.restore();
}

QPointF TranscriptView::contentPoint(const QPoint &viewportPos) const
{
    return QPointF(viewportPos) + QPointF(0, scrollTop());
}

int TranscriptView::bubbleAt(const QPoint &viewportPos) const
{
    const QPointF p = contentPoint(viewportPos);
    const int index = layout_.rowAt(p.y());
    if (index < 0 || !layout_.row(index).bubble || !layout_.row(index).exact)
        return -1;
    return layout_.bubbleRect(index).contains(p) ? index : -1;
}

QMenu *TranscriptView::menuFor(int row)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ThemedMenu::apply(*menu);
    // Copied into the action, so it still holds the message if the rows change while the menu is
    // open.
    const QString text = layout_.row(row).block.text;
    menu->addAction(Loc::t(QStringLiteral("tr.copy")), this,
                    [text] { QGuiApplication::clipboard()->setText(text); });
    return menu;
}

void TranscriptView::contextMenuEvent(QContextMenuEvent *event)
{
    const int row = bubbleAt(event->pos());
    if (row < 0) {
        event->ignore();
        return;
    }
    menuFor(row)->popup(event->globalPos());
    event->accept();
}

void TranscriptView::clearSelection()
{
    if (selected_ && selected_->text.hasSelection())
        viewport()->update();
    // The highlight lives in the bubble, which the layout may still hold, so it is cleared there
    // before the pointer is let go.
    if (selected_)
        selected_->text.clearSelection();
    selected_.reset();
    selectedRow_ = -1;
    selecting_ = false;
}

void TranscriptView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    clearSelection();
    pressedLink_.clear();
    const int row = bubbleAt(event->pos());
    if (row < 0)
        return;
    const QPointF local = contentPoint(event->pos()) - layout_.textRect(row).topLeft();
    selected_ = layout_.row(row).bubble;
    selectedRow_ = row;
    pressAt_ = event->pos();
    pressedLink_ = selected_->text.linkAt(local);
    anchorPos_ = selected_->text.positionAt(local);
    // A negative block means there is nothing to select at this point. selected_ stays set all the
    // same, because a press on a link needs it at release.
    selecting_ = anchorPos_.block >= 0;
    event->accept();
}

void TranscriptView::mouseMoveEvent(QMouseEvent *event)
{
    if (selecting_ && selected_ && selectedRow_ >= 0 && (event->buttons() & Qt::LeftButton)) {
        // With a drag distance of 10, a move by (6, 3) has length 9 and is still a click, while
        // (6, 4) makes it a drag. Moving back does not bring the link back.
        if ((event->pos() - pressAt_).manhattanLength() >= QApplication::startDragDistance())
            pressedLink_.clear(); // a drag selects; it is no click on the link
        if (pressedLink_.isEmpty()) {
            const QPointF local = contentPoint(event->pos()) - layout_.textRect(selectedRow_).topLeft();
            selected_->text.setSelection(anchorPos_, selected_->text.positionAt(local, anchorPos_.block));
            viewport()->update();
        }
    }
    const int row = bubbleAt(event->pos());
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (row >= 0) {
        const QPointF local = contentPoint(event->pos()) - layout_.textRect(row).topLeft();
        const MarkdownLayout &text = layout_.row(row).bubble->text;
        if (!text.linkAt(local).isEmpty())
            shape = Qt::PointingHandCursor;
        else if (text.isSelectableAt(local))
            shape = Qt::IBeamCursor;
    }
    if (shape == Qt::ArrowCursor)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(shape);
}

void TranscriptView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    selecting_ = false;
    // Taken and cleared first, so the press is over before a link opens. It opens when the button
    // is released over the same target it went down on.
    const QString link = pressedLink_;
    pressedLink_.clear();
    if (!link.isEmpty() && selected_ && selectedRow_ >= 0) {
        const QPointF local = contentPoint(event->pos()) - layout_.textRect(selectedRow_).topLeft();
        if (selected_->text.linkAt(local) == link)
            LinkOpener::open(link); // which checks the target once more
    }
    // The separate selection clipboard exists on some platforms, such as X11, where a middle click
    // pastes from it; the ordinary clipboard is left alone.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (selected_ && selected_->text.hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selected_->text.selectedText(), QClipboard::Selection);
}

void TranscriptView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && selected_ && selected_->text.hasSelection()) {
        QGuiApplication::clipboard()->setText(selected_->text.selectedText());
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TranscriptView::leaveEvent(QEvent *event)
{
    viewport()->unsetCursor();
    QAbstractScrollArea::leaveEvent(event);
}

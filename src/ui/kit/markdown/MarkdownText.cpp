/*
 * Shows one message text and turns mouse and key events into link clicks, selection and copying.
 * Line breaking, hit tests and drawing are left to the layout object, while the widget keeps the
 * state of a press. A press records link and anchor, moves may turn it into a drag, and the
 * release opens the link or publishes the selection. Size queries can leave the lines broken for
 * another width, so painting and presses first lay them out at the widget's own.
 */
#include "ui/kit/markdown/MarkdownText.h"

#include "ui/kit/markdown/LinkOpener.h"
#include "markdown/MarkdownParser.h"
#include "ui/kit/markdown/MarkdownTheme.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace Md = Theme::Markdown;

MarkdownText::MarkdownText(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // Without this, setContent() with empty text and default colours would return early on a
    // layout that was never built.
    layout_.setContent({}, {});
}

void MarkdownText::setContent(const QString &text, const MarkdownColors &colors)
{
    if (text == layout_.text() && colors == layout_.colors())
        return;
    layout_.setContent(text, colors);
    setFocusPolicy(layout_.hasSelectableText() ? Qt::ClickFocus : Qt::NoFocus);
    // The press state refers to the old text: its link must not open on release, nor its anchor
    // index the new blocks.
    pressedLink_.clear();
    selecting_ = false;
    updateGeometry();
    update();
}

int MarkdownText::heightForWidth(int width) const
{
    return int(std::ceil(layout_.layout(width)));
}

QSize MarkdownText::sizeHint() const
{
    const int width = int(std::ceil(layout_.naturalWidth(Md::unboundedWidth)));
    return {width, heightForWidth(width)};
}

QSize MarkdownText::minimumSizeHint() const
{
    return {0, 0};
}

double MarkdownText::naturalWidth(const QString &text, double maxWidth, const TextMeasurer &measure)
{
    const QList<MarkdownBlock> blocks = MarkdownParser::parse(text);
    if (blocks.isEmpty())
        return std::min(Md::estimateBase, maxWidth);
    const TextMeasurer &measured = measure ? measure : TextMeasurer(&MarkdownLayout::wrappedWidth);
    double widest = 0;
    for (const MarkdownBlock &block : blocks) {
        const MarkdownLayout::Estimate e = MarkdownLayout::estimateOf(block);
        const double width = measured(e.text, e.font, maxWidth - e.extra);
        // A measured 100.2 with factor 1.03 and extra 6 counts as 101 * 1.03 + 6 = 110.03; the
        // base of 4 then makes 114.03, cut to maxWidth.
        widest = std::max(widest, std::ceil(width) * e.factor + e.extra);
    }
    return std::min(Md::estimateBase + widest, maxWidth);
}

void MarkdownText::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    layout_.layout(width());
    layout_.paint(painter, QPointF(0, 0), palette(), event->rect());
}

void MarkdownText::resizeEvent(QResizeEvent *event)
{
    layout_.layout(width());
    QWidget::resizeEvent(event);
}

void MarkdownText::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    layout_.layout(width());
    const QPointF at = event->position();
    pressAt_ = at.toPoint();
    pressedLink_ = layout_.linkAt(at);
    anchor_ = layout_.positionAt(at);
    selecting_ = anchor_.block >= 0;
    // Asked before the selection is cleared, so a repaint is requested only when a highlight goes
    // away.
    const bool hadSelection = layout_.hasSelection();
    layout_.clearSelection();
    if (hadSelection)
        update();
    if (!selecting_ && pressedLink_.isEmpty()) {
        event->ignore();
        return;
    }
    if (selecting_)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void MarkdownText::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        if ((at.toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance())
            pressedLink_.clear(); // a drag selects; it is no click on the link
        // Within the drag distance a press on a link stays a click and selects nothing; elsewhere
        // selecting starts with the first move. Passing the anchor's block keeps the selection
        // inside it.
        if (pressedLink_.isEmpty()) {
            layout_.setSelection(anchor_, layout_.positionAt(at, anchor_.block));
            update();
        }
    }
    updateCursor(at);
}

void MarkdownText::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Taken out first, so the press is already over when the opener runs.
    const QString link = pressedLink_;
    pressedLink_.clear();
    selecting_ = false;
    // The target is checked once more by the opener itself.
    if (!link.isEmpty() && layout_.linkAt(event->position()) == link)
        LinkOpener::open(link);
    publishSelection();
}

void MarkdownText::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy) && layout_.hasSelection()) {
        QGuiApplication::clipboard()->setText(layout_.selectedText());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MarkdownText::leaveEvent(QEvent *event)
{
    unsetCursor();
    QWidget::leaveEvent(event);
}

void MarkdownText::updateCursor(const QPointF &point)
{
    layout_.layout(width());
    // Links are tested first: their blocks are selectable too and would otherwise show the text
    // cursor.
    if (!layout_.linkAt(point).isEmpty())
        setCursor(Qt::PointingHandCursor);
    else if (layout_.isSelectableAt(point))
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
}

void MarkdownText::publishSelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (layout_.hasSelection() && clipboard->supportsSelection())
        clipboard->setText(layout_.selectedText(), QClipboard::Selection);
}

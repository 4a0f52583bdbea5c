#pragma once

#include "api/ThreadWire.h"
#include "ui/kit/markdown/MarkdownLayout.h"
#include "ui/main/TranscriptLayout.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QTimer>

#include <functional>
#include <optional>

class QMenu;

// The messages of the selected conversation: day separators, author labels
// and bubbles (customer and assistant on the left, the team on the right),
// painted over a scrolled canvas; or, with no rows, the hint centred.
//
// Scrolling follows the end while `sticks()`: it stops when the user
// scrolls more than 48 pixels above the end and resumes within 48. While it
// sticks, every new block list and every change of the view's height scroll
// to the end on the next turn of the event loop; a new conversation always
// does (and sticks again). Scrolling and re-measuring rows never move what
// the reader is looking at otherwise.
//
// Rows are measured lazily: the first frame measures only what it shows, the
// rest follows in small steps while the event loop is idle. Links in bubbles
// open through LinkOpener; text in code blocks and linked blocks can be
// selected and copied; each bubble's context menu copies the message as
// written, Markdown marks included. Message text is never read as HTML.
class TranscriptView : public QAbstractScrollArea {
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit TranscriptView(QWidget *parent = nullptr);

    // The conversation shown: its id (none when nothing is selected), its
    // messages, the reply on its way, and the text shown when there are no
    // rows.
    void setThread(std::optional<qint64> selectedId, const QList<ChatMessage> &messages,
                   const std::optional<QString> &pendingText, const QString &hint);

    // Replaces the clock that names today and yesterday (pictures, tests).
    void setClock(Clock clock) { clock_ = std::move(clock); }

    const TranscriptLayout &layout() const { return layout_; }
    QString hint() const { return hint_; }
    QString lastSignature() const { return lastSignature_; }
    bool sticks() const { return stick_; }
    // Distance of the end marker's bottom below the visible bottom edge.
    double distanceToEnd() const;
    // Measures every row now (pictures, tests).
    void finishLayout();

    // The bubble row at a point of the viewport, or -1.
    int bubbleAt(const QPoint &viewportPos) const;
    // The context menu of a bubble row (owned by the view, deleted on close).
    QMenu *menuFor(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Anchor {
        bool atEnd = true;
        int row = -1;
        double offset = 0;
    };

    Anchor anchor() const;
    void restore(const Anchor &anchor);
    void syncRange();
    // Measures the rows in view, keeping the anchor, until nothing moves.
    void measureVisible();
    void scheduleScroll();
    void scrollToEnd();
    void measureIdle();
    double scrollTop() const;
    QPointF contentPoint(const QPoint &viewportPos) const;
    void clearSelection();
    void paintRow(QPainter &painter, int index) const;

    TranscriptLayout layout_;
    TranscriptBlocks::Builder builder_;
    QString hint_;
    std::optional<qint64> selectedId_;
    bool hasSelectedId_ = false; // a first setThread has run
    QString lastSignature_;
    bool stick_ = true;
    bool adjusting_ = false; // the range or value is moved by the view itself
    QTimer scrollTimer_;
    QTimer idleTimer_;
    Clock clock_;
    // Selection and press inside one bubble's text.
    std::shared_ptr<TranscriptLayout::Bubble> selected_;
    int selectedRow_ = -1;
    MarkdownLayout::Position anchorPos_;
    QString pressedLink_;
    QPoint pressAt_;
    bool selecting_ = false;
};

#pragma once

#include "ui/main/ConversationItem.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QRect>

#include <optional>

// The conversation list of the left column, painted over its entries:
// section headers (34 high), conversation rows (74, avatar, title, time, one
// line of preview and a chip) and the row that loads more history (52). Only
// the rows in view are painted.
//
// It owns only the pointer's hover. A click on a row's padded rectangle or
// on the more row emits selectRequested; Up and Down emit moveRequested(-1)
// and (+1) while the list has the keyboard focus, also when it is empty (the
// view model decides what moving means). No focus ring is drawn. Shop text
// is painted as plain text.
class ConversationListView : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ConversationListView(QWidget *parent = nullptr);

    // The entries, the selected conversation (none: no row is selected) and
    // the text shown when there are no entries.
    void setItems(const QList<ConversationItem> &items, std::optional<qint64> selectedId, const QString &emptyText);
    const QList<ConversationItem> &items() const { return items_; }
    std::optional<qint64> selectedId() const { return selectedId_; }
    QString emptyText() const { return emptyText_; }

    // The id of the entry under the pointer; none when there is none.
    const std::optional<QString> &hover() const { return hover_; }
    // Whether the focus ring is drawn.
    bool showsFocusRing() const { return keyboardFocus_ && hasFocus(); }

    // An entry's whole (padded) rectangle in content coordinates, and the
    // entry at a point of the viewport (-1 for none).
    QRect entryRect(int index) const;
    int entryAt(const QPoint &viewportPos) const;
    int contentHeight() const;

    // The preview line of a row and whether it is the stand-in text (drawn
    // faint) rather than the preview (drawn muted).
    static QString previewLine(const QString &preview, bool *standIn = nullptr);

    // The hover rule: entering an entry names it; leaving a row clears the
    // hover only if it still names that row, leaving the more entry always.
    static std::optional<QString> afterEnter(const ConversationItem &item);
    static std::optional<QString> afterLeave(const std::optional<QString> &hover, const ConversationItem &left);

signals:
    void selectRequested(const ConversationItem &item);
    void moveRequested(int delta);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void relayout();
    void pointAt(const QPoint &viewportPos);
    void setHover(const std::optional<QString> &hover);
    void paintHeader(QPainter &painter, const ConversationItem &item, const QRect &rect) const;
    void paintRow(QPainter &painter, const ConversationItem &item, const QRect &rect) const;
    void paintMore(QPainter &painter, const ConversationItem &item, const QRect &rect) const;

    QList<ConversationItem> items_;
    QList<int> tops_; // content y of each entry
    std::optional<qint64> selectedId_;
    QString emptyText_;
    std::optional<QString> hover_;
    std::optional<ConversationItem> under_; // the entry the pointer is over
    int pressed_ = -1; // the entry a press began on
    bool keyboardFocus_ = false;
};

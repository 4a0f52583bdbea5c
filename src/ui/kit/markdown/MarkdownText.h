#pragma once

#include "ui/kit/markdown/MarkdownColors.h"
#include "ui/kit/markdown/MarkdownLayout.h"

#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

// A message text in the Markdown subset, drawn in a bubble: paragraphs,
// headings, list items, quotes, code blocks and rules with inline styles and
// links. Links that pass the filter (web and mail) show a pointing hand and
// open through LinkOpener on click; no other target is ever opened. Code
// blocks and blocks with links are selectable by dragging and copied with the
// copy shortcut. Text is never read as HTML.
//
// The widget has a height for its width; the bubble sizes it with
// naturalWidth(). Context-menu events go on to the parent.
class MarkdownText : public QWidget {
    Q_OBJECT

public:
    explicit MarkdownText(QWidget *parent = nullptr);

    // Same text and colours as before: nothing changes (selection kept).
    void setContent(const QString &text, const MarkdownColors &colors);
    QString text() const { return layout_.text(); }
    MarkdownColors colors() const { return layout_.colors(); }

    QString selectedText() const { return layout_.selectedText(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Width of `text` wrapped into a box of `boxWidth`: the widest line.
    using TextMeasurer = std::function<double(const QString &text, const QFont &font, double boxWidth)>;

    // Estimated width of the message `text` for a bubble whose text may be at
    // most `maxWidth` wide: each block's plain text measured in its font, plus
    // the block's own insets, never more than `maxWidth`. `measure` replaces
    // the font measurement (tests); empty means the real fonts. Shapes the
    // text on every call: a caller that keeps the text's MarkdownLayout asks
    // it instead (MarkdownLayout::naturalWidth, the same result).
    static double naturalWidth(const QString &text, double maxWidth, const TextMeasurer &measure = {});

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateCursor(const QPointF &point);
    void publishSelection();

    mutable MarkdownLayout layout_;
    // Press state: the link under the press (opened on release if still
    // there), the selection anchor, and where the press was.
    QString pressedLink_;
    MarkdownLayout::Position anchor_;
    QPoint pressAt_;
    bool selecting_ = false;
};

#pragma once

#include "ui/kit/markdown/MarkdownColors.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QPalette;
struct MarkdownBlock;

// A message text in the Markdown subset, read into blocks and inline runs and
// laid out for one width: the shared engine of MarkdownText and of anything
// that paints message text itself. Coordinates are relative to the top-left
// corner of the laid-out text.
//
// Blocks stack top to bottom; a block whose links survived the filter and a
// code block are selectable (one block at a time, as each is its own text).
// Each block's text is shaped once, at its first layout; a new width (of
// the layout or of the width estimate) only breaks its lines again.
// Gui thread only (fonts).
class MarkdownLayout {
public:
    // A place in the text: a block and a character index in its shown text.
    struct Position {
        int block = -1;
        int index = 0;
        friend bool operator==(const Position &, const Position &) = default;
    };

    MarkdownLayout();
    ~MarkdownLayout();
    MarkdownLayout(const MarkdownLayout &) = delete;
    MarkdownLayout &operator=(const MarkdownLayout &) = delete;

    // Reads `text` into blocks and inline runs. Same text and colours as
    // before: nothing happens, so the layout and the selection survive
    // periodic redraws.
    void setContent(const QString &text, const MarkdownColors &colors);
    const QString &text() const { return text_; }
    const MarkdownColors &colors() const { return colors_; }

    // Lays the blocks out `width` wide (again only when the width changed)
    // and returns the height. Call before painting or hit-testing.
    double layout(double width);
    double height() const { return height_; }
    double width() const { return width_; }

    // Draws the laid-out text with its top-left corner at `origin`; the
    // palette gives the selection colours. With a valid `clip` (in the
    // painter's coordinates) only the lines that reach into it are drawn,
    // so a long text costs what is on screen.
    void paint(QPainter &painter, const QPointF &origin, const QPalette &palette, const QRectF &clip = {}) const;

    // MarkdownText::naturalWidth() of the text, the same to the bit, for a
    // box of at most `maxWidth`. A block whose estimate measures what it
    // draws (its text as shown, in its font, without inline styles) is
    // measured on its own shaped text; any other block's plain text is
    // shaped at the first call and, when long, kept for the next. Call
    // layout() afterwards: it may have to break lines again.
    double naturalWidth(double maxWidth);

    // What the width estimate measures of one block: its plain text, in
    // `font`, in a box narrower by `extra`; the measured width, rounded up,
    // counts `factor` times, plus `extra`.
    struct Estimate {
        QString text;
        QFont font;
        double extra = 0;
        double factor = 1;
    };
    static Estimate estimateOf(const MarkdownBlock &block);

    // The live link target under `point`, or empty.
    QString linkAt(const QPointF &point) const;
    bool isSelectableAt(const QPointF &point) const;

    // The position under `point`, in the selectable block there (block -1 if
    // none); with `inBlock` set, the nearest position inside that block.
    Position positionAt(const QPointF &point, int inBlock = -1) const;
    void setSelection(Position anchor, Position cursor);
    void clearSelection() { setSelection({}, {}); }
    bool hasSelection() const;
    QString selectedText() const;
    bool hasSelectableText() const;

    // Width of the widest line of `text` (line feeds break lines) in `font`,
    // wrapped into `boxWidth` the way blocks wrap.
    static double wrappedWidth(const QString &text, const QFont &font, double boxWidth);

private:
    struct Block;

    void build();

    QString text_;
    MarkdownColors colors_;
    bool built_ = false; // false until the first content
    std::vector<Block> blocks_;
    double width_ = -1;
    double height_ = 0;
    double naturalFor_ = -1; // the maxWidth of `natural_`; -1: none yet
    double natural_ = 0;
    Position anchor_;
    Position cursor_;
};

#pragma once

#include "ui/kit/markdown/MarkdownColors.h"
#include "ui/kit/markdown/MarkdownLayout.h"
#include "ui/main/TranscriptBlocks.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

// Where each row of a transcript goes for a view of a given width, laid out
// lazily: day separators and labels have fixed heights, a bubble is measured
// (its Markdown parsed, its natural width estimated and its text wrapped)
// only when asked to, and until then counts with an estimated height.
//
// Bubble layouts are kept across setBlocks() calls and found again by their
// speaker, id, order among equal ids and text, never by id alone (a shop
// that sends no ids gives every message id 0), so a rebuild that adds one
// message measures one bubble. A bubble's text is shaped once: its width
// estimate and its lines come from the same glyphs, and a new width breaks
// the lines again without shaping. Coordinates are the content's: y from
// the top of the scrolled content, x from the view's left edge. Gui thread
// only.
class TranscriptLayout {
public:
    using Block = TranscriptBlocks::Block;
    using Who = TranscriptBlocks::Who;

    struct Bubble {
        MarkdownLayout text;
        double maxWidth = -1; // the maximum it was measured for; -1: not yet
        double width = 0;     // the bubble, padding included
        double height = 0;
    };

    struct Row {
        Block block;
        double y = 0;      // top of the row, its top space included
        double height = 0; // the top space included
        bool exact = false;
        std::shared_ptr<Bubble> bubble; // bubble rows only
        QString key;                    // the bubble's key in the cache
    };

    // The colours a bubble gives its text, by speaker, for the current
    // appearance.
    static MarkdownColors colorsFor(Who who);

    // Replaces the rows; bubbles with the same key keep their layout.
    void setBlocks(const QList<Block> &blocks);
    const QList<Block> &blocks() const { return blocks_; }
    // The view's width; a new width makes every bubble inexact again.
    void setWidth(double width);
    double width() const { return width_; }
    double maxBubble() const { return maxBubble_; }

    int rowCount() const { return int(rows_.size()); }
    const Row &row(int index) const { return rows_[size_t(index)]; }
    double contentHeight() const { return contentHeight_; }

    // The row holding content y (clamped to the first and last row); -1
    // without rows.
    int rowAt(double y) const;

    // Measures the rows from `first` to `last` (inclusive) that are not
    // exact yet and moves the rows below. True when a height changed.
    bool layOut(int first, int last);
    // Measures inexact rows from the end upwards for about `budgetMs`
    // milliseconds. True when every row is exact afterwards.
    bool layOutSome(double budgetMs);
    void layOutAll() { layOut(0, rowCount() - 1); }
    bool isComplete() const { return inexact_ == 0; }

    // Content rectangles of a row's visible parts (the row must be exact
    // for a bubble): the bubble, the day capsule, the label's text line.
    QRectF bubbleRect(int index) const;
    QRectF textRect(int index) const; // the Markdown text inside a bubble
    QRectF dayRect(int index) const;
    QRectF labelRect(int index) const;

private:
    double estimate(const Block &block) const;
    double fixedHeight(const Block &block) const;
    void measure(Row &row);
    void place(size_t from);

    QList<Block> blocks_;
    std::vector<Row> rows_;
    QHash<QString, std::shared_ptr<Bubble>> bubbles_;
    double width_ = 0;
    double maxBubble_ = 0;
    double contentHeight_ = 0;
    int inexact_ = 0;
};

/*
 * Keeps a height and a top for each row and replaces estimated bubble heights by measured ones on
 * request. setBlocks() and setWidth() find out which bubbles still have a measurement for the
 * present maximum width and estimate the others. layOut() and layOutSome() send inexact rows
 * through measure(), which does not move rows, and then let place() stack them anew from the
 * topmost one affected. inexact_ counts the rows still on an estimate, so it has to change
 * together with Row::exact. The rectangle functions only read what these steps left behind.
 */
#include "ui/main/TranscriptLayout.h"

#include "ui/main/MainTheme.h"

#include <QElapsedTimer>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace Tr = Theme::Transcript;
using Kind = TranscriptBlocks::Block::Kind;

// setBlocks() asks for these when it makes a new bubble; one found again keeps the colours it was
// made with.
MarkdownColors TranscriptLayout::colorsFor(Who who)
{
    switch (who) {
    case Who::customer:
        return {Theme::strong().color(), Theme::accent1(), Theme::ink().color(Tr::codeOpacity)};
    case Who::assistant:
        return {Theme::muted().color(), Theme::accent1(), Theme::ink().color(Tr::codeOpacity)};
    case Who::team:
        break;
    }
    return {Theme::rgbWhite.color(), Theme::rgbWhite.color(), Theme::rgbBlack.color(Tr::teamCodeOpacity)};
}

namespace {

// Speaker, pending mark and id; the text is compared on a hit, so the cache
// is keyed by content without hashing every message's text.
QString bubbleKey(const TranscriptBlocks::Block &block)
{
    // A team message with id 7 gives "2mm-7": speaker 2, not pending, block id "m-7".
    QString key;
    key.reserve(block.id.size() + 2);
    key += QChar(u'0' + int(block.who));
    key += block.pending ? u'p' : u'm';
    key += block.id;
    return key;
}

} // namespace

void TranscriptLayout::setBlocks(const QList<Block> &blocks)
{
    // Rows up to the first changed block stay as they are: the usual change
    // is a message added at the end.
    size_t same = 0;
    const size_t common = std::min(rows_.size(), size_t(blocks.size()));
    while (same < common && rows_[same].block == blocks[same])
        ++same;
    // The rows after it give their bubbles back, to be found again by key
    // and text.
    QHash<QString, std::shared_ptr<Bubble>> spare;
    for (size_t i = same; i < rows_.size(); ++i) {
        if (rows_[i].bubble) {
            spare.insert(rows_[i].key, rows_[i].bubble);
            // Frees the key for the search below; if it stayed taken, the same message would get a
            // numbered key and miss its old bubble. Keys of the unchanged rows stay taken.
            bubbles_.remove(rows_[i].key);
        }
        // The row is about to be dropped, so it must leave the count as well.
        if (!rows_[i].exact)
            --inexact_;
    }
    rows_.resize(same);
    rows_.reserve(size_t(blocks.size()));
    blocks_ = blocks;
    for (qsizetype i = qsizetype(same); i < blocks.size(); ++i) {
        const Block &block = blocks[i];
        Row row;
        row.block = block;
        if (block.kind == Kind::bubble) {
            // Equal keys (a shop without ids) are told apart by their order.
            QString key = bubbleKey(block);
            // Three customer messages with id 0 become "0mm-0", "0mm-0#1" and "0mm-0#2". The
            // numbering follows the order of the rows, so the same list gives the same keys again.
            for (int n = 1; bubbles_.contains(key); ++n)
                key = bubbleKey(block) + u'#' + QString::number(n);
            std::shared_ptr<Bubble> bubble = spare.value(key);
            // The key does not cover the text, so an edited message is caught here and gets a
            // fresh bubble.
            if (!bubble || bubble->text.text() != block.text) {
                bubble = std::make_shared<Bubble>();
                bubble->text.setContent(block.text, colorsFor(block.who));
            }
            bubbles_.insert(key, bubble);
            row.key = key;
            row.bubble = bubble;
            // A new bubble has maxWidth -1, which matches no maximum, so it starts on an estimate.
            // A reused one measured for this maximum is exact at once.
            row.exact = bubble->maxWidth == maxBubble_;
            row.height = row.exact ? block.top + bubble->height : estimate(block);
        } else {
            row.exact = true;
            row.height = fixedHeight(block);
        }
        if (!row.exact)
            ++inexact_;
        rows_.push_back(std::move(row));
    }
    // Also needed when rows were merely dropped from the end, since place() sets the content
    // height.
    place(same);
}

void TranscriptLayout::setWidth(double width)
{
    if (width == width_)
        return;
    width_ = width;
    const double maxBubble = TranscriptBlocks::maxBubbleWidth(width);
    // Widths of 900 and 1000 both give a maximum of 620: no height changes, and the rectangle
    // functions pick up the new width_ by themselves.
    if (maxBubble == maxBubble_)
        return;
    maxBubble_ = maxBubble;
    inexact_ = 0;
    for (Row &row : rows_) {
        if (!row.bubble)
            continue;
        // Can hold right after a change: a bubble not measured since the width left this maximum
        // still has the fitting height when it returns.
        row.exact = row.bubble->maxWidth == maxBubble_;
        row.height = row.exact ? row.block.top + row.bubble->height : estimate(row.block);
        if (!row.exact)
            ++inexact_;
    }
    place(0);
}

double TranscriptLayout::fixedHeight(const Block &block) const
{
    switch (block.kind) {
    case Kind::day: return block.top + Tr::dayHeight + Tr::dayBottom;
    case Kind::label: return block.top + Tr::labelHeight + Tr::labelBottom;
    case Kind::bubble: break;
    }
    return 0;
}

// A guess from the text's length, close enough that measuring a bubble
// later moves the rows below only a little.
double TranscriptLayout::estimate(const Block &block) const
{
    // With a maximum of 620 the text gets 592 pixels, or about 89.7 characters a line, so 200
    // characters count as 3 lines and 54 pixels. Empty lines count as one. The lower bounds of 1
    // keep the divisions sound while maxBubble_ is still 0.
    const double textWidth = std::max(maxBubble_ - 2 * Tr::bubblePaddingX, 1.0);
    const double charsPerLine = std::max(textWidth / 6.6, 1.0);
    double lines = 0;
    for (QStringView line : QStringView(block.text).split(u'\n'))
        lines += std::max(1.0, std::ceil(double(line.size()) / charsPerLine));
    return block.top + 2 * Tr::bubblePaddingY + lines * 18 - 2;
}

// Takes a bubble row that is not exact; an exact one would be counted off twice. The caller must
// run place() afterwards, as the rows below keep their old tops.
void TranscriptLayout::measure(Row &row)
{
    Bubble &bubble = *row.bubble;
    if (bubble.maxWidth != maxBubble_) {
        const double textMax = maxBubble_ - 2 * Tr::bubblePaddingX;
        // The estimate and the lines below share the text's shaped glyphs.
        const double natural = bubble.text.naturalWidth(textMax);
        bubble.width = TranscriptBlocks::bubbleWidth(natural, maxBubble_);
        // The text wraps at the bubble's width less its padding: a natural width of 100 gives a
        // bubble of 130 and lines of up to 102, so the spare 2 pixels go to the text.
        const double textHeight = bubble.text.layout(bubble.width - 2 * Tr::bubblePaddingX);
        bubble.height = std::ceil(textHeight) + 2 * Tr::bubblePaddingY;
        bubble.maxWidth = maxBubble_;
    }
    row.height = row.block.top + bubble.height;
    row.exact = true;
    --inexact_;
}

bool TranscriptLayout::layOut(int first, int last)
{
    first = std::max(first, 0);
    // Without rows this is -1 and the loop does not run.
    last = std::min(last, rowCount() - 1);
    bool changed = false;
    size_t from = rows_.size();
    for (int i = first; i <= last; ++i) {
        Row &row = rows_[size_t(i)];
        if (row.exact)
            continue;
        const double before = row.height;
        measure(row);
        // A row whose estimate was right becomes exact without moving anything or reporting a
        // change.
        if (row.height != before) {
            changed = true;
            from = std::min(from, size_t(i));
        }
    }
    if (changed)
        place(from);
    return changed;
}

bool TranscriptLayout::layOutSome(double budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    size_t from = rows_.size();
    // Stops early once nothing is inexact, so a complete layout costs no walk through the rows.
    for (size_t i = rows_.size(); i-- > 0 && inexact_ > 0;) {
        Row &row = rows_[i];
        if (row.exact)
            continue;
        measure(row);
        from = i;
        // The clock is read after measuring, so even a budget of 0 finishes one row per call and
        // repeated calls come to an end.
        if (double(clock.nsecsElapsed()) / 1e6 >= budgetMs)
            break;
    }
    if (from < rows_.size())
        place(from);
    return inexact_ == 0;
}

void TranscriptLayout::place(size_t from)
{
    // Relies on the row before `from` having its final top and height. `from` may equal the row
    // count; then just the content height is renewed.
    double y = from == 0 ? Tr::paddingTop : rows_[from - 1].y + rows_[from - 1].height;
    for (size_t i = from; i < rows_.size(); ++i) {
        rows_[i].y = y;
        y += rows_[i].height;
    }
    contentHeight_ = rows_.empty() ? 0 : y + Tr::endHeight;
}

int TranscriptLayout::rowAt(double y) const
{
    if (rows_.empty())
        return -1;
    // Finds the first row starting below y and steps back one. With tops 10, 50 and 90, y = 60
    // gives row 1, y = 50 also row 1, y = 5 is clamped to row 0 and y = 500 gives row 2. This
    // needs the tops in ascending order, as place() stacks them.
    const auto it = std::upper_bound(rows_.begin(), rows_.end(), y,
                                     [](double value, const Row &row) { return value < row.y; });
    return std::max(0, int(it - rows_.begin()) - 1);
}

QRectF TranscriptLayout::bubbleRect(int index) const
{
    const Row &r = row(index);
    if (!r.bubble)
        return {};
    const double w = r.bubble->width;
    // The team's bubbles line up by their right edges, the others by their left, so only the
    // team's x depends on the measured width.
    const double x = r.block.who == Who::team ? width_ - Tr::rowInset - w : Tr::rowInset;
    return {x, r.y + r.block.top, w, r.bubble->height};
}

QRectF TranscriptLayout::textRect(int index) const
{
    // For bubble rows only: the empty rectangle of another row would come out with a negative
    // size.
    return bubbleRect(index).adjusted(Tr::bubblePaddingX, Tr::bubblePaddingY, -Tr::bubblePaddingX,
                                      -Tr::bubblePaddingY);
}

QRectF TranscriptLayout::dayRect(int index) const
{
    const Row &r = row(index);
    // Measured in the caption font, so the text has to be drawn in that font to fit its capsule.
    const double w = std::ceil(QFontMetricsF(Theme::caption()).horizontalAdvance(r.block.text)) + 2 * Tr::dayPadding;
    return {std::round((width_ - w) / 2), r.y + r.block.top, w, Tr::dayHeight};
}

QRectF TranscriptLayout::labelRect(int index) const
{
    const Row &r = row(index);
    // A view narrower than both insets gives a width of 0 rather than a negative one.
    return {Tr::labelInset, r.y + r.block.top, std::max(width_ - 2 * Tr::labelInset, 0.0), Tr::labelHeight};
}

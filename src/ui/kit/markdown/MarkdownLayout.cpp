#include "ui/kit/markdown/MarkdownLayout.h"

#include "markdown/MarkdownInline.h"
#include "markdown/MarkdownParser.h"
#include "ui/kit/markdown/MarkdownTheme.h"
#include "ui/kit/markdown/ShapedText.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Md = Theme::Markdown;
using Kind = MarkdownBlock::Kind;

struct MarkdownLayout::Block {
    Kind kind = Kind::paragraph;
    int indent = 0;
    QString marker;
    StyledText styled; // a code block's text is one unstyled run
    std::unique_ptr<ShapedText> text;
    QColor textColor;
    // The width estimate, worked out at its first call from the block as
    // read (`source`, then let go): what it measures, and whether that is
    // `text` itself; if not, `estimated` is its own shaped text when long.
    MarkdownBlock source;
    std::optional<Estimate> estimate;
    bool estimatesText = false;
    std::unique_ptr<ShapedText> estimated;
    bool selectable = false;
    // Laid out:
    QRectF rect;       // the whole block, backgrounds included
    QPointF textAt;    // top-left corner of the text
    QPointF markerAt;  // baseline origin of a list marker
    double textHeight = 0;
};

namespace {

QColor faded(const QColor &color, double opacity)
{
    QColor c = color;
    c.setAlphaF(float(c.alphaF() * opacity));
    return c;
}

// Character formats of the inline runs. A text with a live link draws the
// way a rich-text view does (code one size smaller than the text, only live
// links underlined, in the link colour); a text without one draws the way a
// plain styled label does (code at the fixed code size, every written link
// underlined in the text colour).
QList<QTextLayout::FormatRange> formatsOf(const StyledText &styled, int size, const MarkdownColors &colors)
{
    const bool richText = styled.hasLink();
    QList<QTextLayout::FormatRange> formats;
    for (const StyledRun &run : styled.runs) {
        if (run.styles == 0 && run.link < 0)
            continue;
        QTextCharFormat format;
        if (run.has(StyledRun::code)) {
            format.setFont(Md::mono(richText ? size - 1 : Md::codeSize), QTextCharFormat::FontPropertiesAll);
            format.setBackground(colors.codeBackground);
        }
        if (run.has(StyledRun::strong))
            format.setFontWeight(QFont::Bold);
        if (run.has(StyledRun::emphasis))
            format.setFontItalic(true);
        if (run.has(StyledRun::strike))
            format.setFontStrikeOut(true);
        if (richText) {
            if (run.link >= 0) {
                format.setForeground(colors.linkColor);
                format.setFontUnderline(true);
            }
        } else if (run.has(StyledRun::underline)) {
            format.setFontUnderline(true);
        }
        formats.append({run.start, run.length, format});
    }
    return formats;
}

// A block whose estimate measures a text of its own keeps that text's
// glyphs for the next width from this length on; a shorter one is shaped
// again at each width, in less time than its glyphs would take in memory
// (a transcript holds thousands of short messages).
constexpr qsizetype keptEstimateLength = 2048;

// A block's text is laid out at least minLayoutWidth wide; returns its height.
double layOutText(ShapedText &text, double width)
{
    return text.layOut(std::max(width, Md::minLayoutWidth));
}

// The line at height `y` of a laid-out text, clamped to the first and last.
QTextLine lineAtY(const QTextLayout &layout, double y)
{
    const int count = layout.lineCount();
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (y < line.y() + line.height() + Md::lineSpacing / 2)
            return line;
    }
    return count > 0 ? layout.lineAt(count - 1) : QTextLine();
}

} // namespace

MarkdownLayout::MarkdownLayout() = default;
MarkdownLayout::~MarkdownLayout() = default;

void MarkdownLayout::setContent(const QString &text, const MarkdownColors &colors)
{
    if (built_ && text == text_ && colors == colors_)
        return;
    text_ = text;
    colors_ = colors;
    blocks_.clear();
    anchor_ = cursor_ = {};
    width_ = -1;
    height_ = 0;
    naturalFor_ = -1;
    build();
}

void MarkdownLayout::build()
{
    blocks_.clear();
    for (const MarkdownBlock &source : MarkdownParser::parse(text_)) {
        Block block;
        block.kind = source.kind;
        block.textColor = colors_.color;
        block.source = source;
        int size = Md::bodySize;
        QFont font = Theme::font(Md::bodySize);
        switch (source.kind) {
        case Kind::rule:
            blocks_.push_back(std::move(block));
            continue;
        case Kind::code:
            block.styled.text = source.text;
            block.styled.runs.append({0, int(source.text.size()), 0, -1});
            block.text = std::make_unique<ShapedText>(source.text, Md::mono(Md::codeSize));
            block.selectable = true;
            blocks_.push_back(std::move(block));
            continue;
        case Kind::heading:
            size = Md::headingSize(source.level);
            font = Theme::font(size, true);
            break;
        case Kind::listItem:
            block.indent = source.indent;
            block.marker = source.marker;
            break;
        case Kind::quote:
            block.textColor = faded(colors_.color, Md::quoteTextOpacity);
            break;
        case Kind::paragraph:
            break;
        }
        block.styled = MarkdownInline::parse(source.text);
        block.text = std::make_unique<ShapedText>(block.styled.text, font, formatsOf(block.styled, size, colors_));
        block.selectable = block.styled.hasLink();
        blocks_.push_back(std::move(block));
    }
    built_ = true;
}

double MarkdownLayout::layout(double width)
{
    if (width == width_)
        return height_;
    width_ = width;
    double y = 0;
    for (size_t i = 0; i < blocks_.size(); ++i) {
        Block &b = blocks_[i];
        if (i > 0)
            y += Md::blockSpacing;
        const double top = y;
        switch (b.kind) {
        case Kind::paragraph:
            b.textAt = {0, y};
            b.textHeight = layOutText(*b.text, width);
            y += b.textHeight;
            break;
        case Kind::heading:
            y += Md::headingTop;
            b.textAt = {0, y};
            b.textHeight = layOutText(*b.text, width);
            y += b.textHeight;
            break;
        case Kind::listItem: {
            // The marker sits right-aligned in a column of at least the
            // minimum width, on the baseline of the text's first line.
            const QFontMetricsF metrics(Theme::regular());
            const double markerWidth = metrics.horizontalAdvance(b.marker);
            const double column = std::max(Md::markerMinWidth, markerWidth);
            const double x = b.indent * Md::listIndent + column + Md::markerGap;
            b.textHeight = layOutText(*b.text, width - x);
            const QTextLayout &text = b.text->layout();
            const double textAscent = text.lineCount() > 0 ? text.lineAt(0).ascent() : metrics.ascent();
            const double baseline = std::max(textAscent, metrics.ascent());
            b.textAt = {x, y + baseline - textAscent};
            b.markerAt = {b.indent * Md::listIndent + column - markerWidth, y + baseline};
            y = std::max(b.textAt.y() + b.textHeight, y + baseline + metrics.descent());
            break;
        }
        case Kind::quote: {
            const double x = Md::quoteBarWidth + Md::quoteGap;
            b.textAt = {x, y};
            b.textHeight = layOutText(*b.text, width - x);
            y += b.textHeight;
            break;
        }
        case Kind::code:
            b.textAt = {Md::codePadding, y + Md::codePadding};
            b.textHeight = layOutText(*b.text, width - 2 * Md::codePadding);
            y += b.textHeight + 2 * Md::codePadding;
            break;
        case Kind::rule:
            y += 2 * Md::rulePadding + Md::ruleHeight;
            break;
        }
        b.rect = QRectF(0, top, width, y - top);
    }
    height_ = y;
    return height_;
}

void MarkdownLayout::paint(QPainter &painter, const QPointF &origin, const QPalette &palette,
                           const QRectF &clip) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(origin);
    const QRectF shown = clip.isValid()
        ? clip.translated(-origin).adjusted(0, -Md::clipOverhang, 0, Md::clipOverhang)
        : QRectF();
    for (size_t i = 0; i < blocks_.size(); ++i) {
        const Block &b = blocks_[i];
        // Only rows count: a text may be drawn wider than it was laid out.
        if (shown.isValid() && (b.rect.bottom() < shown.top() || b.rect.top() > shown.bottom()))
            continue;
        switch (b.kind) {
        case Kind::code:
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors_.codeBackground);
            painter.drawRoundedRect(b.rect, Md::codeRadius, Md::codeRadius);
            break;
        case Kind::quote:
            painter.setPen(Qt::NoPen);
            painter.setBrush(faded(colors_.color, Md::quoteBarOpacity));
            painter.drawRoundedRect(QRectF(b.rect.left(), b.rect.top(), Md::quoteBarWidth, b.rect.height()),
                                    Md::quoteBarRadius, Md::quoteBarRadius);
            break;
        case Kind::rule:
            painter.fillRect(QRectF(b.rect.left(), b.rect.top() + Md::rulePadding, b.rect.width(), Md::ruleHeight),
                             faded(colors_.color, Md::ruleOpacity));
            break;
        case Kind::listItem:
            painter.setFont(Theme::regular());
            painter.setPen(faded(colors_.color, Md::markerOpacity));
            painter.drawText(b.markerAt, b.marker);
            break;
        case Kind::paragraph:
        case Kind::heading:
            break;
        }
        if (!b.text)
            continue;
        QList<QTextLayout::FormatRange> selection;
        if (hasSelection() && anchor_.block == int(i)) {
            const int from = std::min(anchor_.index, cursor_.index);
            QTextCharFormat format;
            format.setBackground(palette.brush(QPalette::Highlight));
            format.setForeground(palette.brush(QPalette::HighlightedText));
            selection.append({from, std::abs(cursor_.index - anchor_.index), format});
        }
        painter.setPen(b.textColor);
        b.text->layout().draw(&painter, b.textAt, selection, shown);
    }
    painter.restore();
}

QString MarkdownLayout::linkAt(const QPointF &point) const
{
    for (const Block &b : blocks_) {
        if (!b.text || !b.styled.hasLink())
            continue;
        const QPointF p = point - b.textAt;
        if (p.y() < 0 || p.y() >= b.textHeight)
            continue;
        const QTextLine line = lineAtY(b.text->layout(), p.y());
        if (!line.isValid() || p.y() < line.y() || p.y() >= line.y() + line.height() || p.x() < line.x()
            || p.x() >= line.x() + line.naturalTextWidth())
            return {};
        const int index = line.xToCursor(p.x(), QTextLine::CursorOnCharacter);
        for (const StyledRun &run : b.styled.runs) {
            if (index >= run.start && index < run.start + run.length)
                return run.link >= 0 ? b.styled.links.value(run.link) : QString();
        }
        return {};
    }
    return {};
}

bool MarkdownLayout::isSelectableAt(const QPointF &point) const
{
    return positionAt(point).block >= 0;
}

MarkdownLayout::Position MarkdownLayout::positionAt(const QPointF &point, int inBlock) const
{
    int found = inBlock;
    if (found < 0) {
        for (size_t i = 0; i < blocks_.size(); ++i) {
            if (blocks_[i].selectable && blocks_[i].rect.contains(point)) {
                found = int(i);
                break;
            }
        }
    }
    if (found < 0 || found >= int(blocks_.size()) || !blocks_[found].text)
        return {};
    const Block &b = blocks_[found];
    const QPointF p = point - b.textAt;
    if (p.y() < 0)
        return {found, 0};
    if (p.y() >= b.textHeight)
        return {found, int(b.styled.text.size())};
    const QTextLine line = lineAtY(b.text->layout(), p.y());
    if (!line.isValid())
        return {found, 0};
    return {found, line.xToCursor(p.x(), QTextLine::CursorBetweenCharacters)};
}

void MarkdownLayout::setSelection(Position anchor, Position cursor)
{
    if (anchor.block != cursor.block || anchor.block < 0) {
        anchor_ = cursor_ = {};
        return;
    }
    anchor_ = anchor;
    cursor_ = cursor;
}

bool MarkdownLayout::hasSelection() const
{
    return anchor_.block >= 0 && anchor_.block < int(blocks_.size()) && anchor_.index != cursor_.index;
}

QString MarkdownLayout::selectedText() const
{
    if (!hasSelection())
        return {};
    const int from = std::min(anchor_.index, cursor_.index);
    return blocks_[anchor_.block].styled.text.mid(from, std::abs(cursor_.index - anchor_.index));
}

bool MarkdownLayout::hasSelectableText() const
{
    return std::any_of(blocks_.begin(), blocks_.end(), [](const Block &b) { return b.selectable; });
}

double MarkdownLayout::naturalWidth(double maxWidth)
{
    if (maxWidth == naturalFor_)
        return natural_;
    double widest = 0;
    for (Block &b : blocks_) {
        if (!b.estimate) {
            b.estimate = estimateOf(b.source);
            b.source = {};
            // Most messages are plain text: their estimate measures exactly
            // what is drawn, and the drawn text's glyphs serve both.
            b.estimatesText = b.text && b.text->layout().formats().isEmpty()
                              && b.estimate->font == b.text->layout().font() && b.estimate->text == b.styled.text;
            if (b.estimatesText)
                b.estimate->text.clear();
        }
        const Estimate &e = *b.estimate;
        const double box = std::max(maxWidth - e.extra, 1.0);
        double measured = 0;
        if (b.estimatesText) {
            b.text->layOut(box);
            measured = b.text->widestLine();
            width_ = -1; // its lines are the estimate's now
        } else if (e.text.size() >= keptEstimateLength) {
            if (!b.estimated)
                b.estimated = std::make_unique<ShapedText>(e.text, e.font);
            b.estimated->layOut(box);
            measured = b.estimated->widestLine();
        } else {
            measured = wrappedWidth(e.text, e.font, box);
        }
        widest = std::max(widest, std::ceil(measured) * e.factor + e.extra);
    }
    naturalFor_ = maxWidth;
    natural_ = std::min(Md::estimateBase + widest, maxWidth);
    return natural_;
}

MarkdownLayout::Estimate MarkdownLayout::estimateOf(const MarkdownBlock &block)
{
    Estimate estimate{MarkdownParser::plainText(block), Theme::font(Md::bodySize), 0, Md::estimateFactor};
    switch (block.kind) {
    case Kind::paragraph:
    case Kind::rule:
        break;
    case Kind::heading:
        // Level 1 is drawn larger than the estimate's heading size; it is
        // measured at its own size so that it does not wrap in its bubble.
        estimate.font = Theme::font(std::max(Md::estimateHeadingSize, Md::headingSize(block.level)), true);
        break;
    case Kind::listItem:
        estimate.extra = block.indent * Md::listIndent + Md::estimateListExtra;
        break;
    case Kind::quote:
        estimate.extra = Md::estimateQuoteExtra;
        break;
    case Kind::code:
        estimate.font = Md::mono(Md::codeSize);
        estimate.extra = Md::estimateCodeExtra;
        estimate.factor = 1.0;
        break;
    }
    return estimate;
}

double MarkdownLayout::wrappedWidth(const QString &text, const QFont &font, double boxWidth)
{
    if (text.isEmpty())
        return 0;
    ShapedText shaped(text, font);
    shaped.layOut(std::max(boxWidth, 1.0));
    return shaped.widestLine();
}

#include "ui/kit/markdown/ShapedText.h"

#include "ui/kit/markdown/MarkdownTheme.h"

#include <algorithm>

namespace Md = Theme::Markdown;

namespace {

// Line feeds inside a block break lines; QTextLayout wants the line
// separator for that. Same length, so indices stay those of the text.
QString displayString(const QString &text)
{
    QString shown = text;
    shown.replace(u'\n', QChar(QChar::LineSeparator));
    return shown;
}

} // namespace

ShapedText::ShapedText(const QString &text, const QFont &font, const QList<QTextLayout::FormatRange> &formats)
    : layout_(displayString(text), font)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(Qt::AlignLeft);
    layout_.setTextOption(option);
    // The glyphs stay when the lines are made: for painting, and for the
    // lines of the next width.
    layout_.setCacheEnabled(true);
    if (!formats.isEmpty())
        layout_.setFormats(formats);
    runs_ = UnbreakableRuns(layout_.text(), font);
}

double ShapedText::layOut(double width)
{
    if (width == width_)
        return height_;
    // beginLayout() throws the glyphs away and shapes the text again as
    // lines are made; the layout is therefore begun once and kept open,
    // and a new width clears its lines and makes them again from the
    // glyphs it holds. Every line is given its width before the next is
    // made, so none is left for endLayout() to finish.
    if (open_) {
        layout_.clearLayout();
    } else {
        layout_.beginLayout();
        open_ = true;
    }
    double y = 0;
    double widest = 0;
    int position = 0;
    for (bool first = true;; first = false) {
        QTextLine line = createWrappedLine(layout_, runs_, position, width);
        if (!line.isValid())
            break;
        position = line.textStart() + line.textLength();
        if (!first)
            y += Md::lineSpacing;
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    finishWrappedLines(layout_);
    width_ = width;
    height_ = y;
    widest_ = widest;
    return y;
}

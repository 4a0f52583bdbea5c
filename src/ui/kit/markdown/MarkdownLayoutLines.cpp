#include "ui/kit/markdown/MarkdownLayoutLines.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace {

// Chunks a stretch is measured in; a lower bound of the width after a
// position is the width of the stretch after the chunk that holds it.
constexpr int chunkLength = 256;

// How much wider than the line the rest of a stretch must be measured before
// its line is laid out breaking anywhere. The measure uses the block's font,
// while code spans and bold runs inside the stretch use others (a monospaced
// "W" is narrower than a proportional one by less than half), so a margin of
// three keeps the rest certainly wider than the line.
constexpr double certainlyWider = 3.0;

// Where Qt's line breaker can end a line besides its break opportunities.
bool isBreakableSpace(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

// The longest stretch without white space; a cheap upper bound of the
// longest stretch without any break, since Qt always breaks at white space.
qsizetype longestWithoutSpace(const QString &text)
{
    qsizetype longest = 0;
    qsizetype current = 0;
    for (const QChar c : text) {
        if (isBreakableSpace(c)) {
            current = 0;
        } else if (++current > longest) {
            longest = current;
        }
    }
    return longest;
}

} // namespace

UnbreakableRuns::UnbreakableRuns(const QString &text, const QFont &font)
{
    if (longestWithoutSpace(text) < minLength)
        return;
    const QFontMetricsF metrics(font);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    const int n = int(text.size());
    int from = 0;
    // Widths from the advances of single characters, each asked of the font
    // once: no shaping, and a lower bound of the shaped width but for
    // kerning, which the margin of createWrappedLine covers. Marks and
    // format characters count as nothing.
    QHash<char32_t, double> advances;
    const auto advanceOf = [&](char32_t c) {
        const auto known = advances.constFind(c);
        if (known != advances.constEnd())
            return *known;
        double advance = 0;
        switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
        case QChar::Other_Control:
        case QChar::Other_Surrogate:
            break;
        default:
            advance = std::max(0.0, c > 0xFFFF ? metrics.horizontalAdvance(QString::fromUcs4(&c, 1))
                                               : metrics.horizontalAdvance(QChar(char16_t(c))));
            break;
        }
        advances.insert(c, advance);
        return advance;
    };
    const auto close = [&](int to) {
        if (to - from < minLength)
            return;
        Run run;
        run.from = from;
        run.to = to;
        double width = 0;
        for (int at = from; at < to;) {
            const int end = std::min(to, at + chunkLength);
            while (at < end) {
                char32_t c = text.at(at).unicode();
                if (QChar::isHighSurrogate(c) && at + 1 < to && text.at(at + 1).isLowSurrogate()) {
                    c = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
                    ++at;
                }
                width += advanceOf(c);
                ++at;
            }
            run.chunkEnd.push_back(at);
            run.widthTo.push_back(width);
        }
        runs_.push_back(std::move(run));
    };
    // A line may end before white space and at a break opportunity.
    int next = breaks.toNextBoundary();
    for (int i = 0; i < n; ++i) {
        while (next >= 0 && next < i)
            next = breaks.toNextBoundary();
        if (i == next && i > from) {
            close(i);
            from = i;
        }
        if (isBreakableSpace(text.at(i))) {
            close(i);
            from = i + 1;
        }
    }
    close(n);
}

double UnbreakableRuns::widthAfter(int position) const
{
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), position,
                                      [](int p, const Run &r) { return p < r.to; });
    if (run == runs_.end() || position < run->from)
        return 0;
    // The chunk holding `position` counts as already passed.
    const auto chunk = std::upper_bound(run->chunkEnd.begin(), run->chunkEnd.end(), position);
    const auto k = chunk - run->chunkEnd.begin();
    return run->widthTo.back() - run->widthTo[size_t(k)];
}

double UnbreakableRuns::widest() const
{
    double widest = 0;
    for (const Run &run : runs_)
        widest = std::max(widest, run.widthTo.back());
    return widest;
}

QTextLine createWrappedLine(QTextLayout &layout, const UnbreakableRuns &runs, int position, double width)
{
    const QTextOption::WrapMode mode = !runs.isEmpty() && runs.widthAfter(position) > certainlyWider * width
        ? QTextOption::WrapAnywhere
        : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (layout.textOption().wrapMode() != mode) {
        // Qt reads the wrap mode afresh for every line it breaks.
        QTextOption option = layout.textOption();
        option.setWrapMode(mode);
        layout.setTextOption(option);
    }
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(width);
    return line;
}

void finishWrappedLines(QTextLayout &layout)
{
    if (layout.textOption().wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere)
        return;
    QTextOption option = layout.textOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
}

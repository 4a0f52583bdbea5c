#pragma once

#include <QFont>
#include <QString>

#include <vector>

class QTextLayout;
class QTextLine;

// Word wrap that stays linear in the length of a word.
//
// Qt wraps a line at word boundaries by first measuring the whole word that
// starts the line; only when it does not fit does it break the line anywhere
// (QTextOption::WrapAtWordBoundaryOrAnywhere). A word of n characters thus
// costs about n for each of its n / (characters per line) lines: minutes for
// a megabyte without a break opportunity. The result is kept exactly, faster:
// a line that starts inside a stretch without a break opportunity that is
// certainly wider than the line is laid out breaking anywhere, which is what
// Qt itself would fall back to there; every other line wraps as before.
class UnbreakableRuns {
public:
    UnbreakableRuns() = default;
    // The stretches of `text` (as handed to QTextLayout) of at least
    // minLength code units in which Qt finds no line break: neither white
    // space nor a line-break opportunity. Their widths are measured in
    // `font`; most texts hold none and cost one scan.
    UnbreakableRuns(const QString &text, const QFont &font);

    bool isEmpty() const { return runs_.empty(); }
    // A lower bound of the width from `position` to the end of the stretch
    // that holds it, in `font` as given; 0 outside every stretch.
    double widthAfter(int position) const;
    // The width of the widest stretch (0 when none).
    double widest() const;

    // Stretches shorter than this are left to Qt as they are.
    static constexpr int minLength = 64;

private:
    struct Run {
        int from = 0;
        int to = 0;
        std::vector<int> chunkEnd;     // end of each measured chunk, ascending
        std::vector<double> widthTo;   // width of [from, chunkEnd[k])
    };
    std::vector<Run> runs_; // in text order
};

// Creates the next line of `layout` (between beginLayout() and endLayout())
// starting at `position`, `width` wide, wrapping at word boundaries and
// breaking a word anywhere only when it is longer than the line.
QTextLine createWrappedLine(QTextLayout &layout, const UnbreakableRuns &runs, int position, double width);

// Puts the layout's wrap mode back to word boundaries after the last line.
void finishWrappedLines(QTextLayout &layout);

#pragma once

#include "ui/kit/markdown/MarkdownLayoutLines.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>

// One text of a message block, shaped once and wrapped the way blocks wrap
// (MarkdownLayoutLines), at one width after another. Qt shapes a text anew
// on every QTextLayout::beginLayout(), which for a long message costs far
// more than breaking its lines; here a new width only breaks the lines
// again from the glyphs shaped the first time, so a resize never shapes.
// The lines stack top to bottom with Theme::Markdown::lineSpacing between
// them, from y = 0.
//
// Line feeds in the text break lines. The layout is never changed after
// construction other than through layOut(). Gui thread only (fonts).
class ShapedText {
public:
    ShapedText(const QString &text, const QFont &font, const QList<QTextLayout::FormatRange> &formats = {});
    ShapedText(const ShapedText &) = delete;
    ShapedText &operator=(const ShapedText &) = delete;

    // Breaks the lines `width` wide (again only when the width changed) and
    // returns the height of the stacked lines.
    double layOut(double width);
    // The natural width of the widest line at the current width.
    double widestLine() const { return widest_; }

    // The text laid out, for painting and hit-testing.
    const QTextLayout &layout() const { return layout_; }

private:
    QTextLayout layout_;
    UnbreakableRuns runs_;
    bool open_ = false; // the layout's one beginLayout() has run
    double width_ = -1; // of the current lines; -1 before the first layOut()
    double height_ = 0;
    double widest_ = 0;
};

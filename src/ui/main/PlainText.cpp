/*
 * Measures and paints wrapped plain text through one shared layout routine, layOut(). height(),
 * lineCount() and draw() each lay the text out anew and keep nothing between calls. A box measured
 * by height() fits what draw() paints only if both get the same text, font, width and line limit.
 * elided() stands apart and works from font metrics alone.
 */
#include "ui/main/PlainText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace PlainText {

namespace {

// Filled in place by layOut(), since a QTextLayout cannot be copied. `shown` counts the accepted
// lines only, so loops run up to it and not to the layout's own line count.
struct Lines {
    QTextLayout layout;
    int shown = 0;
    bool cut = false;
    double height = 0;
};

void layOut(Lines &lines, const QString &text, const QFont &font, double width, int maxLines)
{
    QString shown = text;
    // QTextLayout breaks lines at the Unicode line separator, not at a line feed. The swap is one
    // character for one, so positions in the text stay the same.
    shown.replace(u'\n', QChar(QChar::LineSeparator));
    lines.layout.setText(shown);
    lines.layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lines.layout.setTextOption(option);
    const double leading = QFontMetricsF(font).leading();
    double y = 0;
    lines.layout.beginLayout();
    for (;;) {
        QTextLine line = lines.layout.createLine();
        if (!line.isValid())
            break;
        // Tested only after a further line was really created, so a text of exactly maxLines lines
        // is not marked as cut. With a limit of 2, a third line sets `cut` and is not counted.
        if (maxLines > 0 && lines.shown == maxLines) {
            lines.cut = true;
            break;
        }
        line.setLineWidth(std::max(width, 1.0));
        // Leading goes between lines, not above the first: three lines of height 16 with leading 1
        // make 16 + 1 + 16 + 1 + 16 = 50.
        if (lines.shown > 0)
            y += leading;
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++lines.shown;
    }
    lines.layout.endLayout();
    lines.height = std::ceil(y);
}

} // namespace

double height(const QString &text, const QFont &font, double width, int maxLines)
{
    Lines lines;
    layOut(lines, text, font, width, maxLines);
    return lines.height;
}

int lineCount(const QString &text, const QFont &font, double width)
{
    Lines lines;
    layOut(lines, text, font, width, 0);
    return lines.shown;
}

void draw(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, const QColor &color,
          int maxLines, Qt::Alignment alignment)
{
    Lines lines;
    layOut(lines, text, font, box.width(), maxLines);
    painter.save();
    painter.setPen(color);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    for (int i = 0; i < lines.shown; ++i) {
        const QTextLine line = lines.layout.lineAt(i);
        const bool last = lines.cut && i == lines.shown - 1;
        QString part;
        if (last) {
            // Cut inside a long line: the rest ends in the ellipsis; cut at a
            // line feed: this line's own text does.
            QString rest = lines.layout.text().mid(line.textStart());
            rest.replace(QChar(QChar::LineSeparator), u' ');
            // elidedText() returns a text that fits unchanged, so the ellipsis has to be added by
            // hand here. Example: "a", a line feed and "b" with one line allowed would fit as "a
            // b"; the line's own text is taken instead and becomes "a…".
            if (metrics.horizontalAdvance(rest) <= box.width()) {
                rest = lines.layout.text().mid(line.textStart(), line.textLength());
                rest.replace(QChar(QChar::LineSeparator), u' ');
                while (!rest.isEmpty() && rest.back().isSpace())
                    rest.chop(1);
                rest += QChar(0x2026);
            }
            // This also shortens the text again if the added ellipsis made it too wide.
            part = metrics.elidedText(rest, Qt::ElideRight, box.width());
        }
        const double w = last ? metrics.horizontalAdvance(part) : line.naturalTextWidth();
        double x = box.left();
        if (alignment & Qt::AlignRight)
            x = box.right() - w;
        else if (alignment & Qt::AlignHCenter)
            x = box.left() + (box.width() - w) / 2;
        // The painter places text by its baseline, so the ascent is added. QTextLine::draw()
        // applies the line's own position itself, hence only the top of the box, and line.x()
        // taken off so that it is not counted twice.
        if (last)
            painter.drawText(QPointF(x, box.top() + line.y() + line.ascent()), part);
        else
            line.draw(&painter, QPointF(x - line.x(), box.top()));
    }
    painter.restore();
}

QString elided(const QString &text, const QFont &font, double width)
{
    QString line = text;
    line.replace(u'\n', u' ');
    return QFontMetricsF(font).elidedText(line, Qt::ElideRight, width);
}

} // namespace PlainText

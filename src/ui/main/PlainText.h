#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Shop and customer text drawn as plain text (never markup), wrapped at word
// boundaries, or anywhere inside a word too long for the line; line feeds
// break lines. With `maxLines` above 0 the text stops after that many lines
// and the last one shown ends in an ellipsis when text was left out.
namespace PlainText {

// Height of the text wrapped into `width`.
double height(const QString &text, const QFont &font, double width, int maxLines = 0);

// Number of lines the text takes in `width` (before any cut).
int lineCount(const QString &text, const QFont &font, double width);

// Draws the text from the top-left corner of `box`, wrapped into its width;
// each line aligned left, right or centred by `alignment`.
void draw(QPainter &painter, const QRectF &box, const QString &text, const QFont &font, const QColor &color,
          int maxLines = 0, Qt::Alignment alignment = Qt::AlignLeft);

// One line, cut at its end with an ellipsis when wider than `width`; line
// feeds count as spaces.
QString elided(const QString &text, const QFont &font, double width);

} // namespace PlainText

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;

// The program's symbols: small single-colour glyphs, one SVG per name in the
// resources (":/icons/<name>.svg", named like "arrow.clockwise"), tinted
// when drawn. A name without a resource draws nothing.
//
// A symbol at point size P fills a square of P * Theme::symbolBoxScale
// pixels. Heavier weights draw the same shapes with thicker lines.
namespace Symbols {

bool exists(const QString &name);

// Side of the square a symbol fills at `pointSize`, in pixels.
double boxSize(double pointSize);

// The symbol tinted `color`, `pixels` device pixels square (transparent
// around the glyph); a null image for an unknown name. Tinted images are
// cached per name, size, weight and colour.
QImage image(const QString &name, int pixels, const QColor &color,
             QFont::Weight weight = QFont::Normal);

// Draws the symbol centred on `centre` at the painter's current transform,
// sharp for the painter's device pixel ratio.
void paint(QPainter &painter, const QString &name, QPointF centre, double pointSize,
           const QColor &color, QFont::Weight weight = QFont::Normal);

} // namespace Symbols

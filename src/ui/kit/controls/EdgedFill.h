#pragma once

#include <QBrush>
#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;

// The painting that the banner, the segmented pills' track, the input shell
// and the pill button share: a rounded rectangle filled, then outlined by an
// edge that lies wholly inside the fill.
namespace EdgedFill {

// Fills `bounds` with corner radius `radius`. With `edge`, then strokes an
// outline `edgeWidth` wide inside it: the stroked rectangle is inset by half
// the width and its radius shrinks by as much, so the outline follows the
// fill's curve and nothing is drawn outside `bounds`. Leaves the painter
// with no brush and the edge's pen after an edge, else with no pen and the
// fill's brush.
void paint(QPainter &painter, const QRectF &bounds, double radius, const QBrush &fill,
           const std::optional<QColor> &edge = std::nullopt, double edgeWidth = 1);

} // namespace EdgedFill

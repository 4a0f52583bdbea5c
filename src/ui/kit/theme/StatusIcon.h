#pragma once

#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

// The program's icon, drawn on demand, with an optional badge dot for
// waiting requests. The drawing is the brand image (BrandImage) fitted into
// the square when there is one, else a red rounded square; the badge is a
// red dot in a black ring at the top-right corner.
// Every length scales with the size, so the picture is the same at any size.
// Coordinates are Qt's: origin top-left, y downwards.
namespace StatusIcon {

// The pixel sizes the icon carries, at device pixel ratios 1 and 2.
inline constexpr int traySizes[] = {16, 20, 22, 24, 32, 48, 64};

struct Geometry {
    QRectF square;  // the drawn rounded square (without a brand image)
    double radius = 0;
    std::optional<QRectF> ring; // the black disc of the badge
    std::optional<QRectF> dot;  // the red disc inside it
};

Geometry geometry(double size, bool badge);

// Where a brand image of `natural` size is drawn in a `size` square: fitted
// with its aspect kept and centred.
QRectF brandRect(QSizeF natural, double size);

// Draws the icon into the square (0, 0, size, size) of the painter.
void draw(QPainter &painter, double size, bool badge);

// The icon as an image of size * ratio pixels (transparent around it).
QImage image(bool badge, double size, double ratio = 1.0);

// The icon at `size` and at every tray size, sharp at ratios 1 and 2. Not a
// mask: it keeps its colours wherever it is shown.
QIcon make(bool badge, int size);

} // namespace StatusIcon

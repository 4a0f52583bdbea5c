#include "ui/kit/controls/EdgedFill.h"

#include <QPainter>
#include <QPen>

namespace EdgedFill {

void paint(QPainter &painter, const QRectF &bounds, double radius, const QBrush &fill,
           const std::optional<QColor> &edge, double edgeWidth)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(bounds, radius, radius);
    if (!edge)
        return;
    // A pen is centred on its path: inset by half its width to keep it inside.
    const double half = edgeWidth / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(*edge, edgeWidth));
    painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), radius - half, radius - half);
}

} // namespace EdgedFill

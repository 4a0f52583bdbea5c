/*
 * Does colour arithmetic in doubles on the 0 to 255 scale, dividing by 255 when Qt needs a QColor.
 */
#include "ui/kit/theme/RGB.h"

#include <cmath>

double roundHalfAway(double value)
{
    // 2.4999999999 becomes 2.5 here and so rounds to 3; without this step it would give 2.
    const double settled = std::round(value * 1e6) / 1e6;
    return std::round(settled); // std::round already rounds halves away from zero
}

RGB RGB::blend(const RGB &target, double weight) const
{
    const auto mix = [weight](double from, double to) {
        return roundHalfAway(to * weight + from * (1.0 - weight));
    };
    return {mix(r, target.r), mix(g, target.g), mix(b, target.b)};
}

QColor RGB::color(double opacity) const
{
    QColor c;
    c.setRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), float(opacity));
    return c;
}

#pragma once

#include <QColor>

// A colour as three sRGB components on the scale 0 to 255. Drawn opaque
// unless the caller fades it through color(opacity).
struct RGB {
    double r = 0;
    double g = 0;
    double b = 0;

    // This colour blended toward `target` by `weight` (0 keeps this colour,
    // 1 gives the target): per component target * w + this * (1 - w), rounded
    // to a whole number, halves away from zero. The result is whole-numbered.
    RGB blend(const RGB &target, double weight) const;

    QColor color(double opacity = 1.0) const;

    friend bool operator==(const RGB &, const RGB &) = default;
};

// Rounds to a whole number, halves away from zero. The value is first
// settled to six decimals so that a half reached through inexact binary
// weights (0.1, 0.55, ...) still counts as a half.
double roundHalfAway(double value);

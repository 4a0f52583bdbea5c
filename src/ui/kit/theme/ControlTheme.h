#pragma once

#include "ui/kit/theme/Theme.h"

// Sizes, blend weights and opacities of the shared controls, beside the
// colours and fonts of Theme.h. Lengths are device-independent pixels,
// weights are blend weights toward Theme::blendTarget() unless noted.
namespace Theme {

// Symbols are drawn in a square of pointSize * symbolBoxScale pixels, so a
// 12-point symbol sits in a 15-pixel square, about as tall as 13-pixel text.
inline constexpr double symbolBoxScale = 1.25;

// The keyboard focus ring, drawn in accent1 just outside a control's outline.
namespace Focus {
inline constexpr double width = 2;
inline constexpr double gap = 1; // between the outline and the ring
} // namespace Focus

// Menus drawn by Qt in the program's look.
namespace Menu {
inline constexpr int cornerRadius = 10;
inline constexpr int itemCornerRadius = 6;
inline constexpr int padding = 5;       // inside the menu's edge
inline constexpr int itemVertical = 6;  // above and below an item's text
inline constexpr int itemLeading = 10;
inline constexpr int itemTrailing = 22;
inline constexpr int separatorVertical = 5;
inline constexpr int separatorInset = 8;
} // namespace Menu

namespace Pill {
inline constexpr double spacing = 6;          // symbol to title
inline constexpr double symbolPointSize = 12;
inline constexpr double paddingWithSymbol = 22;
inline constexpr double padding = 18;
inline constexpr double hoverHighlight = 0.14; // white over a primary fill
inline constexpr double disabledVeil = 0.6;    // backdrop over a primary fill
inline constexpr double weightPressed = 0.14;
inline constexpr double weightHover = 0.10;
inline constexpr double weightRest = 0.06;
inline constexpr double weightDisabled = 0.03;
inline constexpr double weightEdge = 0.12;
inline constexpr double edgeWidth = 1;
} // namespace Pill

namespace Icon {
inline constexpr double symbolScale = 0.4; // glyph point size per diameter
inline constexpr double hoverHighlight = 0.14;
inline constexpr double disabledVeil = 0.63;
inline constexpr double weightPressed = 0.14; // also while toggled
inline constexpr double weightHover = 0.09;
} // namespace Icon

namespace Spin {
inline constexpr double period = 0.9;   // seconds per clockwise turn
inline constexpr int frameInterval = 16; // milliseconds between frames
} // namespace Spin

namespace Toggle {
inline constexpr int width = 48;
inline constexpr int height = 28;
inline constexpr double knobInset = 3;
inline constexpr double weightHover = 0.16;
inline constexpr double weightRest = 0.11;
inline constexpr int durationMs = 120; // ease-out slide of the knob
} // namespace Toggle

namespace Segments {
inline constexpr double padding = 4;
inline constexpr double pillPadding = 14;
inline constexpr int pillHeight = 26;
inline constexpr double weightFill = 0.05;
inline constexpr double weightEdge = 0.10;
inline constexpr double weightHover = 0.08;
} // namespace Segments

namespace Shell {
inline constexpr double focusWeight = 0.55; // field surface toward accent1
inline constexpr double focusedEdge = 1.4;
inline constexpr double edge = 1;
} // namespace Shell

namespace Banner {
inline constexpr int height = 44;
inline constexpr int rowHeight = 34;
inline constexpr double outerPadding = 20;
inline constexpr double top = 6;
inline constexpr double rowPadding = 10;
inline constexpr double spacing = 8;
inline constexpr double symbolPointSize = 12;
inline constexpr double symbolFrame = 18;
inline constexpr double radius = 10;
inline constexpr double tintFill = 0.16; // tint blended into the surface
inline constexpr double tintEdge = 0.4;
inline constexpr RGB infoTint{146, 143, 160};
} // namespace Banner

namespace Avatar {
inline constexpr double fillWeight = 0.22; // field surface toward the colour
inline constexpr double edgeWeight = 0.45;
inline constexpr double textWeight = 0.35; // ink toward the colour
} // namespace Avatar

namespace Status {
inline constexpr double inset = 0.03; // fractions of the icon's size
inline constexpr double radius = 0.28;
inline constexpr double badge = 0.46;
inline constexpr double ring = 0.07;
} // namespace Status

namespace Alert {
inline constexpr int width = 300;
inline constexpr int padding = 20;
inline constexpr int iconSize = 64;
inline constexpr int buttonHeight = 32;
inline constexpr int buttonSpacing = 8;
} // namespace Alert

} // namespace Theme

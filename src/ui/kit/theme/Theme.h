#pragma once

#include "ui/kit/theme/RGB.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QString>

#include <optional>

// The program's colours, gradients and font roles, and the day or night
// flag they follow. Paint code takes every colour, size and font from here.
//
// Colours that differ between day and night are functions: they read the
// process-wide flag (Appearance) each time they are called, so call them
// while drawing, never cache their result across a change of appearance.
// Brand colours are the same by day and by night.
//
// Fonts need a running QGuiApplication; each role is built once, on first use.
namespace Theme {

// True by day. The application model owns the flag; the kit only reads it.
bool isDay();

// The day colour when isDay(), else the night colour.
RGB pick(const RGB &day, const RGB &night);

// --- Brand (same by day and by night) -----------------------------------

inline constexpr RGB rgbAccent1{248, 113, 113};
inline constexpr RGB rgbAccent2{239, 68, 68};
inline constexpr RGB rgbAccent3{251, 146, 60};
inline constexpr RGB rgbOnAccent{7, 5, 15}; // text and glyphs on accent fills
inline constexpr RGB rgbRose{244, 63, 94};
inline constexpr RGB rgbOnline{74, 222, 128}; // "connected" and "yours"
inline constexpr RGB rgbWhite{255, 255, 255};
inline constexpr RGB rgbBlack{0, 0, 0};

QColor accent1();
QColor accent2();
QColor accent3();
QColor onAccent();
QColor rose();
QColor online();

// accent1, accent2, accent3 evenly spaced, from (0, 0.18) to (1, 0.82) of
// the filled shape's bounding box (top-left to bottom-right, slightly
// diagonal). The gradient is in object mode, so one brush fits any shape.
QLinearGradient accent();
// accent2 to rose, from the centre of the left edge to the centre of the
// right edge of the filled shape (object mode).
QLinearGradient team();

// --- Shared colour words (day / night) -----------------------------------

RGB ink();          // (20, 17, 31) / (255, 255, 255): primary text
RGB strong();       // (58, 54, 73) / (222, 221, 228): labels, button text
RGB muted();        // (107, 103, 124) / (146, 143, 160): secondary text, glyphs
RGB faint();        // (152, 148, 170) / (98, 94, 115): hints, disabled text
RGB hairline();     // (224, 221, 234) / (36, 33, 52): separator lines, idle edges
RGB panel();        // (255, 255, 255) / (13, 10, 29)
RGB canvas();       // (245, 244, 249) / (7, 5, 15)
RGB softFill();     // (237, 235, 244) / (20, 17, 36)
RGB hoverFill();    // (229, 226, 239) / (27, 23, 46)
RGB selectedFill(); // (252, 232, 228) / (38, 26, 52)
RGB amber();        // (180, 83, 9) / (252, 211, 77)

// The controls' surfaces: the neutral surface S (same as canvas), the field
// surface F (same as soft fill) and the blend target T, toward which fills
// darken by day and lighten by night: black / white.
RGB neutralSurface();
RGB fieldSurface();
RGB blendTarget();

// --- Fonts (sizes in pixels) ---------------------------------------------

// "Inter" when the system can make that family, else empty: every role then
// falls back to the system font. Decided once.
std::optional<QString> family();

// The colour emoji family ("Noto Color Emoji") when the system has it, else
// empty. Decided once.
std::optional<QString> emojiFamily();

// `font` with the emoji family listed after its own, when there is one, so
// emoji, their sequences and flags in any text drawn in it come from the
// colour font, not from a text font's outlines or as empty boxes. A
// character the font has itself keeps its own glyph (Inter's heart, the
// digit of a keycap), and the font's metrics stay its own.
QFont withEmoji(QFont font);

// The family (or the system font) at `pixelSize`, bold or regular weight,
// with the emoji family after it. For places that lay out text themselves:
// rich text, placeholders, widths.
QFont font(int pixelSize, bool bold = false);

inline constexpr int regularSize = 13;
inline constexpr int smallSize = 11;
inline constexpr int captionSize = 10;
inline constexpr int titleSize = 16;
inline constexpr int heroSize = 20;

QFont regular();   // 13, regular
QFont medium();    // 13, bold
QFont small();     // 11, regular
QFont smallBold(); // 11, bold
QFont caption();   // 10, bold
QFont title();     // 16, bold
QFont hero();      // 20, bold

// --- Sizes (pixels) --------------------------------------------------------

inline constexpr int caretWidth = 1; // the text caret, drawn in accent1

// --- Avatars ----------------------------------------------------------------

// At most two upper-case letters for a person's name, or "?" when the name is
// absent or yields no word. Only the part before the first middle dot counts;
// an e-mail address counts by its local part, with ".", "_" and "-" as word
// breaks. One word gives its first two characters, several words the first
// characters of the first and the last word (full Unicode upper-casing, so
// one character may give two letters).
QString initials(const std::optional<QString> &name);

// One of the six avatar colours, chosen by a 31-multiplier hash over the
// name's UTF-16 units exactly as given (absent counts as empty), so the same
// name always gets the same colour.
RGB avatarColor(const std::optional<QString> &name);

inline constexpr RGB avatarPalette[6] = {
    {248, 113, 113}, {251, 146, 60}, {244, 63, 94},
    {252, 165, 165}, {253, 186, 116}, {253, 164, 175},
};

} // namespace Theme

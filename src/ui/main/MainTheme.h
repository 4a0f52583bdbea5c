/*
 * Holds the main window's layout numbers as compile-time constants, one namespace for each part of
 * the window, which the widgets read when they place, measure and paint. Several values depend on
 * others: widths must fit into a column, and heights include the gaps around what they hold.
 * Changing one therefore means checking the sums it belongs to. Besides lengths there are a few
 * shares, opacities, a line count, a text limit and a time span.
 */
#pragma once

#include "ui/kit/theme/Theme.h"

// Sizes of the main window's views, beside the colours and fonts of Theme.h.
// Lengths are device-independent pixels.
namespace Theme {

namespace Window {
inline constexpr int leftWidth = 340;
inline constexpr int customerWidth = 300;
// At 1080 the centre column gets 1080 - 340 - 300 = 440. One pixel less hides the panel, and the
// centre grows to 739.
inline constexpr int customerMinWidth = 1080; // narrowest main view that shows the panel
} // namespace Window

namespace TopBar {
inline constexpr int dot = 8;
inline constexpr int shopSpacing = 8;
inline constexpr int shopPadding = 12;
inline constexpr int shopHeight = 30;
inline constexpr int minSpace = 12;
inline constexpr int updatedTrailing = 12;
inline constexpr int buttonSize = 36;
inline constexpr int settingsLeading = 6;
inline constexpr int settingsTrailing = 16;
} // namespace TopBar

namespace LeftColumn {
// Serves both as the layout's top margin and as the height the brand is centred in, so the painted
// strip and the tabs below it stay in step.
inline constexpr int brandHeight = 56;
inline constexpr int brandPadding = 20;
// The brand text starts at 20 + 32 + 10 = 62 from the left edge.
inline constexpr int brandSpacing = 10;
inline constexpr int brandIcon = 32;
// Holds a tab of 36 and the 12 below it, with 4 to spare; the tabs are aligned to the top, so the
// spare ends up under them.
inline constexpr int tabsHeight = 52;
inline constexpr int tabsPadding = 16;
inline constexpr int tabsBottom = 12;
inline constexpr int tabsSpacing = 8;
// Two tabs, their gap and both paddings take 2 * 148 + 8 + 2 * 16 = 336 of the column's 340. A tab
// can grow by 2 at most before the row no longer fits.
inline constexpr int tabWidth = 148;
inline constexpr int tabHeight = 36;
} // namespace LeftColumn

namespace List {
inline constexpr int paddingTop = 4;
inline constexpr int paddingBottom = 8;
inline constexpr int emptyPadding = 24;
inline constexpr int headerHeight = 34;
inline constexpr int headerLeading = 22;
inline constexpr int headerTop = 14;
inline constexpr int rowHeight = 74; // the padded rectangle
inline constexpr int rowLeading = 8; // outside the background
inline constexpr int rowTrailing = 10;
inline constexpr int rowVertical = 3;
inline constexpr int rowPadding = 12; // inside the background
inline constexpr int rowSpacing = 12;
inline constexpr double rowRadius = 12;
inline constexpr int avatar = 38;
inline constexpr int lineSpacing = 4;
inline constexpr int titleGap = 8;
inline constexpr int barWidth = 3;
inline constexpr int barInset = 14;
inline constexpr int chipHeight = 20;
inline constexpr int chipPadding = 8;
inline constexpr int moreHeight = 52; // the padded rectangle
// Together with moreVertical above and below this makes up moreHeight: 36 + 2 * 8 = 52.
inline constexpr int moreInner = 36;
inline constexpr int morePadding = 10;
inline constexpr int moreVertical = 8;
inline constexpr double moreRadius = 10;
} // namespace List

namespace Header {
inline constexpr int height = 76;
inline constexpr int avatar = 40;
inline constexpr int avatarLeading = 24;
inline constexpr int textLeading = 14;
inline constexpr int textSpacing = 5;
inline constexpr int statusDot = 7;
inline constexpr int statusSpacing = 6;
inline constexpr int minSpace = 12;
inline constexpr int buttonSpacing = 8;
inline constexpr int trailing = 20;
inline constexpr int buttonSize = 36;
} // namespace Header

namespace Composer {
inline constexpr int height = 104;
inline constexpr int paddingX = 24;
inline constexpr int paddingTop = 8;
inline constexpr double shellRadius = 16;
inline constexpr int shellHeight = 70;
inline constexpr int fieldLeft = 14;
inline constexpr int fieldTop = 11;
inline constexpr int fieldBottom = 9;
inline constexpr int sendSize = 40;
inline constexpr int sendLeading = 12;
// Half of what a 40 pixel button leaves free in the shell's height: (70 - 40) / 2 = 15.
inline constexpr int sendTop = 15;
inline constexpr int sendTrailing = -12; // reaches into the row's padding
inline constexpr int hintHeight = 28;
inline constexpr int hintLeading = 30;
inline constexpr int hintTrailing = 24;
inline constexpr int hintTop = 6;
inline constexpr int hintSpacing = 8;
inline constexpr int counterTrailing = 56;
// With the default limit of 2000 this comes to 1600 characters.
inline constexpr double counterShare = 0.8; // of the limit, where the counter appears
inline constexpr int defaultLimit = 2000;
} // namespace Composer

namespace ActionBar {
inline constexpr int height = 84;
inline constexpr int cardHeight = 62;
inline constexpr int paddingX = 24;
inline constexpr int paddingTop = 10;
inline constexpr int cardLeading = 20;
inline constexpr int cardTrailing = 14;
inline constexpr int spacing = 16;
inline constexpr int minSpace = 8;
inline constexpr double radius = 16;
inline constexpr int buttonHeight = 36;
inline constexpr int maxLines = 2;
} // namespace ActionBar

namespace Transcript {
inline constexpr double paddingTop = 16;
inline constexpr double endHeight = 20;
inline constexpr double hintPadding = 40;
inline constexpr double stickSlack = 48; // the end may be this far below the view
// Seconds, not pixels: five minutes.
inline constexpr qint64 runGapSeconds = 300;
inline constexpr double dayTop = 6;
inline constexpr double labelTop = 10;
inline constexpr double bubbleTop = 4;
inline constexpr double dayHeight = 22;
inline constexpr double dayPadding = 12;
inline constexpr double dayBottom = 14;
inline constexpr double labelHeight = 18;
inline constexpr double labelBottom = 4;
inline constexpr double labelInset = 28;
inline constexpr double rowInset = 24; // bubbles from the view's sides
// 0.72 of a width equals bubbleMax at about 861 and bubbleMin at about 306.
inline constexpr double bubbleShare = 0.72;
inline constexpr double bubbleMax = 620;
inline constexpr double bubbleMin = 220;
inline constexpr double bubblePaddingX = 14;
inline constexpr double bubblePaddingY = 9;
inline constexpr double bubbleSpare = 2;
inline constexpr double bubbleRadius = 14;
inline constexpr double pendingOpacity = 0.55;
inline constexpr double codeOpacity = 0.10;     // ink behind code, customer and assistant
inline constexpr double teamCodeOpacity = 0.22; // black behind code in team bubbles
} // namespace Transcript

namespace Customer {
// Applied on all four sides of the card: a card 300 wide leaves 300 - 2 * 22 = 256 for its texts.
inline constexpr int padding = 22;
inline constexpr int captionBottom = 14;
// Both the size given to the avatar widget and the height reserved for it in the layout.
inline constexpr int avatar = 52;
inline constexpr int avatarBottom = 12;
inline constexpr int nameBottom = 18;
inline constexpr int titleBottom = 8;
// Much smaller than valueBottom, so that a key reads as belonging to the value under it and not to
// the one above.
inline constexpr int keyBottom = 2;
inline constexpr int valueBottom = 12;
// Added to the gap already left by the section's last text: 12 + 10 = 22 after a value, 8 + 10 =
// 18 after the title of a section without rows.
inline constexpr int sectionBottom = 10;
} // namespace Customer

} // namespace Theme

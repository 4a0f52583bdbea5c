#pragma once

#include "ui/kit/theme/Theme.h"

#include <QFont>

// Sizes, spacings and opacities of message text drawn by MarkdownText, beside
// the colours and fonts of Theme.h. Lengths in device-independent pixels;
// opacities apply to the bubble's text colour.
namespace Theme::Markdown {

inline constexpr double blockSpacing = 6;
inline constexpr double lineSpacing = 2; // extra space between wrapped lines

inline constexpr int bodySize = 13;
inline constexpr int headingSizes[] = {17, 15, 14}; // level 1, level 2, levels 3 to 6
inline constexpr double headingTop = 2;

inline constexpr double listIndent = 14; // per indent level
inline constexpr double markerMinWidth = 14;
inline constexpr double markerGap = 6;
inline constexpr double markerOpacity = 0.75;

inline constexpr double quoteBarWidth = 3;
inline constexpr double quoteBarRadius = 1.5;
inline constexpr double quoteGap = 8;
inline constexpr double quoteBarOpacity = 0.4;
inline constexpr double quoteTextOpacity = 0.8;

inline constexpr int codeSize = 12; // code blocks, and code spans in text without links
inline constexpr double codePadding = 8;
inline constexpr double codeRadius = 8;

inline constexpr double ruleHeight = 1;
inline constexpr double rulePadding = 4;
inline constexpr double ruleOpacity = 0.25;

// A text with links is laid out at least this wide, and this wide when the
// caller gives no width.
inline constexpr double minLayoutWidth = 20;
inline constexpr double unboundedWidth = 10000;

// Width estimate of a bubble's text (MarkdownText::naturalWidth).
inline constexpr double estimateBase = 4;
inline constexpr double estimateFactor = 1.03; // text blocks; code is measured exactly
inline constexpr int estimateHeadingSize = 16;
inline constexpr double estimateListExtra = 6; // plus listIndent per level
inline constexpr double estimateQuoteExtra = 11;
inline constexpr double estimateCodeExtra = 16;

// The system's monospaced font at `pixelSize`, regular weight, with the
// emoji family after it.
QFont mono(int pixelSize);

// Pixel size of a heading of `level` (1 to 6), drawn bold in the family.
int headingSize(int level);

} // namespace Theme::Markdown

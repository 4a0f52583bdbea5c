#pragma once

#include <QColor>

// The colours a message bubble gives its text: text, links, and the fill
// behind code spans and code blocks. Chosen by the bubble for its speaker and
// the appearance, so they change with Theme::isDay().
struct MarkdownColors {
    QColor color;
    QColor linkColor;
    QColor codeBackground;

    friend bool operator==(const MarkdownColors &, const MarkdownColors &) = default;
};

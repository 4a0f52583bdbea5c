#pragma once

#include <QString>

// What one floating notice shows. All four texts are plain text (a shop's
// contact names and previews end up here): never read as markup.
struct BubbleContent {
    QString title;    // first line, bold
    QString subtitle; // second line, after the coloured dot
    QString text;     // body, up to three lines
    bool accent = false; // dot in accent2 when true, in the online green when false

    bool operator==(const BubbleContent &) const = default;
};

#pragma once

#include <QString>

// One block of a message in the Markdown subset: a flat list of these is what
// MarkdownParser::parse makes of a message. Inline markup (bold, links, ...)
// stays inside `text`; MarkdownInline reads it when the block is drawn.
//
// Only the fields of the block's kind are set; the others keep their defaults,
// so two blocks are equal exactly when kind and payload are equal.
struct MarkdownBlock {
    enum class Kind {
        paragraph, // text: the lines as typed, joined by line feeds
        heading,   // level 1 to 6, text
        listItem,  // indent 0 to 3, marker ("•" or "12."), text
        quote,     // text: the lines without their ">", joined by line feeds
        code,      // text: the lines between the fences, unchanged
        rule,      // no payload
    };

    Kind kind = Kind::paragraph;
    int level = 0;
    int indent = 0;
    QString marker;
    QString text;

    static MarkdownBlock paragraph(QString text) { return {Kind::paragraph, 0, 0, {}, std::move(text)}; }
    static MarkdownBlock heading(int level, QString text) { return {Kind::heading, level, 0, {}, std::move(text)}; }
    static MarkdownBlock listItem(int indent, QString marker, QString text)
    {
        return {Kind::listItem, 0, indent, std::move(marker), std::move(text)};
    }
    static MarkdownBlock quote(QString text) { return {Kind::quote, 0, 0, {}, std::move(text)}; }
    static MarkdownBlock code(QString text) { return {Kind::code, 0, 0, {}, std::move(text)}; }
    static MarkdownBlock rule() { return {Kind::rule, 0, 0, {}, {}}; }

    friend bool operator==(const MarkdownBlock &, const MarkdownBlock &) = default;
};

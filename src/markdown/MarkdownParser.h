#pragma once

#include "markdown/MarkdownBlock.h"

#include <QList>
#include <QString>
#include <QStringView>

// The block reader of the message Markdown subset: paragraphs, ATX headings,
// list items, quotes, fenced code and rules, read line by line with no nesting.
// Pure functions: no state, no failure, safe on any thread. Cheap enough to run
// on every redraw (a single pass over the text, no regular expressions).
namespace MarkdownParser {

// The blocks of `text` in order. Carriage returns (alone or before a line
// feed) end lines like line feeds. Empty or blank text gives no blocks; an
// unclosed fence takes the rest of the text as code.
QList<MarkdownBlock> parse(QStringView text);

// The block's text without inline markup, for width estimates only: list
// items get two spaces per indent level and their marker in front, code stays
// as it is, a rule is empty.
QString plainText(const MarkdownBlock &block);

} // namespace MarkdownParser

#pragma once

#include "markdown/StyledText.h"

#include <QStringView>

// The inline reader of the message Markdown subset, for the text of one block:
// strong (** __), emphasis (* _), strike-through (~ ~~), code spans, inline
// links [label](target "title"), images (shown as their label), autolinks in
// angle brackets and bare web and mail addresses, backslash escapes, hard line
// breaks (a backslash before a line feed) and character references (&amp;,
// &#228;, ...). Emphasis follows the CommonMark delimiter rules. Line feeds and
// blanks are kept as typed; markup that does not close is shown as typed.
//
// Link targets pass the filter of LinkFilter::isLive: a link that fails it
// keeps its text and underline but leaves no target behind. Nothing in the
// text is ever read as HTML.
//
// Pure; one pass over the text with no regular expressions.
namespace MarkdownInline {

StyledText parse(QStringView text);

} // namespace MarkdownInline

#pragma once

#include <QStringView>

// Character classes shared by the Markdown block and inline readers. All of
// them work on UTF-16 code units with a fast path for ASCII and Latin text;
// code points outside the BMP are decoded where they matter.
//
// A "character" in the block rules is a user-perceived character (a grapheme
// cluster). The readers stay on code units and ask extendsCluster() where a
// following combining mark or joiner would change which character stands at
// a place ("-" followed by U+0301 is not a hyphen).
namespace MarkdownChars {

// The blank set of the block rules: tab and the Unicode space separators
// (category Zs: space, U+00A0, U+3000, ...). Line feeds are not in it.
inline bool isBlank(char16_t c)
{
    if (c == u' ' || c == u'\t')
        return true;
    if (c < 0xA0)
        return false;
    return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

// The code point starting at `i` (a lone surrogate stands for itself).
char32_t codePointAt(QStringView s, qsizetype i);

// Whether the code point at `i` joins the character before it (combining
// marks, joiners, variation selectors, emoji modifiers). False at the end.
bool extendsClusterSlow(QStringView s, qsizetype i);
inline bool extendsCluster(QStringView s, qsizetype i)
{
    return i < s.size() && s[i].unicode() >= 0x300 && extendsClusterSlow(s, i);
}

// Index just past the character that starts at `i`.
qsizetype clusterEnd(QStringView s, qsizetype i);

// Whether `c` has a Unicode numeric type (decimal, digit or numeric): the
// number categories plus the Han numerals.
bool isNumeric(char32_t c);

// `s` without blank characters at both ends (nothing inside is touched).
QStringView trimBlanks(QStringView s);

// Whitespace and punctuation as the inline rules see them around emphasis
// markers: Unicode whitespace (Zs, tab, line feed, form feed, carriage
// return) and ASCII punctuation or the Unicode punctuation categories.
bool isInlineSpace(char32_t c);
bool isInlinePunct(char32_t c);

inline bool isAsciiAlpha(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool isAsciiAlnum(char16_t c)
{
    return isAsciiAlpha(c) || (c >= u'0' && c <= u'9');
}

inline bool isAsciiPunct(char16_t c)
{
    return (c >= u'!' && c <= u'/') || (c >= u':' && c <= u'@') || (c >= u'[' && c <= u'`')
        || (c >= u'{' && c <= u'~');
}

} // namespace MarkdownChars

/*
 * Classifies characters for the block and inline readers by ranges, Qt categories and a sorted
 * table, after joining surrogate pairs into code points. clusterEnd and trimBlanks depend on the
 * header's extendsCluster, which calls extendsClusterSlow from U+0300 up.
 */
#include "markdown/MarkdownChars.h"

#include <QChar>

#include <algorithm>
#include <iterator>

namespace {

// Code points that carry a numeric value without being in a number category:
// Han numerals (一, 二, 三, 十, 百, 千, 万, 億, 零, 壹, 貳, ...) and their
// compatibility and extension forms. Sorted.
constexpr char32_t hanNumerals[] = {
    0x3405, 0x3483, 0x382A, 0x3B4D, 0x4E00, 0x4E03, 0x4E07, 0x4E09, 0x4E5D, 0x4E8C, 0x4E94,
    0x4E96, 0x4EBF, 0x4EC0, 0x4EDF, 0x4EE8, 0x4F0D, 0x4F70, 0x5104, 0x5146, 0x5169, 0x516B,
    0x516D, 0x5341, 0x5343, 0x5344, 0x5345, 0x534C, 0x53C1, 0x53C2, 0x53C3, 0x53C4, 0x56DB,
    0x58F1, 0x58F9, 0x5E7A, 0x5EFE, 0x5EFF, 0x5F0C, 0x5F0D, 0x5F0E, 0x5F10, 0x62FE, 0x634C,
    0x67D2, 0x6F06, 0x7396, 0x767E, 0x8086, 0x842C, 0x8CAE, 0x8CB3, 0x8D30, 0x9621, 0x9646,
    0x964C, 0x9678, 0x96F6, 0xF96B, 0xF973, 0xF978, 0xF9B2, 0xF9D1, 0xF9D3, 0xF9FD, 0x20001,
    0x20064, 0x200E2, 0x20121, 0x2092A, 0x20983, 0x2098C, 0x2099C, 0x20AEA, 0x20AFD, 0x20B19,
    0x22390, 0x22998, 0x23B1B, 0x2626D, 0x2F890,
};

} // namespace

char32_t MarkdownChars::codePointAt(QStringView s, qsizetype i)
{
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
        return QChar::surrogateToUcs4(c, s[i + 1].unicode());
    return c;
}

bool MarkdownChars::extendsClusterSlow(QStringView s, qsizetype i)
{
    const char32_t c = codePointAt(s, i);
    // These code points join the character before them without being in a Mark category, so the
    // switch below would miss them.
    if (c == 0x200C || c == 0x200D || (c >= 0xFF9E && c <= 0xFF9F) || (c >= 0x1F3FB && c <= 0x1F3FF)
        || (c >= 0xE0020 && c <= 0xE007F))
        return true;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

qsizetype MarkdownChars::clusterEnd(QStringView s, qsizetype i)
{
    // Needs i < s.size(). A code point above U+FFFF fills two code units, so the index moves by 2
    // there.
    i += codePointAt(s, i) > 0xFFFF ? 2 : 1;
    while (extendsCluster(s, i))
        i += codePointAt(s, i) > 0xFFFF ? 2 : 1;
    return i;
}

bool MarkdownChars::isNumeric(char32_t c)
{
    if (c < 0x80)
        return c >= U'0' && c <= U'9';
    if (QChar::isNumber(c))
        return true;
    // The search relies on the table's ascending order; an entry put out of place could hide
    // others.
    return std::binary_search(std::begin(hanNumerals), std::end(hanNumerals), c);
}

QStringView MarkdownChars::trimBlanks(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    // A blank followed by a combining mark is another character, not a blank.
    while (from < to && isBlank(s[from].unicode()) && !extendsCluster(s, from + 1))
        ++from;
    // No cluster test is needed here: what follows this blank is the end or a blank already
    // dropped.
    while (to > from && isBlank(s[to - 1].unicode()))
        --to;
    return s.sliced(from, to - from);
}

bool MarkdownChars::isInlineSpace(char32_t c)
{
    if (c < 0x80)
        return c == U' ' || c == U'\t' || c == U'\n' || c == U'\f' || c == U'\r';
    // Without the range test the cast would cut U+12000 down to 0x2000, which isBlank accepts.
    return c <= 0xFFFF && isBlank(char16_t(c));
}

bool MarkdownChars::isInlinePunct(char32_t c)
{
    if (c < 0x80)
        return isAsciiPunct(char16_t(c));
    return QChar::isPunct(c);
}

/*
 * Cuts chosen characters off both ends of a text. One template does the walking with the character
 * test it is given; the view forms slice the input without copying, and the string forms build on
 * them.
 */
#include "markdown/TextTrim.h"

namespace {

template <typename Trimmed>
QStringView trim(QStringView text, Trimmed trimmed)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // If every character passes the test, `from` reaches `to` and the result is an empty view.
    while (from < to && trimmed(text[from]))
        ++from;
    while (to > from && trimmed(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

// A QString result shares the input's data when nothing was trimmed.
QString asString(const QString &text, QStringView trimmed)
{
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isSeparator(QChar c)
{
    // A tab is a control character, not a space separator, so it needs its own test.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isWhite(QChar c)
{
    return c.isSpace();
}

} // namespace

QStringView TextTrim::spacesAndTabs(QStringView text)
{
    return trim(text, isSpaceOrTab);
}

QString TextTrim::spacesAndTabs(const QString &text)
{
    return asString(text, spacesAndTabs(QStringView(text)));
}

QStringView TextTrim::separators(QStringView text)
{
    return trim(text, isSeparator);
}

QString TextTrim::separators(const QString &text)
{
    return asString(text, separators(QStringView(text)));
}

QStringView TextTrim::whitespace(QStringView text)
{
    return trim(text, isWhite);
}

QString TextTrim::whitespace(const QString &text)
{
    return asString(text, whitespace(QStringView(text)));
}

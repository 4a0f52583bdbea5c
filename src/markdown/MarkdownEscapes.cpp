/*
 * Turns character references and backslash escapes into the characters they mean. reference
 * changes nothing itself: it reports a code point and a length, and the caller appends the one and
 * skips the other, as decodeTarget does for link targets.
 */
#include "markdown/MarkdownEscapes.h"

#include "markdown/MarkdownChars.h"

using namespace MarkdownChars;
using MarkdownEscapes::Reference;

namespace {

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

} // namespace

void MarkdownEscapes::appendCodePoint(QString &out, char32_t cp)
{
    if (cp > 0xFFFF) {
        out.append(QChar(QChar::highSurrogate(cp)));
        out.append(QChar(QChar::lowSurrogate(cp)));
    } else {
        out.append(QChar(char16_t(cp)));
    }
}

std::optional<MarkdownEscapes::Reference> MarkdownEscapes::reference(QStringView s, int i)
{
    const int n = int(s.size());
    int p = i + 1;
    if (p < n && s[p] == u'#') {
        ++p;
        const bool hex = p < n && (s[p] == u'x' || s[p] == u'X');
        if (hex)
            ++p;
        const int digitsFrom = p;
        char32_t value = 0;
        // With at most 6 hexadecimal or 7 decimal digits, value stays within 0xFFFFFF or 9999999
        // and cannot overflow. In a longer number the loop stops on a digit instead of ";", so it
        // is no reference.
        while (p < n && p - digitsFrom < (hex ? 6 : 7)) {
            const int d = hex ? hexValue(s[p].unicode()) : (s[p] >= u'0' && s[p] <= u'9' ? s[p].unicode() - u'0' : -1);
            if (d < 0)
                break;
            value = value * (hex ? 16 : 10) + char32_t(d);
            ++p;
        }
        if (p == digitsFrom || p >= n || s[p] != u';')
            return std::nullopt;
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            value = 0xFFFD;
        // For "&#65;" with i = 0, p stands on the ";" at 4, which gives length 5.
        return Reference{value, p + 1 - i};
    }
    static constexpr struct {
        const char16_t *name;
        char32_t cp;
    } names[] = {{u"amp", U'&'}, {u"lt", U'<'}, {u"gt", U'>'}, {u"quot", U'"'}, {u"apos", U'\''}, {u"nbsp", 0xA0}};
    const int nameFrom = p;
    while (p < n && p - nameFrom < 8 && isAsciiAlnum(s[p].unicode()))
        ++p;
    if (p == nameFrom || p >= n || s[p] != u';')
        return std::nullopt;
    const QStringView name = s.sliced(nameFrom, p - nameFrom);
    for (const auto &entry : names) {
        // The comparison respects case, so "&AMP;" is not a reference.
        if (name == QStringView(entry.name))
            return Reference{entry.cp, p + 1 - i};
    }
    return std::nullopt;
}

QString MarkdownEscapes::decodeTarget(QStringView s)
{
    // Most targets hold neither an escape nor a reference.
    if (!s.contains(u'\\') && !s.contains(u'&'))
        return s.toString();
    QString out;
    out.reserve(s.size());
    const int n = int(s.size());
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'\\' && i + 1 < n && isAsciiPunct(s[i + 1].unicode())) {
            // The escaped character is copied without being examined, so "\&amp;" gives "&amp;"
            // and not "&". A backslash before a letter is kept.
            out.append(s[++i]);
        } else if (c == u'&') {
            if (const auto ref = reference(s, i)) {
                appendCodePoint(out, ref->cp);
                // One less than the length, because the loop's own ++i adds the last step.
                i += ref->length - 1;
            } else {
                out.append(QChar(c));
            }
        } else {
            out.append(QChar(c));
        }
    }
    return out;
}

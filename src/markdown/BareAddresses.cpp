#include "markdown/BareAddresses.h"

#include "markdown/MarkdownChars.h"

#include <optional>

using namespace MarkdownChars;

namespace {

bool isDomainChar(char16_t c)
{
    return isAsciiAlnum(c) || c == u'-' || c == u'_' || (c >= 0x80 && !isBlank(c));
}

// End of a valid domain starting at `p` (segments separated by dots, at
// least one dot, no underscore in the last two segments), or -1.
int domainEnd(QStringView t, int p, int end)
{
    int q = p;
    int dots = 0;
    int lastDot = -1;
    int dotBefore = -1;
    while (q < end && (isDomainChar(t[q].unicode()) || t[q] == u'.')) {
        if (t[q] == u'.') {
            if (q + 1 >= end || !isDomainChar(t[q + 1].unicode()))
                break;
            if (q == p || t[q - 1] == u'.')
                return -1;
            ++dots;
            dotBefore = lastDot;
            lastDot = q;
        }
        ++q;
    }
    if (dots == 0)
        return -1;
    const int lastTwo = dotBefore >= 0 ? dotBefore : p;
    for (int k = lastTwo; k < q; ++k) {
        if (t[k] == u'_')
            return -1;
    }
    return q;
}

// End of a web address whose domain starts at `p`, trailing punctuation and
// unbalanced closing parentheses left out; -1 when there is no valid domain.
int webAddressEnd(QStringView t, int p, int end)
{
    const int domain = domainEnd(t, p, end);
    if (domain < 0)
        return -1;
    int q = domain;
    while (q < end && !isInlineSpace(t[q].unicode()) && t[q] != u'<')
        ++q;
    // Parentheses are counted once; dropping a trailing character updates
    // the count, so a long tail of ")" costs one step each.
    int open = 0;
    int close = 0;
    for (int k = p; k < q; ++k) {
        open += t[k] == u'(';
        close += t[k] == u')';
    }
    while (q > domain) {
        const char16_t last = t[q - 1].unicode();
        if (last == u'?' || last == u'!' || last == u'.' || last == u',' || last == u':' || last == u'*'
            || last == u'_' || last == u'~' || last == u'"' || last == u'\'') {
            --q;
            continue;
        }
        if (last == u')' && close > open) {
            --q;
            --close;
            continue;
        }
        break;
    }
    return q;
}

bool startsWithAt(QStringView t, int i, QStringView prefix)
{
    return t.size() - i >= prefix.size() && t.sliced(i, prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

bool isEmailChar(char16_t c)
{
    return isAsciiAlnum(c) || c == u'.' || c == u'-' || c == u'_' || c == u'+';
}

struct Found {
    int from;
    int to;
    QString target;
};

std::optional<Found> bareAddressAt(QStringView t, int i, int end, int plainFrom)
{
    const char16_t c = t[i].unicode();
    if (c == u'@') {
        int from = i;
        while (from > plainFrom && isEmailChar(t[from - 1].unicode()))
            --from;
        if (from == i)
            return std::nullopt;
        int q = i + 1;
        int dots = 0;
        while (q < end && (isAsciiAlnum(t[q].unicode()) || t[q] == u'-' || t[q] == u'_' || t[q] == u'.')) {
            if (t[q] == u'.') {
                if (q + 1 >= end || !isAsciiAlnum(t[q + 1].unicode()))
                    break;
                ++dots;
            }
            ++q;
        }
        if (dots == 0 || t[q - 1] == u'-' || t[q - 1] == u'_')
            return std::nullopt;
        return Found{from, q, QStringLiteral("mailto:").append(t.sliced(from, q - from))};
    }
    // Web addresses start a word, or follow an opening parenthesis or a marker.
    if (i > 0) {
        const char16_t before = t[i - 1].unicode();
        if (!isInlineSpace(before) && before != u'(' && before != u'*' && before != u'_' && before != u'~')
            return std::nullopt;
    }
    if (c == u'w' || c == u'W') {
        if (!startsWithAt(t, i, u"www."))
            return std::nullopt;
        const int to = webAddressEnd(t, i, end);
        if (to < 0)
            return std::nullopt;
        return Found{i, to, QStringLiteral("http://").append(t.sliced(i, to - i))};
    }
    int domain = -1;
    if (startsWithAt(t, i, u"https://"))
        domain = i + 8;
    else if (startsWithAt(t, i, u"http://"))
        domain = i + 7;
    if (domain < 0 || domain >= end)
        return std::nullopt;
    const int to = webAddressEnd(t, domain, end);
    if (to < 0)
        return std::nullopt;
    return Found{i, to, t.sliced(i, to - i).toString()};
}

bool isAddressStart(char16_t c)
{
    return c == u'@' || c == u'h' || c == u'H' || c == u'w' || c == u'W';
}

} // namespace

void BareAddresses::link(StyledText &out)
{
    // Every address holds a dot; most messages hold none of them, and those
    // keep their runs untouched. The runs are copied only once an address
    // turns up, in the same pass that finds it.
    if (!out.text.contains(u'.'))
        return;
    const QStringView t = out.text;
    QList<StyledRun> runs;
    bool found = false;
    for (qsizetype r = 0; r < out.runs.size(); ++r) {
        const StyledRun run = out.runs.at(r);
        if (run.styles & (StyledRun::code | StyledRun::underline)) {
            if (found)
                runs.append(run);
            continue;
        }
        const int end = run.start + run.length;
        int plainFrom = run.start;
        for (int i = run.start; i < end; ++i) {
            if (!isAddressStart(t[i].unicode()))
                continue;
            const auto address = bareAddressAt(t, i, end, plainFrom);
            if (!address)
                continue;
            if (!found) {
                found = true;
                runs.reserve(out.runs.size() + 2);
                runs.append(out.runs.first(r));
            }
            if (address->from > plainFrom)
                runs.append(StyledRun{plainFrom, address->from - plainFrom, run.styles, -1});
            runs.append(StyledRun{address->from, address->to - address->from,
                                  quint8(run.styles | StyledRun::underline), int(out.links.size())});
            out.links.append(address->target);
            plainFrom = address->to;
            i = address->to - 1;
        }
        if (found && end > plainFrom)
            runs.append(StyledRun{plainFrom, end - plainFrom, run.styles, -1});
    }
    if (found)
        out.runs = std::move(runs);
}

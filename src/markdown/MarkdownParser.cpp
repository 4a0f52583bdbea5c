/*
 * Splits message text into blocks and reduces a block to bare text. `parse` hands a view without
 * carriage returns to a `BlockReader`, whose `run` classifies one line at a time: paragraph and
 * quote lines are buffered until another kind of line or the end flushes them, while other blocks
 * are appended at once. At most one of the two buffers is filled at a time, so blocks come out in
 * text order. `plainText` works on finished blocks alone.
 */
#include "markdown/MarkdownParser.h"

#include "markdown/MarkdownChars.h"

#include <QVarLengthArray>

#include <optional>
#include <vector>

using namespace MarkdownChars;

namespace {

constexpr char16_t bullet = 0x2022;

struct Heading {
    int level;
    QStringView text;
};

struct ListLine {
    int indent;
    QStringView digits; // empty for a bullet
    QStringView text;
};

// `c` stands alone at `i` of `s`: the code unit is `c` and no combining
// mark turns it into another character.
bool charAt(QStringView s, qsizetype i, char16_t c)
{
    // An index past the end gives false, so callers can probe positions such as `j + 1` without a
    // size check.
    return i < s.size() && s[i].unicode() == c && !extendsCluster(s, i + 1);
}

bool startsWithFence(QStringView trimmed)
{
    return trimmed.size() >= 3 && trimmed[0] == u'`' && trimmed[1] == u'`' && charAt(trimmed, 2, u'`');
}

// Three or more of one of "-", "*", "_" once the spaces are dropped; any
// other character (a tab too) spoils it.
bool isRule(QStringView trimmed)
{
    // The view must not be empty. "- - -" counts 3 and is a rule, "--" counts 2 and is not.
    const char16_t first = trimmed[0].unicode();
    if (first != u'-' && first != u'*' && first != u'_')
        return false;
    int count = 0;
    for (const QChar ch : trimmed) {
        const char16_t c = ch.unicode();
        if (c == u' ')
            continue;
        if (c != first)
            return false;
        ++count;
    }
    return count >= 3;
}

QStringView trimHashes(QStringView s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && charAt(s, from, u'#'))
        ++from;
    while (to > from && s[to - 1] == u'#')
        --to;
    return s.sliced(from, to - from);
}

std::optional<Heading> heading(QStringView trimmed)
{
    qsizetype k = 0;
    while (k < trimmed.size() && trimmed[k] == u'#')
        ++k;
    // Seven hashes, or hashes with nothing after them, are no heading; the required space keeps
    // "#tag" as plain text.
    if (k < 1 || k > 6 || trimmed.size() <= k || !charAt(trimmed, k, u' '))
        return std::nullopt;
    // Blanks go first so that `trimHashes` meets the hashes at the ends, then once more for those
    // inside them: "## Title ##" gives level 2 and "Title".
    const QStringView rest = trimBlanks(trimHashes(trimBlanks(trimmed.sliced(k))));
    return Heading{int(k), rest};
}

bool isBulletChar(char16_t c)
{
    return c == u'-' || c == u'*' || c == u'+' || c == bullet;
}

std::optional<ListLine> listItem(QStringView line)
{
    int width = 0;
    qsizetype i = 0;
    while (i < line.size() && !extendsCluster(line, i + 1)) {
        const char16_t c = line[i].unicode();
        if (c == u' ')
            width += 1;
        else if (c == u'\t')
            width += 4;
        else
            break;
        ++i;
    }
    // Two columns make a level and 3 is the cap: three spaces give 1; a tab and four spaces, width
    // 8, give 3 rather than 4. This is why the untrimmed line is passed in.
    const int indent = std::min(width / 2, 3);
    const QStringView r = line.sliced(i);
    if (r.isEmpty())
        return std::nullopt;

    if (isBulletChar(r[0].unicode()) && charAt(r, 1, u' '))
        return ListLine{indent, {}, trimBlanks(r.sliced(2))};

    // Ordered: up to three numeric characters, "." or ")", then a space.
    qsizetype j = 0;
    int digits = 0;
    // `digits` counts characters and `j` code units. In "1234. x" the loop stops before "4", which
    // is no delimiter, so the line is no item.
    while (j < r.size() && digits < 3 && isNumeric(codePointAt(r, j))) {
        j = clusterEnd(r, j);
        ++digits;
    }
    if (digits == 0 || j >= r.size())
        return std::nullopt;
    if (!charAt(r, j, u'.') && !charAt(r, j, u')'))
        return std::nullopt;
    if (!charAt(r, j + 1, u' '))
        return std::nullopt;
    return ListLine{indent, r.first(j), trimBlanks(r.sliced(j + 1))};
}

QString joinLines(const QVarLengthArray<QStringView, 16> &lines)
{
    qsizetype size = lines.size() - 1;
    for (const QStringView line : lines)
        size += line.size();
    QString joined;
    joined.reserve(size);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined.append(u'\n');
        joined.append(lines[i]);
    }
    return joined;
}

// CRLF and lone CR become LF. Only called when the text holds a CR.
QString normalizeLineEnds(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out.append(u'\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

class BlockReader {
public:
    explicit BlockReader(QStringView src) : src_(src) {}

    QList<MarkdownBlock> run()
    {
        qsizetype pos = 0;
        const qsizetype n = src_.size();
        // `pos` equal to `n` is still a line: the empty one after a final line feed, or the whole
        // of an empty text.
        while (pos <= n) {
            const qsizetype end = lineEnd(pos);
            const QStringView line = src_.sliced(pos, end - pos);
            const QStringView t = trimBlanks(line);
            pos = end + 1;

            if (startsWithFence(t)) {
                flushParagraph();
                flushQuote();
                pos = readFence(pos);
                continue;
            }
            if (t.isEmpty()) {
                flushParagraph();
                flushQuote();
                continue;
            }
            // Has to follow the blank test, since `isRule` reads the first character, and precede
            // the list test, which would take "* * *" for a bullet item.
            if (isRule(t)) {
                flushParagraph();
                flushQuote();
                blocks_.append(MarkdownBlock::rule());
                continue;
            }
            if (t[0] == u'#') {
                if (const auto h = heading(t)) {
                    flushParagraph();
                    flushQuote();
                    blocks_.append(MarkdownBlock::heading(h->level, h->text.toString()));
                    continue;
                }
            }
            if (charAt(t, 0, u'>')) {
                flushParagraph();
                QStringView rest = t.sliced(1);
                // One space belongs to the marker; further ones are kept.
                if (charAt(rest, 0, u' '))
                    rest = rest.sliced(1);
                quote_.append(rest);
                continue;
            }
            if (const auto item = listItem(line)) {
                flushParagraph();
                flushQuote();
                QString marker;
                if (item->digits.isEmpty()) {
                    marker = bulletMarker();
                } else {
                    marker.reserve(item->digits.size() + 1);
                    // The delimiter is rewritten, so "2) x" gets the marker "2.".
                    marker.append(item->digits).append(u'.');
                }
                blocks_.append(MarkdownBlock::listItem(item->indent, std::move(marker), item->text.toString()));
                continue;
            }
            flushQuote();
            // Offsets come from the untrimmed line, so a paragraph keeps its blanks. The first
            // line sets the start and each later one only moves the end.
            if (paragraphFrom_ < 0)
                paragraphFrom_ = line.data() - src_.data();
            paragraphTo_ = line.data() + line.size() - src_.data();
        }
        flushParagraph();
        flushQuote();
        return std::move(blocks_);
    }

private:
    qsizetype lineEnd(qsizetype from) const
    {
        const qsizetype at = src_.indexOf(u'\n', from);
        return at < 0 ? src_.size() : at;
    }

    // Collects the lines after an opening fence up to the closing one (or the
    // end); returns where the walk goes on.
    qsizetype readFence(qsizetype pos)
    {
        const qsizetype n = src_.size();
        const qsizetype from = pos;
        qsizetype to = pos;
        bool any = false;
        while (pos <= n) {
            const qsizetype end = lineEnd(pos);
            if (startsWithFence(trimBlanks(src_.sliced(pos, end - pos)))) {
                pos = end + 1;
                break;
            }
            any = true;
            // Stops before the line feed, so lines "x" and "y" between fences give "x\ny" with no
            // line feed at the end.
            to = end;
            pos = end + 1;
        }
        // `any` guards the slice: when the opening fence is the last line, `from` is n + 1,
        // outside the text.
        blocks_.append(MarkdownBlock::code(any ? src_.sliced(from, to - from).toString() : QString()));
        return pos;
    }

    void flushParagraph()
    {
        if (paragraphFrom_ < 0)
            return;
        blocks_.append(MarkdownBlock::paragraph(src_.sliced(paragraphFrom_, paragraphTo_ - paragraphFrom_).toString()));
        // Marks the buffer as empty; otherwise the next flush would append the same paragraph
        // again.
        paragraphFrom_ = -1;
    }

    void flushQuote()
    {
        if (quote_.isEmpty())
            return;
        blocks_.append(MarkdownBlock::quote(joinLines(quote_)));
        quote_.clear();
    }

    static const QString &bulletMarker()
    {
        static const QString marker{QChar(bullet)};
        return marker;
    }

    QStringView src_;
    QList<MarkdownBlock> blocks_;
    // Paragraph lines are consecutive in the text, so the buffer is a range.
    qsizetype paragraphFrom_ = -1;
    qsizetype paragraphTo_ = -1;
    // Empty means that no quote is open; a lone ">" adds an empty view and so still makes a quote.
    QVarLengthArray<QStringView, 16> quote_;
};

// Replaces each "[label](target)" by its label, first "[" first, searching
// again from the start after every replacement. The text is kept as a linked
// list of its code units so that a replacement costs no copying, and each
// search resumes where an earlier one proved there is nothing to find: the
// whole pass stays linear however the brackets nest.
QString linksToLabels(const QString &s)
{
    const int n = int(s.size());
    if (!s.contains(u'['))
        return s;
    // Two extra nodes bound the list, so a cut at either end needs no special case. They have no
    // code unit: `c` must not be read at them.
    const int head = n;
    const int end = n + 1;
    std::vector<int> next(n + 2);
    std::vector<int> prev(n + 2);
    for (int i = 0; i < n; ++i) {
        next[i] = i + 1;
        prev[i] = i - 1;
    }
    next[head] = n > 0 ? 0 : end;
    if (n > 0) {
        prev[0] = head;
        next[n - 1] = end;
    }
    prev[end] = n > 0 ? n - 1 : head;
    auto link = [&](int a, int b) {
        next[a] = b;
        prev[b] = a;
    };
    // Cuts only relink nodes and leave the text alone, so list order stays index order and
    // positions can be compared.
    const char16_t *c = reinterpret_cast<const char16_t *>(s.constData());

    int searchFrom = next[head];
    int lastLabel = -1; // last node of the previous label: no "](" starts before it
    for (;;) {
        int a = searchFrom;
        while (a != end && c[a] != u'[')
            a = next[a];
        if (a == end)
            break;
        int b = next[a];
        // Skips what an earlier search covered. The label's last unit is tested again because the
        // cut gave it a new neighbour: in "[[x]](u)(v)" the first cut leaves "[x](v)", where the
        // inner "]" now stands before "(".
        if (lastLabel > b)
            b = lastLabel;
        while (b != end && !(c[b] == u']' && next[b] != end && c[next[b]] == u'('))
            b = next[b];
        // With no "](" after the first "[" there is none after a later one either, so the whole
        // search ends. The same holds for a missing ")" below.
        if (b == end)
            break;
        int close = next[next[b]];
        while (close != end && c[close] != u')')
            close = next[close];
        if (close == end)
            break;
        // An empty label leaves no unit to resume from, as `a` itself is cut; -1 is below every
        // index and skips nothing.
        lastLabel = prev[b] != a ? prev[b] : -1;
        const int beforeA = prev[a];
        link(prev[b], next[close]);
        link(prev[a], next[a]);
        // No "[" stands before `a`, so the search goes on with the unit that took its place, which
        // may be a "[" inside the label.
        searchFrom = next[beforeA];
    }
    QString out;
    out.reserve(n);
    for (int i = next[head]; i != end; i = next[i])
        out.append(QChar(c[i]));
    return out;
}

QString stripMarkup(const QString &text)
{
    QString s = text;
    // Marks are removed wherever they stand, without pairing, and single "*" or "_" stay:
    // "***x***" gives "*x*".
    for (const QLatin1StringView mark : {QLatin1StringView("**"), QLatin1StringView("__"), QLatin1StringView("~~"),
                                         QLatin1StringView("`")}) {
        if (s.contains(mark))
            s.remove(mark);
    }
    return linksToLabels(s);
}

} // namespace

QList<MarkdownBlock> MarkdownParser::parse(QStringView text)
{
    if (text.contains(u'\r')) {
        // The reader only holds views into this string, so it has to live until `run` returns; the
        // blocks get strings of their own.
        const QString normalized = normalizeLineEnds(text);
        return BlockReader(normalized).run();
    }
    return BlockReader(text).run();
}

QString MarkdownParser::plainText(const MarkdownBlock &block)
{
    switch (block.kind) {
    case MarkdownBlock::Kind::paragraph:
    case MarkdownBlock::Kind::quote:
    case MarkdownBlock::Kind::heading:
        return stripMarkup(block.text);
    case MarkdownBlock::Kind::listItem: {
        // Indent 2, marker "1." and text "x" give four spaces and then "1. x".
        QString out(block.indent * 2, u' ');
        out.append(block.marker).append(u' ').append(stripMarkup(block.text));
        return out;
    }
    case MarkdownBlock::Kind::code:
        return block.text;
    case MarkdownBlock::Kind::rule:
        break;
    }
    return {};
}

/*
 * Turns inline Markdown into styled text by way of one list of items in source order. scan cuts
 * the source at special characters and queues the items; processEmphasis pairs the delimiter items
 * and records style events, first for the inside of a link or image when it closes and at the end
 * for what remains. write then sorts the events and walks the items, with counters for the open
 * styles and a stack for the open links. Bare addresses are linked last, on the finished runs.
 * Items refer to one another by index, because the vector grows during the scan.
 */
#include "markdown/MarkdownInline.h"

#include "markdown/BareAddresses.h"
#include "markdown/LinkFilter.h"
#include "markdown/MarkdownChars.h"
#include "markdown/MarkdownEscapes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace MarkdownChars;
using namespace MarkdownEscapes;

namespace {

// What the scan makes of the text, in order. Emphasis is resolved afterwards
// on the delimiter items (a doubly linked list through them, the CommonMark
// delimiter stack); the styled text is then written out in one walk.
enum class Kind : quint8 {
    text,    // source range [from, from + len)
    literal, // one code point (a character reference)
    code,    // code span, source range of its content
    delim,   // run of *, _ or ~; `count` of them are left as characters
    open,    // "[" or "![" (shown as typed unless `matched`), or an autolink start
    linkEnd, // end of a matched link, image or autolink
};

struct Item {
    Kind kind = Kind::text;
    char16_t ch = 0; // delim: the marker; open: '[', '!' (image) or '<' (autolink)
    bool canOpen = false;
    bool canClose = false;
    bool matched = false;
    int from = 0;
    int len = 0;
    char32_t cp = 0;
    // For delim, the characters not yet used up by a pair; starts at orig and shrinks with every
    // match.
    int count = 0;
    // For delim, the length as typed. The modulo 3 rule reads this, since count changes while
    // pairs are made.
    int orig = 0;
    // Neighbours on the delimiter stack, as item indexes with -1 for none.
    int prevDelim = -1;
    int nextDelim = -1;
    int target = -1; // open when matched: index into Scratch::targets, -1 for an image
};

// A matched emphasis end: styles start after an opener's leftover characters
// and stop before a closer's.
struct Event {
    int item;
    bool opener;
    // Number of the pair, shared by its two events. Where pairs share a run, the lower number is
    // the inner pair.
    int seq;
    quint8 style;
};

struct Bracket {
    int item;
    bool image;
    // The top of the delimiter stack when the bracket opened; delimiters above it lie inside the
    // brackets.
    int delimBottom;
};

// A link target: a stretch of the source that needs no decoding, or the
// decoded text. Only a target that passes the filter becomes a string of
// the result.
struct Target {
    int from = 0;
    int length = -1; // -1: `decoded` holds the target
    QString decoded;
};

struct Scratch {
    std::vector<Item> items;
    std::vector<Event> events;
    std::vector<Bracket> brackets;
    std::vector<Target> targets;
    std::vector<std::pair<int, int>> tickRuns; // (length, start) of every backtick run
};

// Has 128 entries, so an index must be tested against 128 first, as scan does. A character added
// here also needs a case in scan's switch, or the default just steps over it.
constexpr std::array<bool, 128> specialChars = [] {
    std::array<bool, 128> table{};
    for (const char c : {'\\', '`', '*', '_', '~', '[', ']', '!', '&', '<'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// A bare link target whose parentheses nest deeper than this is no link.
constexpr int maxParenDepth = 32;

bool isSchemeChar(char16_t c) { return isAsciiAlnum(c) || c == u'+' || c == u'.' || c == u'-'; }

bool isEmailLocalChar(char16_t c)
{
    if (isAsciiAlnum(c))
        return true;
    switch (c) {
    case u'.': case u'!': case u'#': case u'$': case u'%': case u'&': case u'\'': case u'*': case u'+':
    case u'/': case u'=': case u'?': case u'^': case u'_': case u'`': case u'{': case u'|': case u'}':
    case u'~': case u'-':
        return true;
    default:
        return false;
    }
}

class InlineReader {
public:
    InlineReader(QStringView s, Scratch &scratch)
        : s_(s), n_(int(s.size())), items_(scratch.items), events_(scratch.events), brackets_(scratch.brackets),
          targets_(scratch.targets), tickRuns_(scratch.tickRuns)
    {
        // The vectors may still hold the previous text's entries, and the indexes stored in items
        // count from 0, so they must be emptied before the scan. clear() keeps the capacity.
        items_.clear();
        events_.clear();
        brackets_.clear();
        targets_.clear();
        tickRuns_.clear();
    }

    StyledText run()
    {
        scan();
        return write();
    }

private:
    char16_t at(int i) const { return s_[i].unicode(); }

    // Needs i >= 1; delimiterRun handles the start of the text itself.
    char32_t codePointBefore(int i) const
    {
        const char16_t c = at(i - 1);
        if (QChar::isLowSurrogate(c) && i >= 2 && QChar::isHighSurrogate(at(i - 2)))
            return QChar::surrogateToUcs4(at(i - 2), c);
        return c;
    }

    // Queues the plain text waiting between textFrom_ and `to`. It does not move textFrom_, so a
    // caller that consumes source afterwards has to set it, or the same characters would be queued
    // again by the next flush.
    void flushText(int to)
    {
        if (to > textFrom_) {
            Item item;
            item.from = textFrom_;
            item.len = to - textFrom_;
            items_.push_back(item);
        }
    }

    // The handlers return the index to go on from, which lies beyond i, so the loop ends. One that
    // recognizes nothing leaves textFrom_ alone, and its characters go out with the text around
    // them.
    void scan()
    {
        int i = 0;
        while (i < n_) {
            const char16_t c = at(i);
            if (c >= 128 || !specialChars[c]) {
                ++i;
                continue;
            }
            switch (c) {
            case u'\\':
                i = escape(i);
                break;
            case u'`':
                i = codeSpan(i);
                break;
            case u'*':
            case u'_':
            case u'~':
                i = delimiterRun(i);
                break;
            case u'[':
                i = openBracket(i, 1);
                break;
            case u'!':
                i = i + 1 < n_ && at(i + 1) == u'[' ? openBracket(i, 2) : i + 1;
                break;
            case u']':
                i = closeBracket(i);
                break;
            case u'&':
                i = characterReference(i);
                break;
            case u'<':
                i = autolink(i);
                break;
            default:
                ++i;
            }
        }
        flushText(n_);
        // Pairs what is still on the stack. A bracket that was never matched is no barrier here:
        // "*a [b*" is one emphasis.
        processEmphasis(-1);
    }

    int escape(int i)
    {
        if (i + 1 >= n_)
            return i + 1;
        const char16_t next = at(i + 1);
        if (next == u'\n') {
            // Hard line break: the line feed stays, the backslash goes.
            flushText(i);
            textFrom_ = i + 1;
            return i + 2;
        }
        if (!isAsciiPunct(next))
            return i + 1;
        // The escaped character joins the following text and is not scanned.
        flushText(i);
        textFrom_ = i + 1;
        return i + 2;
    }

    // The start of the first backtick run of exactly `ticks` that starts at
    // or after `from`, or -1. All runs of the text are listed once, sorted
    // by length and place, so each opener costs one binary search however
    // many runs of other lengths lie between it and its closer.
    int closingRun(int ticks, int from)
    {
        if (!tickRunsListed_) {
            tickRunsListed_ = true;
            for (qsizetype q = s_.indexOf(u'`'); q >= 0; q = s_.indexOf(u'`', q)) {
                int r = int(q);
                while (r < n_ && at(r) == u'`')
                    ++r;
                tickRuns_.push_back({r - int(q), int(q)});
                q = r;
            }
            std::sort(tickRuns_.begin(), tickRuns_.end());
        }
        // For "`a``b`" the sorted list is (1,0), (1,5), (2,2). The opener at 0 searches for (1,1)
        // and finds the run at 5. The search can also land on a longer run or the end, hence the
        // test of the length below.
        const auto it = std::lower_bound(tickRuns_.begin(), tickRuns_.end(), std::pair<int, int>(ticks, from));
        return it != tickRuns_.end() && it->first == ticks ? it->second : -1;
    }

    int codeSpan(int i)
    {
        int end = i;
        while (end < n_ && at(end) == u'`')
            ++end;
        const int ticks = end - i;
        const int q = closingRun(ticks, end);
        // Without a closer the whole run stays text. Going on behind it keeps the run's own tail
        // from opening a shorter span.
        if (q < 0)
            return end;
        const int r = q + ticks;
        flushText(i);
        int from = end;
        int to = q;
        auto isSpace = [&](int k) { return at(k) == u' ' || at(k) == u'\n'; };
        // One space or line feed is dropped at both ends, which lets the content begin or end with
        // a backtick: "`` `a` ``" shows "`a`". Content made of nothing but spaces is kept whole.
        if (to - from >= 2 && isSpace(from) && isSpace(to - 1)) {
            bool allSpace = true;
            for (int k = from; k < to && allSpace; ++k)
                allSpace = isSpace(k);
            if (!allSpace) {
                ++from;
                --to;
            }
        }
        Item item;
        item.kind = Kind::code;
        item.from = from;
        item.len = to - from;
        items_.push_back(item);
        textFrom_ = r;
        return r;
    }

    int delimiterRun(int i)
    {
        const char16_t c = at(i);
        int end = i;
        while (end < n_ && at(end) == c)
            ++end;
        const int length = end - i;
        if (c == u'~' && length > 2)
            return end;
        // Both ends of the text count as line feeds, and so as white space.
        const char32_t before = i == 0 ? U'\n' : codePointBefore(i);
        const char32_t after = end >= n_ ? U'\n' : codePointAt(s_, end);
        const bool beforeSpace = isInlineSpace(before);
        const bool afterSpace = isInlineSpace(after);
        const bool beforePunct = isInlinePunct(before);
        const bool afterPunct = isInlinePunct(after);
        // A run can open when text starts right after it and close when text ends right before it.
        // If that text starts or ends with punctuation, the run's other side must be white space
        // or punctuation as well. In a*"b" a quote follows and a letter precedes, so left is false
        // and right is true.
        const bool left = !afterSpace && (!afterPunct || beforeSpace || beforePunct);
        const bool right = !beforeSpace && (!beforePunct || afterSpace || afterPunct);
        bool canOpen = left;
        bool canClose = right;
        // An underscore inside a word does nothing: in "snake_case" left and right are both true
        // and neither neighbour is punctuation, so canOpen and canClose turn false. The same place
        // with "*" could do both.
        if (c == u'_') {
            canOpen = left && (!right || beforePunct);
            canClose = right && (!left || afterPunct);
        }
        if (!canOpen && !canClose)
            return end;
        flushText(i);
        Item item;
        item.kind = Kind::delim;
        item.ch = c;
        item.from = i;
        item.len = length;
        item.count = length;
        item.orig = length;
        item.canOpen = canOpen;
        item.canClose = canClose;
        item.prevDelim = lastDelim_;
        const int index = int(items_.size());
        items_.push_back(item);
        if (lastDelim_ >= 0)
            items_[lastDelim_].nextDelim = index;
        lastDelim_ = index;
        textFrom_ = end;
        return end;
    }

    // Takes the item off the delimiter stack but leaves it in items_, so the stored indexes still
    // hold and write can still show its leftover characters.
    void removeDelim(int d)
    {
        Item &item = items_[d];
        if (item.prevDelim >= 0)
            items_[item.prevDelim].nextDelim = item.nextDelim;
        if (item.nextDelim >= 0)
            items_[item.nextDelim].prevDelim = item.prevDelim;
        if (lastDelim_ == d)
            lastDelim_ = item.prevDelim;
    }

    // Pairs the delimiters above `bottom` (an item index, -1 for all) and
    // removes them from the stack.
    void processEmphasis(int bottom)
    {
        // With bottom -1 this also catches an empty stack, where items_[current] below would be
        // read at -1.
        if (lastDelim_ == bottom)
            return;
        int current = lastDelim_;
        // Goes down to the lowest delimiter above bottom, so that closers are handled from left to
        // right. Comparing indexes works because the stack is in source order.
        while (items_[current].prevDelim > bottom)
            current = items_[current].prevDelim;
        // Openers below these marks were already searched in vain, per marker
        // kind, closer's ability to open and closer length modulo 3.
        std::array<int, 18> openersBottom;
        openersBottom.fill(bottom);
        while (current >= 0) {
            // items_ does not grow in this function, so references into it stay valid throughout.
            Item &closer = items_[current];
            if (!closer.canClose) {
                current = closer.nextDelim;
                continue;
            }
            const int kind = closer.ch == u'*' ? 0 : closer.ch == u'_' ? 1 : 2;
            // A "_" closer of length 2 that cannot open uses slot 1 * 6 + 0 + 2 = 8. This is a
            // reference, so the assignment in the failing branch below updates the table.
            int &searched = openersBottom[kind * 6 + (closer.canOpen ? 3 : 0) + (kind == 2 ? 0 : closer.orig % 3)];
            const int floor = std::max(bottom, searched);
            int opener = closer.prevDelim;
            for (; opener >= 0 && opener > floor; opener = items_[opener].prevDelim) {
                const Item &o = items_[opener];
                if (o.ch != closer.ch || !o.canOpen)
                    continue;
                if (kind == 2) {
                    if (o.count == closer.count)
                        break;
                    continue;
                }
                // When one of the runs could both open and close, lengths that add up to a
                // multiple of 3 do not pair, unless both are multiples themselves. In "*foo**bar*"
                // the middle run gives 1 + 2 = 3 with either neighbour, so it stays as typed and
                // the outer two pair.
                const bool oddMatch = (closer.canOpen || o.canClose) && (o.orig + closer.orig) % 3 == 0
                    && !(o.orig % 3 == 0 && closer.orig % 3 == 0);
                if (!oddMatch)
                    break;
            }
            if (opener >= 0 && opener > floor) {
                Item &o = items_[opener];
                int use;
                quint8 style;
                if (kind == 2) {
                    use = o.count;
                    style = StyledRun::strike;
                } else {
                    // Two characters from both sides make strong, one makes emphasis. For
                    // "***a***" the first round takes 2 and 2 and leaves 1 and 1; the closer stays
                    // current, and the next round takes the rest as emphasis around the strong
                    // text.
                    use = closer.count >= 2 && o.count >= 2 ? 2 : 1;
                    style = use == 2 ? StyledRun::strong : StyledRun::emphasis;
                }
                events_.push_back({opener, true, seq_, style});
                events_.push_back({current, false, seq_, style});
                ++seq_;
                o.count -= use;
                closer.count -= use;
                // Delimiters between the pair can no longer match.
                o.nextDelim = current;
                closer.prevDelim = opener;
                if (o.count == 0)
                    removeDelim(opener);
                if (closer.count == 0) {
                    const int next = closer.nextDelim;
                    removeDelim(current);
                    current = next;
                }
            } else {
                searched = closer.prevDelim;
                const int next = closer.nextDelim;
                // A closer that found nothing stays on the stack if it can still open for a later
                // one; otherwise it would only lengthen later searches.
                if (!closer.canOpen)
                    removeDelim(current);
                current = next;
            }
        }
        // Drops everything above bottom, matched or not, so that a delimiter inside a link cannot
        // pair with one behind it.
        lastDelim_ = bottom;
        if (bottom >= 0)
            items_[bottom].nextDelim = -1;
    }

    int openBracket(int i, int length)
    {
        flushText(i);
        Item item;
        item.kind = Kind::open;
        item.ch = at(i);
        item.from = i;
        item.len = length;
        // Recorded before the item is pushed, so items_.size() is the index the item is about to
        // get.
        brackets_.push_back({int(items_.size()), length == 2, lastDelim_});
        items_.push_back(item);
        textFrom_ = i + length;
        return i + length;
    }

    // Passes at most one line feed. At a second one it stops, and linkTail then finds neither a
    // target nor a ")" there.
    int skipSpaceAndOneLine(int p) const
    {
        while (p < n_ && (at(p) == u' ' || at(p) == u'\t'))
            ++p;
        if (p < n_ && at(p) == u'\n') {
            ++p;
            while (p < n_ && (at(p) == u' ' || at(p) == u'\t'))
                ++p;
        }
        return p;
    }

    // The target range leaves out angle brackets and title, with escapes still undecoded. In
    // "[a](b)" the tail starts at 3 and gives end 6 and the range from 4 to 5.
    struct Tail {
        int end;
        int targetFrom;
        int targetTo;
    };

    // "(target "title")" right after a closing bracket.
    std::optional<Tail> linkTail(int p) const
    {
        if (p >= n_ || at(p) != u'(')
            return std::nullopt;
        p = skipSpaceAndOneLine(p + 1);
        int from;
        int to;
        // The form in angle brackets may hold spaces and unbalanced parentheses, but no line feed
        // and no unescaped "<".
        if (p < n_ && at(p) == u'<') {
            int q = p + 1;
            while (q < n_) {
                const char16_t c = at(q);
                if (c == u'\\' && q + 1 < n_ && isAsciiPunct(at(q + 1))) {
                    q += 2;
                    continue;
                }
                if (c == u'>')
                    break;
                if (c == u'\n' || c == u'<')
                    return std::nullopt;
                ++q;
            }
            if (q >= n_)
                return std::nullopt;
            from = p + 1;
            to = q;
            p = q + 1;
        } else {
            int q = p;
            int depth = 0;
            while (q < n_) {
                const char16_t c = at(q);
                if (c == u'\\' && q + 1 < n_ && isAsciiPunct(at(q + 1))) {
                    q += 2;
                    continue;
                }
                if (c == u'(') {
                    if (++depth > maxParenDepth)
                        return std::nullopt;
                } else if (c == u')') {
                    // In "(a(b)c)" the first ")" brings depth from 1 back to 0, and the second
                    // meets depth 0 and ends the target "a(b)c".
                    if (depth == 0)
                        break;
                    --depth;
                } else if (c <= u' ' || c == 0x7F) {
                    break;
                }
                ++q;
            }
            if (depth != 0)
                return std::nullopt;
            from = p;
            to = q;
            p = q;
        }
        const int afterTarget = p;
        p = skipSpaceAndOneLine(p);
        // A title needs white space before it: in (<a>"t") there is none, so the quote fails the
        // test for ")" below. The title is checked and skipped, not kept.
        if (p > afterTarget && p < n_ && (at(p) == u'"' || at(p) == u'\'' || at(p) == u'(')) {
            const char16_t close = at(p) == u'(' ? u')' : at(p);
            int q = p + 1;
            while (q < n_ && at(q) != close) {
                if (at(q) == u'\\' && q + 1 < n_ && isAsciiPunct(at(q + 1))) {
                    q += 2;
                    continue;
                }
                if (close == u')' && at(q) == u'(')
                    return std::nullopt;
                ++q;
            }
            if (q >= n_)
                return std::nullopt;
            p = skipSpaceAndOneLine(q + 1);
        }
        if (p >= n_ || at(p) != u')')
            return std::nullopt;
        return Tail{p + 1, from, to};
    }

    int closeBracket(int i)
    {
        if (brackets_.empty())
            return i + 1;
        // The opener's place on the stack, counted from 0. In "[a [b](x) c](y)" the inner pair
        // closes at depth 1 and sets the mark to 1, so the outer "[" at depth 0 is refused and
        // "](y)" stays text.
        const size_t depth = brackets_.size() - 1;
        const Bracket opener = brackets_.back();
        brackets_.pop_back();
        // A "[" that was on the stack when a link closed can no longer open
        // one (no links inside links); an image opener always can.
        const bool active = opener.image || depth >= inactiveBelow_;
        // The mark must not stay above the size of the stack, or a "[" pushed later at this depth
        // would count as inactive.
        inactiveBelow_ = std::min(inactiveBelow_, brackets_.size());
        if (!active)
            return i + 1;
        const auto tail = linkTail(i + 1);
        if (!tail)
            return i + 1;
        // The text before "]" has to be queued ahead of the linkEnd item, or it would fall outside
        // the link.
        flushText(i);
        processEmphasis(opener.delimBottom);
        // This reference holds until the push_back of the end item below, which may move the
        // vector, so the opener must be filled in before that.
        Item &open = items_[opener.item];
        open.matched = true;
        if (!opener.image) {
            open.target = int(targets_.size());
            const QStringView source = s_.sliced(tail->targetFrom, tail->targetTo - tail->targetFrom);
            if (source.contains(u'\\') || source.contains(u'&'))
                targets_.push_back({0, -1, decodeTarget(source)});
            else
                targets_.push_back({tail->targetFrom, int(source.size()), {}});
            // No links inside links: every "[" still open below can no longer
            // open one. A mark rather than a walk over the stack.
            inactiveBelow_ = brackets_.size();
        }
        Item end;
        end.kind = Kind::linkEnd;
        items_.push_back(end);
        textFrom_ = tail->end;
        return tail->end;
    }

    // The character becomes an item of its own and is not scanned, so "&#42;" shows "*" and cannot
    // start emphasis.
    int characterReference(int i)
    {
        const auto ref = reference(s_, i);
        if (!ref)
            return i + 1;
        flushText(i);
        Item item;
        item.kind = Kind::literal;
        item.cp = ref->cp;
        items_.push_back(item);
        textFrom_ = i + ref->length;
        return textFrom_;
    }

    // Queues an opener that is already matched, its text and its end, without a Bracket, so that
    // no "]" can take it for its own. contentTo is the index of the ">", which is why the pending
    // text starts one further on.
    void pushAutolink(int i, int contentFrom, int contentTo, QString target)
    {
        flushText(i);
        Item open;
        open.kind = Kind::open;
        open.ch = u'<';
        open.matched = true;
        open.target = int(targets_.size());
        targets_.push_back({0, -1, std::move(target)});
        items_.push_back(open);
        Item text;
        text.from = contentFrom;
        text.len = contentTo - contentFrom;
        items_.push_back(text);
        Item end;
        end.kind = Kind::linkEnd;
        items_.push_back(end);
        textFrom_ = contentTo + 1;
    }

    // <scheme:anything> or <local@domain>; anything else leaves "<" as typed.
    int autolink(int i)
    {
        const int p = i + 1;
        if (p < n_ && isAsciiAlpha(at(p))) {
            int q = p + 1;
            while (q < n_ && q - p <= 32 && isSchemeChar(at(q)))
                ++q;
            // A scheme has 2 to 32 characters. Anything that fails here, such as "<a:b>", is still
            // tried as a mail address below.
            if (q < n_ && at(q) == u':' && q - p >= 2 && q - p <= 32) {
                int r = q + 1;
                while (r < n_ && at(r) > u' ' && at(r) != u'<' && at(r) != u'>' && at(r) != 0x7F)
                    ++r;
                if (r < n_ && at(r) == u'>') {
                    pushAutolink(i, p, r, s_.sliced(p, r - p).toString());
                    return r + 1;
                }
            }
        }
        int q = p;
        while (q < n_ && isEmailLocalChar(at(q)))
            ++q;
        if (q == p || q >= n_ || at(q) != u'@')
            return i + 1;
        int r = q + 1;
        for (;;) {
            const int label = r;
            // A domain label has 1 to 63 characters and neither starts nor ends with a hyphen. A
            // longer one stops the loop on a character that is neither "." nor ">", so the "<"
            // stays as typed.
            while (r < n_ && r - label < 63 && (isAsciiAlnum(at(r)) || at(r) == u'-'))
                ++r;
            if (r == label || at(label) == u'-' || at(r - 1) == u'-')
                return i + 1;
            if (r < n_ && at(r) == u'.') {
                ++r;
                continue;
            }
            break;
        }
        if (r >= n_ || at(r) != u'>')
            return i + 1;
        // The prefix goes into the target alone; the text shown is still the address as typed.
        pushAutolink(i, p, r, QStringLiteral("mailto:").append(s_.sliced(p, r - p)));
        return r + 1;
    }

    // --- Writing the styled text ---------------------------------------------

    struct Open {
        bool isLink;
        int link; // index into the result's links, -1 when filtered out
    };

    void append(StyledText &out, QStringView part, quint8 extra = 0)
    {
        appendStyled(out, int(part.size()), extra);
        out.text.append(part);
    }

    // Has to run before the characters are added, because a new run starts at the current size of
    // out.text. `length` counts code units and must equal what the caller then appends, or later
    // runs would be shifted.
    void appendStyled(StyledText &out, int length, quint8 extra)
    {
        if (length <= 0)
            return;
        quint8 styles = extra;
        if (strong_ > 0)
            styles |= StyledRun::strong;
        if (emphasis_ > 0)
            styles |= StyledRun::emphasis;
        if (strike_ > 0)
            styles |= StyledRun::strike;
        int link = -1;
        // Looks for the innermost link. Images on the stack are passed over, so the text of an
        // image inside a link still belongs to that link.
        for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
            if (it->isLink) {
                styles |= StyledRun::underline;
                link = it->link;
                break;
            }
        }
        const int start = int(out.text.size());
        if (!out.runs.isEmpty()) {
            // A piece with the same styles and link extends the last run instead of starting a new
            // one.
            StyledRun &last = out.runs.last();
            if (last.styles == styles && last.link == link) {
                last.length += length;
                return;
            }
        }
        out.runs.append(StyledRun{start, length, styles, link});
    }

    // Counters rather than flags, because a style can nest in itself: in "*a *b* c*" emphasis_
    // goes 1, 2, 1, 0, and " c" is still emphasized after the inner pair ends.
    void applyEvent(const Event &event)
    {
        const int delta = event.opener ? 1 : -1;
        switch (event.style) {
        case StyledRun::strong:
            strong_ += delta;
            break;
        case StyledRun::emphasis:
            emphasis_ += delta;
            break;
        default:
            strike_ += delta;
            break;
        }
    }

    StyledText write()
    {
        // One run can end a pair and start another, as the middle of "*a***b**" does. Closers sort
        // before openers, which the delim case below relies on; among closers the inner pair comes
        // first, among openers the outer one.
        std::sort(events_.begin(), events_.end(), [](const Event &a, const Event &b) {
            if (a.item != b.item)
                return a.item < b.item;
            if (a.opener != b.opener)
                return !a.opener;
            return a.opener ? a.seq > b.seq : a.seq < b.seq;
        });
        StyledText out;
        out.text.reserve(n_);
        size_t ev = 0;
        const int count = int(items_.size());
        for (int k = 0; k < count; ++k) {
            const Item &item = items_[k];
            switch (item.kind) {
            case Kind::text:
                append(out, s_.sliced(item.from, item.len));
                break;
            case Kind::literal: {
                // Two code units above U+FFFF, matching what appendCodePoint adds.
                appendStyled(out, item.cp > 0xFFFF ? 2 : 1, 0);
                appendCodePoint(out.text, item.cp);
                break;
            }
            case Kind::code: {
                appendStyled(out, item.len, StyledRun::code);
                const qsizetype at = out.text.size();
                out.text.append(s_.sliced(item.from, item.len));
                if (s_.sliced(item.from, item.len).contains(u'\n')) {
                    // Line feeds in a code span are shown as spaces, one for one, so the run's
                    // length still fits.
                    for (qsizetype c = at; c < out.text.size(); ++c) {
                        if (out.text[c] == u'\n')
                            out.text[c] = u' ';
                    }
                }
                break;
            }
            case Kind::delim:
                while (ev < events_.size() && events_[ev].item == k && !events_[ev].opener)
                    applyEvent(events_[ev++]);
                // Leftover characters stand outside the styles of their own pairs: "**a*" uses one
                // character of the opener, so a plain "*" is written before emphasis begins.
                if (item.count > 0) {
                    appendStyled(out, item.count, 0);
                    out.text.resize(out.text.size() + item.count, QChar(item.ch));
                }
                while (ev < events_.size() && events_[ev].item == k)
                    applyEvent(events_[ev++]);
                break;
            case Kind::open:
                if (!item.matched) {
                    append(out, s_.sliced(item.from, item.len));
                } else if (item.target < 0) {
                    // An image shows its text without a target. It is still pushed, because its
                    // linkEnd pops one entry.
                    open_.push_back({false, -1});
                } else {
                    const Target &target = targets_[item.target];
                    // A view into targets_ or the source, neither of which changes during write;
                    // the string is made only if the filter accepts it.
                    const QStringView text =
                        target.length < 0 ? QStringView(target.decoded) : s_.sliced(target.from, target.length);
                    int link = -1;
                    if (LinkFilter::isLive(text)) {
                        link = int(out.links.size());
                        out.links.append(target.length < 0 ? target.decoded : text.toString());
                    }
                    open_.push_back({true, link});
                }
                break;
            case Kind::linkEnd:
                if (!open_.empty())
                    open_.pop_back();
                break;
            }
        }
        return out;
    }

    QStringView s_;
    int n_;
    std::vector<Item> &items_;
    std::vector<Event> &events_;
    std::vector<Bracket> &brackets_;
    std::vector<Target> &targets_;
    std::vector<std::pair<int, int>> &tickRuns_;
    // Where the source not yet turned into items begins.
    int textFrom_ = 0;
    // Top of the delimiter stack as an item index, -1 when it is empty.
    int lastDelim_ = -1;
    size_t inactiveBelow_ = 0; // brackets below this depth are no link openers
    int seq_ = 0;
    bool tickRunsListed_ = false;
    int strong_ = 0;
    int emphasis_ = 0;
    int strike_ = 0;
    std::vector<Open> open_;
};

} // namespace

StyledText MarkdownInline::parse(QStringView text)
{
    // The scan's working lists are kept per thread and reused, so that reading
    // a message costs no allocations beyond its result.
    thread_local Scratch scratch;
    StyledText out = InlineReader(text, scratch).run();
    // Comes last because it needs finished runs to tell plain text from code and links.
    BareAddresses::link(out);
    return out;
}

/*
 * Checks how Markdown text is cut into blocks and how a block is turned back into plain text.
 * Table rows pair an input with the exact blocks expected, built by the short makers at the top,
 * and results are compared first as readable text and then as values. The removal of link markup
 * is additionally compared, on seeded random bracket texts, with a slow but simple loop that
 * serves as the reference.
 */
#include "markdown/MarkdownParser.h"

#include <QRandomGenerator>
#include <QTest>

using Blocks = QList<MarkdownBlock>;
// Lets the type be held in a QVariant, which the test columns of MarkdownBlock and of Blocks need.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(MarkdownBlock)

namespace {

// These makers only forward to the factories of MarkdownBlock. They keep the expected blocks in
// the tables short enough to read beside the input.
MarkdownBlock p(const QString &text) { return MarkdownBlock::paragraph(text); }
MarkdownBlock h(int level, const QString &text) { return MarkdownBlock::heading(level, text); }
// The marker is the one shown, not the one typed: "12)" in the input is expected as "12.".
MarkdownBlock li(int indent, const QString &marker, const QString &text)
{
    return MarkdownBlock::listItem(indent, marker, text);
}
MarkdownBlock q(const QString &text) { return MarkdownBlock::quote(text); }
MarkdownBlock code(const QString &text) { return MarkdownBlock::code(text); }
MarkdownBlock hr() { return MarkdownBlock::rule(); }

// The single marker expected for bullets, whether the input used "-", "+", "*" or the bullet
// character itself.
const QString dot = QStringLiteral("\u2022");

// Readable form for failure messages; line feeds and tabs made visible.
QString describe(const Blocks &blocks)
{
    // Indexed by the number of the block's kind, so the order must follow MarkdownBlock::Kind. A
    // new kind needs a name here, or the lookup reads past the end.
    static const char *names[] = {"paragraph", "heading", "listItem", "quote", "code", "rule"};
    QStringList parts;
    for (const MarkdownBlock &b : blocks) {
        QString text = b.text;
        text.replace(u'\n', QStringLiteral("\\n")).replace(u'\t', QStringLiteral("\\t"));
        QString line = QString::fromLatin1(names[int(b.kind)]);
        // Level, indent and marker are printed only for the kinds named here. A stray value in
        // another kind would not show in this text, which is why parse() also compares the blocks
        // themselves.
        if (b.kind == MarkdownBlock::Kind::heading)
            line += QStringLiteral(" %1").arg(b.level);
        if (b.kind == MarkdownBlock::Kind::listItem)
            line += QStringLiteral(" %1 [%2]").arg(b.indent).arg(b.marker);
        if (b.kind != MarkdownBlock::Kind::rule)
            line += QStringLiteral(" \"%1\"").arg(text);
        parts << line;
    }
    return parts.join(QStringLiteral(" | "));
}

// The link step of the markup stripper done the plain way: search from the
// start, replace, search again. The parser's linear version must agree.
QString naiveLinksToLabels(QString s)
{
    // Traced on "[[a](b)](c)": the first round pairs the first "[" with the first "](" and gives
    // "[a](c)", the second gives "a". Starting over lets brackets left by one round take part in
    // the next.
    for (;;) {
        const qsizetype open = s.indexOf(u'[');
        if (open < 0)
            break;
        // Searching after the "[" skips a "](" that stands before it. If none follows the first
        // "[", none follows a later one either, so the loop can stop and leave the rest as it is.
        const qsizetype mid = s.indexOf(QStringLiteral("]("), open + 1);
        if (mid < 0)
            break;
        const qsizetype close = s.indexOf(u')', mid + 2);
        if (close < 0)
            break;
        // Keeps the label and drops the brackets and the target. At least four characters go each
        // round, so the loop ends.
        s = s.left(open) + s.mid(open + 1, mid - open - 1) + s.mid(close + 1);
    }
    return s;
}

} // namespace

// The slots ending in _data fill the tables for parse() and plainText(); the other slots run once.
class TestMarkdownParser : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<Blocks>("expected");

        // Lines and paragraphs
        QTest::newRow("empty") << QString() << Blocks{};
        // The ideographic space U+3000 counts as blank too, so a line holding only that is empty.
        QTest::newRow("blank lines only") << QStringLiteral(" \n\t\n\u3000 \n") << Blocks{};
        QTest::newRow("lf") << QStringLiteral("one\ntwo\nthree") << Blocks{p("one\ntwo\nthree")};
        QTest::newRow("crlf") << QStringLiteral("one\r\ntwo\r\nthree") << Blocks{p("one\ntwo\nthree")};
        QTest::newRow("lone cr") << QStringLiteral("one\rtwo\rthree") << Blocks{p("one\ntwo\nthree")};
        // The first CR ends a line by itself and the CR LF after it ends another, empty one, which
        // splits the paragraph.
        QTest::newRow("cr then crlf is a blank line") << QStringLiteral("one\r\r\ntwo") << Blocks{p("one"), p("two")};
        // Paragraph lines are not trimmed: blanks at both ends and the tab survive.
        QTest::newRow("blanks kept inside paragraph")
            << QStringLiteral("  Dzień dobry  \n\tzamówienie 4711 ") << Blocks{p("  Dzień dobry  \n\tzamówienie 4711 ")};
        QTest::newRow("blank line splits") << QStringLiteral("a\n \nb") << Blocks{p("a"), p("b")};
        QTest::newRow("trailing line feed") << QStringLiteral("Grüße\n") << Blocks{p("Grüße")};

        // Lists never take continuation lines
        QTest::newRow("paragraph then bullet") << QStringLiteral("Hallo\n- Punkt") << Blocks{p("Hallo"), li(0, dot, "Punkt")};
        QTest::newRow("bullet then paragraph") << QStringLiteral("- Punkt\nHallo") << Blocks{li(0, dot, "Punkt"), p("Hallo")};
        // The last item also shows that blanks after the item's text are dropped.
        QTest::newRow("bullet kinds") << QStringLiteral("+ a\n* b\n\u2022 c\n- d  ")
                                      << Blocks{li(0, dot, "a"), li(0, dot, "b"), li(0, dot, "c"), li(0, dot, "d")};
        QTest::newRow("hyphen glued to word") << QStringLiteral("-word") << Blocks{p("-word")};
        // Only a space after the hyphen makes a list item; with a tab the line stays a paragraph.
        QTest::newRow("hyphen then tab") << QStringLiteral("-\tword") << Blocks{p("-\tword")};
        QTest::newRow("indent four spaces") << QStringLiteral("    - x") << Blocks{li(2, dot, "x")};
        // Two tabs reach level 3 and go no deeper.
        QTest::newRow("indent two tabs capped") << QStringLiteral("\t\t- x") << Blocks{li(3, dot, "x")};
        // Two spaces make one level and an odd one is ignored: three give 1, where four give 2.
        QTest::newRow("indent three spaces") << QStringLiteral("   - x") << Blocks{li(1, dot, "x")};
        // Hyphen and combining accent form one character, which is not a bullet, even though the
        // first code unit is a hyphen.
        QTest::newRow("hyphen with combining mark") << QStringLiteral("-\u0301 x") << Blocks{p("-\u0301 x")};

        // Ordered items
        QTest::newRow("one dot") << QStringLiteral("1. Zahlung") << Blocks{li(0, "1.", "Zahlung")};
        QTest::newRow("paren shown as dot") << QStringLiteral("12) Lieferung") << Blocks{li(0, "12.", "Lieferung")};
        QTest::newRow("three digits") << QStringLiteral("123. x") << Blocks{li(0, "123.", "x")};
        // A number has at most three digits; a fourth makes the line a paragraph.
        QTest::newRow("four digits") << QStringLiteral("1234. x") << Blocks{p("1234. x")};
        QTest::newRow("dot glued to word") << QStringLiteral("1.x") << Blocks{p("1.x")};
        QTest::newRow("dot at line end") << QStringLiteral("1.") << Blocks{p("1.")};
        QTest::newRow("digits only") << QStringLiteral("123") << Blocks{p("123")};
        // The no-break space does not count as the blank after the dot, although a heading has it
        // trimmed from its end.
        QTest::newRow("no-break space after dot") << QStringLiteral("1.\u00A0x") << Blocks{p("1.\u00A0x")};
        // Numbers are not limited to ASCII digits, and the marker keeps the character as typed.
        QTest::newRow("arabic-indic digit") << QStringLiteral("\u0663. x") << Blocks{li(0, "\u0663.", "x")};
        QTest::newRow("han numeral") << QStringLiteral("\u4E00. x") << Blocks{li(0, "\u4E00.", "x")};
        // Digit, variation selector and keycap are three code points but one visible character.
        // They count as one digit and stay together in the marker.
        QTest::newRow("digit with keycap is one character")
            << QStringLiteral("1\uFE0F\u20E3. x") << Blocks{li(0, "1\uFE0F\u20E3.", "x")};
        QTest::newRow("letter is no number") << QStringLiteral("a. x") << Blocks{p("a. x")};

        // Rules
        QTest::newRow("rule hyphens") << QStringLiteral("---") << Blocks{hr()};
        QTest::newRow("rule asterisks") << QStringLiteral("***") << Blocks{hr()};
        QTest::newRow("rule underscores") << QStringLiteral("___") << Blocks{hr()};
        // The line also begins like a bullet item, "- " and then text, so the rule has to win over
        // the list.
        QTest::newRow("rule spaced") << QStringLiteral("- - -") << Blocks{hr()};
        QTest::newRow("rule long") << QStringLiteral("----------") << Blocks{hr()};
        QTest::newRow("two hyphens") << QStringLiteral("--") << Blocks{p("--")};
        // Spaces may separate the characters of a rule, tabs may not.
        QTest::newRow("hyphens with tabs") << QStringLiteral("-\t-\t-") << Blocks{p("-\t-\t-")};
        QTest::newRow("mixed rule chars") << QStringLiteral("-*-") << Blocks{p("-*-")};
        QTest::newRow("rule ends paragraph") << QStringLiteral("a\n***\nb") << Blocks{p("a"), hr(), p("b")};

        // Headings
        QTest::newRow("h1") << QStringLiteral("# Titel") << Blocks{h(1, "Titel")};
        QTest::newRow("h6") << QStringLiteral("###### Sechs") << Blocks{h(6, "Sechs")};
        QTest::newRow("seven hashes") << QStringLiteral("####### Sieben") << Blocks{p("####### Sieben")};
        QTest::newRow("hash glued") << QStringLiteral("#hashtag") << Blocks{p("#hashtag")};
        QTest::newRow("lone hash") << QStringLiteral("#") << Blocks{p("#")};
        QTest::newRow("closing run") << QStringLiteral("## Titel ##") << Blocks{h(2, "Titel")};
        QTest::newRow("trailing hash") << QStringLiteral("# Titel #") << Blocks{h(1, "Titel")};
        // The second hash counts as a closing run and is removed, which leaves a heading with
        // empty text.
        QTest::newRow("hash space hash") << QStringLiteral("# #") << Blocks{h(1, "")};
        // Leading spaces are accepted, and the no-break space at the end is trimmed.
        QTest::newRow("indented heading") << QStringLiteral("   ### Wstęp\u00A0") << Blocks{h(3, "Wstęp")};
        QTest::newRow("heading ends paragraph") << QStringLiteral("a\n# b\nc") << Blocks{p("a"), h(1, "b"), p("c")};

        // Quotes
        QTest::newRow("quote with bare middle")
            << QStringLiteral("> eins\n>\n> drei") << Blocks{q("eins\n\ndrei")};
        QTest::newRow("quotes split by blank") << QStringLiteral("> a\n\n> b") << Blocks{q("a"), q("b")};
        // A line without ">" ends the quote; it is not drawn into it.
        QTest::newRow("quote then plain") << QStringLiteral("> a\nb") << Blocks{q("a"), p("b")};
        QTest::newRow("plain then quote") << QStringLiteral("a\n> b") << Blocks{p("a"), q("b")};
        // One marker is removed per line and quotes do not nest, so the second ">" is text.
        QTest::newRow("double marker") << QStringLiteral(">> a") << Blocks{q("> a")};
        // Of the three blanks after the marker only the first is dropped.
        QTest::newRow("one space removed") << QStringLiteral(">   word") << Blocks{q("  word")};
        QTest::newRow("indented quote") << QStringLiteral("  > a") << Blocks{q("a")};
        QTest::newRow("quote then list") << QStringLiteral("> a\n- b") << Blocks{q("a"), li(0, dot, "b")};

        // Fenced code
        QTest::newRow("fence with language")
            << QStringLiteral("```swift\nlet a = 1\n    b()\n```\nafter")
            << Blocks{code("let a = 1\n    b()"), p("after")};
        QTest::newRow("fence closed at once") << QStringLiteral("```\n```") << Blocks{code("")};
        // Ticks later in the opening line do not close the fence. The rest of that line is
        // dropped, and since no closing fence follows, the code runs to the end.
        QTest::newRow("fence on one line opens")
            << QStringLiteral("```x```\ny\nz") << Blocks{code("y\nz")};
        // Inside a fence, headings, blank lines and list markers are plain content, and the end of
        // the text closes the block.
        QTest::newRow("unclosed fence") << QStringLiteral("```\n# not a heading\n\n- nor a list")
                                        << Blocks{code("# not a heading\n\n- nor a list")};
        QTest::newRow("fence ends paragraph")
            << QStringLiteral("para\n```\nc\n```") << Blocks{p("para"), code("c")};
        QTest::newRow("fence ends quote") << QStringLiteral("> q\n```\nc") << Blocks{q("q"), code("c")};
        // A closing fence may be indented and followed by text. That text is lost: "trailing"
        // appears in neither block.
        QTest::newRow("indented closing fence with text")
            << QStringLiteral("```\nc\n   ``` trailing\nd") << Blocks{code("c"), p("d")};
        QTest::newRow("crlf inside code") << QStringLiteral("```\r\na\r\nb\r\n```") << Blocks{code("a\nb")};
    }

    void parse()
    {
        QFETCH(QString, input);
        QFETCH(Blocks, expected);
        const Blocks actual = MarkdownParser::parse(input);
        // Compared as text first, so a failure prints both block lists in readable form. The
        // comparison below then covers what that form leaves out.
        QCOMPARE(describe(actual), describe(expected));
        QVERIFY(actual == expected);
    }

    // parse() trusts the equality operator of the blocks, so it is checked here that kind, level,
    // indent and marker each make a difference.
    void blocksCompareByKindAndPayload()
    {
        QVERIFY(p("a") == p("a"));
        QVERIFY(!(p("a") == q("a")));
        QVERIFY(!(h(1, "a") == h(2, "a")));
        QVERIFY(!(li(0, "1.", "a") == li(1, "1.", "a")));
        QVERIFY(!(li(0, "1.", "a") == li(0, "2.", "a")));
        QVERIFY(hr() == hr());
    }

    void plainText_data()
    {
        QTest::addColumn<MarkdownBlock>("block");
        QTest::addColumn<QString>("expected");

        // Indent 2 comes back as four blanks, two per level, followed by the marker and one blank.
        QTest::newRow("list item with bold and link")
            << li(2, "3.", "**Rechnung** [hier](https://shop.example/r)") << QStringLiteral("    3. Rechnung hier");
        QTest::newRow("bullet") << li(0, dot, "__a__ ~~b~~ `c`") << QStringLiteral("\u2022 a b c");
        QTest::newRow("paragraph marks") << p("**fett** __auch__ ~~weg~~ `kod`") << QStringLiteral("fett auch weg kod");
        // Shows that "**" is removed before "__": taking out the stars joins the two underscores,
        // and "__x" then becomes "x". In the other order "__x" would remain.
        QTest::newRow("removal order") << p("_**_x") << QStringLiteral("x");
        // Only doubled markers are stripped; single stars and underscores stay.
        QTest::newRow("single emphasis stays") << p("*kursiv* _auch_") << QStringLiteral("*kursiv* _auch_");
        QTest::newRow("heading") << h(1, "Zamówienie **pilne**") << QStringLiteral("Zamówienie pilne");
        QTest::newRow("quote") << q("[a](b)\n[c](d)") << QStringLiteral("a\nc");
        QTest::newRow("two links") << p("[a](x) und [b](y)") << QStringLiteral("a und b");
        QTest::newRow("nested brackets") << p("[[a](b)](c)") << QStringLiteral("a");
        // The first "[" pairs with the only "](", so the second one belongs to the label and is
        // kept.
        QTest::newRow("label keeps bracket") << p("[[x](y)") << QStringLiteral("[x");
        QTest::newRow("unclosed target") << p("[a](b") << QStringLiteral("[a](b");
        QTest::newRow("no target") << p("[a] b") << QStringLiteral("[a] b");
        // Code is returned as it stands, as its markers are content.
        QTest::newRow("code untouched") << code("**a** [b](c)") << QStringLiteral("**a** [b](c)");
        QTest::newRow("rule") << hr() << QString();
    }

    void plainText()
    {
        QFETCH(MarkdownBlock, block);
        QFETCH(QString, expected);
        QCOMPARE(MarkdownParser::plainText(block), expected);
    }

    // The link step resumes its searches instead of restarting them; random
    // bracket soups must still come out as the plain restart-from-the-start
    // loop makes them.
    void linkLabelsAgreeWithPlainLoop()
    {
        QRandomGenerator rng(20261231);
        // Brackets and one letter only: without stars, underscores, tildes or ticks the other
        // removal steps have nothing to do, and a difference must come from the link step. "]",
        // "(" and "[" are listed twice to make links and near misses frequent.
        const QString alphabet = QStringLiteral("[]()a]([");
        for (int round = 0; round < 5000; ++round) {
            QString s;
            const int length = int(rng.bounded(1, 24));
            for (int i = 0; i < length; ++i)
                s.append(alphabet[int(rng.bounded(alphabet.size()))]);
            // Wrapped as a paragraph because code is left untouched and a list item would gain its
            // marker in front.
            QCOMPARE(MarkdownParser::plainText(p(s)), naiveLinksToLabels(s));
        }
    }
};

// Creates main() without an application object; the generated moc code is included below because
// the test class lives in this .cpp file.
QTEST_APPLESS_MAIN(TestMarkdownParser)
#include "tst_markdownparser.moc"

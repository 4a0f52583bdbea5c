/*
 * Checks how inline Markdown becomes styled text, and which link targets stay clickable. The
 * parser's result, one text plus a list of runs, is flattened by describe into a single string, so
 * a table row can state text, styles and link targets at once. Fixed rows pin the reading of
 * particular inputs, and a seeded random test then looks for runs that leave gaps, overlap or
 * point at a link that is not there. The link filter is also asked directly, without the parser in
 * between.
 */
#include "markdown/LinkFilter.h"
#include "markdown/MarkdownInline.h"

#include <QRandomGenerator>
#include <QTest>
#include <QUrl>

namespace {

// Runs as "flags:text" joined by "|", unstyled runs as bare text; a live link
// adds ">target". Flags: B strong, I emphasis, S strike, C code, U underline.
QString describe(const StyledText &styled)
{
    QStringList parts;
    // End of the text accounted for so far, and so the start the next run must have. For "*a **b**
    // c*" the runs begin at 0, 2 and 3, and this ends at 5, the length of "a b c".
    int covered = 0;
    for (const StyledRun &run : styled.runs) {
        // One comparison catches gaps, overlaps and runs out of order. Empty runs are refused too,
        // since they would pass as tiling while styling nothing.
        if (run.start != covered || run.length <= 0)
            return QStringLiteral("<runs do not tile the text>");
        covered += run.length;
        QString flags;
        // The flags are appended in a fixed order, so a combination has one spelling: expected
        // strings must say "BI" or "IU", not "IB" or "UI".
        if (run.has(StyledRun::strong))
            flags += u'B';
        if (run.has(StyledRun::emphasis))
            flags += u'I';
        if (run.has(StyledRun::strike))
            flags += u'S';
        if (run.has(StyledRun::code))
            flags += u'C';
        if (run.has(StyledRun::underline))
            flags += u'U';
        QString part = styled.text.mid(run.start, run.length);
        // Makes a line feed visible as a backslash and an "n", which is why expected strings write
        // it as "\\n".
        part.replace(u'\n', QStringLiteral("\\n"));
        if (!flags.isEmpty())
            part = flags + u':' + part;
        // A negative index means the run has no live target, even if it is underlined like a link.
        // value() with a default turns an index outside the list into a marker text that the
        // random test can search for.
        if (run.link >= 0)
            part += u'>' + styled.links.value(run.link, QStringLiteral("<bad index>"));
        parts << part;
    }
    // The loop cannot notice text left over after the last run; this does. An empty text without
    // runs passes, as 0 equals 0.
    if (covered != styled.text.size())
        return QStringLiteral("<runs do not cover the text>");
    return parts.join(u'|');
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row.
class TestMarkdownInline : public QObject {
    Q_OBJECT

private slots:

    void runs_data()
    {
        // The column names and types must match the QFETCH lines in runs().
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        // Plain text and whitespace as typed
        QTest::newRow("plain") << QStringLiteral("Dzień dobry, Frau Müller") << QStringLiteral("Dzień dobry, Frau Müller");
        // An empty text must come with no runs at all, because describe rejects a run of length 0.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("line feeds and blanks kept")
            << QStringLiteral("  eins  \n   zwei") << QStringLiteral("  eins  \\n   zwei");
        // The input is "a", one backslash, a line feed and "b". The backslash goes and the line
        // feed stays in the text.
        QTest::newRow("hard break drops backslash") << QStringLiteral("a\\\nb") << QStringLiteral("a\\nb");

        // Emphasis, strong, strike-through
        QTest::newRow("strong stars") << QStringLiteral("**fett**") << QStringLiteral("B:fett");
        QTest::newRow("strong underscores") << QStringLiteral("__fett__") << QStringLiteral("B:fett");
        QTest::newRow("emphasis") << QStringLiteral("*kursiv* und _auch_") << QStringLiteral("I:kursiv| und |I:auch");
        QTest::newRow("strong and emphasis") << QStringLiteral("***beides***") << QStringLiteral("BI:beides");
        QTest::newRow("nested") << QStringLiteral("*a **b** c*") << QStringLiteral("I:a |BI:b|I: c");
        // The three opening stars are spent in two steps: "**" closes the strong part after "a",
        // and the star left over keeps the emphasis open until after " b".
        QTest::newRow("outer strong inner em") << QStringLiteral("***a** b*") << QStringLiteral("BI:a|I: b");
        QTest::newRow("strike double") << QStringLiteral("~~weg~~") << QStringLiteral("S:weg");
        QTest::newRow("strike single") << QStringLiteral("~weg~") << QStringLiteral("S:weg");
        QTest::newRow("tilde lengths must match") << QStringLiteral("~~a~") << QStringLiteral("~~a~");
        QTest::newRow("three tildes literal") << QStringLiteral("~~~a~~~") << QStringLiteral("~~~a~~~");
        QTest::newRow("unclosed strong") << QStringLiteral("**nicht zu") << QStringLiteral("**nicht zu");
        // The closing star takes only one of the two opening stars. The other stays in the text,
        // unstyled, in front of the emphasis.
        QTest::newRow("leftover star") << QStringLiteral("**a*") << QStringLiteral("*|I:a");
        // Underscores between letters are plain text, while stars in the same place still mark
        // emphasis, as the next row shows.
        QTest::newRow("intraword underscore") << QStringLiteral("snake_case_name") << QStringLiteral("snake_case_name");
        QTest::newRow("intraword star") << QStringLiteral("2*3*4") << QStringLiteral("2|I:3|4");
        QTest::newRow("spaced stars") << QStringLiteral("a * b * c") << QStringLiteral("a * b * c");
        // The inner "**" could both open and close. Paired with a single star the lengths add up
        // to 3, which the CommonMark rule forbids, so only the outer stars match and the inner
        // ones stay as text.
        QTest::newRow("rule of three") << QStringLiteral("*a**b*") << QStringLiteral("I:a**b");
        QTest::newRow("polish letters") << QStringLiteral("*żółw* __źrebię__") << QStringLiteral("I:żółw| |B:źrebię");
        QTest::newRow("unicode punctuation")
            << QStringLiteral("\u201E*Zitat*\u201C") << QStringLiteral("\u201E|I:Zitat|\u201C");
        QTest::newRow("escaped markers") << QStringLiteral("\\*nicht\\* \\_so\\_") << QStringLiteral("*nicht* _so_");
        QTest::newRow("backslash before letter stays") << QStringLiteral("C:\\Users") << QStringLiteral("C:\\Users");

        // Code spans
        QTest::newRow("code span") << QStringLiteral("`a*b*`") << QStringLiteral("C:a*b*");
        // A run of two ticks is closed only by another run of two, so the single tick inside is
        // content. One blank is dropped at each end.
        QTest::newRow("double ticks") << QStringLiteral("`` a ` b ``") << QStringLiteral("C:a ` b");
        QTest::newRow("code line feed to space") << QStringLiteral("`a\nb`") << QStringLiteral("C:a b");
        QTest::newRow("unmatched ticks") << QStringLiteral("``a`") << QStringLiteral("``a`");
        QTest::newRow("code beats link") << QStringLiteral("`[a](http://x)`") << QStringLiteral("C:[a](http://x)");
        QTest::newRow("code inside strong") << QStringLiteral("**`x`**") << QStringLiteral("BC:x");
        // Inside code a backslash escapes nothing: the tick after it closes the span, and the
        // backslash is shown.
        QTest::newRow("backslash inside code") << QStringLiteral("`a\\`") << QStringLiteral("C:a\\");

        // Character references
        QTest::newRow("references")
            << QStringLiteral("&amp; &lt;b&gt; &#228; &#x1F600; &copy; &#0;")
            << QStringLiteral("& <b> \u00E4 \U0001F600 &copy; \uFFFD");

        // Links
        QTest::newRow("https link") << QStringLiteral("[Sklep](https://sklep.example/p?id=1)")
                                    << QStringLiteral("U:Sklep>https://sklep.example/p?id=1");
        // A label with mixed styles is split into several runs, each carrying the target, so the
        // whole label stays clickable.
        QTest::newRow("styled label") << QStringLiteral("[a **b**](http://x.example)")
                                      << QStringLiteral("U:a >http://x.example|BU:b>http://x.example");
        QTest::newRow("title ignored") << QStringLiteral("[a](http://x.example \"Titel\")")
                                       << QStringLiteral("U:a>http://x.example");
        // Parentheses in a target are balanced: the first ")" closes "(b", and only the second
        // ends the link.
        QTest::newRow("parentheses in target") << QStringLiteral("[a](http://x.example/(b))")
                                               << QStringLiteral("U:a>http://x.example/(b)");
        QTest::newRow("angle target") << QStringLiteral("[a](<http://x.example/a b>)")
                                      << QStringLiteral("U:a>http://x.example/a b");
        QTest::newRow("escape in target") << QStringLiteral("[a](http://x.example/\\))")
                                          << QStringLiteral("U:a>http://x.example/)");
        // A refused target does not remove the label. It stays underlined but has no target, hence
        // no ">" part.
        QTest::newRow("javascript removed") << QStringLiteral("[klick](javascript:alert(1))")
                                            << QStringLiteral("U:klick");
        // "&#106;" is the letter "j", so the target spells javascript: once the reference is
        // decoded. No live link may come of it.
        QTest::newRow("encoded javascript removed") << QStringLiteral("[x](&#106;avascript:alert(1))")
                                                    << QStringLiteral("U:x");
        QTest::newRow("relative removed") << QStringLiteral("[a](/konto)") << QStringLiteral("U:a");
        QTest::newRow("file removed") << QStringLiteral("[a](file:///etc/passwd)") << QStringLiteral("U:a");
        // The refused second link must not pick up the target of the first one.
        QTest::newRow("kept and removed")
            << QStringLiteral("[a](https://x.example) [b](ftp://y)") << QStringLiteral("U:a>https://x.example| |U:b");
        QTest::newRow("space before target") << QStringLiteral("[a] (http://x)") << QStringLiteral("[a] (http://x)");
        QTest::newRow("unclosed target") << QStringLiteral("[a](http://x") << QStringLiteral("[a](http://x");
        QTest::newRow("brackets only") << QStringLiteral("[a] [b]") << QStringLiteral("[a] [b]");
        // Links do not nest. Once the inner link is made, the outer "[" and "](" are plain text,
        // and the outer target, now ordinary text, is recognised as a bare address without its
        // closing ")".
        QTest::newRow("inner link wins")
            << QStringLiteral("[a [b](http://i.example)](http://o.example)")
            << QStringLiteral("[a |U:b>http://i.example|](|U:http://o.example>http://o.example|)");
        QTest::newRow("emphasis around link") << QStringLiteral("*[a](http://x.example)*")
                                              << QStringLiteral("IU:a>http://x.example");
        // A star outside a label cannot pair with one inside it, so both stay as text.
        QTest::newRow("emphasis cannot cross link") << QStringLiteral("*[a*](http://x.example)")
                                                    << QStringLiteral("*|U:a*>http://x.example");
        // An image leaves only its label, with neither underline nor target, although the address
        // itself would be allowed.
        QTest::newRow("image shows label") << QStringLiteral("![Foto](https://x.example/a.png)")
                                           << QStringLiteral("Foto");
        QTest::newRow("angle autolink") << QStringLiteral("<https://x.example/a>")
                                        << QStringLiteral("U:https://x.example/a>https://x.example/a");
        // The mailto: prefix is added to the target only; the shown text stays as typed.
        QTest::newRow("angle mail") << QStringLiteral("<kontakt@sklep.pl>")
                                    << QStringLiteral("U:kontakt@sklep.pl>mailto:kontakt@sklep.pl");
        // The brackets go and the text is underlined, but file: is not a live scheme, so there is
        // no target.
        QTest::newRow("angle other scheme") << QStringLiteral("<file:///x>") << QStringLiteral("U:file:///x");
        QTest::newRow("html stays text") << QStringLiteral("<b>fett</b> <a href=\"x\">")
                                         << QStringLiteral("<b>fett</b> <a href=\"x\">");

        // Bare addresses
        QTest::newRow("bare url, trailing dot")
            << QStringLiteral("Siehe https://shop.example/a?b=1.")
            << QStringLiteral("Siehe |U:https://shop.example/a?b=1>https://shop.example/a?b=1|.");
        QTest::newRow("bare www") << QStringLiteral("(www.sklep.pl)")
                                  << QStringLiteral("(|U:www.sklep.pl>http://www.sklep.pl|)");
        QTest::newRow("bare mail") << QStringLiteral("Mail an jan.kowalski@firma.pl.")
                                   << QStringLiteral("Mail an |U:jan.kowalski@firma.pl>mailto:jan.kowalski@firma.pl|.");
        QTest::newRow("bare url in strong") << QStringLiteral("**http://a.example**")
                                            << QStringLiteral("BU:http://a.example>http://a.example");
        QTest::newRow("no domain dot") << QStringLiteral("http://localhost") << QStringLiteral("http://localhost");
        // An address must not start in the middle of a word.
        QTest::newRow("glued to word") << QStringLiteral("xhttp://a.example") << QStringLiteral("xhttp://a.example");
        QTest::newRow("not inside code") << QStringLiteral("`www.a.example`") << QStringLiteral("C:www.a.example");

        // Shapes whose reading must stay one pass: an image opener stays open
        // around a link, a link closes every "[" below it, a code span finds
        // the next run of its own length past runs of other lengths, and a
        // tail of ")" is balanced against the address once.
        QTest::newRow("image around a link")
            << QStringLiteral("![x [a](http://x.example)](http://y.example)") << QStringLiteral("x |U:a>http://x.example");
        // The image reduces to its label "a", which then serves as the label of the link around
        // it. The first "[" has no partner and stays.
        QTest::newRow("link inside image inside brackets")
            << QStringLiteral("[[![a](b)](http://y.example)") << QStringLiteral("[|U:a>http://y.example");
        QTest::newRow("links close the brackets below them")
            << QStringLiteral("[[a](http://x.example) [b](http://y.example)](c)")
            << QStringLiteral("[|U:a>http://x.example| |U:b>http://y.example|](c)");
        // The single tick skips the runs of two, three and two ticks and pairs with the last
        // single one.
        QTest::newRow("code span past longer runs") << QStringLiteral("e`e``e```e``e`")
                                                    << QStringLiteral("e|C:e``e```e``e");
        QTest::newRow("address before closing parentheses")
            << QStringLiteral("www.sklep.pl/a)))") << QStringLiteral("U:www.sklep.pl/a>http://www.sklep.pl/a|)))");
        // The address holds one "(" and is followed by three ")", so it keeps one of them and
        // leaves two outside.
        QTest::newRow("address with balanced parentheses")
            << QStringLiteral("(www.sklep.pl/a(b)))")
            << QStringLiteral("(|U:www.sklep.pl/a(b)>http://www.sklep.pl/a(b)|))");
        // Dots and unmatched parentheses come off the end alternately: ")", then ".", then ")".
        QTest::newRow("address before punctuation and parentheses")
            << QStringLiteral("www.sklep.pl/a).)") << QStringLiteral("U:www.sklep.pl/a>http://www.sklep.pl/a|).)");
    }

    void runs()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Broken tiling fails here as well, because describe then returns its error text instead
        // of the runs.
        QCOMPARE(describe(MarkdownInline::parse(input)), expected);
    }

    // Any soup of markers reads without failing, and the runs always tile the
    // text exactly (the writer relies on that).
    void markerSoupKeepsRunsConsistent()
    {
        // The fixed seed gives the same texts on each run, so a failure can be repeated.
        QRandomGenerator rng(4711);
        // The star, underscore, tilde and tick appear twice and are drawn twice as often as the
        // rest. The last character takes two UTF-16 units, which are drawn separately, so texts
        // with half a character occur too.
        const QString alphabet = QStringLiteral("**__~~``[]()!<>&#;\\\n a:/.@hw\u0301\U0001F600");
        for (int round = 0; round < 5000; ++round) {
            QString s;
            // The upper bound is exclusive, so lengths run from 1 to 39.
            const int length = int(rng.bounded(1, 40));
            for (int i = 0; i < length; ++i)
                s.append(alphabet[int(rng.bounded(alphabet.size()))]);
            const QString described = describe(MarkdownInline::parse(s));
            // This prefix matches both error texts of describe. The alphabet has no "r", "u" or
            // "n", so the input cannot produce the phrase itself. The failing input is printed as
            // the message.
            QVERIFY2(!described.contains(QStringLiteral("<runs do not")), qPrintable(s));
            QVERIFY2(!described.contains(QStringLiteral("<bad index>")), qPrintable(s));
        }
    }

    // Underlining alone does not count as a link: the refused javascript: target gives an
    // underlined run, yet hasLink must be false.
    void hasLinkOnlyForLiveLinks()
    {
        QVERIFY(MarkdownInline::parse(u"[a](https://x.example)").hasLink());
        QVERIFY(!MarkdownInline::parse(u"[a](javascript:x)").hasLink());
        QVERIFY(!MarkdownInline::parse(u"**plain**").hasLink());
    }

    // The rows accept http, https and mailto in either letter case and refuse other schemes,
    // relative targets and an empty one.
    void linkFilter_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("live");

        QTest::newRow("http") << QStringLiteral("http://a.example") << true;
        QTest::newRow("https") << QStringLiteral("https://a.example/x") << true;
        QTest::newRow("upper case scheme") << QStringLiteral("HTTPS://A.EXAMPLE") << true;
        QTest::newRow("mailto") << QStringLiteral("mailto:jan@firma.pl") << true;
        QTest::newRow("mixed case mailto") << QStringLiteral("MailTo:jan@firma.pl") << true;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("javascript mixed case") << QStringLiteral("JavaScript:alert(1)") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("data") << QStringLiteral("data:text/html,x") << false;
        QTest::newRow("ftp") << QStringLiteral("ftp://a.example") << false;
        // The scheme has to match as a whole; starting with "http" is not enough.
        QTest::newRow("httpx") << QStringLiteral("httpx://a.example") << false;
        QTest::newRow("relative path") << QStringLiteral("/konto/zamowienia") << false;
        QTest::newRow("relative word") << QStringLiteral("seite.html") << false;
        // What stands before the colon here is "a/b", a path and not a scheme.
        QTest::newRow("colon later in path") << QStringLiteral("a/b:c") << false;
        QTest::newRow("empty") << QString() << false;
        // The filter does not trim, so a leading blank makes an otherwise good address fail.
        QTest::newRow("leading space") << QStringLiteral(" https://a.example") << false;
        QTest::newRow("no colon") << QStringLiteral("https//a.example") << false;
        QTest::newRow("empty scheme") << QStringLiteral("://a.example") << false;
    }

    void linkFilter()
    {
        QFETCH(QString, target);
        QFETCH(bool, live);
        QCOMPARE(LinkFilter::isLive(target), live);
    }
};

// Supplies main() without creating an application object, so tests added here cannot rely on one.
// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestMarkdownInline)
#include "tst_markdowninline.moc"

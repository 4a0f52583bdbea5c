// Word wrap in linear time must break lines exactly where Qt's own word wrap
// (at word boundaries, a word longer than the line anywhere) breaks them.
#include "ui/kit/markdown/MarkdownLayout.h"
#include "ui/kit/markdown/MarkdownLayoutLines.h"
#include "ui/kit/theme/Theme.h"

#include <QFontDatabase>
#include <QTest>
#include <QTextLayout>

namespace {

using Lines = QList<std::pair<int, int>>; // (start, length) of every line

// The reference answer: Qt breaks the text by itself, and each line is noted by its place in the
// text, so a break that is off by one character shows.
Lines qtLines(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    Lines lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides where the line ends, so it must be set before the length is read and
        // before the next line is created.
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return lines;
}

// Follows the same steps as qtLines(), but each line comes from createWrappedLine(), which needs
// the measured runs and the position where the line starts.
Lines linearLines(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Measured once for the whole text, before any line is made, and shared by all the lines.
    const UnbreakableRuns runs(text, font);
    Lines lines;
    int position = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = createWrappedLine(layout, runs, position, width);
        if (!line.isValid())
            break;
        // The next line starts where this one ends: a line of 12 characters from 30 gives 42. A
        // wrong position would make the following lines look up the wrong widths.
        position = line.textStart() + line.textLength();
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    finishWrappedLines(layout);
    // No real line has a negative start, so this extra pair makes the comparison with Qt's lines
    // fail.
    if (layout.textOption().wrapMode() != QTextOption::WrapAtWordBoundaryOrAnywhere)
        lines.append({-1, -1}); // the mode was not put back
    return lines;
}

QString repeated(const QString &part, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

} // namespace

class TestMarkdownLines : public QObject {
    Q_OBJECT

private slots:
    void sameLinesAsQt_data()
    {
        QTest::addColumn<QString>("text");
        const QChar separator(QChar::LineSeparator);
        QTest::newRow("one long word") << repeated(QStringLiteral("a"), 4000);
        QTest::newRow("quote marks") << repeated(QStringLiteral(">"), 3000);
        QTest::newRow("words around a long word")
            << QStringLiteral("Dzień dobry, proszę zobaczyć ") + repeated(QStringLiteral("x"), 2500)
                   + QStringLiteral(" i dać znać, dziękuję bardzo za pomoc");
        QTest::newRow("address and parentheses")
            << QStringLiteral("www.example.com/") + repeated(QStringLiteral(")"), 2500);
        QTest::newRow("query without breaks")
            << QStringLiteral("link: https://sklep.example/p?") + repeated(QStringLiteral("utm_a1=b2&"), 300)
                   + QStringLiteral(" koniec");
        QTest::newRow("several long words")
            << repeated(repeated(QStringLiteral("q"), 700) + QStringLiteral(" ok "), 4);
        // A line separator forces a new line inside one layout, so a run of letters must not be
        // taken to go on past it.
        QTest::newRow("long word across line separators")
            << repeated(QStringLiteral("b"), 900) + separator + repeated(QStringLiteral("c"), 1200) + separator
                   + QStringLiteral("short");
        // Each visible letter is two characters, a base and its accent, 3000 in all; no line may
        // start between the two.
        QTest::newRow("combining marks") << repeated(QStringLiteral("e\u0301"), 1500);
        QTest::newRow("ideographs") << repeated(QStringLiteral("漢字仮名交じり"), 300);
        QTest::newRow("ordinary chat")
            << repeated(QStringLiteral("Czy mogą Państwo sprawdzić, co się dzieje z paczką? "), 60);
        // One character short of minLength, to cover the edge just under that limit.
        QTest::newRow("just below the measured length") << repeated(QStringLiteral("z"), UnbreakableRuns::minLength - 1);
    }

    void sameLinesAsQt()
    {
        QFETCH(QString, text);
        // Three fonts and four widths give twelve comparisons for each text, from lines of a few
        // letters to long ones, with one width that isn't a whole number.
        for (const QFont &font : {Theme::font(13), Theme::font(16, true), QFontDatabase::systemFont(QFontDatabase::FixedFont)}) {
            for (const double width : {20.0, 37.5, 120.0, 480.0}) {
                const Lines expected = qtLines(text, font, width);
                const Lines got = linearLines(text, font, width);
                // The message gives only the numbers of lines; when they are equal, it is the
                // places of the breaks that differ.
                if (got != expected)
                    QFAIL(qPrintable(QStringLiteral("width %1, font %2: %3 lines, Qt %4")
                                         .arg(width)
                                         .arg(font.family())
                                         .arg(got.size())
                                         .arg(expected.size())));
            }
        }
    }

    // The widths that decide: a stretch is measured as the font draws it,
    // from any place in it to its end, never more than there is.
    void widthAfterIsALowerBound()
    {
        const QFont font = Theme::font(13);
        // The long stretch takes positions 3 to 1002, between "ab " and " cd", so 1003 is its end
        // and 1003 - at is what remains: 803 letters from 200.
        const QString text = QStringLiteral("ab ") + repeated(QStringLiteral("w"), 1000) + QStringLiteral(" cd");
        const UnbreakableRuns runs(text, font);
        QVERIFY(!runs.isEmpty());
        const QFontMetricsF metrics(font);
        // The first and the last character lie in short words outside the stretch, where the width
        // must be zero.
        QCOMPARE(runs.widthAfter(0), 0.0);
        QCOMPARE(runs.widthAfter(int(text.size()) - 1), 0.0);
        for (const int at : {3, 200, 700, 1002}) {
            const double real = metrics.horizontalAdvance(text.mid(at, 1003 - at));
            // Half a pixel is allowed for rounding. More than that would claim a width the text
            // doesn't have.
            QVERIFY(runs.widthAfter(at) <= real + 0.5);
        }
        // Zero would pass the loop above, so the bound must also be useful: from the start of 1000
        // letters it has to exceed the width of 700.
        QVERIFY(runs.widthAfter(3) > metrics.horizontalAdvance(repeated(QStringLiteral("w"), 700)));
        QVERIFY(qAbs(runs.widest() - metrics.horizontalAdvance(repeated(QStringLiteral("w"), 1000))) < 2);
        // As long as the stretch above, but with a space after every letter, so there is no
        // unbreakable run to measure.
        QVERIFY(UnbreakableRuns(repeated(QStringLiteral("w "), 500), font).isEmpty());
    }

    // Through the message layout: the same heights as Qt's own wrapping gives.
    void messageLayoutWrapsLongWords()
    {
        MarkdownLayout layout;
        const QString word = repeated(QStringLiteral("a"), 3000);
        layout.setContent(QStringLiteral("Hej ") + word + QStringLiteral(" koniec"), MarkdownColors{});
        const double height = layout.layout(240);
        const int lines = int(qtLines(QStringLiteral("Hej ") + word + QStringLiteral(" koniec"), Theme::font(13), 240).size());
        QVERIFY(lines > 10);
        // A tenth is taken off for differences in line height: 30 lines of 16 pixels must come out
        // higher than 432.
        QVERIFY(height > lines * QFontMetricsF(Theme::font(13)).height() * 0.9);
        QVERIFY(MarkdownLayout::wrappedWidth(word, Theme::font(13), 240) <= 240);
        // A word that may break anywhere fills its lines, so the widest must come close to the
        // limit of 240 without passing it.
        QVERIFY(MarkdownLayout::wrappedWidth(word, Theme::font(13), 240) > 200);
    }
};

// Supplies main() with an application object, which fonts need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMarkdownLines)
#include "tst_markdownlines.moc"

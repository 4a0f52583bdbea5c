/*
 * Pins the theme's colour arithmetic, day and night tones, gradients and font roles to fixed
 * values. Tests with a _data partner run once per row, and the rows carry the inputs as well as
 * the expected result. The appearance is one flag shared by all the tests: a test sets it before
 * it reads a colour, and cleanup() puts it back to night. The font checks adapt to the machine:
 * the family is compared only where Theme::family() has one, and the emoji tests skip where there
 * is no emoji font.
 */
#include "model/Appearance.h"
#include "ui/kit/markdown/MarkdownTheme.h"
#include "ui/kit/theme/Theme.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

// Lets RGB be a test-data column. It stands outside the unnamed namespace because the macro
// specialises a Qt template at global scope.
Q_DECLARE_METATYPE(RGB)

namespace {

// Colours are compared as text so that a failed QCOMPARE prints all three channels, and so that
// the test needs no comparison operator on RGB.
QString text(const RGB &c)
{
    return QStringLiteral("(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b);
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after every test function and every data row, also after a failed one, so
    // a test that switched to day cannot colour the next.
    void cleanup() { Appearance::setDay(false); }

    void blendRoundsHalvesAwayFromZero_data()
    {
        QTest::addColumn<RGB>("from");
        QTest::addColumn<RGB>("to");
        QTest::addColumn<double>("weight");
        QTest::addColumn<RGB>("expected");

        QTest::newRow("exact half") << RGB{0, 0, 0} << RGB{255, 255, 255} << 0.5 << RGB{128, 128, 128};
        // Binary weights land just below the half (31.499999...); it still rounds up.
        QTest::newRow("inexact half 0.35") << RGB{0, 0, 0} << RGB{90, 90, 90} << 0.35 << RGB{32, 32, 32};
        // Each channel covers a different case: 5 - 5 * 0.9 = 0.5 rounds to 1, 12 - 10 * 0.9 is 3,
        // and 1 + 30 * 0.9 is 28. The first two also blend downwards.
        QTest::newRow("inexact half 0.9") << RGB{5, 12, 1} << RGB{0, 2, 31} << 0.9 << RGB{1, 3, 28};
        QTest::newRow("below half") << RGB{0, 0, 0} << RGB{10, 10, 10} << 0.24 << RGB{2, 2, 2};
        QTest::newRow("weight 0 keeps") << RGB{1, 2, 3} << RGB{200, 200, 200} << 0.0 << RGB{1, 2, 3};
        QTest::newRow("weight 1 gives target") << RGB{1, 2, 3} << RGB{200, 100, 50} << 1.0 << RGB{200, 100, 50};
        // -1 - 1 * 0.5 = -1.5 must give -2. Rounding by adding a half and taking the floor would
        // give -1, so this row tells the two ways apart.
        QTest::newRow("negative half") << RGB{-1, 0, 0} << RGB{-2, 0, 0} << 0.5 << RGB{-2, 0, 0};
    }

    void blendRoundsHalvesAwayFromZero()
    {
        QFETCH(RGB, from);
        QFETCH(RGB, to);
        QFETCH(double, weight);
        QFETCH(RGB, expected);
        QCOMPARE(text(from.blend(to, weight)), text(expected));
    }

    // Tones that the controls derive from the day/night surfaces, checked in
    // both appearances: the surface, the blend target and the rounding together.
    void derivedTones_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<QString>("what");
        QTest::addColumn<RGB>("expected");

        // The label is also the key by which derivedTones() picks its recipe, so both spellings
        // must stay the same. The neutral day rows fit a surface red of 245: blended 0.10 towards
        // black it is 220.5, which rounds to the 221 of the segment edge.
        const struct {
            const char *what;
            RGB day, night;
        } rows[] = {
            {"switch track hovered", {206, 205, 209}, {47, 45, 53}},
            {"switch track idle", {218, 217, 222}, {34, 33, 41}},
            {"segment fill", {233, 232, 237}, {19, 18, 27}},
            {"segment edge", {221, 220, 224}, {32, 30, 39}},
            {"focus ring", {243, 168, 172}, {145, 70, 78}},
            {"error banner fill", {244, 216, 220}, {44, 15, 23}},
            {"error banner edge", {243, 174, 177}, {100, 30, 36}},
            {"info banner fill", {229, 228, 235}, {29, 27, 38}},
        };
        // Every tone becomes two rows, so a failure names the tone and the appearance.
        for (const auto &row : rows) {
            QTest::addRow("%s by day", row.what) << true << QString::fromLatin1(row.what) << row.day;
            QTest::addRow("%s by night", row.what) << false << QString::fromLatin1(row.what) << row.night;
        }
    }

    void derivedTones()
    {
        QFETCH(bool, day);
        QFETCH(QString, what);
        QFETCH(RGB, expected);
        // The flag has to be set before the surfaces are read below, because they are fetched as
        // plain values and would not follow a later change.
        Appearance::setDay(day);
        QCOMPARE(Theme::isDay(), day);

        const RGB s = Theme::neutralSurface();
        const RGB t = Theme::blendTarget();
        // A fixed colour, the same by day and by night; only the surface under it changes.
        const RGB info{146, 143, 160};
        RGB actual;
        if (what == "switch track hovered")
            actual = s.blend(t, 0.16);
        else if (what == "switch track idle")
            actual = s.blend(t, 0.11);
        else if (what == "segment fill")
            actual = s.blend(t, 0.05);
        else if (what == "segment edge")
            actual = s.blend(t, 0.10);
        else if (what == "focus ring")
            actual = Theme::fieldSurface().blend(Theme::rgbAccent1, 0.55);
        else if (what == "error banner fill")
            actual = s.blend(Theme::rgbAccent2, 0.16);
        else if (what == "error banner edge")
            actual = s.blend(Theme::rgbAccent2, 0.4);
        else if (what == "info banner fill")
            actual = s.blend(info, 0.16);
        QCOMPARE(text(actual), text(expected));
    }

    // Asks the same functions again after the flag flips, so a colour remembered from the first
    // call would fail the second half.
    void colourWordsFollowTheFlag()
    {
        Appearance::setDay(true);
        QCOMPARE(text(Theme::ink()), text({20, 17, 31}));
        QCOMPARE(text(Theme::amber()), text({180, 83, 9}));
        QCOMPARE(text(Theme::blendTarget()), text({0, 0, 0}));
        Appearance::setDay(false);
        QCOMPARE(text(Theme::ink()), text({255, 255, 255}));
        QCOMPARE(text(Theme::amber()), text({252, 211, 77}));
        QCOMPARE(text(Theme::blendTarget()), text({255, 255, 255}));
        // Brand colours do not change with the appearance.
        QCOMPARE(Theme::accent1(), QColor(248, 113, 113));
    }

    void colourIsOpaqueUnlessFaded()
    {
        const RGB red{239, 68, 68};
        QCOMPARE(red.color(), QColor(239, 68, 68));
        // alphaF() returns a float in Qt 6, hence 0.6f. QCOMPARE compares floats fuzzily, which
        // leaves room for the 16 bits in which QColor keeps alpha.
        QCOMPARE(red.color(0.6).alphaF(), 0.6f);
    }

    void accentGradientFitsAnyShape()
    {
        const QLinearGradient g = Theme::accent();
        // In this mode the coordinates are fractions of the painted shape's bounding box. On a 200
        // x 100 button the gradient runs from (0, 18) to (200, 82), so one gradient serves every
        // size.
        QCOMPARE(g.coordinateMode(), QGradient::ObjectMode);
        QCOMPARE(g.start(), QPointF(0, 0.18));
        QCOMPARE(g.finalStop(), QPointF(1, 0.82));
        QCOMPARE(g.stops().size(), 3);
        QCOMPARE(g.stops().at(1), qMakePair(0.5, QColor(239, 68, 68)));
        const QLinearGradient team = Theme::team();
        QCOMPARE(team.start(), QPointF(0, 0.5));
        QCOMPARE(team.stops().last().second, QColor(244, 63, 94));
    }

    void fontRoles_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::newRow("regular") << Theme::regular() << 13 << false;
        QTest::newRow("medium") << Theme::medium() << 13 << true;
        QTest::newRow("small") << Theme::small() << 11 << false;
        QTest::newRow("smallBold") << Theme::smallBold() << 11 << true;
        QTest::newRow("caption") << Theme::caption() << 10 << true;
        QTest::newRow("title") << Theme::title() << 16 << true;
        QTest::newRow("hero") << Theme::hero() << 20 << true;
        // Without a second argument font() gives the normal weight.
        QTest::newRow("font(15)") << Theme::font(15) << 15 << false;
    }

    void fontRoles()
    {
        QFETCH(QFont, font);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
        // Sizes and weights hold on any machine; the family is checked only when the theme reports
        // one.
        if (const auto family = Theme::family()) {
            QCOMPARE(*family, QStringLiteral("Inter"));
            // QFontInfo tells which font was really matched, while QFont only repeats the request.
            // A family that is named but not available shows up here.
            QCOMPARE(QFontInfo(font).family(), QStringLiteral("Inter"));
        }
    }

    // Each emoji, with its skin tone, ZWJ sequence or flag, is one glyph of
    // the colour font in every font role, also where a text font has a
    // monochrome glyph of its own; the letters beside it keep the role's
    // family.
    void emojiComeFromTheColourFont_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::newRow("regular") << Theme::regular();
        QTest::newRow("medium") << Theme::medium();
        QTest::newRow("small") << Theme::small();
        QTest::newRow("title") << Theme::title();
        QTest::newRow("font(15)") << Theme::font(15, true);
    }

    void emojiComeFromTheColourFont()
    {
        QFETCH(QFont, font);
        const auto emoji = Theme::emojiFamily();
        // emojiFamily() is empty where no such font is found, and it is dereferenced below, so the
        // skip has to come first.
        if (!emoji)
            QSKIP("no colour emoji font on this machine");
        QCOMPARE(*emoji, QStringLiteral("Noto Color Emoji"));
        // Shapes the text as one line and returns its glyph runs. There are none before a line has
        // been created between beginLayout() and endLayout().
        const auto shape = [&font](const QString &text) {
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            return layout.glyphRuns();
        };
        for (const QString &text : {QStringLiteral("😀"), QStringLiteral("👍🏽"), QStringLiteral("👩‍💻"),
                                    QStringLiteral("👨‍👩‍👧"), QStringLiteral("🇵🇱"), QStringLiteral("✈")}) {
            const QList<QGlyphRun> runs = shape(text);
            // One run means that a single font drew the whole sequence, and one glyph means that
            // its parts were joined. The flag, for example, is two code points that would show as
            // two glyphs if they were not combined.
            QCOMPARE(runs.size(), 1);
            QCOMPARE(runs.first().glyphIndexes().size(), 1);
            QCOMPARE(runs.first().rawFont().familyName(), *emoji);
        }
        // Mixed text splits into runs by font, so the glyphs are added up per family instead of
        // expecting a fixed number of runs.
        qsizetype emojiGlyphs = 0;
        qsizetype letters = 0;
        for (const QGlyphRun &run : shape(QStringLiteral("Zofia 😀"))) {
            if (run.rawFont().familyName() == *emoji) {
                emojiGlyphs += run.glyphIndexes().size();
            } else {
                letters += run.glyphIndexes().size();
                QCOMPARE(run.rawFont().familyName(), QFontInfo(font).family());
            }
        }
        QCOMPARE(emojiGlyphs, 1);
        // The five letters of the name and the space after it, which must also stay in the text
        // font.
        QCOMPARE(letters, 6);
    }

    // The emoji family is only a fallback: the font a role resolves to, and
    // with it the line height, stays its own, also for the generic
    // monospaced family of code.
    void emojiFamilyNeverLeads_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<bool>("fixedPitch");
        QTest::newRow("regular") << Theme::regular() << false;
        QTest::newRow("hero") << Theme::hero() << false;
        QTest::newRow("code") << Theme::Markdown::mono(12) << true;
    }

    void emojiFamilyNeverLeads()
    {
        QFETCH(QFont, font);
        QFETCH(bool, fixedPitch);
        const auto emoji = Theme::emojiFamily();
        if (!emoji)
            QSKIP("no colour emoji font on this machine");
        // The order matters: Qt tries the families from first to last, so the text family has to
        // stand before the emoji family.
        QCOMPARE(font.families().size(), 2);
        QCOMPARE(font.families().last(), *emoji);
        // Looks at the font that was matched, since a leading family that is missing would let the
        // emoji font take over even though the list is in order.
        const QFontInfo resolved(font);
        QVERIFY2(resolved.family() != *emoji, qPrintable(resolved.family()));
        QCOMPARE(resolved.fixedPitch(), fixedPitch);
    }
};

// Fonts and text layout need a GUI application object, which this macro creates before the tests
// run. The moc file is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"

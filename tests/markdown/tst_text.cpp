/*
 * Checks the TextTrim and Graphemes helpers against tables of short strings. Each _data slot fills
 * the rows, and Qt Test then calls the slot of the same name once per row, which fetches the
 * columns by name. The rows centre on text where one visible character takes several UTF-16 units,
 * and on blanks that some trims remove and others keep.
 */
#include "markdown/Graphemes.h"
#include "markdown/TextTrim.h"

#include <QTest>

class TestText : public QObject {
    Q_OBJECT

private slots:
    void trims_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spacesAndTabs");
        QTest::addColumn<QString>("separators");
        QTest::addColumn<QString>("whitespace");

        QTest::newRow("plain") << "abc" << "abc" << "abc" << "abc";
        QTest::newRow("spaces and tabs") << " \tab c\t " << "ab c" << "ab c" << "ab c";
        // U+00A0 and U+2003 are neither space nor tab, so the first trim keeps them while the
        // other two leave just x.
        QTest::newRow("no-break space") << QString::fromUtf16(u"\u00a0x\u2003") << QString::fromUtf16(u"\u00a0x\u2003")
                                        << "x" << "x";
        QTest::newRow("line breaks") << "\n x \r\n" << "\n x \r\n" << "\n x \r\n" << "x";
        QTest::newRow("only blanks") << " \t " << "" << "" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
    }

    void trims()
    {
        QFETCH(QString, text);
        QFETCH(QString, spacesAndTabs);
        QFETCH(QString, separators);
        QFETCH(QString, whitespace);
        QCOMPARE(TextTrim::spacesAndTabs(text), spacesAndTabs);
        QCOMPARE(TextTrim::separators(text), separators);
        QCOMPARE(TextTrim::whitespace(text), whitespace);
        QCOMPARE(TextTrim::whitespace(QStringView(text)).toString(), whitespace);
    }

    void graphemes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("firstTwo");

        QTest::newRow("ascii") << "abc" << 3 << "ab";
        QTest::newRow("combining mark") << QString::fromUtf16(u"e\u0301xy") << 3 << QString::fromUtf16(u"e\u0301x");
        QTest::newRow("surrogate pair") << QString::fromUtf16(u"\U0001F600a") << 2 << QString::fromUtf16(u"\U0001F600a");
        // Three emoji joined by two U+200D take eight UTF-16 units but count as one grapheme; with
        // ! and x that makes 3.
        QTest::newRow("family emoji") << QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467!x") << 3
                                      << QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467!");
        // Two regional indicators form one grapheme, so asking for two returns the whole text.
        QTest::newRow("flag") << QString::fromUtf16(u"\U0001F1F5\U0001F1F1") << 1
                              << QString::fromUtf16(u"\U0001F1F5\U0001F1F1");
        QTest::newRow("empty") << "" << 0 << "";
    }

    void graphemes()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, firstTwo);
        QCOMPARE(Graphemes::count(text), count);
        QCOMPARE(Graphemes::first(text, 2), firstTwo);
        QCOMPARE(Graphemes::first(text, 0), QString());
        QCOMPARE(Graphemes::split(text).size(), count);
        // Splitting must lose nothing: the joined pieces give the text back.
        QCOMPARE(Graphemes::split(text).join(QString()), text);
    }
};

QTEST_APPLESS_MAIN(TestText)
#include "tst_text.moc"

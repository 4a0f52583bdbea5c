/*
 * Pins down, row by row, which letters and which palette colour an avatar gets for a name. Both
 * tests take an optional string, so an absent name is tested apart from an empty one, though both
 * give the same result. The two functions treat the name differently: the initials ignore outer
 * spaces, while the colour depends on every character.
 */
#include "ui/kit/theme/Theme.h"

#include <QTest>

// Makes the optional usable as a column type, so that addColumn can store it and QFETCH can read
// it back.
Q_DECLARE_METATYPE(std::optional<QString>)

// Theme::initials and Theme::avatarColor: what an avatar shows for a name.
class TestInitials : public QObject {
    Q_OBJECT

private slots:
    void initials_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("expected");

        const auto n = [](const char16_t *text) { return std::optional<QString>(QString::fromUtf16(text)); };
        QTest::newRow("absent") << std::optional<QString>() << "?";
        QTest::newRow("empty") << n(u"") << "?";
        QTest::newRow("spaces only") << n(u"   ") << "?";
        QTest::newRow("tab and no-break space only") << n(u"\t\u00A0\u2003") << "?";
        QTest::newRow("one word") << n(u"alpha") << "AL";
        QTest::newRow("one letter") << n(u"a") << "A";
        QTest::newRow("two words") << n(u"alpha beta") << "AB";
        QTest::newRow("first and last word") << n(u"alpha beta gamma") << "AG";
        QTest::newRow("double space") << n(u"alpha  beta") << "AB";
        QTest::newRow("padded by Unicode spaces") << n(u"\u2003alpha beta\t") << "AB";
        QTest::newRow("e-mail with dot") << n(u"alpha.beta@example.com") << "AB";
        QTest::newRow("e-mail with underscore and dash") << n(u"alpha_beta-gamma@example.com") << "AG";
        // Dots, underscores and dashes separate words only in front of an @; here the whole text
        // is one word and gives its first two letters.
        QTest::newRow("dots without @ stay") << n(u"alpha.beta") << "AL";
        // Everything from the middle dot on is dropped before the last word is chosen, so gamma
        // does not count.
        QTest::newRow("middle dot cuts") << n(u"alpha beta \u00B7 gamma") << "AB";
        QTest::newRow("empty before @") << n(u"@example.com") << "?";
        QTest::newRow("empty before middle dot") << n(u" \u00B7 gamma") << "?";
        QTest::newRow("only breaks before @") << n(u"._-@example.com") << "?";
        // A tab is trimmed at the ends, as in the padded row above, but does not split words
        // inside.
        QTest::newRow("tab inside is no word break") << n(u"alpha\tbeta") << "AL";
        // Upper-casing comes after the two characters are picked, so the result can be longer than
        // two letters.
        QTest::newRow("sharp s upper-cases to two letters") << n(u"\u00DFa") << "SSA";
        QTest::newRow("Polish letters") << n(u"\u0142ukasz \u017C\u00F3\u0142w") << u"\u0141\u017B"_qs;
        // The letter and its accent are two code units but one character, so the second initial is
        // m.
        QTest::newRow("combining mark stays with its letter") << n(u"e\u0301mile") << u"E\u0301M"_qs;
        QTest::newRow("surrogate pair is one character") << n(u"\U0001F600 beta") << u"\U0001F600B"_qs;
    }

    void initials()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, expected);
        QCOMPARE(Theme::initials(name), expected);
    }

    void avatarColor_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<int>("index");

        const auto n = [](const char *text) { return std::optional<QString>(QString::fromUtf8(text)); };
        QTest::newRow("absent") << std::optional<QString>() << 0;
        QTest::newRow("empty") << n("") << 0;
        QTest::newRow("a, hash 97") << n("a") << 1;
        QTest::newRow("alpha") << n("alpha") << 2;
        QTest::newRow("beta") << n("beta") << 4;
        QTest::newRow("gamma") << n("gamma") << 5;
        QTest::newRow("blue whale wraps negative") << n("blue whale") << 3;
        // The hash multiplies by 31 and adds the next character in signed 32 bits. This name ends
        // at -1271562382; its magnitude modulo 6 is 4, whereas shifting the negative remainder
        // into 0 to 5 would give 2.
        QTest::newRow("alpha beta wraps negative") << n("alpha beta") << 4;
        // The trailing space counts: 3039 % 6 = 3, while "a" alone gives 1.
        QTest::newRow("not trimmed") << n("a ") << (97 * 31 + 32) % 6;
    }

    void avatarColor()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(int, index);
        QCOMPARE(Theme::avatarColor(name), Theme::avatarPalette[index]);
    }
};

QTEST_MAIN(TestInitials)
#include "tst_initials.moc"

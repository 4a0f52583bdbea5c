/*
 * Checks the static Loc lookup: table loading and fallback, language codes, placeholder filling,
 * and the shipped translations. Loc keeps its language, locale and read tables between calls, so
 * init() resets them before each test. Tests that need their own tables write them into the shared
 * temporary folder first and then call resetForTesting with that folder; the others work on Loc's
 * default state. Order matters there, because a table that has been read is not read again until a
 * reset.
 */
#include "model/Loc.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

class TestLoc : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by one test are still there for the next.
    // A test that depends on a file being absent has to remove it itself.
    QTemporaryDir dir_;

    // Replaces loc.<code>.json in the temporary folder; the file is closed when the function
    // returns, so the next reset and lookup see the full content. A failed QVERIFY here leaves
    // only this helper: the failure is recorded, but the calling test runs on.
    void writeTable(const QString& code, const QByteArray& json)
    {
        QFile file(dir_.filePath(QStringLiteral("loc.%1.json").arg(code)));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }

    // Returns the numbered placeholders of a text, sorted and with repeats kept. "{1} of {0}" and
    // "{0} / {1}" therefore compare equal, since a translation may reorder them, while "{0} {0}"
    // and "{0}" differ.
    static QStringList placeholders(const QString& text)
    {
        static const QRegularExpression pattern(QStringLiteral("\\{\\d+\\}"));
        QStringList found;
        for (const auto& match : pattern.globalMatch(text))
            found << match.captured();
        found.sort();
        return found;
    }

private slots:
    // Qt Test runs this once before the first init(), so it sees Loc's starting state and not the
    // values init() sets.
    void initTestCase()
    {
        // Until the model picks a language the lookup is English.
        QCOMPARE(Loc::current(), QString("en"));
        QCOMPARE(Loc::locale().name(), QString("en_GB"));
    }

    void init()
    {
        // Without a folder this leaves the temporary one again; shippedTablesMatchEnglish relies
        // on that to reach the real tables.
        Loc::resetForTesting();
        Loc::setCurrent(QStringLiteral("en"));
        Loc::setLocale(QLocale(QStringLiteral("en_GB")));
    }

    void cleanupTestCase() { Loc::resetForTesting(); }

    void lookupFallsBackToEnglishThenKey()
    {
        QVERIFY(dir_.isValid());
        writeTable("en", R"({"a": "A en", "b": "B en"})");
        writeTable("pl", R"({"a": "A pl", "only.pl": "tylko"})");
        Loc::resetForTesting(dir_.path());

        // The three lookups take the three steps in turn: found in Polish, found only in English,
        // found nowhere and so returned as the key itself.
        Loc::setCurrent("pl");
        QCOMPARE(Loc::t("a"), QString("A pl"));
        QCOMPARE(Loc::t("b"), QString("B en"));
        QCOMPARE(Loc::t("missing.key"), QString("missing.key"));

        Loc::setCurrent("en");
        QCOMPARE(Loc::t("a"), QString("A en"));
        // The fallback goes to English and no further: a key that exists only in the Polish table
        // comes back as the key.
        QCOMPARE(Loc::t("only.pl"), QString("only.pl"));

        // An unknown current language reads as English.
        Loc::setCurrent("xx");
        QCOMPARE(Loc::t("a"), QString("A en"));
        QVERIFY(Loc::table("xx").isEmpty());
    }

    // Each row is a table that must be rejected whole. Several hold a valid "a" next to the bad
    // part, so a loader that kept the good entries would answer "A de" and fail the test.
    void brokenTableIsEmpty_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("number value") << QByteArray(R"({"a": "A de", "n": 3})");
        QTest::newRow("null value") << QByteArray(R"({"a": "A de", "n": null})");
        QTest::newRow("nested object") << QByteArray(R"({"a": "A de", "o": {"x": "y"}})");
        QTest::newRow("top-level array") << QByteArray(R"(["a", "b"])");
        QTest::newRow("malformed") << QByteArray(R"({"a": "A de",)");
        QTest::newRow("empty file") << QByteArray();
    }

    void brokenTableIsEmpty()
    {
        QFETCH(QByteArray, json);
        writeTable("en", R"({"a": "A en"})");
        writeTable("de", json);
        Loc::resetForTesting(dir_.path());

        // The table must be empty, and lookups in that language must still work through the
        // English fallback.
        QVERIFY(Loc::table("de").isEmpty());
        Loc::setCurrent("de");
        QCOMPARE(Loc::t("a"), QString("A en"));
    }

    void tablesAreReadOnceAndKept()
    {
        writeTable("en", R"({"a": "first"})");
        // The French table has to be missing at the first lookup, so that its absence is what gets
        // remembered.
        QFile::remove(dir_.filePath("loc.fr.json"));
        Loc::resetForTesting(dir_.path());

        Loc::setCurrent("fr");
        QCOMPARE(Loc::t("a"), QString("first"));

        // Neither a changed table nor one that appears later is read again.
        writeTable("en", R"({"a": "second"})");
        writeTable("fr", R"({"a": "premier"})");
        QCOMPARE(Loc::t("a"), QString("first"));
        QVERIFY(Loc::table("fr").isEmpty());

        // Switching the language keeps the tables read before.
        Loc::setCurrent("en");
        QCOMPARE(Loc::t("a"), QString("first"));
    }

    // Eight threads look up the same key right after a reset, so the first reading of the tables
    // can happen in several threads at once while the main thread keeps switching the language.
    void concurrentFirstLookups()
    {
        writeTable("en", R"({"a": "A en"})");
        writeTable("it", R"({"a": "A it"})");
        Loc::resetForTesting(dir_.path());
        Loc::setCurrent("it");

        // The workers only count wrong answers, and the comparison happens in the test's own
        // thread after the joins. They hold a reference to this counter, so they must be joined
        // before it goes out of scope.
        std::atomic<int> wrong = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([&wrong] {
                for (int n = 0; n < 500; ++n) {
                    const QString text = Loc::t(QStringLiteral("a"));
                    // Either language is right, as the switch may fall before or after a lookup.
                    // The bare key "a" or an empty text would mean that a half-loaded state was
                    // seen.
                    if (text != QLatin1String("A it") && text != QLatin1String("A en"))
                        ++wrong;
                }
            });
        }
        for (int n = 0; n < 200; ++n)
            Loc::setCurrent(n % 2 ? QStringLiteral("it") : QStringLiteral("en"));
        for (auto& thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), 0);
    }

    // Codes must match exactly: upper case, region tags and locale ids are refused here, although
    // resolve() accepts such forms and reduces them to a code.
    void supported_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("expected");
        QTest::newRow("null") << QString() << false;
        QTest::newRow("empty") << QString("") << false;
        QTest::newRow("upper case") << QString("PL") << false;
        QTest::newRow("region tag") << QString("en-GB") << false;
        QTest::newRow("locale id") << QString("pl_PL") << false;
        QTest::newRow("unlisted") << QString("zh") << false;
        // Adds a row for each listed language, so a new one is covered without a change here.
        for (const auto& language : Loc::languages())
            QTest::newRow(qPrintable(language.code)) << language.code << true;
    }

    void supported()
    {
        QFETCH(QString, code);
        QFETCH(bool, expected);
        QCOMPARE(Loc::supported(code), expected);
    }

    // Joins code, native name and locale id into one string per language, so the list comparison
    // checks the order as well as the values.
    void languagesInMenuOrder()
    {
        const QStringList expected{
            "en English en_GB", "pl Polski pl_PL", "de Deutsch de_DE", "fr Français fr_FR",
            "es Español es_ES", "it Italiano it_IT", "pt Português pt_PT", "cs Čeština cs_CZ",
            "sk Slovenčina sk_SK", "uk Українська uk_UA", "ru Русский ru_RU"};
        QStringList actual;
        for (const auto& language : Loc::languages())
            actual << language.code + ' ' + language.nativeName + ' ' + language.localeId;
        QCOMPARE(actual, expected);
    }

    // Preferences are tried in order, each cut to its first two letters in lower case: "zh-Hans"
    // gives "zh", which is not listed, then "uk-UA" gives "uk". English is the answer when nothing
    // matches.
    void resolve_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first supported wins") << QStringList{"fr-CA", "en-US"} << "fr";
        QTest::newRow("region dropped") << QStringList{"pt-BR"} << "pt";
        QTest::newRow("austrian german") << QStringList{"de-AT"} << "de";
        QTest::newRow("unsupported passed over") << QStringList{"zh-Hans", "uk-UA"} << "uk";
        QTest::newRow("nothing supported") << QStringList{"zh-Hans"} << "en";
        QTest::newRow("empty list") << QStringList{} << "en";
        QTest::newRow("lower-cased") << QStringList{"PL-pl"} << "pl";
        QTest::newRow("underscore form") << QStringList{"cs_CZ"} << "cs";
        QTest::newRow("too short") << QStringList{"s", "C", ""} << "en";
        QTest::newRow("three letters cut to two") << QStringList{"ruq"} << "ru";
    }

    void resolve()
    {
        QFETCH(QStringList, preferred);
        QFETCH(QString, expected);
        QCOMPARE(Loc::resolve(preferred), expected);
    }

    // The result depends on the machine, so the test compares it with resolve() on the system's
    // own list and names no fixed language.
    void resolveSystemGivesSupportedCode()
    {
        QVERIFY(Loc::supported(Loc::resolveSystem()));
        QCOMPARE(Loc::resolveSystem(), Loc::resolve(QLocale::system().uiLanguages()));
    }

    // Takes exact codes only, so "DE" gets the en_GB fallback just as an unknown code does.
    void localeId_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pl") << "pl" << "pl_PL";
        QTest::newRow("pt") << "pt" << "pt_PT";
        QTest::newRow("uk") << "uk" << "uk_UA";
        QTest::newRow("unknown") << "xx" << "en_GB";
        QTest::newRow("empty") << "" << "en_GB";
        QTest::newRow("upper case") << "DE" << "en_GB";
    }

    void localeId()
    {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(Loc::localeId(code), expected);
    }

    void fill_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two arguments") << "{0} of {1}" << QStringList{"3", "7"} << "3 of 7";
        QTest::newRow("repeated") << "{0} and {0}" << QStringList{"x"} << "x and x";
        QTest::newRow("missing argument stays") << "{0} {1}" << QStringList{"a"} << "a {1}";
        QTest::newRow("no arguments") << "{0}" << QStringList{} << "{0}";
        // Arguments are put in one after another, and inserted text is searched again: "{0}"
        // becomes "<{1}>", and the second argument then makes it "<y>".
        QTest::newRow("later argument fills earlier one") << "{0}" << QStringList{"<{1}>", "y"} << "<y>";
        QTest::newRow("not a placeholder") << "{a} { 0} {0" << QStringList{"z"} << "{a} { 0} {0";
        // Eleven arguments are needed to reach index 10. The row shows that {1} is not mistaken
        // for the start of {10}.
        QTest::newRow("two digits") << "{1}{10}"
                                    << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}
                                    << "1ten";
    }

    void fill()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(Loc::fill(text, arguments), expected);
    }

    // Numbers and texts can be mixed in one call. The qint64 value does not fit in 32 bits, so
    // narrowing it would change the result.
    void fillTakesNumbersAndTexts()
    {
        QCOMPARE(Loc::fill(QStringLiteral("{0}/{1}/{2}/{3}"), 3, qint64(-9000000000), "abc", QString("Zoë")),
                 QString("3/-9000000000/abc/Zoë"));

        writeTable("en", R"({"list.count": "{0} of {1}"})");
        Loc::resetForTesting(dir_.path());
        QCOMPARE(Loc::t("list.count", 3, 7), QString("3 of 7"));
    }

    void shippedTablesMatchEnglish()
    {
        const auto english = Loc::table("en");
        // Guards the comparisons below: if no table could be loaded, all would be empty and would
        // match each other.
        QVERIFY(english.size() > 150);
        QVERIFY(english.contains("main.tab_history"));
        QCOMPARE(english.value("app.name"), QString("Corvala Tessaro"));

        const QStringList englishKeys = [&] {
            QStringList keys = english.keys();
            keys.sort();
            return keys;
        }();
        for (const auto& language : Loc::languages()) {
            const auto table = Loc::table(language.code);
            QStringList keys = table.keys();
            keys.sort();
            if (keys != englishKeys) {
                // The sets are built only on a mismatch, to name the missing and extra keys in the
                // message.
                const QSet<QString> have(keys.begin(), keys.end());
                const QSet<QString> want(englishKeys.begin(), englishKeys.end());
                QFAIL(qPrintable(QStringLiteral("%1: missing %2, extra %3")
                                     .arg(language.code,
                                          QStringList((want - have).values()).join(','),
                                          QStringList((have - want).values()).join(','))));
            }
            for (auto it = table.begin(); it != table.end(); ++it) {
                const QString where = language.code + ' ' + it.key();
                QVERIFY2(!it.value().trimmed().isEmpty(), qPrintable(where));
                // A translation that drops or adds a placeholder would lose an argument or show a
                // raw "{1}" to the user.
                QVERIFY2(placeholders(it.value()) == placeholders(english.value(it.key())), qPrintable(where));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestLoc)
#include "tst_loc.moc"

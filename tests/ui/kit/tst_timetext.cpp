/*
 * Checks how time stamps are parsed, formatted and put into words, with Warsaw as the fixed zone.
 * initTestCase() sets that zone and a small translation table before any case runs, so the
 * machine's own zone and language do not decide the results. The current moment is passed in by
 * each row and never read from the clock. Many rows sit right on a boundary: a minute, an hour,
 * midnight, the new year or the change to summer time.
 */
#include "model/Loc.h"
#include "ui/kit/TimeText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QTimeZone warsaw("Europe/Warsaw");

// A wall-clock time in Warsaw, the zone every case counts days in.
QDateTime at(const char *wall)
{
    // Parsed only to split the text into date and time. The zone it gets here is that of the
    // machine, so the next line builds the value anew in Warsaw time.
    const QDateTime naive = QDateTime::fromString(QString::fromLatin1(wall), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return QDateTime(naive.date(), naive.time(), warsaw);
}

} // namespace

class TestTimeText : public QObject {
    Q_OBJECT

    QTemporaryDir tables_;

private slots:
    void initTestCase()
    {
        // The zone is looked up by name in the time zone data that Qt finds; without an entry it
        // is invalid and every case below would be meaningless.
        QVERIFY(warsaw.isValid());
        TimeText::setZoneForTesting(warsaw);
        QFile en(tables_.filePath(QStringLiteral("loc.en.json")));
        QVERIFY(en.open(QIODevice::WriteOnly));
        en.write(R"({"time.now": "now", "time.minutes": "{0} min", "time.yesterday": "yesterday",
                     "tr.today": "Today", "tr.yesterday": "Yesterday"})");
        en.close();
        Loc::resetForTesting(tables_.path());
        Loc::setCurrent(QStringLiteral("en"));
    }

    void cleanupTestCase()
    {
        Loc::resetForTesting();
        // dayLabel() changes the locale in every row and leaves it set, so it is put back once at
        // the end.
        Loc::setLocale(QLocale(QStringLiteral("en_GB")));
    }

    void parseReadsWallTimeInTheZone()
    {
        const auto date = TimeText::parse(QStringLiteral("2024-03-07 10:05:09"));
        QVERIFY(date);
        // Warsaw is one hour ahead of UTC in winter, so 10:05:09 there is 09:05:09 UTC.
        QCOMPARE(date->toUTC(), QDateTime(QDate(2024, 3, 7), QTime(9, 5, 9), QTimeZone::utc()));
        // Summer time: two hours ahead of UTC.
        QCOMPARE(TimeText::parse(QStringLiteral("2024-07-01 12:00:00"))->toUTC().time(), QTime(10, 0));
        // The hour skipped in spring reads as the hour after the jump.
        const auto skipped = TimeText::parse(QStringLiteral("2024-03-31 02:30:00"));
        QVERIFY(skipped);
        // On that night clocks go from 02:00 straight to 03:00, so 02:30 does not exist and is
        // moved on by one hour.
        QCOMPARE(TimeText::format(*skipped, QStringLiteral("HH:mm")), QStringLiteral("03:30"));
    }

    void formatWritesInTheZone()
    {
        // 23:04:05 UTC is 00:04:05 in Warsaw on the next day, so the date patterns must give the
        // 8th, not the 7th.
        const QDateTime utc(QDate(2024, 3, 7), QTime(23, 4, 5), QTimeZone::utc());
        QCOMPARE(TimeText::format(utc, QStringLiteral("HH:mm:ss")), QStringLiteral("00:04:05"));
        QCOMPARE(TimeText::format(utc, QStringLiteral("d.MM")), QStringLiteral("8.03"));
        QCOMPARE(TimeText::format(utc, QStringLiteral("yyyy/MM/dd")), QStringLiteral("2024/03/08"));
    }

    void relative_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");

        const QDateTime noon = at("2024-03-07 12:00:00");
        // This row and the next five are stamps that cannot be read. Only the full "yyyy-MM-dd
        // HH:mm:ss" form with a real date is accepted; anything else gives an empty text, not an
        // error.
        QTest::newRow("empty") << "" << noon << "";
        QTest::newRow("ISO with T") << "2024-03-07T11:59:30" << noon << "";
        QTest::newRow("no seconds") << "2024-03-07 11:59" << noon << "";
        QTest::newRow("trailing text") << "2024-03-07 11:59:30 CET" << noon << "";
        QTest::newRow("impossible date") << "2024-02-30 11:00:00" << noon << "";
        QTest::newRow("zero date") << "0000-00-00 00:00:00" << noon << "";
        QTest::newRow("59 s") << "2024-03-07 11:59:01" << noon << "now";
        // Whole minutes are counted and the rest is dropped: 60 s is 1 min, and 3599 s is still 59
        // min.
        QTest::newRow("60 s") << "2024-03-07 11:59:00" << noon << "1 min";
        QTest::newRow("3599 s") << "2024-03-07 11:00:01" << noon << "59 min";
        // From 3600 s on, the clock time is shown as long as the stamp falls on the same day.
        QTest::newRow("3600 s today") << "2024-03-07 11:00:00" << noon << "11:00";
        QTest::newRow("midnight today") << "2024-03-07 00:00:00" << noon << "00:00";
        // A stamp ahead of the current moment reads as "now", whether by minutes or, in the next
        // row, by hours.
        QTest::newRow("5 min ahead") << "2024-03-07 12:05:00" << noon << "now";
        QTest::newRow("hours ahead") << "2024-03-07 18:00:00" << noon << "now";
        QTest::newRow("start of yesterday") << "2024-03-06 00:00:00" << noon << "yesterday";
        // 00:30 in Warsaw is still the 6th in UTC: the day comes from the zone.
        QTest::newRow("2 h old at 00:30") << "2024-03-06 22:30:00" << at("2024-03-07 00:30:00") << "yesterday";
        QTest::newRow("three days ago") << "2024-03-04 09:15:00" << noon << "4.03";
        // Day and month only, without the year, even when the year differs.
        QTest::newRow("last year") << "2023-12-24 09:15:00" << noon << "24.12";
        // Across the spring jump: 1 h 30 min of real time, same day.
        QTest::newRow("over the jump") << "2024-03-31 01:00:00" << at("2024-03-31 03:30:00") << "01:00";
        // The stamp is read as 03:30 summer time, so at 05:00 it is 90 minutes old and appears as
        // that moved clock time.
        QTest::newRow("in the skipped hour") << "2024-03-31 02:30:00" << at("2024-03-31 05:00:00") << "03:30";
    }

    void relative()
    {
        QFETCH(QString, stamp);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        QCOMPARE(TimeText::relative(stamp, now), expected);
    }

    void dayLabel_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");

        const QDateTime noon = at("2024-03-07 12:00:00");
        QTest::newRow("today") << at("2024-03-07 00:00:00") << noon << "en_GB" << "Today";
        QTest::newRow("yesterday late") << at("2024-03-06 23:59:59") << noon << "en_GB" << "Yesterday";
        // 23:30 UTC on the 6th is 00:30 on the 7th in Warsaw.
        QTest::newRow("today by the zone, not UTC")
            << QDateTime(QDate(2024, 3, 6), QTime(23, 30), QTimeZone::utc()) << noon << "en_GB" << "Today";
        // From two days back the label is a full date with the month's name in the row's locale;
        // the words for today and yesterday come from the translation table.
        QTest::newRow("two days back, English") << at("2024-03-05 08:00:00") << noon << "en_GB" << "5 March 2024";
        QTest::newRow("two days back, Polish") << at("2024-03-05 08:00:00") << noon << "pl_PL" << "5 marca 2024";
        QTest::newRow("two days back, German") << at("2024-03-05 08:00:00") << noon << "de_DE" << QString::fromUtf8("5 März 2024");
        QTest::newRow("tomorrow is a date") << at("2024-03-08 08:00:00") << noon << "en_GB" << "8 March 2024";
        // Only ten minutes into the new year, so the day before has to be found across a change of
        // day, month and year.
        QTest::newRow("yesterday across the year")
            << at("2023-12-31 20:00:00") << at("2024-01-01 00:10:00") << "en_GB" << "Yesterday";
    }

    void dayLabel()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // Must come before dayLabel(), which takes no locale of its own.
        Loc::setLocale(QLocale(locale));
        QCOMPARE(TimeText::dayLabel(date, now), expected);
    }
};

QTEST_GUILESS_MAIN(TestTimeText)
#include "tst_timetext.moc"

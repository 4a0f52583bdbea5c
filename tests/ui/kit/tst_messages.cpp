/*
 * Checks which text each kind of error turns into, using a small translation table written to a
 * temporary folder. initTestCase() writes the table and points Loc at it before any lookup;
 * cleanupTestCase() resets Loc. Most kinds map to a fixed text whatever message they carry, while
 * two of them use the message itself, and the rows concentrate on those two.
 */
#include "model/Loc.h"
#include "ui/kit/Messages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Lets the enum be a column type for addColumn() and QFETCH.
Q_DECLARE_METATYPE(StaffErrorKind)

class TestMessages : public QObject {
    Q_OBJECT

    QTemporaryDir tables_;

private slots:
    void initTestCase()
    {
        // Texts that differ from their keys, so a wrong key or a missing
        // lookup shows.
        QFile en(tables_.filePath(QStringLiteral("loc.en.json")));
        QVERIFY(en.open(QIODevice::WriteOnly));
        // err.other holds its placeholder twice, so replacing only the first one would show in the
        // result.
        en.write(R"({"err.unauthorized": "T-unauthorized", "err.pair": "T-pair",
                     "err.not_found": "T-not-found", "err.conflict": "T-conflict",
                     "err.rate": "T-rate", "err.unavailable": "T-unavailable",
                     "err.not_app": "T-not-app", "err.host": "T-host",
                     "err.invalid": "T-invalid", "err.other": "Other ({0}) [{0}]",
                     "err.pair_code": "T-pair-code"})");
        // Closing writes buffered text to disk before Loc is given the folder.
        en.close();
        Loc::resetForTesting(tables_.path());
        Loc::setCurrent(QStringLiteral("en"));
    }

    void cleanupTestCase() { Loc::resetForTesting(); }

    void forError_data()
    {
        QTest::addColumn<StaffErrorKind>("kind");
        // The status is only passed along: the expected text follows from the kind and the
        // message, as the rows for invalid with 400 and with 0 show.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");

        using K = StaffErrorKind;
        QTest::newRow("unauthorized") << K::unauthorized << 401 << "bad signature" << "T-unauthorized";
        QTest::newRow("pairRejected") << K::pairRejected << 403 << "code used" << "T-pair";
        QTest::newRow("notFound") << K::notFound << 404 << "no thread" << "T-not-found";
        QTest::newRow("conflict") << K::conflict << 409 << "taken" << "T-conflict";
        QTest::newRow("rateLimited") << K::rateLimited << 429 << "slow down" << "T-rate";
        QTest::newRow("unavailable") << K::unavailable << 503 << "maintenance" << "T-unavailable";
        QTest::newRow("notAnApp") << K::notAnApp << 200 << "html" << "T-not-app";
        QTest::newRow("hostMismatch") << K::hostMismatch << 0 << "other host" << "T-host";
        // A key as message only counts for the two kinds that carry one.
        QTest::newRow("hostMismatch with key") << K::hostMismatch << 0 << "err.pair_code" << "T-host";
        // For this kind a plain message is dropped in favour of the general text, unlike
        // localValidation below, which shows it.
        QTest::newRow("invalid") << K::invalid << 400 << "missing field" << "T-invalid";
        QTest::newRow("invalid with key") << K::invalid << 0 << "err.host" << "T-host";
        // A message that looks like a key but is not in the table comes out unchanged.
        QTest::newRow("invalid with unknown key") << K::invalid << 0 << "err.nope" << "err.nope";
        QTest::newRow("invalid, empty") << K::invalid << 0 << "" << "T-invalid";
        QTest::newRow("local with key") << K::localValidation << 0 << "err.pair_code" << "T-pair-code";
        // Plain text goes into both placeholders of err.other. The letters outside ASCII also
        // check that it arrives undamaged.
        QTest::newRow("local with text") << K::localValidation << 0 << QString::fromUtf8("Zły adres sklepu")
                                         << QString::fromUtf8("Other (Zły adres sklepu) [Zły adres sklepu]");
        // A message that contains the placeholder itself must come through literally and not be
        // filled in again.
        QTest::newRow("local with braces") << K::localValidation << 0 << "{0}" << "Other ({0}) [{0}]";
        QTest::newRow("local, empty") << K::localValidation << 0 << "" << "T-invalid";
        // A null QString has to behave like the empty one in the row above.
        QTest::newRow("local, no message given") << K::localValidation << 0 << QString() << "T-invalid";
    }

    void forError()
    {
        QFETCH(StaffErrorKind, kind);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(Messages::forError(StaffError(kind, status, message)), expected);
    }

    // Fills the extra fields that a conflict can carry and expects the same text as without them.
    void conflictDetailsStayOut()
    {
        StaffError error(StaffErrorKind::conflict, 409, QStringLiteral("taken"));
        error.handler = QStringLiteral("Anna");
        error.conflictStatus = QStringLiteral("human");
        QCOMPARE(Messages::forError(error), QStringLiteral("T-conflict"));
    }
};

// Needs only a core application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"

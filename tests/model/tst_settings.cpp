/*
 * Runs the settings value and its JSON store against real files in a temporary folder. Most tests
 * put raw bytes at the settings path, load them through a newly made store, and compare the result
 * with a default-constructed value, which stands for a first start. Loading passes through two
 * stages that the rows probe separately: migration steps chosen by the stored version, then
 * normalisation of each value to an allowed one. Saving is checked both byte for byte and by
 * loading the file again. Failures never reach the caller as errors, so those tests look for a
 * logged warning and for files left as they were.
 */
#include "model/AppSettings.h"
#include "model/JsonSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// QVERIFY returns only from this helper, so a failed open marks the test as failed while the
// caller runs on. The file object closes on return, which flushes the bytes before a store reads
// them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Gives empty bytes both for an empty file and for one that cannot be opened, so tests that care
// whether a file exists ask QFile::exists instead.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text that is not a JSON object gives an empty object, which as a patch means "expect the fresh
// value".
QJsonObject parseObject(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so no row sees a file left
    // by an earlier one.
    void init()
    {
        // Replacing the pointer destroys the previous folder object, which also deletes that
        // folder from disk.
        dir_.reset(new QTemporaryDir);
        QVERIFY(dir_->isValid());
        // Only the name is made here. The missing-file test relies on nothing existing at this
        // path yet.
        path_ = dir_->filePath(QStringLiteral("settings.json"));
    }

    // File content -> loaded settings, given as the fresh value with the
    // members of `changed` replaced.
    void loadMigratesAndNormalises_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("changed");

        // Without a version member every migration step runs, and the one for the language turns
        // the empty default into "pl". A fresh value, by contrast, keeps its language empty.
        QTest::newRow("empty object is version 0") << QByteArray("{}") << QByteArray(R"({"language":"pl"})");
        // Only the language is listed as changed because the migrated values, 15 seconds and both
        // switches on, are also the defaults.
        QTest::newRow("v1: poll 30 -> 15, preview and all-messages on")
            << QByteArray(R"({"settingsVersion":1,"backgroundPollSeconds":30,"notifyShowPreview":false,"notifyAllCustomerMessages":false,"language":"de"})")
            << QByteArray(R"({"language":"de"})");
        // The poll step moves 30 only; a stored 60 passes through and is also an allowed value.
        QTest::newRow("v1: poll 60 stays")
            << QByteArray(R"({"settingsVersion":1,"backgroundPollSeconds":60,"language":"de"})")
            << QByteArray(R"({"language":"de","backgroundPollSeconds":60})");
        QTest::newRow("negative version migrates fully")
            << QByteArray(R"({"settingsVersion":-7,"backgroundPollSeconds":30,"notifyShowPreview":false})")
            << QByteArray(R"({"language":"pl"})");
        // The same 30 seconds and switched-off preview that version 1 loses must survive here,
        // because at the current version they are the user's own choice.
        QTest::newRow("v3 keeps poll 30 and preview off")
            << QByteArray(R"({"settingsVersion":3,"backgroundPollSeconds":30,"notifyShowPreview":false,"notifyAllCustomerMessages":false})")
            << QByteArray(R"({"backgroundPollSeconds":30,"notifyShowPreview":false,"notifyAllCustomerMessages":false})");
        // From version 2 only the language step is left to run, so the poll of 30 and the preview
        // setting are not reset.
        QTest::newRow("v2: empty language -> pl, only that")
            << QByteArray(R"({"settingsVersion":2,"language":"","backgroundPollSeconds":30,"notifyShowPreview":false})")
            << QByteArray(R"({"language":"pl","backgroundPollSeconds":30,"notifyShowPreview":false})");
        QTest::newRow("v2: a language stays") << QByteArray(R"({"settingsVersion":2,"language":"fr"})")
                                               << QByteArray(R"({"language":"fr"})");
        // An empty language is only filled in by migration, never by normalisation, so at version
        // 3 it stays as the fresh value has it.
        QTest::newRow("v3: empty language stays") << QByteArray(R"({"settingsVersion":3,"language":""})")
                                                   << QByteArray("{}");
        // The version is part of the compared JSON, so the empty patch demands that 9 comes back
        // as 3.
        QTest::newRow("v9 is forced to 3") << QByteArray(R"({"settingsVersion":9})") << QByteArray("{}");
        QTest::newRow("unsupported language kept") << QByteArray(R"({"settingsVersion":3,"language":"xx"})")
                                                    << QByteArray(R"({"language":"xx"})");

        // The steps are 15, 30, 60 and 120, and a value goes to the nearest one, the lower on a
        // tie. The pairs sit on both sides of each midpoint: 22 is below 22.5 and gives 15, 23
        // gives 30; 45 is exactly between 30 and 60 and gives 30, 46 gives 60; 90 gives 60, 91
        // gives 120.
        const QList<std::pair<int, int>> polls{{0, 15}, {-5, 15}, {22, 15}, {23, 30}, {45, 30},
                                               {46, 60}, {90, 60}, {91, 120}, {120, 120}, {100000, 120}};
        for (const auto &[stored, expected] : polls) {
            QTest::addRow("poll %d -> %d", stored, expected)
                << QStringLiteral(R"({"settingsVersion":3,"backgroundPollSeconds":%1})").arg(stored).toUtf8()
                << QStringLiteral(R"({"backgroundPollSeconds":%1})").arg(expected).toUtf8();
        }
        // A number that fits no 64-bit integer counts as unreadable and takes the default of 15.
        // It is not treated as a very large value, which would give 120 as in the next row.
        QTest::newRow("poll beyond 64 bits is unreadable -> 15")
            << QByteArray(R"({"settingsVersion":3,"backgroundPollSeconds":1e30})") << QByteArray("{}");
        QTest::newRow("poll beyond int -> 120")
            << QByteArray(R"({"settingsVersion":3,"backgroundPollSeconds":9000000000000})")
            << QByteArray(R"({"backgroundPollSeconds":120})");
        QTest::newRow("poll far below int -> 15")
            << QByteArray(R"({"settingsVersion":3,"backgroundPollSeconds":-9000000000000})") << QByteArray("{}");

        // Zero is an allowed value of its own and must not be mistaken for "not set", which would
        // give 10.
        QTest::newRow("bubble 0 stays") << QByteArray(R"({"settingsVersion":3,"bubbleSeconds":0})")
                                        << QByteArray(R"({"bubbleSeconds":0})");
        QTest::newRow("bubble 30 stays") << QByteArray(R"({"settingsVersion":3,"bubbleSeconds":30})")
                                         << QByteArray(R"({"bubbleSeconds":30})");
        // Unlike the poll interval this is not rounded to the nearest step: 7 is closer to the
        // allowed 5, yet it becomes the default 10.
        QTest::newRow("bubble 7 -> 10") << QByteArray(R"({"settingsVersion":3,"bubbleSeconds":7})") << QByteArray("{}");
        QTest::newRow("style 2 stays") << QByteArray(R"({"settingsVersion":3,"notifyStyle":2})")
                                       << QByteArray(R"({"notifyStyle":2})");
        // Out of range means back to 0 on either side; 3 is not clamped to the highest style, 2.
        QTest::newRow("style 3 -> 0") << QByteArray(R"({"settingsVersion":3,"notifyStyle":3})") << QByteArray("{}");
        QTest::newRow("style -1 -> 0") << QByteArray(R"({"settingsVersion":3,"notifyStyle":-1})") << QByteArray("{}");
        QTest::newRow("appearance day stays") << QByteArray(R"({"settingsVersion":3,"appearance":"day"})")
                                              << QByteArray(R"({"appearance":"day"})");
        // The comparison is case-sensitive, so "Day" is an unknown word and falls back to the
        // default.
        QTest::newRow("appearance Day -> night") << QByteArray(R"({"settingsVersion":3,"appearance":"Day"})")
                                                 << QByteArray("{}");

        // Member-by-member reading: a bad member takes its default, the
        // others keep their values.
        QTest::newRow("style as string, others kept")
            << QByteArray(R"({"settingsVersion":3,"notifyStyle":"1","bubbleSeconds":30,"enterSends":false})")
            << QByteArray(R"({"bubbleSeconds":30,"enterSends":false})");
        // 5.0 has no fractional part and reads as 5, while 1.5 is not cut to 1 but gives the
        // default style 0.
        QTest::newRow("fractional integer is unreadable")
            << QByteArray(R"({"settingsVersion":3,"notifyStyle":1.5,"bubbleSeconds":5.0})")
            << QByteArray(R"({"bubbleSeconds":5})");
        // Both bad values would flip their default if they were converted: 0 would turn the sound
        // off and "true" would turn the login start on.
        QTest::newRow("bool as number or string is unreadable")
            << QByteArray(R"({"settingsVersion":3,"notifySound":0,"startAtLogin":"true","trayHintShown":true})")
            << QByteArray(R"({"trayHintShown":true})");
        QTest::newRow("null members take defaults")
            << QByteArray(R"({"settingsVersion":3,"activeDeviceId":null,"language":null,"closeToTray":null})")
            << QByteArray("{}");
        QTest::newRow("activeDeviceId of another type is none")
            << QByteArray(R"({"settingsVersion":3,"activeDeviceId":42})") << QByteArray("{}");
        QTest::newRow("activeDeviceId read")
            << QByteArray(R"({"settingsVersion":3,"activeDeviceId":"dev-1","customerPanelOpen":false})")
            << QByteArray(R"({"activeDeviceId":"dev-1","customerPanelOpen":false})");
        // The filled-in language is the evidence: a version read as 3 would have left it empty.
        QTest::newRow("version as string reads as 0")
            << QByteArray(R"({"settingsVersion":"3","language":""})") << QByteArray(R"({"language":"pl"})");
        QTest::newRow("unknown members ignored")
            << QByteArray(R"({"settingsVersion":3,"futureThing":[1,2],"notifySound":false})")
            << QByteArray(R"({"notifySound":false})");
    }

    void loadMigratesAndNormalises()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, changed);

        writeFile(path_, file);
        const AppSettings loaded = JsonSettingsStore(path_).load();

        // The expectation starts from the complete fresh value, so a member that changes without
        // being listed in the row fails the comparison too.
        QJsonObject expected = AppSettings{}.toJson();
        const QJsonObject patch = parseObject(changed);
        // insert replaces a member that exists and adds one that does not, so a misspelt name in a
        // row shows up as a difference.
        for (auto it = patch.begin(); it != patch.end(); ++it)
            expected.insert(it.key(), it.value());
        QCOMPARE(loaded.toJson(), expected);
        QCOMPARE(loaded.normalized(), loaded); // normalising twice changes nothing
        QCOMPARE(readFile(path_), file);       // loading never rewrites
    }

    void unreadableFileGivesFreshValue_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("empty file") << QByteArray();
        // The text breaks off after a complete member. The sound must still come back on, so
        // nothing is salvaged from a damaged file.
        QTest::newRow("not JSON") << QByteArray("{\"notifySound\": false");
        QTest::newRow("array") << QByteArray(R"([{"notifySound":false}])");
        QTest::newRow("string") << QByteArray(R"("settings")");
    }

    // The expected warning has to be registered before the load. Qt Test also fails the test if
    // that message never comes.
    void unreadableFileGivesFreshValue()
    {
        QFETCH(QByteArray, file);
        writeFile(path_, file);
        // Silent to the caller, but it leaves a trace (without the content).
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^settings file is not a JSON object")));
        const AppSettings loaded = JsonSettingsStore(path_).load();
        // No migration applies here: the language stays empty, whereas a file holding "{}" loads
        // with "pl".
        QCOMPARE(loaded, AppSettings{});
        QCOMPARE(readFile(path_), file);
    }

    void missingFileIsFreshAndNotCreated()
    {
        // The pattern matches any warning with text in it, so an ordinary first start must be
        // silent.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        const AppSettings loaded = JsonSettingsStore(path_).load();
        QCOMPARE(loaded, AppSettings{});
        QCOMPARE(loaded.settingsVersion, 3);
        QCOMPARE(loaded.language, QString());
        QVERIFY(!QFile::exists(path_));

        // A folder where the file should be reads like a missing file (but
        // is not the normal first start, so it leaves a trace).
        QVERIFY(QDir().mkpath(path_));
        // ignoreMessage takes precedence over failOnWarning, so this one warning is accepted while
        // others would still fail the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^settings file cannot be read")));
        QCOMPARE(JsonSettingsStore(path_).load(), AppSettings{});
    }

    // The limits of int are where a distance to the nearest step could overflow if computed in
    // int, so the results must still land on the proper end of the scale.
    void normalizeHandlesIntegerExtremes()
    {
        AppSettings s;
        s.backgroundPollSeconds = std::numeric_limits<int>::min();
        s.bubbleSeconds = std::numeric_limits<int>::max();
        s.notifyStyle = std::numeric_limits<int>::min();
        // The lowest possible version counts as older than all others, which is why the empty
        // language becomes "pl" below.
        s.settingsVersion = std::numeric_limits<int>::min();
        AppSettings n = s.normalized();
        QCOMPARE(n.backgroundPollSeconds, 15);
        QCOMPARE(n.bubbleSeconds, 10);
        QCOMPARE(n.notifyStyle, 0);
        QCOMPARE(n.language, QStringLiteral("pl"));
        QCOMPARE(n.settingsVersion, 3);

        // normalized() returns a new value and leaves s as it was, so only the poll interval
        // differs from the first round.
        s.backgroundPollSeconds = std::numeric_limits<int>::max();
        QCOMPARE(s.normalized().backgroundPollSeconds, 120);
    }

    // Pins the exact bytes: members in alphabetical order, two spaces of indent, an unescaped
    // slash and a final newline. QJsonDocument's own indented output uses four spaces, so it would
    // not match.
    void savedFormat()
    {
        AppSettings s;
        s.activeDeviceId = QStringLiteral("dev/1");
        s.language = QStringLiteral("pl");
        s.bubbleSeconds = 0;
        s.trayHintShown = true;
        JsonSettingsStore(path_).save(s);

        const QByteArray expected = R"({
  "activeDeviceId": "dev/1",
  "appearance": "night",
  "backgroundPollSeconds": 15,
  "bubbleSeconds": 0,
  "closeToTray": true,
  "customerPanelOpen": true,
  "enterSends": true,
  "language": "pl",
  "notifyAllCustomerMessages": true,
  "notifyCustomerMessages": true,
  "notifyNewRequests": true,
  "notifyShowPreview": true,
  "notifySound": true,
  "notifyStyle": 0,
  "openWindowOnStart": true,
  "settingsVersion": 3,
  "startAtLogin": false,
  "trayHintShown": true
}
)";
        QCOMPARE(readFile(path_), expected);
        // The value was already normal before it was saved, so it must come back equal in every
        // member.
        QCOMPARE(JsonSettingsStore(path_).load(), s);
    }

    void saveNormalisesAndLeavesOutNoActiveShop()
    {
        const QString nested = dir_->filePath(QStringLiteral("a/b/settings.json"));
        AppSettings s;
        // An old version in memory makes save run the migration as well, which is where the "pl"
        // checked below comes from.
        s.settingsVersion = 0;
        s.bubbleSeconds = 7;
        // 50 lies above the midpoint 45 between 30 and 60, so 60 is written.
        s.backgroundPollSeconds = 50;
        JsonSettingsStore store(nested);
        store.save(s); // creates the missing folders

        const QJsonObject written = parseObject(readFile(nested));
        QVERIFY(!written.contains(QStringLiteral("activeDeviceId")));
        QCOMPARE(written.value(QStringLiteral("settingsVersion")).toInt(), 3);
        QCOMPARE(written.value(QStringLiteral("bubbleSeconds")).toInt(), 10);
        QCOMPARE(written.value(QStringLiteral("backgroundPollSeconds")).toInt(), 60);
        QCOMPARE(written.value(QStringLiteral("language")).toString(), QStringLiteral("pl"));
        // The full format has 18 members; without an active device 17 remain, and no null takes
        // its place.
        QCOMPARE(written.size(), 17);
        // save does not change s itself, so the loaded value is compared with its normalised form.
        QCOMPARE(store.load(), s.normalized());
    }

    void failedSaveIsIgnored()
    {
        // The parent "folder" is a file: nothing can be written, nothing throws.
        const QString blocker = dir_->filePath(QStringLiteral("blocker"));
        writeFile(blocker, "x");
        JsonSettingsStore store(blocker + QStringLiteral("/settings.json"));
        // The trailing ".+" requires a reason after the fixed words, not just the words.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^settings not saved: .+")));
        store.save(AppSettings{});
        QCOMPARE(store.load(), AppSettings{});
        // The blocking file must not be removed or replaced by a folder to make room.
        QCOMPARE(readFile(blocker), QByteArray("x"));
    }

private:
    // Owns the folder; destroying the object removes the folder and the files in it.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

// Supplies a main with QCoreApplication, so the tests need no display. The moc output is included
// after it because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"

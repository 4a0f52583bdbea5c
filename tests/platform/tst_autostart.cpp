/*
 * Checks how XdgAutostart quotes a program path and how it writes, replaces and removes its
 * desktop entry, using real files. setEnabled() gives std::nullopt on success and a message on
 * failure, so the tests look at that result and then at what is on disk. In the launch test a
 * recorder script takes the program's place: gio starts the entry, the script writes down how it
 * was called, and the test compares that record with the path and switch. Tests that touch the
 * disk make their own QTemporaryDir, so they share no state and can run in any order.
 */
#include "ChildRun.h"

#include "platform/XdgAutostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <system_error>

namespace {

// desktop-file-validate's verdict on a file: empty when valid.
QString validationErrors(const QString &path)
{
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {path});
    // This is also false when the tool could not be started, so a machine without
    // desktop-file-validate fails the test instead of passing with no errors.
    if (!validate.waitForFinished(20000))
        return QStringLiteral("desktop-file-validate did not finish");
    const QString output = QString::fromUtf8(validate.readAll());
    // Only a bad exit counts as invalid: text printed along with exit code 0 is dropped. A silent
    // failure becomes "failed", because an empty result would read as valid.
    if (validate.exitStatus() != QProcess::NormalExit || validate.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("failed") : output;
    return {};
}

// A program that writes the arguments it was started with into `record`.
void writeRecorder(const QString &path, const QString &record)
{
    // QFile::open() does not create parent folders, and callers pass paths in folders that do not
    // exist yet.
    QDir().mkpath(QFileInfo(path).path());
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The shell's printf reuses its format for each argument, so there is one line per argument
    // with the program's own path first. Started as /x/app --tray, it records "/x/app\n--tray\n".
    script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + record.toUtf8() + "'\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
}

} // namespace

class TestAutostart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void execArgumentsFollowTheQuotingRules_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("written");
        // Quotes are put around the argument even when nothing in it needs them.
        QTest::newRow("plain") << QStringLiteral("/usr/bin/app") << QStringLiteral("\"/usr/bin/app\"");
        QTest::newRow("space") << QStringLiteral("/opt/my app/app") << QStringLiteral("\"/opt/my app/app\"");
        // Quote level: \" \` \$ \\; then the string level doubles each backslash.
        QTest::newRow("quote") << QStringLiteral("/a\"b") << QStringLiteral("\"/a\\\\\"b\"");
        // Traced through both levels: /a$HOME becomes /a\$HOME by quoting, then /a\\$HOME in the
        // file. Without the escape a launcher could take $ as special.
        QTest::newRow("dollar") << QStringLiteral("/a$HOME") << QStringLiteral("\"/a\\\\$HOME\"");
        QTest::newRow("backquote") << QStringLiteral("/a`b`") << QStringLiteral("\"/a\\\\`b\\\\`\"");
        // One backslash becomes two at the quote level and four at the string level.
        QTest::newRow("backslash") << QStringLiteral("/a\\b") << QStringLiteral("\"/a\\\\\\\\b\"");
        // A single % starts a field code such as %f in an Exec line, so a literal one is doubled.
        // It takes no backslash.
        QTest::newRow("percent") << QStringLiteral("/100%/app") << QStringLiteral("\"/100%%/app\"");
        // The newline turns into the two characters \n. That escape belongs to the string level
        // alone, so its backslash is not doubled; a raw newline would end the Exec line early.
        QTest::newRow("newline") << QStringLiteral("/a\nb") << QStringLiteral("\"/a\\nb\"");
    }
    void execArgumentsFollowTheQuotingRules()
    {
        QFETCH(QString, argument);
        QFETCH(QString, written);
        QCOMPARE(XdgAutostart::execArgument(argument), written);
    }

    void entryValidatesAndStartsTheProgramFromAFolderWithASpace()
    {
        QTemporaryDir dir;
        const QString configHome = dir.filePath(QStringLiteral("config home"));
        // Space, dollar sign and double quotes together exercise the quoting with a path that
        // exists on disk, beyond the text comparison in the table above.
        const QString program = dir.filePath(QStringLiteral("my apps/a $weird \"name\"/corvala-tessaro"));
        const QString record = dir.filePath(QStringLiteral("started.txt"));
        writeRecorder(program, record);

        // The config folder has not been created at this point, so setEnabled(true) has to make
        // both it and the autostart folder inside it.
        XdgAutostart autostart(configHome, program);
        QCOMPARE(autostart.entryPath(), configHome + QStringLiteral("/autostart/eu.corvala.tessaro.desktop"));
        QCOMPARE(autostart.setEnabled(true), std::nullopt);
        QCOMPARE(validationErrors(autostart.entryPath()), QString());

        QFile entry(autostart.entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        // The leading newline ties a key to the start of its line, so a longer key that ends in
        // the same text does not match. The group header has none because it may be the first line
        // of the file.
        for (const char *line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Corvala Tessaro\n",
                                 "\nIcon=eu.corvala.tessaro\n", "\nTerminal=false\n"})
            QVERIFY2(text.contains(line), line);
        // The switch stands after the quoted program as an argument of its own. Inside the quotes
        // it would be read as part of the file name.
        QVERIFY(text.contains(" --tray\n"));

        // A real launcher reads back the same program and the switch.
        if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            QSKIP("no gio to launch the entry with");
        QProcess launcher;
        launcher.setProcessChannelMode(QProcess::ForwardedChannels);
        launcher.start(QStringLiteral("gio"), {QStringLiteral("launch"), autostart.entryPath()});
        QVERIFY(launcher.waitForFinished(20000));
        QCOMPARE(launcher.exitCode(), 0);
        const auto startedWith = [&record] {
            QFile started(record);
            return started.open(QIODevice::ReadOnly) ? QString::fromUtf8(started.readAll()) : QString();
        };
        // gio may return before the script has written its record, so the file is polled. A
        // missing or still empty record reads as an empty string and keeps the wait going.
        QTRY_VERIFY(startedWith().endsWith(QLatin1Char('\n')));
        QCOMPARE(startedWith(), program + QStringLiteral("\n--tray\n"));
    }

    void rewritingReplacesTheEntryWhole()
    {
        QTemporaryDir dir;
        // Both objects get the same config folder and differ only in the program, so they write to
        // the same entry path.
        XdgAutostart first(dir.path(), QStringLiteral("/old/place/corvala-tessaro"));
        XdgAutostart second(dir.path(), QStringLiteral("/new/place/corvala-tessaro"));
        QCOMPARE(first.setEnabled(true), std::nullopt);
        QCOMPARE(second.setEnabled(true), std::nullopt);
        QFile entry(second.entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QCOMPARE(entry.readAll(), XdgAutostart::entryText(QStringLiteral("/new/place/corvala-tessaro")));
        // Nothing but the entry is left in the folder (no temporary files).
        QCOMPARE(QDir(dir.filePath(QStringLiteral("autostart"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("eu.corvala.tessaro.desktop")});
    }

    // A write the file system refuses (a file size limit in a child
    // process, as a full disk) keeps the old entry whole and says why.
    void refusedWriteKeepsTheOldEntry()
    {
        QTemporaryDir dir;
        XdgAutostart first(dir.path(), QStringLiteral("/old/place/corvala-tessaro"));
        QCOMPARE(first.setEnabled(true), std::nullopt);
        // Built from entryText() and not read back from disk, so the comparison at the end also
        // proves that the first write was complete.
        const QByteArray before = XdgAutostart::entryText(QStringLiteral("/old/place/corvala-tessaro"));

        XdgAutostart second(dir.path(), QStringLiteral("/new/place/corvala-tessaro"));
        // The limit has to be smaller than the entry. The header line "[Desktop Entry]" with its
        // newline is already 16 characters long, so the keys after it cannot fit. Running in a
        // child keeps the limit away from the test process itself.
        const ChildRun run = runInChild([&] { return second.setEnabled(true); }, {.fileSize = 16});
        QVERIFY(run.finished);
        QVERIFY(run.failure);
        // EFBIG is the error for a write beyond the file size limit. The system's text for it is
        // in the locale's encoding, hence fromLocal8Bit().
        QCOMPARE(*run.failure, QString::fromLocal8Bit(std::error_code(EFBIG, std::generic_category()).message()));
        QFile entry(first.entryPath());
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QCOMPARE(entry.readAll(), before);
        // QDir::Hidden matters here: a leftover temporary file whose name starts with a dot would
        // not be listed without it.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("autostart"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("eu.corvala.tessaro.desktop")});
    }

    void unregisteringRemovesTheEntryAndAnAbsentOneIsDone()
    {
        QTemporaryDir dir;
        XdgAutostart autostart(dir.path(), QStringLiteral("/usr/bin/corvala-tessaro"));
        QCOMPARE(autostart.setEnabled(false), std::nullopt); // nothing there yet
        QCOMPARE(autostart.setEnabled(true), std::nullopt);
        QVERIFY(QFile::exists(autostart.entryPath()));
        QCOMPARE(autostart.setEnabled(false), std::nullopt);
        QVERIFY(!QFile::exists(autostart.entryPath()));
        // Removal can be repeated: after the entry is gone, a second call still counts as success.
        QCOMPARE(autostart.setEnabled(false), std::nullopt);
    }

    void aFileNamedAutostartIsReported()
    {
        QTemporaryDir dir;
        // A plain file takes the name of the folder that the entry needs, so the folder cannot be
        // created.
        QFile blocker(dir.filePath(QStringLiteral("autostart")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        XdgAutostart autostart(dir.path(), QStringLiteral("/usr/bin/corvala-tessaro"));
        const auto failure = autostart.setEnabled(true);
        QVERIFY(failure);
        QVERIFY(!failure->isEmpty());
        // The message has to name the path in the way, so that a user can find it.
        QVERIFY2(failure->contains(dir.filePath(QStringLiteral("autostart"))), qPrintable(*failure));
        // The file in the way must still be there as a file: setEnabled() may not delete or
        // replace it to make room.
        QVERIFY(QFileInfo(blocker.fileName()).isFile());
    }

    void anEntryThatCannotBeRemovedIsReported()
    {
        QTemporaryDir dir;
        XdgAutostart autostart(dir.path(), QStringLiteral("/usr/bin/corvala-tessaro"));
        // A folder in the entry's place cannot be removed as a file.
        QVERIFY(QDir().mkpath(autostart.entryPath()));
        const auto failure = autostart.setEnabled(false);
        QVERIFY(failure);
        QVERIFY(!failure->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"

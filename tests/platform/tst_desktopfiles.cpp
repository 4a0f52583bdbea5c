/*
 * Validates the shipped desktop entry, then runs the install script and checks the entry and icons
 * it leaves behind. run() starts the outside tools and hands back their merged output and exit
 * code, which the tests check together. The install test points XDG_DATA_HOME at a temporary
 * folder and gives the script a recorder in place of the built program, so launching the installed
 * entry shows which path was started. TESSARO_SOURCE_DIR has to name the source tree before the
 * tests begin.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The desktop entry and icons that scripts/install-desktop.sh puts into the
// user's applications and icons folders.
namespace {

QString sourceDir() { return qEnvironmentVariable("TESSARO_SOURCE_DIR"); }

QString run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {},
            int *exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // An empty environment means the child inherits the test's own one.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        process.kill();
    // A program that crashed reports -1, so its exit code cannot be mistaken for a success.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAll());
}

} // namespace

class TestDesktopFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this slot first and skips the test functions if it fails, so they can build
    // paths from sourceDir() without checking it again.
    void initTestCase() { QVERIFY2(!sourceDir().isEmpty(), "TESSARO_SOURCE_DIR is not set"); }

    void shippedEntryValidates()
    {
        int code = -1;
        const QString output = run(QStringLiteral("desktop-file-validate"),
                                   {sourceDir() + QStringLiteral("/data/eu.corvala.tessaro.desktop")}, {}, &code);
        // Exit code 0 is not enough: the output must be empty too, so hints and warnings from the
        // validator also fail the test.
        QVERIFY2(code == 0 && output.isEmpty(), qPrintable(output));
    }

    void installedEntryValidatesAndStartsTheBuiltProgram()
    {
        QTemporaryDir dir;
        const QString dataHome = dir.filePath(QStringLiteral("data home"));
        // The path needs quoting for its spaces, dollar sign and double quotes, so the script must
        // escape it when it writes the entry.
        const QString program = dir.filePath(QStringLiteral("a build/with $ and \"quotes\"/corvala-tessaro"));
        const QString record = dir.filePath(QStringLiteral("started.txt"));
        QVERIFY(QDir().mkpath(QFileInfo(program).path()));
        {
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + record.toUtf8() + "'\n");
            script.close();
            QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Added to a copy of the system environment, so the script still has PATH and the rest
        // while its output goes to the temporary folder and not to the user's own.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        int code = -1;
        QString output = run(QStringLiteral("bash"),
                             {sourceDir() + QStringLiteral("/scripts/install-desktop.sh"), program}, environment, &code);
        QVERIFY2(code == 0, qPrintable(output));

        const QString entry = dataHome + QStringLiteral("/applications/eu.corvala.tessaro.desktop");
        output = run(QStringLiteral("desktop-file-validate"), {entry}, {}, &code);
        QVERIFY2(code == 0 && output.isEmpty(), qPrintable(output));

        const QString icons = dataHome + QStringLiteral("/icons/hicolor/");
        QVERIFY(QFile::exists(icons + QStringLiteral("scalable/apps/eu.corvala.tessaro.svg")));
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            // One arg() call fills both %1 places: 16 gives "16x16/apps/eu.corvala.tessaro.png". A
            // missing or unreadable file loads as a null image of size 0x0, so the size check
            // covers that case too.
            const QImage image(icons + QStringLiteral("%1x%1/apps/eu.corvala.tessaro.png").arg(size));
            QCOMPARE(image.size(), QSize(size, size));
        }

        if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            QSKIP("no gio to launch the entry with");
        output = run(QStringLiteral("gio"), {QStringLiteral("launch"), entry}, {}, &code);
        QVERIFY2(code == 0, qPrintable(output));
        const auto startedWith = [&record] {
            QFile started(record);
            return started.open(QIODevice::ReadOnly) ? QString::fromUtf8(started.readAll()) : QString();
        };
        // The launcher can finish before the program it started has written the record, so wait
        // for the closing newline.
        QTRY_VERIFY(startedWith().endsWith(QLatin1Char('\n')));
        // The record holds the path and nothing else: this entry starts the program without any
        // arguments.
        QCOMPARE(startedWith(), program + QLatin1Char('\n'));
    }
};

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "tst_desktopfiles.moc"

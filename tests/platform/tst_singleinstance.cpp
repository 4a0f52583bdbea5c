/*
 * Checks how several processes agree on one holder of a folder, using real child processes, kills
 * and raw socket clients. Copies of this binary run runCopy, claim the folder and report their
 * role on standard output, which the tests compare with the exit code. Other tests claim in the
 * test process itself and write lines straight to the holder's socket; there the holder answers
 * only while the test's event loop turns. Each test has its own temporary folder, so no lock or
 * socket carries over.
 */
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// The test program doubles as the copies it starts: "--copy DIR TOKEN N"
// claims the instance in DIR with TOKEN; a primary copy prints every
// activation it gets and ends after N of them (or after 8 s). With N < 0 it
// quits at once but holds the lock for one more second, like a copy that is
// still cleaning up.
namespace {

// Exits with 0 for a primary or an activated copy and with 3 for the two failed roles, so a test
// can tell success by the code and the role by the first line printed.
int runCopy(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    SingleInstance instance(args.value(2));
    QTextStream out(stdout);
    const auto role = instance.claim(args.value(3));
    switch (role) {
    case SingleInstance::Role::Primary: out << "primary\n"; break;
    case SingleInstance::Role::Activated: out << "activated\n"; break;
    case SingleInstance::Role::Unavailable: out << "unavailable\n"; break;
    case SingleInstance::Role::Unreachable: out << "unreachable\n"; break;
    }
    // Standard output is a pipe here, so without the flush a test waiting for "primary" would see
    // nothing until the copy ends.
    out.flush();
    if (role != SingleInstance::Role::Primary)
        return role == SingleInstance::Role::Activated ? 0 : 3;
    // A missing or unreadable number becomes 0, which makes the primary quit at once.
    const int expected = args.value(4).toInt();
    int received = 0;
    QObject::connect(&instance, &SingleInstance::activationRequested, [&](const QString &token) {
        out << "request " << token << '\n';
        out.flush();
        if (++received >= expected)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    // quit has no effect before exec has started, so it is posted as a timer that fires in the
    // first turn of the loop.
    if (expected <= 0)
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    QTimer::singleShot(8000, &app, &QCoreApplication::quit);
    const int code = app.exec();
    // The instance is still in scope here, so the lock stays held, while no event loop runs to
    // answer the socket.
    if (expected < 0)
        QThread::msleep(1000);
    return code;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    std::unique_ptr<QProcess> startCopy(const QString &dir, const QString &token, int expected)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--copy"), dir, token, QString::number(expected)});
        return process;
    }

    // The 15 s leave room for a primary that runs to its own 8 s limit. For a process that has
    // already ended, waitForFinished returns false and kill does nothing, so its exit code and
    // output can still be read.
    static QString finish(QProcess &process, int *exitCode = nullptr)
    {
        if (!process.waitForFinished(15000))
            process.kill();
        if (exitCode)
            *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private Q_SLOTS:
    void copiesStartedTogetherLeaveExactlyOneHolder_data()
    {
        QTest::addColumn<int>("copies");
        QTest::newRow("two") << 2;
        QTest::newRow("five") << 5;
        QTest::newRow("five again") << 5;
    }
    void copiesStartedTogetherLeaveExactlyOneHolder()
    {
        QFETCH(int, copies);
        QTemporaryDir dir;
        std::vector<std::unique_ptr<QProcess>> processes;
        // The primary is told to expect a request from each of the others: with five copies it
        // ends after the fourth. Every copy gets the same number, since it is not known beforehand
        // which one wins.
        for (int i = 0; i < copies; ++i)
            processes.push_back(startCopy(dir.path(), QStringLiteral("token-%1").arg(i), copies - 1));

        int primaries = 0;
        QStringList tokensSent;
        QString primaryOutput;
        for (int i = 0; i < copies; ++i) {
            int code = -1;
            // The copies run side by side, so waiting for them in start order is fine even when
            // the first is the primary and ends last.
            const QString output = finish(*processes[i], &code);
            QCOMPARE(code, 0);
            if (output.startsWith(QLatin1String("primary"))) {
                ++primaries;
                primaryOutput = output;
            } else {
                QCOMPARE(output, QStringLiteral("activated\n"));
                tokensSent.append(QStringLiteral("token-%1").arg(i));
            }
        }
        QCOMPARE(primaries, 1);
        // Every other copy reached the holder, with its launcher's token.
        for (const QString &token : tokensSent)
            QVERIFY2(primaryOutput.contains(QStringLiteral("request ") + token + QLatin1Char('\n')),
                     qPrintable(primaryOutput));
    }

    void aKilledHolderDoesNotBlockTheNextStart()
    {
        QTemporaryDir dir;
        // The 99 requests never come, so this copy stays the holder until it is killed.
        auto holder = startCopy(dir.path(), {}, 99);
        // The first output appears after the claim, so from here on the lock is known to be held.
        QVERIFY(holder->waitForReadyRead(10000));
        QCOMPARE(holder->readLine(), QByteArray("primary\n"));
        ::kill(pid_t(holder->processId()), SIGKILL);
        holder->waitForFinished(5000);
        // This instance never claims; it only supplies the two paths. Both files outlive the
        // killed holder, so the next start meets leftovers and must not take their mere existence
        // for a running copy.
        SingleInstance probe(dir.path());
        QVERIFY(QFile::exists(probe.lockPath()));
        QVERIFY(QFile::exists(probe.socketPath()));

        // With 0 expected requests the new copy quits right after claiming, so its whole output is
        // the one role line.
        auto next = startCopy(dir.path(), {}, 0);
        int code = -1;
        QCOMPARE(finish(*next, &code), QStringLiteral("primary\n"));
        QCOMPARE(code, 0);
    }

    void aCopyThatIsQuittingHandsOverToTheNextStart()
    {
        QTemporaryDir dir;
        auto quitting = startCopy(dir.path(), {}, -1);
        QVERIFY(quitting->waitForReadyRead(10000));
        QCOMPARE(quitting->readLine(), QByteArray("primary\n"));
        QTest::qWait(100); // past its event loop, the lock still held
        // Started within the second in which the lock is held but nobody serves the socket. To
        // print "primary" the copy has to keep trying until the lock is free, not give up on the
        // first refusal.
        auto next = startCopy(dir.path(), {}, 0);
        int code = -1;
        QCOMPARE(finish(*next, &code), QStringLiteral("primary\n"));
        QCOMPARE(code, 0);
        // Waits for the old copy, so that it has ended before the temporary folder is removed.
        finish(*quitting);
    }

    void activationLineWithoutToken()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QCOMPARE(first.claim(QString()), SingleInstance::Role::Primary);
        // Holder and client share this thread. The request is read only when QTRY_COMPARE turns
        // the event loop, so the spy is in place in time.
        QSignalSpy requests(&first, &SingleInstance::activationRequested);
        QLocalSocket client;
        client.connectToServer(first.socketPath());
        QVERIFY(client.waitForConnected(2000));
        client.write("activate\n");
        QTRY_COMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).at(0).toString(), QString());
    }

    // What the holder does with lines it does not know, or too much text.
    void unknownInputIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("unknown word") << QByteArray("quit\n");
        QTest::newRow("word with a prefix") << QByteArray("activatex\n");
        QTest::newRow("no line end, too long") << QByteArray(2000, 'a');
        // Nothing is written at all, so only the holder's time limit can end this connection.
        QTest::newRow("nothing") << QByteArray();
    }
    void unknownInputIsIgnored()
    {
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QCOMPARE(first.claim(QString()), SingleInstance::Role::Primary);
        QSignalSpy requests(&first, &SingleInstance::activationRequested);

        QLocalSocket client;
        client.connectToServer(first.socketPath());
        // Succeeds although the holder has not accepted yet: the system completes a local
        // connection once it is queued on the listening socket.
        QVERIFY(client.waitForConnected(2000));
        client.write(input);
        // The holder hangs up: at once on a bad line, after its wait otherwise.
        QTRY_VERIFY_WITH_TIMEOUT(client.state() == QLocalSocket::UnconnectedState,
                                 SingleInstance::lineWaitMs + 2000);
        QCOMPARE(requests.size(), 0);

        // And still answers a real request afterwards, dropping a bad token.
        QLocalSocket second;
        second.connectToServer(first.socketPath());
        QVERIFY(second.waitForConnected(2000));
        // The control character costs the request its token but not its effect: the spy counts one
        // activation, with an empty string.
        second.write("activate bad\001token\n");
        QTRY_COMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).at(0).toString(), QString());
    }

    void aRuntimeFolderOpenToOthersIsNotUsed()
    {
        QTemporaryDir dir;
        // A QTemporaryDir starts out open to its owner only. This adds read and search rights for
        // group and others (mode 0755), without write rights, and that alone must be enough for a
        // refusal.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                      | QFile::ExeOther));
        SingleInstance instance(dir.path());
        QCOMPARE(instance.claim(QString()), SingleInstance::Role::Unavailable);
        // The refusal has to come before anything is created in the folder.
        QVERIFY(!QFile::exists(instance.lockPath()));
    }

    void anotherUsersSocketIsNeverReached()
    {
        // Only root may give a file to another user, so without it the chown below would fail.
        if (geteuid() != 0)
            QSKIP("needs root to hand a socket to another user");
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QCOMPARE(first.claim(QString()), SingleInstance::Role::Primary);
        QSignalSpy requests(&first, &SingleInstance::activationRequested);
        QVERIFY(::chown(QFile::encodeName(first.socketPath()).constData(), 65534, 65534) == 0);

        // The lock is held, the socket is not ours: the copy waits its time
        // and gives up without ever connecting.
        auto second = startCopy(dir.path(), {}, 0);
        int code = -1;
        QString output;
        // Polling keeps the event loop turning, so the holder in this process could accept and
        // count a connection if the copy made one. A blocking wait would leave the final check for
        // zero requests without meaning.
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 10000);
        output = finish(*second, &code);
        QCOMPARE(output, QStringLiteral("unreachable\n"));
        QVERIFY(code != 0);
        QCOMPARE(requests.size(), 0);

        // Same for a runtime folder of another user.
        QTemporaryDir foreign;
        QVERIFY(::chown(QFile::encodeName(foreign.path()).constData(), 65534, 65534) == 0);
        SingleInstance stranger(foreign.path());
        QCOMPARE(stranger.claim(QString()), SingleInstance::Role::Unavailable);
    }
};

int main(int argc, char *argv[])
{
    // Handled before the application object below is created, because runCopy makes its own and a
    // process may have only one.
    if (argc > 1 && qstrcmp(argv[1], "--copy") == 0)
        return runCopy(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"

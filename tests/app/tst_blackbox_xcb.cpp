// The real program as a user starts it, on an X display (Xvfb) and a
// session bus of its own with a tray watcher: one copy per user (and one tray
// item), a crashed copy never blocking the next,
// "--tray" starting hidden, and SIGTERM ending it cleanly.
#include "ModelFixtures.h"
#include "platform/FakeStatusWatcher.h"
#include "platform/PrivateSessionBus.h"

#include "model/JsonShopRepository.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <signal.h>

namespace {

QString program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../corvala-tessaro"); }

QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(5000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The program's main windows mapped on the display.
int mappedMainWindows()
{
    const QString out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                 QStringLiteral("^Corvala Tessaro$")});
    return out.isEmpty() ? 0 : int(out.split(QLatin1Char('\n')).size());
}

// A user's home: its own data, config and runtime folders.
struct Home {
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    Home()
    {
        for (const char *sub : {"home", "data", "config", "cache", "run"})
            QDir().mkpath(path(QString::fromLatin1(sub)));
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void pairShop() const
    {
        JsonShopRepository repo(path(QStringLiteral("data/CorvalaTessaro/shops.json")));
        repo.save(ModelFixtures::shop(QStringLiteral("shop.invalid")));
    }

    std::unique_ptr<QProcess> start(const QStringList &arguments = {}) const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the program picks xcb by itself
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program(), arguments);
        return process;
    }
};

bool stillRunning(QProcess &process) { return process.state() == QProcess::Running; }

void endCleanly(QProcess &process)
{
    if (!stillRunning(process))
        return;
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
}

} // namespace

class BlackBoxTest : public QObject {
    Q_OBJECT

    FakeStatusWatcher watcher;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(program()), qPrintable(program()));
        QVERIFY(!qEnvironmentVariableIsEmpty("DISPLAY"));
        QVERIFY(watcher.startWatching());
    }

    void fiveCopiesAtOnceLeaveOne()
    {
        Home home;
        std::vector<std::unique_ptr<QProcess>> copies;
        for (int i = 0; i < 5; ++i)
            copies.push_back(home.start());
        QTRY_VERIFY_WITH_TIMEOUT(std::count_if(copies.begin(), copies.end(), [](auto &p) { return stillRunning(*p); }) == 1,
                                 15000);
        for (auto &copy : copies)
            if (!stillRunning(*copy)) {
                QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
                QCOMPARE(copy->exitCode(), 0);
            }
        // No shop paired: the one copy shows its window.
        QTRY_COMPARE_WITH_TIMEOUT(mappedMainWindows(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(watcher.items().size(), 1, 10000);
        QTest::qWait(500);
        QCOMPARE(mappedMainWindows(), 1);
        QCOMPARE(watcher.items().size(), 1);
        for (auto &copy : copies)
            endCleanly(*copy);
        QTRY_COMPARE(mappedMainWindows(), 0);
    }

    void killedCopyDoesNotBlockTheNext()
    {
        Home home;
        auto first = home.start();
        QTRY_COMPARE_WITH_TIMEOUT(mappedMainWindows(), 1, 10000);
        ::kill(pid_t(first->processId()), SIGKILL);
        QVERIFY(first->waitForFinished(5000));
        QTRY_COMPARE(mappedMainWindows(), 0);

        auto next = home.start();
        QTRY_COMPARE_WITH_TIMEOUT(mappedMainWindows(), 1, 10000);
        QVERIFY(stillRunning(*next));
        // The next one is the one copy now: a further start only wakes it.
        auto further = home.start();
        QVERIFY(further->waitForFinished(10000));
        QCOMPARE(further->exitCode(), 0);
        QVERIFY(stillRunning(*next));
        endCleanly(*next);
    }

    void trayStartsHiddenUntilStartedAgain()
    {
        Home home;
        home.pairShop();
        auto hidden = home.start({QStringLiteral("--tray")});
        QTest::qWait(3000);
        QVERIFY(stillRunning(*hidden));
        QCOMPARE(mappedMainWindows(), 0);

        auto second = home.start();
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(mappedMainWindows(), 1, 10000);
        endCleanly(*hidden);
    }
};

TESSARO_TEST_MAIN_PRIVATE_BUS(QCoreApplication, BlackBoxTest)
#include "tst_blackbox_xcb.moc"

// The real program as a user starts it, on an X display (Xvfb) and a
// session bus of its own with a tray watcher: one copy per user (and one tray
// item), a crashed copy never blocking the next,
// "--tray" starting hidden, SIGTERM ending it cleanly, and each paired shop
// asked once at the start.
#include "ModelFixtures.h"
#include "RunTask.h"
#include "TestShop.h"
#include "XDoTool.h"
#include "platform/FakeStatusWatcher.h"
#include "platform/PrivateSessionBus.h"

#include "api/SecretServiceKeyStore.h"
#include "model/AppSettings.h"
#include "model/JsonSettingsStore.h"
#include "model/JsonShopRepository.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <signal.h>

namespace {

QString program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../corvala-tessaro"); }

// The program's main windows mapped on the display.
int mappedMainWindows() { return XDoTool::mappedWindows(QStringLiteral("^Corvala Tessaro$")); }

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

    // `trustedCerts`: a folder that the program sees as the system's trust
    // store (a private mount over /etc/ssl/certs), so that it reaches the
    // test's shops as a user's program reaches a real one.
    std::unique_ptr<QProcess> start(const QStringList &arguments = {}, const QString &trustedCerts = {}) const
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
        if (trustedCerts.isEmpty())
            process->start(program(), arguments);
        else
            process->start(QStringLiteral("unshare"), overTrustStore(trustedCerts, program()) + arguments);
        return process;
    }

    // unshare's arguments that run `command` (with the arguments appended
    // to the list) in a mount namespace of its own, `folder` mounted over
    // /etc/ssl/certs.
    static QStringList overTrustStore(const QString &folder, const QString &command)
    {
        // sh takes the first word after the script as $0: the command, then the folder.
        return {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("--"),
                QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral(R"(mount --bind "$1" /etc/ssl/certs || exit 97; shift; exec "$0" "$@")"), command, folder};
    }
};

// A trust store that holds only the test shops' certificate, under its own
// name and its OpenSSL hash name (either way of looking it up finds it).
struct ShopTrust {
    QTemporaryDir dir;

    ShopTrust()
    {
        const QByteArray pem = TestShop::certificate().toPem();
        QFile plain(dir.filePath(QStringLiteral("tessaro-test-shop.pem")));
        if (!plain.open(QIODevice::WriteOnly) || plain.write(pem) != pem.size())
            return;
        plain.close();
        BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
        X509 *x509 = bio ? PEM_read_bio_X509(bio, nullptr, nullptr, nullptr) : nullptr;
        if (x509) {
            const QString hashed = QStringLiteral("%1.0").arg(X509_subject_name_hash(x509), 8, 16, QLatin1Char('0'));
            QFile::copy(plain.fileName(), dir.filePath(hashed));
            X509_free(x509);
        }
        BIO_free(bio);
    }

    // A private mount needs the right to make one (root, as in the suite's
    // container); without it the program cannot be made to trust the shops.
    bool usable() const
    {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), Home::overTrustStore(dir.path(), QStringLiteral("true")));
        return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }
};

// An unlocked Secret Service of the test's own on the test's session bus,
// keeping its keyring in a folder of its own. Ends with the object.
struct Keyring {
    QTemporaryDir dir;
    QProcess daemon;

    bool start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *sub : {"home", "data", "config", "cache", "run"})
            QDir().mkpath(dir.filePath(QString::fromLatin1(sub)));
        QFile::setPermissions(dir.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        daemon.setProcessEnvironment(env);
        daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon.start(QStringLiteral("gnome-keyring-daemon"),
                     {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!daemon.waitForStarted(5000))
            return false;
        // An empty line (not empty input) as the password creates and unlocks the login keyring.
        daemon.write("\n");
        daemon.closeWriteChannel();
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        QElapsedTimer waited;
        waited.start();
        while (!bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value()) {
            if (waited.elapsed() > 10000 || daemon.state() != QProcess::Running)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    ~Keyring()
    {
        if (daemon.state() == QProcess::NotRunning)
            return;
        daemon.terminate();
        if (!daemon.waitForFinished(5000))
            daemon.kill();
        daemon.waitForFinished(5000);
    }
};

int inboxRequests(const TestShop &shop)
{
    const QList<TestShop::Received> &received = shop.received();
    return int(std::count_if(received.begin(), received.end(),
                             [](const TestShop::Received &r) { return r.op == QLatin1String("inbox"); }));
}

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
    std::unique_ptr<Keyring> keyring; // started by the first test that needs it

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

    void eachShopIsAskedOnceAtTheStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("shown");
        QTest::newRow("window shown") << QStringList() << true;
        QTest::newRow("--tray") << QStringList{QStringLiteral("--tray")} << false;
    }
    // Two paired shops: the shown window refreshes the active one and the
    // launch poll the other; hidden, the poll asks both. The window's next
    // inbox tick is 5 s away and the next poll 15 s.
    void eachShopIsAskedOnceAtTheStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, shown);
        ShopTrust trust;
        if (!trust.usable())
            QSKIP("no private mount for the shops' trust store (the suite runs as root)");
        if (!keyring) {
            keyring = std::make_unique<Keyring>();
            QVERIFY2(keyring->start(), "gnome-keyring-daemon on the test's bus");
        }

        TestShop active;
        TestShop other;
        SecretServiceKeyStore keys(QStringLiteral(TESSARO_APP_ID ".devicekey"));
        Home home;
        JsonShopRepository repo(home.path(QStringLiteral("data/CorvalaTessaro/shops.json")));
        QVERIFY(!repo.save(active.pairedShop(runTask(keys.createKey()), QStringLiteral("dev-active"))));
        QVERIFY(!repo.save(other.pairedShop(runTask(keys.createKey()), QStringLiteral("dev-other"))));
        AppSettings settings;
        settings.activeDeviceId = QStringLiteral("dev-active");
        settings.trayHintShown = true;
        JsonSettingsStore(home.path(QStringLiteral("data/CorvalaTessaro/settings.json"))).save(settings);

        QElapsedTimer clock;
        qint64 firstRequestAt = -1;
        for (TestShop *shop : {&active, &other})
            connect(shop, &TestShop::requestReceived, this, [&] {
                if (firstRequestAt < 0)
                    firstRequestAt = clock.elapsed();
            });
        clock.start();
        auto program = home.start(arguments, trust.dir.path());
        QTRY_VERIFY2_WITH_TIMEOUT(inboxRequests(active) >= 1 && inboxRequests(other) >= 1,
                                  "the program reaches both shops", 20000);
        QTest::qWait(int(std::max<qint64>(0, firstRequestAt + 4000 - clock.elapsed())));
        QCOMPARE(inboxRequests(active), 1);
        QCOMPARE(inboxRequests(other), 1);
        QCOMPARE(mappedMainWindows(), shown ? 1 : 0);
        endCleanly(*program);
    }
};

TESSARO_TEST_MAIN_PRIVATE_BUS(QCoreApplication, BlackBoxTest)
#include "tst_blackbox_xcb.moc"

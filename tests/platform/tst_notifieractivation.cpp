/*
 * Has the bus start this same binary as the notification server and checks that a notice sent
 * before any server runs still arrives and can be activated. main writes a service file into a
 * temporary folder, hands that folder to a private bus and runs the tests. The first call to the
 * notification name makes the bus run the program with "--serve", which leads to serve. The tests
 * then look into that second process through the control object, which sits under the same bus
 * name.
 */
#include "platform/FreedesktopNotifier.h"

#include "FakeNotificationServer.h"
#include "PrivateSessionBus.h"
#include "RunTask.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>

// A notification server that the bus starts on the first call, as many
// desktops have it: the first notice must not be lost to the server's start.
// The test program doubles as that server ("--serve").
namespace {

const QString controlPath = QStringLiteral("/control");

// Lets the test drive the server in the other process.
class Control : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "eu.corvala.tessaro.TestControl")
public:
    explicit Control(FakeNotificationServer *server) : server_(server) {}
public Q_SLOTS:
    void Invoke(uint id) { server_->invokeAction(id); }
    QString LastBody() const { return server_->calls.isEmpty() ? QString() : server_->calls.last().body; }

private:
    FakeNotificationServer *server_;
};

int serve(int argc, char *argv[])
{
    // The bus passes its own address to a process it starts in this variable. The copy has to come
    // before the first use of the session bus, or the server could connect to a different bus from
    // the one that started it.
    setenv("DBUS_SESSION_BUS_ADDRESS", qgetenv("DBUS_STARTER_ADDRESS").constData(), 1);
    QCoreApplication app(argc, argv);
    FakeNotificationServer server({QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")});
    if (!server.start())
        return 1;
    Control control(&server);
    // ExportAllSlots is needed because Invoke and LastBody are plain slots, not marked scriptable.
    server.connection().registerObject(controlPath, &control, QDBusConnection::ExportAllSlots);
    QTimer alive;
    // Polled every 200 ms, so the server ends soon after its bus has gone. The 60 s timer below
    // ends it even if the connection never drops.
    QObject::connect(&alive, &QTimer::timeout, &app, [&] {
        if (!server.connection().isConnected())
            app.quit();
    });
    alive.start(200);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}

QDBusMessage control(const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(FreedesktopNotifier::service, controlPath,
                                                       QStringLiteral("eu.corvala.tessaro.TestControl"), method);
    call.setArguments(arguments);
    // Blocking cannot deadlock here, because the object that answers lives in the other process.
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

} // namespace

class TestNotifierActivation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void busStartsOnlyTheTestsOwnServer()
    {
        // A service file the machine has (a desktop's notification server)
        // would win over the test's own and die without a display.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames")));
        QStringList names = reply.arguments().value(0).toStringList();
        // The bus promises no order for the names, so they are sorted before the exact comparison.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("org.freedesktop.DBus"), FreedesktopNotifier::service}));
    }

    void firstNoticeStartsTheServerAndIsKept()
    {
        FreedesktopNotifier notifier;
        QSignalSpy activated(&notifier, &Notifier::activated);
        const SystemNotice notice{QStringLiteral("New request"), QStringLiteral("Ann & Bob"),
                                  NoticeTarget{QStringLiteral("dev-7"), 9}, true};
        // The test above talks only to the bus itself, so no call has started the server before
        // this notifier exists.
        const auto id = runTask(notifier.notify(notice));
        QVERIFY(id);
        QCOMPARE(notifier.heldCount(), 1);
        // The capabilities came from the server that was just started.
        QCOMPARE(control(QStringLiteral("LastBody")).arguments().value(0).toString(), QStringLiteral("Ann &amp; Bob"));

        // The action comes back from the server process as a signal of its own, so the spy is
        // polled instead of read right after this call.
        control(QStringLiteral("Invoke"), {*id});
        QTRY_COMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).value<NoticeActivation>().target,
                 std::optional<NoticeTarget>(NoticeTarget{QStringLiteral("dev-7"), 9}));
    }
};

int main(int argc, char *argv[])
{
    // Checked before anything else: the started server must join the bus that started it, not set
    // up a private one.
    if (argc > 1 && qstrcmp(argv[1], "--serve") == 0)
        return serve(argc, argv);

    QTemporaryDir services;
    {
        // The inner scope closes the file, so its text is on disk before the bus reads the folder.
        QFile file(services.filePath(QStringLiteral("org.freedesktop.Notifications.service")));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec="
                   + QFile::encodeName(QDir(QString::fromLocal8Bit(argv[0])).absolutePath()) + " --serve\n");
    }
    PrivateSessionBus bus(QFile::encodeName(services.path()));
    if (!bus.isRunning()) {
        qCritical("no dbus-daemon for a private session bus");
        return 1;
    }
    QCoreApplication app(argc, argv);
    TestNotifierActivation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_notifieractivation.moc"

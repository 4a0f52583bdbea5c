#include "platform/SystemTrayIcon.h"

#include "PrivateSessionBus.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QMenu>
#include <QPixmap>
#include <QTest>

// A desktop with no tray at all (no StatusNotifierItem watcher, no X11 tray
// manager): the icon says so and stays harmless to use.
class TestNoTray : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // No watcher the machine has installed can be started by name either.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames")));
        QCOMPARE(reply.arguments().value(0).toStringList(), QStringList{QStringLiteral("org.freedesktop.DBus")});
    }

    void iconWithoutATrayIsUnavailableAndHarmless()
    {
        SystemTrayIcon tray;
        QVERIFY(!tray.isAvailable());
        int fills = 0;
        tray.setMenuFiller([&fills](QMenu &menu) {
            ++fills;
            menu.addAction(QStringLiteral("Quit"));
        });
        QPixmap square(22, 22);
        square.fill(Qt::red);
        tray.setLook(QIcon(square), QStringLiteral("Corvala Tessaro"));
        tray.show();
        tray.renewMenu();
        QCOMPARE(fills, 2);
        QCOMPARE(tray.menu()->actions().size(), 1);
        tray.hide();
    }
};

TESSARO_TEST_MAIN_PRIVATE_BUS(QApplication, TestNoTray)
#include "tst_notray_xcb.moc"

#include "platform/SystemTrayIcon.h"

#include "PrivateSessionBus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QTest>

// A desktop with no tray at all (no StatusNotifierItem watcher, no X11 tray
// manager): the icon says so and stays harmless to use.
class TestNoTray : public QObject {
    Q_OBJECT

private Q_SLOTS:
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

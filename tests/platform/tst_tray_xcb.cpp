/*
 * Plays the desktop's side of the tray protocol against a real tray icon and checks what a host
 * reads and triggers. initTestCase starts a fake watcher, shows the icon and keeps the bus name it
 * registered; the tests send their calls to that name through callItem. The item answers on the
 * same thread, so callItem waits by turning the event loop. The other helpers unpack the nested
 * D-Bus values into titles, counts and labels that can be compared.
 */
#include "platform/SystemTrayIcon.h"

#include "FakeStatusWatcher.h"
#include "PrivateSessionBus.h"

#include <QAction>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

// The tray icon as a StatusNotifierItem host sees it: the item registered
// with the watcher, its tooltip and icon, Activate, and the menu read over
// com.canonical.dbusmenu.
namespace {

const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString menuPath = QStringLiteral("/MenuBar");

QIcon squareIcon(QColor colour)
{
    QImage image(22, 22, QImage::Format_ARGB32);
    image.fill(colour);
    return QIcon(QPixmap::fromImage(image));
}

// Calls the item from a connection of the host's own, without blocking the
// thread the item answers on.
QDBusMessage callItem(const QString &service, const QString &path, const QString &interface, const QString &method,
                      const QVariantList &arguments = {})
{
    // connectToBus returns the existing connection when the name is already known, so every call
    // shares one "host" connection.
    QDBusConnection host = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("host"));
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    QDBusPendingCallWatcher watcher(host.asyncCall(call, 5000));
    // The wait is one second longer than the call's own timeout, so a silent item normally ends as
    // an error reply with a text. The empty message is the last resort.
    if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 6000))
        return {};
    return watcher.reply();
}

QVariant itemProperty(const QString &service, const QString &name)
{
    const QDBusMessage reply = callItem(service, itemPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {itemInterface, name});
    // Get returns its value wrapped in a variant, hence the two steps. A structured value comes
    // out as a QDBusArgument, which the readers below take apart.
    return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant();
}

// The title of the item's tooltip: (s icon, a(iiay) pixmaps, s title, s text).
QString toolTipTitle(const QVariant &toolTip)
{
    // The argument has to be const: on a non-const QDBusArgument, beginStructure and beginArray
    // pick the overloads that write.
    const QDBusArgument argument = toolTip.value<QDBusArgument>();
    QString iconName, title, text;
    argument.beginStructure();
    argument >> iconName;
    argument.beginArray();
    // The pixmaps are of no interest here, but they lie before the title and can only be passed by
    // reading them.
    while (!argument.atEnd()) {
        int width = 0, height = 0;
        QByteArray bytes;
        argument.beginStructure();
        argument >> width >> height >> bytes;
        argument.endStructure();
    }
    argument.endArray();
    argument >> title >> text;
    argument.endStructure();
    return title;
}

int pixmapCount(const QVariant &pixmaps)
{
    const QDBusArgument argument = pixmaps.value<QDBusArgument>();
    int count = 0;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0, height = 0;
        QByteArray bytes;
        argument.beginStructure();
        argument >> width >> height >> bytes;
        argument.endStructure();
        // Counts only pixmaps whose data fit their size at four bytes a pixel: 22 by 22 needs 1936
        // bytes. An empty or cut-off picture does not count.
        if (width > 0 && bytes.size() == width * height * 4)
            ++count;
    }
    argument.endArray();
    return count;
}

// One dbusmenu node (i id, a{sv} properties, av children): the labels of its
// children, a separator as "-".
QStringList childLabels(const QDBusArgument &node)
{
    int id = 0;
    QVariantMap properties;
    QStringList labels;
    node.beginStructure();
    node >> id >> properties;
    node.beginArray();
    while (!node.atEnd()) {
        // Each child is a variant around a node of the same shape, so it has to be unwrapped
        // before its fields can be read.
        QDBusVariant child;
        node >> child;
        const QDBusArgument childNode = child.variant().value<QDBusArgument>();
        int childId = 0;
        QVariantMap childProperties;
        childNode.beginStructure();
        childNode >> childId >> childProperties;
        // The child's own children are left unread, so the labels cover one level, which is enough
        // for the flat menus used here.
        childNode.endStructure();
        const bool separator = childProperties.value(QStringLiteral("type")).toString() == QLatin1String("separator");
        // A missing "visible" counts as true, since the menu's side may leave out properties that
        // have their default value. Hidden entries are dropped from the list.
        if (childProperties.value(QStringLiteral("visible"), true).toBool())
            labels.append(separator ? QStringLiteral("-") : childProperties.value(QStringLiteral("label")).toString());
    }
    node.endArray();
    node.endStructure();
    return labels;
}

QStringList menuLabels(const QString &service)
{
    // Asks for the root node (0), to full depth (-1), with all properties (empty list).
    const QDBusMessage reply = callItem(service, menuPath, QStringLiteral("com.canonical.dbusmenu"),
                                        QStringLiteral("GetLayout"), {0, -1, QStringList{}});
    // The error becomes a label, so a failed comparison shows the reason instead of an empty list.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return {QStringLiteral("no reply: ") + reply.errorMessage()};
    // Argument 0 is the layout's revision; the root node is argument 1.
    return childLabels(reply.arguments().value(1).value<QDBusArgument>());
}

} // namespace

// The test functions share one icon and run in the order they are declared. hostReadsTheLook needs
// the look set in initTestCase, and menuIsRenewedInPlace leaves the menu in the second language,
// so a new test that reads either depends on its place.
class TestTray : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The watcher is up before the icon is made, so there is a tray for it to find.
        QVERIFY(watcher.startWatching());
        tray = std::make_unique<SystemTrayIcon>();
        tray->setLook(squareIcon(Qt::red), QStringLiteral("Corvala Tessaro – 3 waiting"));
        // The filler reads language each time it runs, so changing the number and renewing the
        // menu is enough to get other labels from the same filler.
        tray->setMenuFiller([this](QMenu &menu) {
            menu.addAction(language == 0 ? QStringLiteral("Open Corvala Tessaro") : QStringLiteral("Otwórz"));
            menu.addSeparator();
            menu.addAction(language == 0 ? QStringLiteral("Quit") : QStringLiteral("Zakończ"));
        });
        tray->show();
        QVERIFY(tray->isAvailable());
        QTRY_COMPARE(watcher.items().size(), 1);
        service = watcher.items().first();
    }
    void cleanupTestCase() { tray.reset(); }

    void hostReadsTheLook()
    {
        QTRY_COMPARE(toolTipTitle(itemProperty(service, QStringLiteral("ToolTip"))),
                     QStringLiteral("Corvala Tessaro – 3 waiting"));
        QVERIFY(pixmapCount(itemProperty(service, QStringLiteral("IconPixmap"))) >= 1);

        tray->setLook(squareIcon(Qt::blue), QStringLiteral("Corvala Tessaro"));
        QTRY_COMPARE(toolTipTitle(itemProperty(service, QStringLiteral("ToolTip"))), QStringLiteral("Corvala Tessaro"));
    }

    void activateShowsTheWindow()
    {
        QSignalSpy activated(tray.get(), &TrayIcon::activated);
        const QDBusMessage reply = callItem(service, itemPath, itemInterface, QStringLiteral("Activate"), {10, 10});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(activated.size(), 1);
    }

    void menuIsRenewedInPlace()
    {
        QTRY_COMPARE(menuLabels(service),
                     (QStringList{QStringLiteral("Open Corvala Tessaro"), QStringLiteral("-"), QStringLiteral("Quit")}));
        QMenu *menu = tray->menu();
        language = 1;
        tray->renewMenu();
        // The same QMenu must survive the renewal. The separator is an action too, which makes
        // three; entries added without clearing the old ones would give six.
        QCOMPARE(tray->menu(), menu);
        QCOMPARE(menu->actions().size(), 3);
        QTRY_COMPARE(menuLabels(service),
                     (QStringList{QStringLiteral("Otwórz"), QStringLiteral("-"), QStringLiteral("Zakończ")}));
        // Still one item on the host's side.
        QCOMPARE(watcher.items().size(), 1);
    }

private:
    FakeStatusWatcher watcher;
    std::unique_ptr<SystemTrayIcon> tray;
    QString service;
    int language = 0;
};

TESSARO_TEST_MAIN_PRIVATE_BUS(QApplication, TestTray)
#include "tst_tray_xcb.moc"

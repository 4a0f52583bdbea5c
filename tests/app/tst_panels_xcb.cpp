// The floating notice panels on a real X server (Xvfb): how many are mapped,
// the countdown standing still under the pointer, the keyboard focus
// staying where it was, and clean corners with no compositing manager.
#include "XDoTool.h"
#include "app/BubbleController.h"
#include "app/BubblePanel.h"
#include "app/BubbleStack.h"
#include "app/BubbleView.h"
#include "app/X11Windows.h"
#include "model/Appearance.h"
#include "model/Loc.h"
#include "ui/kit/controls/IconButton.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <cstdlib>

namespace {

// Mapped windows titled with the program's name (the panels; no other
// window of this test has that title).
int mappedPanels() { return XDoTool::mappedWindows(QStringLiteral("^Corvala Tessaro$")); }

BubbleContent content(const QString &title) { return {title, QStringLiteral("sub"), QStringLiteral("text"), true}; }

void moveMouse(QPoint at)
{
    XDoTool::run({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

// What the screen shows at a point.
QColor screenPixel(QPoint at)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
}

} // namespace

class PanelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "runs on an X display");
        Loc::setCurrent(QStringLiteral("en"));
        moveMouse({1, 1});
    }

    void atMostThreeAreMapped()
    {
        BubbleStack stack;
        for (const char *title : {"one", "two", "three"})
            stack.show(content(QString::fromLatin1(title)), 0, [] {});
        QTRY_COMPARE(mappedPanels(), 3);
        QPointer<BubbleController> oldest = stack.open().first();
        stack.show(content(QStringLiteral("four")), 0, [] {});
        QVERIFY(oldest && oldest->isClosing()); // fading, owned by nobody but itself
        QCOMPARE(stack.open().size(), 3);
        QTRY_VERIFY(!oldest);
        QTRY_COMPARE(mappedPanels(), 3);

        // Stacked downward from the top right of the available area.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QList<BubbleController *> open = stack.open();
        QCOMPARE(open[0]->panel()->view()->content().title, QStringLiteral("two"));
        QCOMPARE(open[0]->panel()->cardGeometry().topRight(), QPoint(area.right() - 16, area.top() + 16));
        QCOMPARE(open[2]->panel()->cardGeometry().top(), open[1]->panel()->cardGeometry().bottom() + 11);

        // The close button of the middle one: the last one moves up into its place.
        const int middleTop = open[1]->panel()->cardGeometry().top();
        QTest::mouseClick(open[1]->panel()->view()->closeButton(), Qt::LeftButton);
        QTRY_COMPARE(stack.open().size(), 2);
        QCOMPARE(stack.open()[1]->panel()->cardGeometry().top(), middleTop);
        QTRY_COMPARE(mappedPanels(), 2);
    }

    void countdownStandsStillUnderThePointer()
    {
        BubbleStack stack;
        stack.show(content(QStringLiteral("hover")), 2, [] {});
        QPointer<BubbleController> panel = stack.open().first();
        QTRY_VERIFY(panel->panel()->isVisible());
        moveMouse(panel->panel()->cardGeometry().center());
        QTRY_VERIFY(panel->panel()->cardGeometry().contains(QCursor::pos()));
        QTest::qWait(200);
        const int resting = panel->countdown().ticks();
        QTest::qWait(2500); // longer than the whole lifetime
        QVERIFY(panel);
        QVERIFY(!panel->isClosing());
        QCOMPARE(panel->countdown().ticks(), resting);
        moveMouse({1, 1});
        QTRY_VERIFY_WITH_TIMEOUT(!panel, 3000);
        QTRY_COMPARE(mappedPanels(), 0);
    }

    void focusStaysInTheField()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("field window"));
        auto *field = new QLineEdit(&window);
        window.resize(300, 80);
        window.move(40, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        const QString focused = XDoTool::run({QStringLiteral("getwindowfocus")});

        BubbleStack stack;
        stack.show(content(QStringLiteral("a")), 0, [] {});
        stack.show(content(QStringLiteral("b")), 0, [] {});
        QTRY_COMPARE(mappedPanels(), 2);
        // A real click on the second panel's close button.
        IconButton *close = stack.open()[1]->panel()->view()->closeButton();
        const QPoint at = close->mapToGlobal(close->rect().center());
        moveMouse(at);
        XDoTool::run({QStringLiteral("click"), QStringLiteral("1")});
        QTRY_COMPARE(stack.open().size(), 1);
        QTest::qWait(100);
        QCOMPARE(XDoTool::run({QStringLiteral("getwindowfocus")}), focused);
        QCOMPARE(QApplication::focusWidget(), field);
        QVERIFY(window.isActiveWindow());
        QTest::keyClicks(field, QStringLiteral("typed"));
        QCOMPARE(field->text(), QStringLiteral("typed"));
        moveMouse({1, 1});
    }

    void cornersShowWhatIsBehind_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<QColor>("edge");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("day") << true << QColor(205, 201, 219) << QColor(255, 255, 255);
        QTest::newRow("night") << false << QColor(52, 48, 72) << QColor(13, 10, 29);
    }
    // No compositing manager here: the panel is opaque, and what lies past
    // its rounded corners must be the window below, not the panel's own.
    void cornersShowWhatIsBehind()
    {
        QFETCH(bool, day);
        QFETCH(QColor, edge);
        QFETCH(QColor, fill);
        QVERIFY(!X11Windows::compositing());
        Appearance::setDay(day);
        const auto dayAgain = qScopeGuard([] { Appearance::setDay(true); });

        const QColor below(0, 128, 96);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget backdrop(nullptr, Qt::FramelessWindowHint);
        QPalette palette = backdrop.palette();
        palette.setColor(QPalette::Window, below);
        backdrop.setPalette(palette);
        backdrop.setAutoFillBackground(true);
        backdrop.setGeometry(area.right() - 600, area.top(), 600, 400);
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));

        BubbleStack stack;
        stack.show(content(QStringLiteral("corners")), 0, [] {});
        BubblePanel *panel = stack.open().first()->panel();
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        const QRect card = panel->cardGeometry();
        const QPoint topMiddle(card.center().x(), card.top());
        QTRY_VERIFY(near(screenPixel(topMiddle), edge)); // painted
        QTRY_VERIFY(near(screenPixel(topMiddle + QPoint(0, 5)), fill));
        for (const QPoint &corner : {card.topLeft(), card.topRight(), card.bottomLeft(), card.bottomRight(),
                                     card.topLeft() + QPoint(2, 2), card.bottomRight() - QPoint(2, 2)})
            QVERIFY2(near(screenPixel(corner), below),
                     qPrintable(QStringLiteral("(%1, %2) shows %3").arg(corner.x()).arg(corner.y())
                                    .arg(screenPixel(corner).name())));
    }

    void stackGoneWhileAPanelFades()
    {
        auto *stack = new BubbleStack;
        for (int i = 0; i < 4; ++i)
            stack->show(content(QString::number(i)), 0, [] {});
        stack->open().first()->fadeOut();
        delete stack; // the fading panels go with it; no callback may follow
        QTest::qWait(400);
        QTRY_COMPARE(mappedPanels(), 0);
    }
};

QTEST_MAIN(PanelsTest)
#include "tst_panels_xcb.moc"

// A notice panel's window by whether a compositing manager runs: translucent
// with room for its shadow, or opaque and cut to the card's rounded corners.
#include "app/BubblePanel.h"
#include "app/BubbleView.h"
#include "model/Loc.h"

#include <QApplication>
#include <QTest>

namespace {

// This object is built before main() runs, so before QTEST_MAIN has made the QApplication. It must
// hold plain data only; a font or pixmap would have to be made inside a test.
const BubbleContent content{QStringLiteral("Jan Kowalski"), QStringLiteral("shop.test"), QStringLiteral("Dzień dobry"),
                            true};

} // namespace

// Each test builds its own panel and passes the compositing flag in, so both window forms are
// checked on one display.
class BubblePanelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Loc::setCurrent(QStringLiteral("en")); }

    void windowFollowsTheCompositor_data()
    {
        QTest::addColumn<bool>("compositing");
        QTest::newRow("compositor") << true;
        QTest::newRow("no compositor") << false;
    }
    void windowFollowsTheCompositor()
    {
        QFETCH(bool, compositing);
        BubblePanel panel(content, compositing);
        const int height = panel.cardHeight();
        QCOMPARE(panel.testAttribute(Qt::WA_TranslucentBackground), compositing);
        QCOMPARE(panel.mask().isEmpty(), compositing);
        const int margin = compositing ? BubblePanel::shadowMargin : 0;
        // The margin counts on both sides, so the translucent window is wider and higher than the
        // card by two margins; the opaque one is exactly the card, 372 wide.
        QCOMPARE(panel.size(), QSize(372 + 2 * margin, height + 2 * margin));
        if (!compositing)
            QCOMPARE(panel.mask().boundingRect(), QRect(0, 0, 372, height));
    }

    // The opaque panel's shape: radius 14 at each corner, whole pixels in
    // when their centre is inside. Offsets count inwards from the corner.
    void maskCutsTheRoundedCorners_data()
    {
        QTest::addColumn<QPoint>("fromCorner");
        QTest::addColumn<bool>("inside");
        QTest::newRow("corner pixel") << QPoint(0, 0) << false;
        // Worked from the arc's centre at (14, 14): pixel (2, 2) has its centre at (2.5, 2.5),
        // 11.5 away on each axis, about 16.3 in all, so it is out. Pixel (5, 5) is 8.5 away on
        // each axis, about 12.0, so it is in.
        QTest::newRow("on the diagonal, outside the arc") << QPoint(2, 2) << false;
        QTest::newRow("on the diagonal, inside the arc") << QPoint(5, 5) << true;
        QTest::newRow("edge, near the corner") << QPoint(0, 3) << false;
        QTest::newRow("other edge, near the corner") << QPoint(3, 0) << false;
        QTest::newRow("edge where the arc ends") << QPoint(0, 14) << true;
        QTest::newRow("other edge where the arc ends") << QPoint(14, 0) << true;
        QTest::newRow("middle of the top edge") << QPoint(186, 0) << true;
    }
    void maskCutsTheRoundedCorners()
    {
        QFETCH(QPoint, fromCorner);
        QFETCH(bool, inside);
        BubblePanel panel(content, false);
        const QRegion mask = panel.mask();
        const int right = 371;
        const int bottom = panel.cardHeight() - 1;
        // One offset is mirrored into all four corners. The last column is 371 and the last row
        // cardHeight() - 1, so offset (0, 0) is the corner pixel itself at each of them.
        const QPoint corners[] = {{fromCorner.x(), fromCorner.y()},
                                  {right - fromCorner.x(), fromCorner.y()},
                                  {fromCorner.x(), bottom - fromCorner.y()},
                                  {right - fromCorner.x(), bottom - fromCorner.y()}};
        for (const QPoint &at : corners)
            QVERIFY2(mask.contains(at) == inside, qPrintable(QStringLiteral("(%1, %2)").arg(at.x()).arg(at.y())));
    }
};

QTEST_MAIN(BubblePanelTest)
#include "tst_bubblepanel.moc"

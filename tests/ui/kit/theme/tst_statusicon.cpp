#include "ui/kit/theme/StatusIcon.h"

#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

bool nearRect(const QRectF &a, const QRectF &b)
{
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width())
        && near(a.height(), b.height());
}

QString describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Pixels are sampled at their centres: (x, y) is the pixel holding that point.
QColor at(const QImage &image, double x, double y)
{
    return image.pixelColor(int(std::floor(x)), int(std::floor(y)));
}

bool isColour(const QColor &c, int r, int g, int b)
{
    return c.alpha() == 255 && std::abs(c.red() - r) <= 1 && std::abs(c.green() - g) <= 1
        && std::abs(c.blue() - b) <= 1;
}

} // namespace

class TestStatusIcon : public QObject {
    Q_OBJECT

private slots:
    void geometry_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<QRectF>("square");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QRectF>("ring");
        QTest::addColumn<QRectF>("dot");

        // Qt's y axis points down: the badge sits at (size - d, 0).
        QTest::newRow("menu bar, 20") << 20.0 << QRectF(0.6, 0.6, 18.8, 18.8) << 5.6
                                      << QRectF(10.8, 0, 9.2, 9.2) << QRectF(12.2, 1.4, 6.4, 6.4);
        QTest::newRow("alert, 64") << 64.0 << QRectF(1.92, 1.92, 60.16, 60.16) << 17.92
                                   << QRectF(34.56, 0, 29.44, 29.44)
                                   << QRectF(39.04, 4.48, 20.48, 20.48);
    }

    void geometry()
    {
        QFETCH(double, size);
        QFETCH(QRectF, square);
        QFETCH(double, radius);
        QFETCH(QRectF, ring);
        QFETCH(QRectF, dot);

        const auto plain = StatusIcon::geometry(size, false);
        QVERIFY2(nearRect(plain.square, square), qPrintable(describe(plain.square)));
        QVERIFY(std::abs(plain.radius - radius) < 1e-9);
        QVERIFY(!plain.ring && !plain.dot);

        const auto badged = StatusIcon::geometry(size, true);
        QVERIFY(nearRect(badged.square, square));
        QVERIFY(badged.ring && badged.dot);
        QVERIFY2(nearRect(*badged.ring, ring), qPrintable(describe(*badged.ring)));
        QVERIFY2(nearRect(*badged.dot, dot), qPrintable(describe(*badged.dot)));
    }

    void brandImageFits_data()
    {
        QTest::addColumn<QSizeF>("natural");
        QTest::addColumn<QRectF>("drawn");

        QTest::newRow("twice as wide") << QSizeF(256, 128) << QRectF(0, 16, 64, 32);
        QTest::newRow("twice as high") << QSizeF(50, 100) << QRectF(16, 0, 32, 64);
        QTest::newRow("square") << QSizeF(512, 512) << QRectF(0, 0, 64, 64);
        QTest::newRow("height 1: aspect is the width") << QSizeF(4, 1) << QRectF(0, 24, 64, 16);
    }

    void brandImageFits()
    {
        QFETCH(QSizeF, natural);
        QFETCH(QRectF, drawn);
        const QRectF r = StatusIcon::brandRect(natural, 64);
        QVERIFY2(nearRect(r, drawn), qPrintable(describe(r)));
    }

    // The drawn picture at 64: the red dot, its black ring, the red square
    // and the transparent corners outside the rounded square.
    void drawnPixels()
    {
        const QImage badged = StatusIcon::image(true, 64);
        QCOMPARE(badged.size(), QSize(64, 64));
        const double d = 0.46 * 64;
        const QPointF centre(64 - d / 2, d / 2);
        QVERIFY(isColour(at(badged, centre.x(), centre.y()), 239, 68, 68));        // dot
        QVERIFY(isColour(at(badged, centre.x(), centre.y() + 13.2), 0, 0, 0));     // ring, below
        QVERIFY(isColour(at(badged, centre.x() - 13.2, centre.y()), 0, 0, 0));     // ring, left
        QVERIFY(isColour(at(badged, 20, 40), 239, 68, 68));                        // square
        QCOMPARE(at(badged, 0.5, 0.5).alpha(), 0);
        QCOMPARE(at(badged, 0.5, 63.5).alpha(), 0);
        QCOMPARE(at(badged, 63.5, 63.5).alpha(), 0);
        QCOMPARE(at(badged, 63.5, 0.5).alpha(), 0); // outside the ring's disc

        const QImage plain = StatusIcon::image(false, 64);
        QVERIFY(isColour(at(plain, centre.x(), centre.y() + 13.2), 239, 68, 68)); // no ring
        QVERIFY(isColour(at(plain, 1.92 + 0.5, 32), 239, 68, 68));               // square edge
        QCOMPARE(at(plain, 1.92 - 1, 32).alpha(), 0);                            // inset
    }

    void iconCarriesTraySizes()
    {
        const QIcon icon = StatusIcon::make(true, 20);
        const QList<QSize> sizes = icon.availableSizes();
        for (const int size : {16, 20, 22, 24, 32, 48, 64, 40, 128})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));

        const QImage twenty = icon.pixmap(QSize(20, 20)).toImage();
        QCOMPARE(twenty.size(), QSize(20, 20));
        QVERIFY(isColour(at(twenty, 20 - 4.6, 4.6), 239, 68, 68));
        QCOMPARE(at(twenty, 0.5, 19.5).alpha(), 0);

        const QImage plain = StatusIcon::make(false, 20).pixmap(QSize(20, 20)).toImage();
        QVERIFY(isColour(at(plain, 20 - 4.6, 4.6 + 3.9), 239, 68, 68)); // where the ring would be
    }

    void sharpAtDoubleRatio()
    {
        const QImage image = StatusIcon::image(true, 20, 2.0);
        QCOMPARE(image.size(), QSize(40, 40));
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QVERIFY(isColour(at(image, 40 - 9.2, 9.2), 239, 68, 68));
    }
};

QTEST_MAIN(TestStatusIcon)
#include "tst_statusicon.moc"

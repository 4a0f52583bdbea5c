/*
 * Checks the status icon from its computed geometry up to the finished pixels, with the brand
 * image and with the red square drawn in its place. The brand image path is shared state that
 * decides which of the two is drawn: tests of the red square set an empty path first, and it goes
 * back to the default after every test. Pictures are judged by sampling single pixels away from
 * smoothed edges, or by their difference from the program's icon files.
 */
#include "ui/kit/theme/BrandImage.h"
#include "ui/kit/theme/StatusIcon.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The tolerance is absolute because several expected coordinates are 0, where a relative
// comparison would accept nothing but 0 itself.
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
    // Coordinates count physical pixels, so callers multiply by the device pixel ratio themselves.
    // For example, 30.8 falls in pixel 30.
    return image.pixelColor(int(std::floor(x)), int(std::floor(y)));
}

// One step per channel is allowed for rounding, but the pixel must be fully opaque, so a smoothed
// edge does not pass.
bool isColour(const QColor &c, int r, int g, int b)
{
    return c.alpha() == 255 && std::abs(c.red() - r) <= 1 && std::abs(c.green() - g) <= 1
        && std::abs(c.blue() - b) <= 1;
}

// The picture over white, channel by channel: the mean and the largest
// difference between two images of one size.
struct Difference {
    double mean = 0;
    int largest = 0;
};

// Both images must have the same size, and not be empty: the loops run over the first one's rows
// and columns, and the mean divides by its area.
Difference difference(const QImage &a, const QImage &b)
{
    const auto overWhite = [](QImage image) {
        // With its ratio left at 2, a 48-pixel image would be drawn only 24 pixels wide and fill a
        // quarter of the copy.
        image.setDevicePixelRatio(1); // pixel for pixel
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        // The painter is a temporary and ends with this statement, so the image is no longer being
        // painted on when it is returned.
        QPainter(&out).drawImage(0, 0, image);
        return out;
    };
    const QImage x = overWhite(a);
    const QImage y = overWhite(b);
    Difference d;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            for (const int delta : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(delta);
                d.largest = std::max(d.largest, std::abs(delta));
            }
        }
    }
    // Three channels are summed per pixel, so the mean stays on the 0 to 255 scale of a single
    // channel.
    d.mean = sum / (3.0 * x.width() * x.height());
    return d;
}

QString programIcon(int pixels)
{
    // The source directory comes from the environment when the test runs. If it is unset, the path
    // is relative to the working directory.
    return QDir(qEnvironmentVariable("TESSARO_SOURCE_DIR"))
        .filePath(QStringLiteral("data/icons/hicolor/%1x%1/apps/eu.corvala.tessaro.png").arg(pixels));
}

} // namespace

class TestStatusIcon : public QObject {
    Q_OBJECT

private slots:
    // Runs after each data row too, so a path set by one row cannot reach the next.
    void cleanup() { BrandImage::setPath(BrandImage::defaultPath); }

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
        // A failed check leaves the function, so the two optionals are not dereferenced below
        // unless they hold a value.
        QVERIFY(badged.ring && badged.dot);
        QVERIFY2(nearRect(*badged.ring, ring), qPrintable(describe(*badged.ring)));
        QVERIFY2(nearRect(*badged.dot, dot), qPrintable(describe(*badged.dot)));
    }

    void brandImageFits_data()
    {
        QTest::addColumn<QSizeF>("natural");
        QTest::addColumn<QRectF>("drawn");

        // The longer side fills the 64 and the other is centred: 256 x 128 shrinks by 4 to 64 x
        // 32, leaving (64 - 32) / 2 = 16 above.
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
        BrandImage::setPath(QString());
        const QImage badged = StatusIcon::image(true, 64);
        QCOMPARE(badged.size(), QSize(64, 64));
        // The badge is 29.44 wide, so its centre is (49.28, 14.72). The ring runs from radius
        // 10.24 to 14.72, and 13.2 lies between them.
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
        // The same point that was black with the badge is red without it, so the black came from
        // the ring.
        QVERIFY(isColour(at(plain, centre.x(), centre.y() + 13.2), 239, 68, 68)); // no ring
        // The square starts at 1.92: pixel 2 lies wholly inside and pixel 0 wholly outside. Pixel
        // 1 is only partly covered and is not tested.
        QVERIFY(isColour(at(plain, 1.92 + 0.5, 32), 239, 68, 68));               // square edge
        QCOMPARE(at(plain, 1.92 - 1, 32).alpha(), 0);                            // inset
    }

    void iconCarriesTraySizes()
    {
        BrandImage::setPath(QString());
        const QIcon icon = StatusIcon::make(true, 20);
        const QList<QSize> sizes = icon.availableSizes();
        for (const int size : {16, 20, 22, 24, 32, 48, 64, 40, 128})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));

        const QImage twenty = icon.pixmap(QSize(20, 20)).toImage();
        QCOMPARE(twenty.size(), QSize(20, 20));
        // At 20 the badge is 9.2 wide, which puts its centre 4.6 from the right and top edges.
        QVERIFY(isColour(at(twenty, 20 - 4.6, 4.6), 239, 68, 68));
        QCOMPARE(at(twenty, 0.5, 19.5).alpha(), 0);

        const QImage plain = StatusIcon::make(false, 20).pixmap(QSize(20, 20)).toImage();
        QVERIFY(isColour(at(plain, 20 - 4.6, 4.6 + 3.9), 239, 68, 68)); // where the ring would be
    }

    void sharpAtDoubleRatio()
    {
        BrandImage::setPath(QString());
        const QImage image = StatusIcon::image(true, 20, 2.0);
        QCOMPARE(image.size(), QSize(40, 40));
        QCOMPARE(image.devicePixelRatio(), 2.0);
        // Twice the pixels per unit puts the dot's centre 2 * 4.6 = 9.2 physical pixels from the
        // edges.
        QVERIFY(isColour(at(image, 40 - 9.2, 9.2), 239, 68, 68));
    }

    // The program's icon is the brand image: at each size it is drawn at, it
    // looks like the program's icon made for that size (scaled smoothly, not
    // sampled), and at 64 on a screen of ratio 2 it is the 128-pixel icon
    // itself.
    void brandImageIsTheProgramIcon_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("pixels");
        // pixels is size times ratio, the physical size of both the drawn icon and the file it is
        // compared with.
        QTest::newRow("tray 16") << 16.0 << 1.0 << 16;
        QTest::newRow("tray 24") << 24.0 << 1.0 << 24;
        QTest::newRow("header 32") << 32.0 << 1.0 << 32;
        QTest::newRow("tray 24 at ratio 2") << 24.0 << 2.0 << 48;
        QTest::newRow("alert 64") << 64.0 << 1.0 << 64;
        QTest::newRow("alert 64 at ratio 2") << 64.0 << 2.0 << 128;
    }

    void brandImageIsTheProgramIcon()
    {
        QFETCH(double, size);
        QFETCH(double, ratio);
        QFETCH(int, pixels);
        const QImage brand = BrandImage::image();
        QCOMPARE(brand.size(), QSize(128, 128));
        const QImage reference(programIcon(pixels));
        QVERIFY2(!reference.isNull(), qPrintable(programIcon(pixels)));
        const QImage drawn = StatusIcon::image(false, size, ratio);
        // Has to come before difference(), which relies on equal sizes.
        QCOMPARE(drawn.size(), reference.size());
        const Difference d = difference(drawn, reference);
        // The mean limits an overall shift in colour; the largest value catches a small spot that
        // is far off and would vanish in the mean.
        QVERIFY2(d.mean <= 2 && d.largest <= 32,
                 qPrintable(QStringLiteral("mean %1, largest %2").arg(d.mean).arg(d.largest)));
    }

    // Where there is no brand image to draw, the icon is the red square: the
    // bubble's white at (32, 22) of the program's icon is red there.
    void fallsBackWithoutBrandImage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("brand");
        QTest::newRow("shipped") << BrandImage::defaultPath << true;
        QTest::newRow("no path") << QString() << false;
        QTest::newRow("missing file") << QStringLiteral(":/icons/NoSuchImage.png") << false;
        QTest::newRow("not an image") << QStringLiteral("TEXT") << false;
    }

    void fallsBackWithoutBrandImage()
    {
        QFETCH(QString, path);
        QFETCH(bool, brand);
        QTemporaryDir dir;
        // TEXT is a marker for a file that exists but holds no picture. The temporary directory
        // exists only while the test runs, so the data row cannot name the real path.
        if (path == u"TEXT") {
            path = dir.filePath(QStringLiteral("BrandIcon.png"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a picture");
        }
        BrandImage::setPath(path);
        // The expectation must be in place before image() below, as Qt Test fails a test whose
        // expected message never arrives. An empty path sets up no such expectation.
        if (!brand && !path.isEmpty()) // a file that cannot be drawn leaves a trace
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^brand image not drawn")));
        QCOMPARE(BrandImage::image().isNull(), !brand);
        for (const double ratio : {1.0, 2.0}) {
            // The half steps aim at the middle of the pixel at ratio 1; at ratio 2 the point
            // becomes (65, 45). It is about 18.5 from the badge's centre, beyond the ring's 14.72,
            // so the badge does not cover it.
            const QColor bubble = at(StatusIcon::image(true, 64, ratio), 32.5 * ratio, 22.5 * ratio);
            QVERIFY2(brand ? isColour(bubble, 255, 255, 255) : isColour(bubble, 239, 68, 68),
                     qPrintable(bubble.name()));
        }
    }

    // An image of another shape, from another path, is fitted and centred:
    // twice as wide as high gives 64 x 32 at (0, 16).
    void injectedImageIsFitted()
    {
        // Must outlive the icon drawing below, as the directory and the image in it are deleted
        // when this object is destroyed.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wide.png"));
        QImage wide(256, 128, QImage::Format_ARGB32);
        wide.fill(QColor(20, 40, 200));
        QVERIFY(wide.save(path));
        BrandImage::setPath(path);
        const QImage icon = StatusIcon::image(false, 64);
        // The picture covers rows 16 to 47, so the first and last of them are sampled here, and
        // rows 15 and 48 just outside must stay transparent.
        QVERIFY(isColour(at(icon, 32, 16.5), 20, 40, 200));
        QVERIFY(isColour(at(icon, 0.5, 47.5), 20, 40, 200));
        QCOMPARE(at(icon, 32, 15.5).alpha(), 0);
        QCOMPARE(at(icon, 32, 48.5).alpha(), 0);
    }
};

// The application object created by this main is needed for the QIcon and QPixmap work above.
QTEST_MAIN(TestStatusIcon)
#include "tst_statusicon.moc"

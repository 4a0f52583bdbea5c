#include "model/Appearance.h"
#include "kitgallery/KitGallery.h"

#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

int distinctColours(const QImage &image, const QRect &area)
{
    QSet<QRgb> seen;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            seen.insert(image.pixel(x, y));
    }
    return int(seen.size());
}

} // namespace

class TestGallery : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QList<KitGallery::Shot> shots_;

    const KitGallery::Shot *find(const QString &name, bool day) const
    {
        for (const auto &shot : shots_) {
            if (shot.name == name && shot.day == day)
                return &shot;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        Appearance::setDay(false);
        shots_ = KitGallery::writeAll(dir_.path());
        QVERIFY(!shots_.isEmpty());
        QVERIFY(!Appearance::isDay()); // the appearance it found
    }

    // Every picture was written, is as large as reported and shows a drawn
    // control, not one flat colour.
    void everyPictureShowsSomething()
    {
        for (const auto &shot : shots_) {
            const QImage image(shot.file);
            QVERIFY2(!image.isNull(), qPrintable(shot.file));
            QCOMPARE(image.size(), shot.imageSize);
            QVERIFY2(image.rect().contains(shot.control), qPrintable(shot.name));
            QVERIFY2(distinctColours(image, shot.control) > 1, qPrintable(shot.file));
        }
        QVERIFY(QFileInfo::exists(dir_.filePath(QStringLiteral("day.png"))));
        QVERIFY(QFileInfo::exists(dir_.filePath(QStringLiteral("night.png"))));
    }

    void bothAppearancesForEveryShot()
    {
        for (const auto &shot : shots_) {
            const auto *other = find(shot.name, !shot.day);
            QVERIFY2(other, qPrintable(shot.name));
            if (shot.name.startsWith(u"status-"))
                continue; // the icon is the same by day and by night
            QVERIFY2(QImage(shot.file) != QImage(other->file), qPrintable(shot.name));
        }
    }

    void sizes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width"); // 0: any
        QTest::addColumn<int>("height");

        QTest::newRow("switch") << "toggle-on" << 48 << 28;
        QTest::newRow("switch off") << "toggle-off-hover" << 48 << 28;
        QTest::newRow("banner") << "banner-error" << 0 << 44;
        QTest::newRow("info banner") << "banner-info" << 0 << 44;
        QTest::newRow("segments: pill 26 plus padding") << "segments" << 0 << 26 + 2 * 4;
        QTest::newRow("top bar button") << "icon-rest" << 36 << 36;
        QTest::newRow("send button") << "icon-accent-rest" << 40 << 40;
        QTest::newRow("notice close button") << "icon-close-28" << 28 << 28;
        QTest::newRow("tab button") << "pill-fixed-width" << 148 << 36;
        QTest::newRow("long title keeps the width") << "pill-fixed-width-cut" << 148 << 36;
        QTest::newRow("notice open button") << "pill-bubble-open" << 150 << 32;
        QTest::newRow("plain button") << "pill-plain-rest" << 0 << 36;
        QTest::newRow("avatar") << "avatar-name" << 32 << 32;
        QTest::newRow("avatar without name") << "avatar-none" << 32 << 32;
        QTest::newRow("status icon 20") << "status-20-badge" << 20 << 20;
        QTest::newRow("status icon 64") << "status-64" << 64 << 64;
        QTest::newRow("status icon 64 without brand image") << "status-fallback-64" << 64 << 64;
    }

    void sizes()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        for (const bool day : {true, false}) {
            const auto *shot = find(name, day);
            QVERIFY2(shot, qPrintable(name));
            if (width)
                QCOMPARE(shot->control.width(), width);
            QCOMPARE(shot->control.height(), height);
        }
    }

    // The icons show the program's icon (the white of its speech bubble),
    // and the drawn red square beside them.
    void brandAndFallbackIcons()
    {
        const auto *brand = find(QStringLiteral("status-64"), true);
        const auto *fallback = find(QStringLiteral("status-fallback-64"), true);
        QVERIFY(brand && fallback);
        const QPoint bubble(32, 22);
        QCOMPARE(QImage(brand->file).pixelColor(brand->control.topLeft() + bubble), QColor(255, 255, 255));
        QCOMPARE(QImage(fallback->file).pixelColor(fallback->control.topLeft() + bubble), QColor(239, 68, 68));
    }

    // The alert at 64 with two buttons, in the panel colour of each appearance.
    void alertPicture()
    {
        const auto *day = find(QStringLiteral("alert"), true);
        const auto *night = find(QStringLiteral("alert"), false);
        QVERIFY(day && night);
        QCOMPARE(QImage(day->file).pixelColor(2, 2), QColor(255, 255, 255));
        QCOMPARE(QImage(night->file).pixelColor(2, 2), QColor(13, 10, 29));
    }
};

QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"

/*
 * Renders the gallery of controls to image files once and then probes the pixels of those files.
 * initTestCase() fills the list of shots, and each later test looks one up by name and appearance,
 * loads its file and measures inside the control's rectangle that the shot reports. The tests only
 * read the list and the files, so their order does not matter, but all of them depend on that
 * first step. The probes are exact colours or counts at chosen points, so a change of layout can
 * fail them as well as a change of colour.
 */
#include "model/Appearance.h"
#include "kitgallery/KitGallery.h"

#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Counts the different pixel values in the part of the area that lies within the image. An area
// wholly outside gives 0, which fails the caller's check for more than one colour.
int distinctColours(const QImage &image, const QRect &area)
{
    QSet<QRgb> seen;
    const QRect inside = area.intersected(image.rect());
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            seen.insert(image.pixel(x, y));
    }
    return int(seen.size());
}

// The longest run of accent1 pixels (give or take antialiasing) in row y.
int accentRun(const QImage &image, int y, const QRect &span)
{
    int best = 0;
    int run = 0;
    // The span is clipped to the image's width only; the row is the caller's to choose.
    for (int x = std::max(0, span.left()); x <= std::min(image.width() - 1, span.right()); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Each channel may be off by 2, so a pixel slightly mixed with its background still
        // counts.
        const bool accent = std::abs(c.red() - 248) <= 2 && std::abs(c.green() - 113) <= 2 && std::abs(c.blue() - 113) <= 2;
        // Any other pixel starts the count again: pieces of 3 and 5 pixels with a gap between them
        // give 5, not 8.
        run = accent ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

} // namespace

class TestGallery : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Filled once in initTestCase(). find() returns pointers into this list, so it must not be
    // changed while a test holds one. The files it names live in dir_ and go with it.
    QList<KitGallery::Shot> shots_;

    // Gives the first shot that matches both name and appearance, or nullptr, which callers have
    // to check before use.
    const KitGallery::Shot *find(const QString &name, bool day) const
    {
        for (const auto &shot : shots_) {
            if (shot.name == name && shot.day == day)
                return &shot;
        }
        return nullptr;
    }

private slots:
    // If a check fails here, QtTest runs none of the other tests, so they can rely on a filled
    // list.
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // A known start: writeAll() makes pictures in both appearances, and the last check below
        // needs to know which one to expect afterwards.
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
            // The later tests read pixels relative to this rectangle, so it must lie within the
            // picture.
            QVERIFY2(image.rect().contains(shot.control), qPrintable(shot.name));
            QVERIFY2(distinctColours(image, shot.control) > 1, qPrintable(shot.file));
        }
        // Two more files are expected in the folder beside those that the shots name.
        QVERIFY(QFileInfo::exists(dir_.filePath(QStringLiteral("day.png"))));
        QVERIFY(QFileInfo::exists(dir_.filePath(QStringLiteral("night.png"))));
    }

    void bothAppearancesForEveryShot()
    {
        for (const auto &shot : shots_) {
            const auto *other = find(shot.name, !shot.day);
            // Checked before the status icons are passed over, so they too must exist in both
            // appearances.
            QVERIFY2(other, qPrintable(shot.name));
            if (shot.name.startsWith(u"status-"))
                continue; // the icon is the same by day and by night
            // QImage compares size and pixels, so a control that ignores the appearance is found
            // here.
            QVERIFY2(QImage(shot.file) != QImage(other->file), qPrintable(shot.name));
        }
    }

    void sizes_data()
    {
        QTest::addColumn<QString>("name");
        // Zero leaves the width open, for controls whose width is not fixed; the height is checked
        // in every row.
        QTest::addColumn<int>("width"); // 0: any
        QTest::addColumn<int>("height");

        QTest::newRow("switch") << "toggle-on" << 48 << 28;
        QTest::newRow("switch off") << "toggle-off-hover" << 48 << 28;
        QTest::newRow("banner") << "banner-error" << 0 << 44;
        QTest::newRow("info banner") << "banner-info" << 0 << 44;
        // 26 + 2 * 4 = 34 rows: the pill with 4 above and 4 below.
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

    // The focused pictures show the accent ring along the control's top
    // edge (outside it, or inside where the control has room); the same
    // control without focus shows none there.
    void focusRings_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("rest");
        // Negative values lie above the control, so -2 probes the second row over its top edge.
        QTest::addColumn<int>("dy"); // the probed row, from the control's top

        QTest::newRow("primary pill") << "pill-primary-focus" << "pill-primary-rest" << -2;
        QTest::newRow("plain pill") << "pill-plain-focus" << "pill-plain-rest" << -2;
        QTest::newRow("round button") << "icon-focus" << "icon-rest" << -2;
        QTest::newRow("send button") << "icon-accent-focus" << "icon-accent-rest" << -2;
        QTest::newRow("switch on") << "toggle-on-focus" << "toggle-on" << -2;
        QTest::newRow("switch off") << "toggle-off-focus" << "toggle-off" << -2;
        // Row 4 inside the banner, since its ring is drawn within the control.
        QTest::newRow("banner") << "banner-focus" << "banner-info" << 6 - 2;
        // The pill starts 4 rows down, after the padding, and its ring is probed 2 rows above it,
        // in row 2 of the control.
        QTest::newRow("pills") << "segments-focus" << "segments" << 4 - 2;
    }

    void focusRings()
    {
        QFETCH(QString, focused);
        QFETCH(QString, rest);
        QFETCH(int, dy);
        for (const bool day : {true, false}) {
            const auto *with = find(focused, day);
            const auto *without = find(rest, day);
            QVERIFY2(with && without, qPrintable(focused));
            const int y = with->control.top() + dy;
            // Four accent pixels in a row are enough to prove the ring; its full length is not
            // measured.
            QVERIFY2(accentRun(QImage(with->file), y, with->control) >= 4, qPrintable(with->file));
            // Each picture is probed from its own control's top, as the two need not place it
            // alike. A single accent pixel here fails, so the row must be one that the control
            // itself never paints in that colour.
            QCOMPARE(accentRun(QImage(without->file), without->control.top() + dy, without->control), 0);
        }
    }

    // Menus: the panel surface with a hairline separator, by day and night.
    void menuPicture()
    {
        for (const bool day : {true, false}) {
            const auto *shot = find(QStringLiteral("menu"), day);
            QVERIFY(shot);
            const QImage image(shot->file);
            const QColor panel = day ? QColor(255, 255, 255) : QColor(13, 10, 29);
            const QColor hairline = day ? QColor(224, 221, 234) : QColor(36, 33, 52);
            // The middle column serves both probes: the panel near the top and the separator
            // further down.
            const int x = image.width() / 2;
            QCOMPARE(image.pixelColor(x, 8), panel);
            bool line = false; // a separator between the items, clear of the menu's edge
            // Stops at the first hairline pixel with panel colour two rows above it, so a larger
            // area of the hairline colour counts only by its top rows. Starting at 10 keeps y - 2
            // at row 8 or below.
            for (int y = 10; y < image.height() - 10 && !line; ++y)
                line = image.pixelColor(x, y) == hairline && image.pixelColor(x, y - 2) == panel;
            QVERIFY2(line, qPrintable(shot->file));
        }
    }

    // The icons show the program's icon (the white of its speech bubble),
    // and the drawn red square beside them.
    void brandAndFallbackIcons()
    {
        const auto *brand = find(QStringLiteral("status-64"), true);
        const auto *fallback = find(QStringLiteral("status-fallback-64"), true);
        QVERIFY(brand && fallback);
        // An offset from the control's corner, not the picture's. The same point must be white in
        // one icon and red in the other, which tells them apart.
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
        // Counted from the picture's own corner, so the panel colour must reach almost to the edge
        // of the image.
        QCOMPARE(QImage(day->file).pixelColor(2, 2), QColor(255, 255, 255));
        QCOMPARE(QImage(night->file).pixelColor(2, 2), QColor(13, 10, 29));
    }
};

QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"

// The pictures of the pairing and settings windows: every one is written,
// at the windows' sizes, in the day and night colours the windows use.
#include "settingsshots/SettingsShots.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class ShotsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void picturesInTheWindowsColours()
    {
        QTemporaryDir dir;
        const QStringList files = SettingsShots::writeAll(dir.path());
        QCOMPARE(files.size(), 24);

        struct Probe {
            QString file;
            QSize size;
            QPoint at;
            QColor day;
            QColor night;
        };
        const QList<Probe> probes{
            // window background
            {u"pairing-step1"_s, {480, 470}, {4, 4}, QColor(255, 255, 255), QColor(13, 10, 29)},
            // the card's fill, under the server caption
            {u"pairing-step2"_s, {480, 470}, {40, 270}, QColor(237, 235, 244), QColor(20, 17, 36)},
            // sidebar (panel) and page (canvas)
            {u"settings-shops"_s, {860, 650}, {100, 600}, QColor(255, 255, 255), QColor(13, 10, 29)},
            {u"settings-about"_s, {860, 650}, {600, 600}, QColor(245, 244, 249), QColor(7, 5, 15)},
            // the selected sidebar entry of the general page, right of its text
            {u"settings-general"_s, {860, 650}, {180, 159}, QColor(252, 232, 228), QColor(38, 26, 52)},
            // the keyboard focus: the ring over the selected sidebar entry, and
            // around the address field's paste button
            {u"settings-general-focus"_s, {860, 650}, {105, 138}, QColor(248, 113, 113), QColor(248, 113, 113)},
            {u"pairing-step1-focus"_s, {480, 470}, {425, 162}, QColor(248, 113, 113), QColor(248, 113, 113)},
            // the language menu on the panel surface
            {u"settings-language-menu"_s, {171, 359}, {4, 20}, QColor(255, 255, 255), QColor(13, 10, 29)},
        };
        for (const Probe &probe : probes) {
            for (const bool day : {true, false}) {
                const QImage image(QDir(dir.path()).filePath((day ? u"day/"_s : u"night/"_s) + probe.file + u".png"_s));
                QCOMPARE(image.size() / image.devicePixelRatio(), probe.size);
                QCOMPARE(image.pixelColor(probe.at * image.devicePixelRatio()), day ? probe.day : probe.night);
            }
        }
    }
};

QTEST_MAIN(ShotsTest)
#include "tst_shots.moc"

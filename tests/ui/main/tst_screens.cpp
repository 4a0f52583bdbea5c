#include "screens/Screens.h"

#include "model/Appearance.h"
#include "ui/kit/theme/Theme.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// Every picture of the main window is written, has its size, and shows the
// window: the top bar's panel colour at its left end, the left column's
// panel and the canvas of the centre, in the appearance it was taken in.
class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void everySceneIsPictured()
    {
        QTemporaryDir dir;
        const QList<Screens::Shot> shots = Screens::writeAll(dir.path());
        QCOMPARE(shots.size(), Screens::scenes().size() * 2 * 2);
        for (const Screens::Shot &shot : shots) {
            const QImage image(shot.file);
            QVERIFY2(!image.isNull(), qPrintable(shot.file));
            QCOMPARE(image.size(), shot.size);
            Appearance::setDay(shot.day);
            // The empty left part of the top bar, the brand header's right
            // end and the centre column's canvas under the header.
            QCOMPARE(QColor(image.pixel(4, 4)), Theme::panel().color());
            QCOMPARE(QColor(image.pixel(330, 60)), Theme::panel().color());
            QCOMPARE(QColor(image.pixel(345, 58)), Theme::canvas().color());
            // Something is drawn: the brand name's ink in the left column.
            bool inked = false;
            for (int x = 60; x < 200 && !inked; ++x)
                for (int y = 62; y < 100 && !inked; ++y)
                    inked = QColor(image.pixel(x, y)) != Theme::panel().color();
            QVERIFY2(inked, qPrintable(shot.file));
            // The program's icon before it: the red of its face.
            const QColor face = image.pixelColor(36, 52 + 41);
            QVERIFY2(face.red() > 200 && face.green() < 100 && face.blue() < 100, qPrintable(shot.file));
        }
    }
};

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"

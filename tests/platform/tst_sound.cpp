#include "platform/CanberraSound.h"

#include <QElapsedTimer>
#include <QTest>

// The real sound on a machine as the tests have it: possibly no sound
// device, no sound server. Playing must neither fail nor hold the caller.
class TestSound : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void playingWithoutASoundDeviceIsHarmless()
    {
        CanberraSound sound;
        for (int i = 0; i < 3; ++i)
            sound.play();
    }
};

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"

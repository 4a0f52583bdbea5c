// The shown window's live refresh with the system's own timers and clock:
// one minute of real time, in a program of its own so that it runs beside
// the rest of the suite. The session skips an unforced refresh less than 5 s
// after the start of the last one, so a tick that came even a little early
// would cost a whole period.
#include "ModelFixtures.h"
#include "ModelRig.h"

#include "model/AppModel.h"
#include "ui/main/MainViewModel.h"

#include <QTest>

#include <memory>

class LiveRefreshTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aShownWindowAsksForTheInboxEveryFiveSeconds()
    {
        ModelRig rig;
        rig.addShop(QStringLiteral("a.test"));
        rig.transport->setAnswer(QStringLiteral("inbox"),
                                 FakeTransport::json(ModelFixtures::inboxJson({{.id = 1, .waiting = true}})));
        AppModel model(rig.transport, rig.repo, rig.keys, rig.settingsStore, systemClock());
        MainViewModel vm(&model, MainTiming::system());

        vm.setVisible(true); // asks at once, then every 5 s
        QTest::qWait(60'000);
        const int asked = rig.transport->count(QStringLiteral("inbox"));
        vm.setVisible(false);
        QVERIFY2(asked >= 11 && asked <= 13, qPrintable(QStringLiteral("%1 inbox requests in 60 s").arg(asked)));
    }
};

QTEST_GUILESS_MAIN(LiveRefreshTest)
#include "tst_liverefresh.moc"
